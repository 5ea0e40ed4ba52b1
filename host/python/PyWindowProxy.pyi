"""Stubs of the built-in module "PyWindowProxy", for editors: completion and
signatures. Written by tools/gen_reference.py from the code; do not edit.

Every function answers a value and never raises: see docs/reference.md.
"""
from typing import Any


def PyNewWnd(type: str) -> Any:
    """Success: long wid. Bad arguments: None. When !wnd: None."""


def PyDeleteWnd(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. When !found: -17. When CallFrame::OuterCallOn(wid) || CallFrame::InProgress(found->wnd): -18."""


def PyRegisterAccelKey(wid: int, f1: int, f2: int, f3: int, key: int, value: int, f4: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyUnRegisterAccelKey(wid: int, f1: int, f2: int, f3: int, key: int, ignored: int, arg6: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyCreateWnd(wid: int, text: str, n1: int, n2: int, n3: int, n4: int, n5: int, parentId: int, text2: str, n6: int, n7: int) -> Any:
    """Success: long w.CreateWnd(…). Bad arguments: -18. Unknown id: -17."""


def PyCreateWndResFile(wid: int, resFile: str, parentId: int) -> Any:
    """Success: long w.Create(resFile, life_rows::ParentOf(parentId)). Bad arguments: -18. Unknown id: -17."""


def PyDestoryWnd(wid: int) -> Any:
    """Success: long w.DestroyWnd(). Bad arguments: -18. Unknown id: -17."""


def PyReCreateRes(wid: int, res: str) -> Any:
    """Success: long w.ReCreateRes(res). Bad arguments: -18. Unknown id: -17."""


def PyCopyFromWnd(wid: int, srcId: int, deep: int) -> Any:
    """Success: long wnd->CopyFromWnd(src, deep != 0). Bad arguments: None. When !wnd || !src: None."""


def PySendMessage(wid: int, msg: int, wParam: int, lParam: int) -> Any:
    """Success: long w.SendMessageA(unsigned(msg), unsigned(wParam), lParam). Bad arguments: -18. Unknown id: -17."""


def PySendMsgToParent(wid: int, ignored: int, v1: int, v2: int, v3: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyGetRootWnd(wid: int) -> Any:
    """Success: long: id of w.GetRootWnd(), 0 for none (not adopted). Bad arguments: 0. Unknown id: 0."""


def PyGetModuleWnd(wid: int) -> Any:
    """Success: long: id of w.GetModuleWnd(), 0 for none (not adopted). Bad arguments: 0. Unknown id: 0."""


def PyGetStyle(wid: int) -> Any:
    """Success: long int32_t(w.GetStyle()). Bad arguments: None. Unknown id: None."""


def PySetStyle(wid: int, style: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyAddStyle2AllChild(wid: int, bits: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyAddStyle(wid: int, bits: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyGetParent(wid: int) -> Any:
    """Success: long: id of w.GetParent(), 0 for none (not adopted). Bad arguments: 0. Unknown id: 0."""


def PyGetFontSize(wid: int) -> Any:
    """Success: long w.GetFontSize(). Bad arguments: -18. Unknown id: -17."""


def PyGetFontName(wid: int) -> Any:
    """Success: str w.GetFontName(). Bad arguments: -18. Unknown id: -17."""


def PyGetGroupID(wid: int) -> Any:
    """Success: long w.GetGroupID(). Bad arguments: None. Unknown id: None."""


def PySetGroupID(wid: int, id: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyGetMouseOverDesc(wid: int) -> Any:
    """Success: str w.GetMouseOverDesc(). Bad arguments: None. Unknown id: None."""


def PySetMouseOverDesc(wid: int, desc: str) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyGetMsgFx(wid: int, kind: int) -> Any:
    """Success: str w.GetMsgFx(EMsgFx(kind)). Bad arguments: None. Unknown id: None."""


def PySetMsgFx(wid: int, kind: int, fx: str) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyGetLockFlag(wid: int) -> Any:
    """Success: long int32_t(w.GetLockFlag()). Bad arguments: None. Unknown id: None."""


def PySetLockFlag(wid: int, flag: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: None."""


def PyWndToScreen(wid: int, left: int, top: int, right: int, bottom: int) -> Any:
    """Success: rectangle (CreateNewRECT: _left, _top, _right, _bottom); None when the factory fails. Bad arguments: None. Unknown id: None."""


def PyScreenToWnd(wid: int, left: int, top: int, right: int, bottom: int) -> Any:
    """Success: rectangle (CreateNewRECT: _left, _top, _right, _bottom); None when the factory fails. Bad arguments: None. Unknown id: None."""


def PyGetCursorPos(wid: int) -> Any:
    """Success: position (CreateNewPos: _x, _y) of w.GetCursorPos(); None when the factory fails. Bad arguments: None. Unknown id: None."""


def PyGetDlgChild(wid: int, name: str) -> Any:
    """Success: long: id of w.GetDlgChild(ScriptText(name)), adopted (handler installed first); 0 for none. Bad arguments: 0. Unknown id: 0."""


def PyGetChildForWnd(parentId: int, childId: int, name: str) -> Any:
    """Success: 1. Bad arguments: 0. When !parent: 0. When !child: 0. When !parent->GetDlgChild(*child, ScriptText(name)): 0. When !PyWndRegistry::Instance()->HoldsWindow(child): 1."""


def PySetActive(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PySetFocus(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyGetQorWndWidth(wid: int) -> Any:
    """Success: long w.GetQorWndWidth(). Bad arguments: None. Unknown id: None."""


def PyGetQorWndHeight(wid: int) -> Any:
    """Success: long w.GetQorWndHeight(). Bad arguments: None. Unknown id: None."""


def PyGetWndTextColor(wid: int, first: int, second: int) -> Any:
    """Success: long w.GetWndTextColor(TEXT_COLOR_SEL{first, second}), unsigned 32 bits. Bad arguments: None. Unknown id: None."""


def PySetWndTextColor(wid: int, first: int, second: int, color: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyGetWndTextBcColor(wid: int, first: int, second: int) -> Any:
    """Success: long w.GetWndTextBcColor(TEXT_COLOR_SEL{first, second}), unsigned 32 bits. Bad arguments: None. Unknown id: None."""


def PySetWndTextBcColor(wid: int, first: int, second: int, color: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyGetResWnd(wid: int, index: int) -> Any:
    """Success: long: id of w.GetResWnd(index), adopted (handler installed first); 0 for none. Bad arguments: 0. Unknown id: 0."""


def PyIsActive(wid: int) -> Any:
    """Success: True/False w.IsActive(). Bad arguments: None. Unknown id: None."""


def PyIsEnable(wid: int) -> Any:
    """Success: True/False w.IsEnable(). Bad arguments: None. Unknown id: None."""


def PyIsShow(wid: int) -> Any:
    """Success: True/False w.IsShow(). Bad arguments: None. Unknown id: None."""


def PyIsCreated(wid: int) -> Any:
    """Success: True/False w.IsCreated(). Bad arguments: None. Unknown id: None."""


def PyEnableWindow(wid: int, enable: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyShowQorWnd(wid: int, show: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyShowQorWndToTop(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PySetQorWndText(wid: int, text: str) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyGetQorWndText(wid: int) -> Any:
    """Success: str text. Bad arguments: None. Unknown id: None."""


def PySetWindowRect(wid: int, left: int, top: int, right: int, bottom: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyGetWindowRect(wid: int) -> Any:
    """Success: rectangle (CreateNewRECT: _left, _top, _right, _bottom); None when the factory fails. Bad arguments: None. Unknown id: None."""


def PyDrawWndBackground(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id: -17."""


def PySetFont(wid: int, name: str, size: int) -> Any:
    """设置wnd字体. Success: long 1/0 w.SetFont(name, unsigned(size)). Bad arguments: -18. Unknown id: -17."""


def PySetTransparent(wid: int, value: float) -> Any:
    """设置透明度. Success: 0. Bad arguments: -18. Unknown id: -17."""


def PyGetTransparent(wid: int) -> Any:
    """获取透明度. Success: float w.GetTransparent(). Bad arguments: None. Unknown id: -17."""


def PyFadeQorWnd(wid: int, fadeIn: int, duration: int) -> Any:
    """渐隐渐现窗口. Success: None. Bad arguments: -18. Unknown id: None."""


def PySetFlashTime(wid: int, period: int, count: int, flag: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorFlashWnd: -17."""


def PyStopFlash(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorFlashWnd: -17."""


def PySetMaxTextLenght(wid: int, length: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorEditBox: -17."""


def PyGetMaxTextLenght(wid: int) -> Any:
    """Success: long w.GetMaxTextLenght(). Bad arguments: -18. Unknown id, or a window that is not a CQorEditBox: -17."""


def PyInsertStr(wid: int, text: str) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorEditBox: -17."""


def PySelect(wid: int, from_: int, to: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorEditBox: -17."""


def PyDisableIme(wid: int, flag: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorEditBox: -17."""


def PyGetLineCount(wid: int) -> Any:
    """Success: long w.GetLineCount(0). Bad arguments: -18. Unknown id, or a window that is not a CQorEditBox: -17."""


def PyIsHookShortcut(wid: int, key: int, v2: int, v3: int) -> Any:
    """Success: True/False w.IsHookShortcut(key, v2, v3). Bad arguments: -18. Unknown id: None."""


def PySetEnableAutoChangeLine(wid: int, enable: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorEditBox: -17."""


def PyGetHScrollBar(wid: int) -> Any:
    """Success: long: id of w.GetHScrollBar(), adopted (left alone when already registered); 0 for none. Bad arguments: 0. Unknown id: 0."""


def PyGetVScrollBar(wid: int) -> Any:
    """Success: long: id of w.GetVScrollBar(), adopted (left alone when already registered); 0 for none. Bad arguments: 0. Unknown id: 0."""


def PySetCheck(wid: int, state: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorCheckButton: -17."""


def PyGetCheck(wid: int) -> Any:
    """Success: long w.GetCheck(). Bad arguments: -18. Unknown id, or a window that is not a CQorCheckButton: -17."""


def PyComboBoxInsertItem(wid: int, index: int, text: str, n1: int, n2: int, n3: int, n4: int) -> Any:
    """Success: long w->InsertItem(index, ScriptText(text), n1, n2, n3, n4). Bad arguments: -18. When !text: -18. When !w: -17."""


def PyComboBoxAddItem(wid: int, text: str, n1: int, n2: int, n3: int, n4: int) -> Any:
    """Success: long w->AddItem(ScriptText(text), n1, n2, n3, n4). Bad arguments: -18. When !text: -18. When !w: -17."""


def PyComboBoxRemoveAllItem(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorComboBox: -17."""


def PyComboBoxRemoveItem(wid: int, index: int) -> Any:
    """Success: long w.RemoveItem(index). Bad arguments: -18. Unknown id, or a window that is not a CQorComboBox: -17."""


def PyComboBoxRemoveItemByText(wid: int, text: str) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorComboBox: -17. When !text: -18."""


def PyComboBoxGetItemNum(wid: int) -> Any:
    """Success: long w.GetItemNum(). Bad arguments: -18. Unknown id, or a window that is not a CQorComboBox: -17."""


def PyComboBoxSetItemHeight(wid: int, height: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorComboBox: -17."""


def PyComboBoxGetCurrentSel(wid: int) -> Any:
    """Success: long w.GetCurrentSel(). Bad arguments: -18. Unknown id, or a window that is not a CQorComboBox: -17."""


def PyComboBoxSetSel(wid: int, index: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorComboBox: -17."""


def PyComboBoxGetSelText(wid: int) -> Any:
    """Success: str text. Bad arguments: None. Unknown id, or a window that is not a CQorComboBox: None."""


def PyComboBoxGetItemText(wid: int, index: int) -> Any:
    """Success: str text. Bad arguments: -18. Unknown id, or a window that is not a CQorComboBox: None."""


def PyProgressGetPos(wid: int) -> Any:
    """Success: long w.m_nPos. Bad arguments: -18. Unknown id, or a window that is not a CQorProgress: -18."""


def PyProgressGetRange(wid: int) -> Any:
    """Success: tuple LongPair(w.m_nRangeMin, w.m_nRangeMax). Bad arguments: None. Unknown id, or a window that is not a CQorProgress: -18."""


def PyProgressGetFillArea(wid: int) -> Any:
    """Success: rectangle (CreateNewRECT); None (logged ' PyProgressGetFillArea  ERROR  NULL == pPyRect id is %d') on failure. Bad arguments: None. When !w: None."""


def PyProgressGetStep(wid: int) -> Any:
    """Success: long w.m_nStep. Bad arguments: -18. Unknown id, or a window that is not a CQorProgress: -18."""


def PyProgressSetPos(wid: int, pos: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorProgress: -18."""


def PyProgressSetRange(wid: int, rangeMin: int, rangeMax: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorProgress: -18."""


def PyProgressSetStep(wid: int, step: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorProgress: -18."""


def PyProgressSetFillArea(wid: int, rect: Any) -> Any:
    """Success: 0; -18, -18 on failure. Bad arguments: -18. Unknown id, or a window that is not a CQorProgress: -18."""


def PyProgressSetFillColor(wid: int, color: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorProgress: -18."""


def PyProgressSetImageColor(wid: int, color: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorProgress: -18."""


def PyListCtrlInsertColumn(wid: int, index: int, title: str, width: int) -> Any:
    """Success: long w.InsertColumn(index, ScriptText(title), width). Bad arguments: -18. Unknown id, or a window that is not a CQorListCtrl: -17."""


def PyListCtrlInsertItem(wid: int, index: int, data: int) -> Any:
    """Success: long w.InsertItem(index, data). Bad arguments: -18. Unknown id, or a window that is not a CQorListCtrl: -17."""


def PyListCtrlSetSubItem(wid: int, item: int, sub: int, text: str) -> Any:
    """Success: long w.SetSubItem(item, sub, ScriptText(text)). Bad arguments: -18. Unknown id, or a window that is not a CQorListCtrl: -17."""


def PyListCtrlGetSelectItem(wid: int) -> Any:
    """Success: long w.GetSelectItem(). Bad arguments: -18. Unknown id, or a window that is not a CQorListCtrl: -17."""


def PyListCtrlDeleteAllItem(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListCtrl: -17."""


def PyListCtrlDeleteItem(wid: int, item: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListCtrl: -17."""


def PyListCtrlGetItemCount(wid: int) -> Any:
    """Success: long w.GetItemCount(). Bad arguments: -18. Unknown id, or a window that is not a CQorListCtrl: -17."""


def PyListCtrlGetSubItemText(wid: int, item: int, sub: int) -> Any:
    """Success: str w.GetSubItemText(item, sub). Bad arguments: None. Unknown id, or a window that is not a CQorListCtrl: None."""


def PyListCtrlSelectItem(wid: int, item: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListCtrl: -17."""


def PyQorListBoxInsertItem(wid: int, index: int, text: str, n1: int, n2: int, n3: int, n4: int) -> Any:
    """Success: long w.InsertItem(index, ScriptText(text), n1, n2, n3, n4). Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxAddItem(wid: int, text: str, n1: int, n2: int, n3: int, n4: int) -> Any:
    """Success: long w.AddItem(ScriptText(text), n1, n2, n3, n4). Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxRemoveAllItem(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxRemoveItem(wid: int, index: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxRemoveItemByText(wid: int, text: str) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxSetSel(wid: int, index: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxSetClient(wid: int, rect: Any) -> Any:
    """Success: 0; -18, -18 on failure. Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxSetItemTextColor(wid: int, color: int, all: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxSetItemTextBcColor(wid: int, color: int, all: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxSetItemBkColor(wid: int, color: int, all: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxSetItemTextAlign(wid: int, align: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxSetItemHeight(wid: int, height: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxGetCurrentSel(wid: int) -> Any:
    """Success: long w.GetCurrentSel(). Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxGetCurrentMouseOn(wid: int) -> Any:
    """Success: long w.GetCurrentMouseOn(). Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxGetSelText(wid: int) -> Any:
    """Success: str text. Bad arguments: None. Unknown id, or a window that is not a CQorListBox: None."""


def PyQorListBoxGetItemText(wid: int, index: int) -> Any:
    """Success: str text. Bad arguments: None. Unknown id, or a window that is not a CQorListBox: None."""


def PyQorListBoxGetItemsCount(wid: int) -> Any:
    """Success: long w.GetItemsCount(). Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxSetItemColor(wid: int, index: int, text: int, textBc: int, bk: int, sel: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxSetItemImage(wid: int, image: str, stretch: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyQorListBoxSetItemSelectFx(wid: int, fx: str) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListBox: -18."""


def PyScrollBarSetRange(wid: int, range: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorScrollBar: -17."""


def PyScrollBarSetPage(wid: int, page: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorScrollBar: -17."""


def PyScrollBarSetPos(wid: int, pos: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorScrollBar: -17."""


def PyScrollBarSetBar(*args: Any) -> Any:
    """Success: 0. Not FindWnd<CQorWnd>(0): -17."""


def PyScrollBarGetRange(wid: int) -> Any:
    """Success: long w.m_nRange. Bad arguments: None. Unknown id, or a window that is not a CQorScrollBar: None."""


def PyScrollBarGetPage(wid: int) -> Any:
    """Success: long w.m_nPage. Bad arguments: None. Unknown id, or a window that is not a CQorScrollBar: None."""


def PyScrollBarGetPos(wid: int) -> Any:
    """Success: long TruncatedPos(w.m_fPos). Bad arguments: None. Unknown id, or a window that is not a CQorScrollBar: None."""


def PyQorTreeCtrlInsertNode(wid: int, parent: int, text: str, ascendData: int, param: int) -> Any:
    """Success: node handle of node (a 32-bit int, 0 for none). Bad arguments: 0. Unknown id, or a window that is not a CQorTreeCtrl: 0."""


def PyQorTreeCtrlDeleteNode(wid: int, node: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorTreeCtrl: -17."""


def PyQorTreeCtrlDeleteAll(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorTreeCtrl: -17."""


def PyQorTreeCtrlExpandNode(wid: int, node: int, expand: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorTreeCtrl: -17."""


def PyQorTreeCtrlIsExpand(wid: int, node: int) -> Any:
    """Success: True/False w.IsExpand(NodeOf(w, node)). Bad arguments: None. Unknown id, or a window that is not a CQorTreeCtrl: None."""


def PyQorTreeCtrlSelectNode(wid: int, node: int, select: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorTreeCtrl: -18."""


def PyQorTreeCtrlIsSelect(wid: int, node: int) -> Any:
    """Success: True/False w.IsSelect(NodeOf(w, node)). Bad arguments: None. Unknown id, or a window that is not a CQorTreeCtrl: None."""


def PyQorTreeCtrlSetNodeText(wid: int, node: int, text: str) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorTreeCtrl: -18."""


def PyQorTreeCtrlSetNodeAscendData(wid: int, node: int, data: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorTreeCtrl: -18."""


def PyQorTreeCtrlSetNodeParam(wid: int, node: int, param: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorTreeCtrl: -18."""


def PyQorTreeCtrlGetNodeText(wid: int, node: int) -> Any:
    """Success: str w.GetNodeText(NodeOf(w, node)). Bad arguments: None. Unknown id, or a window that is not a CQorTreeCtrl: None."""


def PyGetTreeNodeAllChildNode(wid: int, node: int) -> Any:
    """Success: list. Bad arguments: None. When !tree: None."""


def PyQorItemWndSetSelected(wid: int, selected: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorItemWnd: -18."""


def PyQorItemWndIsSelected(wid: int) -> Any:
    """Success: True/False w.IsSelected(). Bad arguments: None. Unknown id, or a window that is not a CQorItemWnd: None."""


def PyQorRichWndAddImageToIconList(wid: int, index: int, image: str, width: int, height: int) -> Any:
    """Success: True/False w.AddImageToIconList(index, image, width, height). Bad arguments: None. Unknown id, or a window that is not a CQorRichWnd: None."""


def PyQorRichWndAddWndText(wid: int, text: str) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorRichWnd: -18."""


def PyQorRichWndUpPage(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorRichWnd: -18."""


def PyQorRichWndDownPage(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorRichWnd: -18."""


def PyQorRichWndGetClickItemRect(wid: int, x: int, y: int) -> Any:
    """Success: rectangle (CreateNewRECT: _left, _top, _right, _bottom); None when the factory fails. Bad arguments: None. Unknown id, or a window that is not a CQorRichWnd: None."""


def PyQorRichWndSetRollText(wid: int, roll: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorRichWnd: -18."""


def PyQorRichWndSetAutoResetMaxSize(wid: int, width: int, height: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorRichWnd: -18."""


def PyQorListCtrl2InsertColumn(wid: int, index: int, width: int) -> Any:
    """Success: long w.InsertColumn(index, width). Bad arguments: None. Unknown id, or a window that is not a CQorListCtrl2: None."""


def PyQorListCtrl2InsertItem(wid: int, index: int, height: int) -> Any:
    """Success: long w.InsertItem(index, height). Bad arguments: None. Unknown id, or a window that is not a CQorListCtrl2: None."""


def PyQorListCtrl2InsertItemFromRes(wid: int, index: int, res: str) -> Any:
    """Success: long w.InsertItemFromRes(index, res). Bad arguments: None. Unknown id, or a window that is not a CQorListCtrl2: None."""


def PyQorListCtrl2SetItemHeight(wid: int, item: int, height: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListCtrl2: -18."""


def PyQorListCtrl2GetSubItem(wid: int, item: int, sub: int) -> Any:
    """Success: long: id of w.GetSubItem(item, sub), adopted (left alone when already registered); 0 for none. Bad arguments: 0. Unknown id, or a window that is not a CQorListCtrl2: 0."""


def PyQorListCtrl2GetSelectItem(wid: int, from_: int) -> Any:
    """Success: long w.GetSelectItem(from). Bad arguments: None. Unknown id, or a window that is not a CQorListCtrl2: None."""


def PyQorListCtrl2GetSelectSubItem(wid: int, item: int, from_: int) -> Any:
    """Success: long w.GetSelectSubItem(item, from). Bad arguments: None. Unknown id, or a window that is not a CQorListCtrl2: None."""


def PyQorListCtrl2DeleteAllItem(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListCtrl2: -18."""


def PyQorListCtrl2DeleteAllItemAndWidth(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListCtrl2: -18."""


def PyQorListCtrl2DeleteItem(wid: int, item: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListCtrl2: -18."""


def PyQorListCtrl2GetItemCount(wid: int) -> Any:
    """Success: long w.GetItemCount(). Bad arguments: None. Unknown id, or a window that is not a CQorListCtrl2: None."""


def PyQorListCtrl2GetSubItemCount(wid: int) -> Any:
    """Success: long w.GetSubItemCount(). Bad arguments: None. Unknown id, or a window that is not a CQorListCtrl2: None."""


def PyQorListCtrl2SelectItem(wid: int, item: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListCtrl2: -18."""


def PyQorListCtrl2ResetSelect(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListCtrl2: -18."""


def PyQorListCtrl2ResetItem(wid: int) -> Any:
    """Success: 0. Bad arguments: -18. Unknown id, or a window that is not a CQorListCtrl2: -18."""


def PyWndOnPreDestroy(wid: int) -> Any:
    """Success: None, after CQorWnd::OnPreDestroy has run. Bad arguments: None. Unknown id: None."""


def PyWndOnChildmsg(wid: int, addr: int, p1: int, p2: int, p3: int) -> Any:
    """Success: None. Bad arguments: None. Unknown id: None. When !forward_rows::Vouched(addr, sender): None."""


def PyWndOnHeld(wid: int, xScreen: int, yScreen: int) -> Any:
    """Success: None, after CQorWnd::OnHeld has run. Bad arguments: None. Unknown id: None."""


def PyWndOnDrag(wid: int, from_: Any, to: Any) -> Any:
    """Success: position (CreateNewPos: _x, _y) of w.OnDrag(a, b); None when the factory fails. Bad arguments: None. Unknown id: None. When !forward_rows::ReadDragPositions(from, to, a, b): None. When !CallFrame::Alive(): None."""


def PyWndOnActive(wid: int, active: int) -> Any:
    """Success: None. Bad arguments: None. Unknown id: None."""


def PyWndOnCreate(wid: int) -> Any:
    """Success: None, after CQorWnd::OnCreate has run. Bad arguments: None. Unknown id: None."""


def PyWndOnResCreate(wid: int, szResInfo: str) -> Any:
    """Success: None, after CQorWnd::OnResCreate has run. Bad arguments: None. Unknown id: None."""


def PyWndOnChildCreate(wid: int) -> Any:
    """Success: None, after CQorWnd::OnChildCreate has run. Bad arguments: None. Unknown id: None."""


def PyWndOnParentWndMoved(wid: int, x: int, y: int) -> Any:
    """Success: None, after CQorWnd::OnParentWndMoved has run. Bad arguments: None. Unknown id: None."""


def PyWndOnWndMoved(wid: int, x: int, y: int) -> Any:
    """Success: None, after CQorWnd::OnWndMoved has run. Bad arguments: None. Unknown id: None."""


def PyWndOnWndShow(wid: int, show: int) -> Any:
    """Success: None. Bad arguments: None. Unknown id: None."""


def PyWndOnPreShowtMouseDesc(wid: int) -> Any:
    """Success: long w.OnPreShowtMouseDesc(). Bad arguments: 0. Unknown id: 0."""


def PyWndOnSetWindowRect(wid: int) -> Any:
    """Success: None, after CQorWnd::OnSetWindowRect has run. Bad arguments: None. Unknown id: None."""


def PyWndOnCommand(wid: int, cmd: int, param: int) -> Any:
    """Success: 1. Bad arguments: None. Unknown id: 0."""


def PyWndOnMouseEnter(wid: int) -> Any:
    """Success: None, after CQorWnd::OnMouseEnter has run. Bad arguments: None. Unknown id: None."""


def PyWndOnMouseLeave(wid: int) -> Any:
    """Success: None, after CQorWnd::OnMouseLeave has run. Bad arguments: None. Unknown id: None."""


def PyWndOnLButtonDown(wid: int, x: int, y: int) -> Any:
    """Success: None, after CQorWnd::OnLButtonDown has run. Bad arguments: None. Unknown id: None."""


def PyWndOnLButtonDBClick(wid: int, x: int, y: int) -> Any:
    """Success: None, after CQorWnd::OnLButtonDBClick has run. Bad arguments: None. Unknown id: None."""


def PyWndOnKeyDown(wid: int, key: int, flags: int) -> Any:
    """Success: None, after CQorWnd::OnKeyDown has run. Bad arguments: None. Unknown id: None."""


def PyWndOnChar(wid: int, ch: int, flags: int) -> Any:
    """Success: None, after CQorWnd::OnChar has run. Bad arguments: None. Unknown id: None."""


def PyWndOnImeChar(wid: int, ch: int, flags: int) -> Any:
    """Success: None, after CQorWnd::OnImeChar has run. Bad arguments: None. Unknown id: None."""


def PyWndOnKeyUp(wid: int, key: int, flags: int) -> Any:
    """Success: None, after CQorWnd::OnKeyUp has run. Bad arguments: None. Unknown id: None."""


def PyWndOnMouseMove(wid: int, x: int, y: int) -> Any:
    """Success: None, after CQorWnd::OnMouseMove has run. Bad arguments: None. Unknown id: None."""


def PyWndOnLButtonUp(wid: int, x: int, y: int) -> Any:
    """Success: None, after CQorWnd::OnLButtonUp has run. Bad arguments: None. Unknown id: None."""


def PyWndOnMButtonDBClick(wid: int, keys: int, x: int, y: int) -> Any:
    """Success: None, after CQorWnd::OnMButtonDBClick has run. Bad arguments: None. Unknown id: None."""


def PyWndOnMButtonDown(wid: int, keys: int, x: int, y: int) -> Any:
    """Success: None, after CQorWnd::OnMButtonDown has run. Bad arguments: None. Unknown id: None."""


def PyWndOnMButtonUp(wid: int, keys: int, x: int, y: int) -> Any:
    """Success: None, after CQorWnd::OnMButtonUp has run. Bad arguments: None. Unknown id: None."""


def PyWndOnMouseWheel(wid: int, keys: int, delta: int, x: int, y: int) -> Any:
    """Success: None, after CQorWnd::OnMouseWheel has run. Bad arguments: None. Unknown id: None."""


def PyWndOnRButtonDBClick(wid: int, x: int, y: int) -> Any:
    """Success: None, after CQorWnd::OnRButtonDBClick has run. Bad arguments: None. Unknown id: None."""


def PyWndOnRButtonDown(wid: int, x: int, y: int) -> Any:
    """Success: None, after CQorWnd::OnRButtonDown has run. Bad arguments: None. Unknown id: None."""


def PyWndOnRButtonUp(wid: int, x: int, y: int) -> Any:
    """Success: None, after CQorWnd::OnRButtonUp has run. Bad arguments: None. Unknown id: None."""


def PyWndOnSetCursor(wid: int) -> Any:
    """Success: None, after CQorWnd::OnSetCursor has run. Bad arguments: None. Unknown id: None."""


def PyScorllBarOnPosChanged(wid: int) -> Any:
    """Success: None, after CQorScrollBar::OnPosChanged has run. Bad arguments: None. Unknown id, or a window that is not a CQorScrollBar: None."""


def PyCheckButtonOnCheck(wid: int, state: int) -> Any:
    """Success: None, after CQorCheckButton::OnCheck has run. Bad arguments: None. Unknown id, or a window that is not a CQorCheckButton: None."""


def PyEditBoxOnMatchMaxTextLength(wid: int) -> Any:
    """Success: None, after CQorEditBox::OnMatchMaxTextLength has run. Bad arguments: None. Unknown id, or a window that is not a CQorEditBox: None."""
