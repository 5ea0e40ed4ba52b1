"""Stubs of the built-in module "PyWindowProxy", for editors: completion and
signatures. Written by tools/gen_reference.py from the functions'
declarations (QorPythonGUI/PyWindowProxyMethods.def); do not edit.

Every function answers a value and never raises: see docs/reference.md.
"""
from typing import Any


def PyNewWnd(type: str) -> Any:
    """Bad arguments: None."""


def PyDeleteWnd(wid: int) -> Any:
    """Bad arguments: -18."""


def PyRegisterAccelKey(wid: int, f1: int, f2: int, f3: int, key: int, value: int, f4: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyUnRegisterAccelKey(wid: int, f1: int, f2: int, f3: int, key: int, value: int, f4: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyCreateWnd(wid: int, text: str, n1: int, n2: int, n3: int, n4: int, n5: int, parentId: int, text2: str, n6: int, n7: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyCreateWndResFile(wid: int, resFile: str, parentId: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyDestoryWnd(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyReCreateRes(wid: int, res: str) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyCopyFromWnd(wid: int, srcId: int, deep: int) -> Any:
    """Bad arguments: None."""


def PySendMessage(wid: int, msg: int, wParam: int, lParam: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PySendMsgToParent(wid: int, v0: int, v1: int, v2: int, v3: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetRootWnd(wid: int) -> Any:
    """Bad arguments: 0. Unknown id: 0."""


def PyGetModuleWnd(wid: int) -> Any:
    """Bad arguments: 0. Unknown id: 0."""


def PyGetStyle(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PySetStyle(wid: int, style: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyAddStyle2AllChild(wid: int, bits: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyAddStyle(wid: int, bits: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetParent(wid: int) -> Any:
    """Bad arguments: 0. Unknown id: 0."""


def PyGetFontSize(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetFontName(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetGroupID(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PySetGroupID(wid: int, id: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetMouseOverDesc(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PySetMouseOverDesc(wid: int, desc: str) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetMsgFx(wid: int, kind: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PySetMsgFx(wid: int, kind: int, fx: str) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetLockFlag(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PySetLockFlag(wid: int, flag: int) -> Any:
    """Bad arguments: -18. Unknown id: None."""


def PyWndToScreen(wid: int, left: int, top: int, right: int, bottom: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyScreenToWnd(wid: int, left: int, top: int, right: int, bottom: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyGetCursorPos(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyGetDlgChild(wid: int, name: str) -> Any:
    """Bad arguments: 0. Unknown id: 0."""


def PyGetChildForWnd(parentId: int, childId: int, name: str) -> Any:
    """Bad arguments: 0."""


def PySetActive(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PySetFocus(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetQorWndWidth(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyGetQorWndHeight(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyGetWndTextColor(wid: int, first: int, second: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PySetWndTextColor(wid: int, first: int, second: int, color: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetWndTextBcColor(wid: int, first: int, second: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PySetWndTextBcColor(wid: int, first: int, second: int, color: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetResWnd(wid: int, index: int) -> Any:
    """Bad arguments: 0. Unknown id: 0."""


def PyIsActive(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyIsEnable(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyIsShow(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyIsCreated(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyEnableWindow(wid: int, enable: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyShowQorWnd(wid: int, show: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyShowQorWndToTop(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PySetQorWndText(wid: int, text: str) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetQorWndText(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PySetWindowRect(wid: int, left: int, top: int, right: int, bottom: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetWindowRect(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyDrawWndBackground(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PySetFont(wid: int, name: str, size: int) -> Any:
    """设置wnd字体. Bad arguments: -18. Unknown id: -17."""


def PySetTransparent(wid: int, value: float) -> Any:
    """设置透明度. Bad arguments: -18. Unknown id: -17."""


def PyGetTransparent(wid: int) -> Any:
    """获取透明度. Bad arguments: None. Unknown id: -17."""


def PyFadeQorWnd(wid: int, fadeIn: int, duration: int) -> Any:
    """渐隐渐现窗口. Bad arguments: -18. Unknown id: None."""


def PySetFlashTime(wid: int, period: int, count: int, flag: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyStopFlash(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PySetMaxTextLenght(wid: int, length: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetMaxTextLenght(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyInsertStr(wid: int, text: str) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PySelect(wid: int, from_: int, to: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyDisableIme(wid: int, flag: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetLineCount(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyIsHookShortcut(wid: int, key: int, v2: int, v3: int) -> Any:
    """Bad arguments: -18. Unknown id: None."""


def PySetEnableAutoChangeLine(wid: int, enable: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetHScrollBar(wid: int) -> Any:
    """Bad arguments: 0. Unknown id: 0."""


def PyGetVScrollBar(wid: int) -> Any:
    """Bad arguments: 0. Unknown id: 0."""


def PySetCheck(wid: int, state: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyGetCheck(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyComboBoxInsertItem(wid: int, index: int, text: str, n1: int, n2: int, n3: int, n4: int) -> Any:
    """Bad arguments: -18."""


def PyComboBoxAddItem(wid: int, text: str, n1: int, n2: int, n3: int, n4: int) -> Any:
    """Bad arguments: -18."""


def PyComboBoxRemoveAllItem(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyComboBoxRemoveItem(wid: int, index: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyComboBoxRemoveItemByText(wid: int, text: str) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyComboBoxGetItemNum(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyComboBoxSetItemHeight(wid: int, height: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyComboBoxGetCurrentSel(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyComboBoxSetSel(wid: int, index: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyComboBoxGetSelText(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyComboBoxGetItemText(wid: int, index: int) -> Any:
    """Bad arguments: -18. Unknown id: None."""


def PyProgressGetPos(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyProgressGetRange(wid: int) -> Any:
    """Bad arguments: None. Unknown id: -18."""


def PyProgressGetFillArea(wid: int) -> Any:
    """Bad arguments: None."""


def PyProgressGetStep(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyProgressSetPos(wid: int, pos: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyProgressSetRange(wid: int, rangeMin: int, rangeMax: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyProgressSetStep(wid: int, step: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyProgressSetFillArea(wid: int, rect: Any) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyProgressSetFillColor(wid: int, color: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyProgressSetImageColor(wid: int, color: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyListCtrlInsertColumn(wid: int, index: int, title: str, width: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyListCtrlInsertItem(wid: int, index: int, data: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyListCtrlSetSubItem(wid: int, item: int, sub: int, text: str) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyListCtrlGetSelectItem(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyListCtrlDeleteAllItem(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyListCtrlDeleteItem(wid: int, item: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyListCtrlGetItemCount(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyListCtrlGetSubItemText(wid: int, item: int, sub: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyListCtrlSelectItem(wid: int, item: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyQorListBoxInsertItem(wid: int, index: int, text: str, n1: int, n2: int, n3: int, n4: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxAddItem(wid: int, text: str, n1: int, n2: int, n3: int, n4: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxRemoveAllItem(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxRemoveItem(wid: int, index: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxRemoveItemByText(wid: int, text: str) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetSel(wid: int, index: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetClient(wid: int, rect: Any) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemTextColor(wid: int, color: int, all: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemTextBcColor(wid: int, color: int, all: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemBkColor(wid: int, color: int, all: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemTextAlign(wid: int, align: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemHeight(wid: int, height: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxGetCurrentSel(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxGetCurrentMouseOn(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxGetSelText(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyQorListBoxGetItemText(wid: int, index: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyQorListBoxGetItemsCount(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemColor(wid: int, index: int, text: int, textBc: int, bk: int, sel: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemImage(wid: int, image: str, stretch: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListBoxSetItemSelectFx(wid: int, fx: str) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyScrollBarSetRange(wid: int, range: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyScrollBarSetPage(wid: int, page: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyScrollBarSetPos(wid: int, pos: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyScrollBarSetBar(*args: Any) -> Any:
    ...


def PyScrollBarGetRange(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyScrollBarGetPage(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyScrollBarGetPos(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyQorTreeCtrlInsertNode(wid: int, parent: int, text: str, ascendData: int, param: int) -> Any:
    """Bad arguments: 0. Unknown id: 0."""


def PyQorTreeCtrlDeleteNode(wid: int, node: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyQorTreeCtrlDeleteAll(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyQorTreeCtrlExpandNode(wid: int, node: int, expand: int) -> Any:
    """Bad arguments: -18. Unknown id: -17."""


def PyQorTreeCtrlIsExpand(wid: int, node: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyQorTreeCtrlSelectNode(wid: int, node: int, select: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorTreeCtrlIsSelect(wid: int, node: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyQorTreeCtrlSetNodeText(wid: int, node: int, text: str) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorTreeCtrlSetNodeAscendData(wid: int, node: int, data: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorTreeCtrlSetNodeParam(wid: int, node: int, param: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorTreeCtrlGetNodeText(wid: int, node: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyGetTreeNodeAllChildNode(wid: int, node: int) -> Any:
    """Bad arguments: None."""


def PyQorItemWndSetSelected(wid: int, selected: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorItemWndIsSelected(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyQorRichWndAddImageToIconList(wid: int, index: int, image: str, width: int, height: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyQorRichWndAddWndText(wid: int, text: str) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorRichWndUpPage(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorRichWndDownPage(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorRichWndGetClickItemRect(wid: int, x: int, y: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyQorRichWndSetRollText(wid: int, roll: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorRichWndSetAutoResetMaxSize(wid: int, width: int, height: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListCtrl2InsertColumn(wid: int, index: int, width: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyQorListCtrl2InsertItem(wid: int, index: int, height: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyQorListCtrl2InsertItemFromRes(wid: int, index: int, res: str) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyQorListCtrl2SetItemHeight(wid: int, item: int, height: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListCtrl2GetSubItem(wid: int, item: int, sub: int) -> Any:
    """Bad arguments: 0. Unknown id: 0."""


def PyQorListCtrl2GetSelectItem(wid: int, from_: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyQorListCtrl2GetSelectSubItem(wid: int, item: int, from_: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyQorListCtrl2DeleteAllItem(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListCtrl2DeleteAllItemAndWidth(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListCtrl2DeleteItem(wid: int, item: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListCtrl2GetItemCount(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyQorListCtrl2GetSubItemCount(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyQorListCtrl2SelectItem(wid: int, item: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListCtrl2ResetSelect(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyQorListCtrl2ResetItem(wid: int) -> Any:
    """Bad arguments: -18. Unknown id: -18."""


def PyWndOnPreDestroy(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnChildmsg(wid: int, addr: int, p1: int, p2: int, p3: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnHeld(wid: int, xScreen: int, yScreen: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnDrag(wid: int, from_: Any, to: Any) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnActive(wid: int, active: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnCreate(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnResCreate(wid: int, szResInfo: str) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnChildCreate(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnParentWndMoved(wid: int, x: int, y: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnWndMoved(wid: int, x: int, y: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnWndShow(wid: int, show: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnPreShowtMouseDesc(wid: int) -> Any:
    """Bad arguments: 0. Unknown id: 0."""


def PyWndOnSetWindowRect(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnCommand(wid: int, cmd: int, param: int) -> Any:
    """Bad arguments: None. Unknown id: 0."""


def PyWndOnMouseEnter(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnMouseLeave(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnLButtonDown(wid: int, x: int, y: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnLButtonDBClick(wid: int, x: int, y: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnKeyDown(wid: int, key: int, flags: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnChar(wid: int, ch: int, flags: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnImeChar(wid: int, ch: int, flags: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnKeyUp(wid: int, key: int, flags: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnMouseMove(wid: int, x: int, y: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnLButtonUp(wid: int, x: int, y: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnMButtonDBClick(wid: int, keys: int, x: int, y: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnMButtonDown(wid: int, keys: int, x: int, y: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnMButtonUp(wid: int, keys: int, x: int, y: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnMouseWheel(wid: int, keys: int, delta: int, x: int, y: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnRButtonDBClick(wid: int, x: int, y: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnRButtonDown(wid: int, x: int, y: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnRButtonUp(wid: int, x: int, y: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyWndOnSetCursor(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyScorllBarOnPosChanged(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyCheckButtonOnCheck(wid: int, state: int) -> Any:
    """Bad arguments: None. Unknown id: None."""


def PyEditBoxOnMatchMaxTextLength(wid: int) -> Any:
    """Bad arguments: None. Unknown id: None."""
