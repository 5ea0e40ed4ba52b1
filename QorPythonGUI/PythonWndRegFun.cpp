// The window-level functions of "PyWindowProxy" (lifecycle, messaging and
// hierarchy, attributes, geometry, edit box, check button and combo box, and
// the tree walk).
//
// Its answers and failures are in its declaration (PyWindowProxyMethods.def),
// what it does and what else to know of it in host/PyWindowProxyProse.def; a
// comment here says only how its body goes about it.

#include "PythonWndRegFun.h"

#include <cstdint>
#include <cstdio>

#include "RowFrame.h"
#include "ScriptObjects.h"
#include "TreeWalk.h"
#include "WndAdoption.h"

using namespace qorapi;

// ==== Window lifecycle and resources ====

namespace life_rows {
// Parent id 0 is the root window; an id nobody registered is no parent at all
// (not an error: the window is made top-level).
inline CQorWnd* ParentOf(int parentId) {
    PyWndRegistry* registry = PyWndRegistry::Instance();
    return parentId == 0 ? registry->rootWnd : registry->GetWnd(parentId);
}
}  // namespace life_rows

QOR_FN_RAW(PyNewWnd, [](const char* type) -> PyObject* {
    CQorWnd* wnd = CQorWndClass::CreateQorWndobject(type);
    if (!wnd) return Fail<fails::PyNewWnd::NoSuchClass>(type);
    const int wid = wnd->GetWndID();
    wnd->RegisterPyHandler(GetPyHandler());
    // A clash keeps the older entry; the script still learns the new id.
    PyWndRegistry::Instance()->AddWnd(wid, ProxyWndEntry{wnd, true});
    return Long(wid);
})

QOR_FN_RAW(PyDeleteWnd, [](int wid) -> PyObject* {
    PyWndRegistry* registry = PyWndRegistry::Instance();
    const ProxyWndEntry* found = registry->GetEntry(wid);
    if (!found) return Fail<fails::PyDeleteWnd::NotRegistered>(wid);
    // Freed under a call that works on it or on a window lying in it, the
    // window would be used after its end when that call goes on (a parent
    // taking its layout down, a list removing its cells, a walk of a tree in
    // the dialog): refused, the script may delete it later. So is a window
    // the GUI is taking down, or one it lies in.
    if (CallFrame::OuterCallOn(wid) || CallFrame::OuterCallWithin(found->wnd) ||
        GoingWindowReport::Within(wid, found->wnd))
        return Fail<fails::PyDeleteWnd::CallInProgress>(wid);
    ForgetSender(found->wnd);
    // Unregistered first: what the GUI reports while taking the window down
    // must find no script window left to call.
    const ProxyWndEntry entry = *registry->Take(wid);
    if (entry.ownedByScript && entry.wnd) {
        RetireTree(entry.wnd);  // its nodes go with it
        delete entry.wnd;
    }
    return Zero();
})

QOR_FN(PyRegisterAccelKey, [](CQorWnd& w, unsigned char f1, unsigned char f2, unsigned char f3,
                              unsigned char key, short value, unsigned char f4) {
    w.RegisterAccelKey(f1 != 0, f2 != 0, f3 != 0, key, unsigned(uint16_t(value)), f4 != 0, false);
    return Zero();
})
QOR_FN(PyUnRegisterAccelKey, [](CQorWnd& w, unsigned char f1, unsigned char f2, unsigned char f3,
                                unsigned char key, short, unsigned char) {
    w.UnRegisterAccelKey(f1 != 0, f2 != 0, f3 != 0, key, false);
    return Zero();
})

QOR_FN(PyCreateWnd, [](CQorWnd& w, const char* text, int n1, int n2, int n3, int n4, int n5,
                       int parentId, const char* text2, int n6, int n7) {
    return Long(
        w.CreateWnd(text, n1, n2, n3, n4, n5, life_rows::ParentOf(parentId), text2, n6, n7));
})
QOR_FN(PyCreateWndResFile, [](CQorWnd& w, const char* resFile, int parentId) {
    return Long(w.Create(resFile, life_rows::ParentOf(parentId)));
})
QOR_FN(PyDestoryWnd, [](CQorWnd& w) {
    const OwnDestroy own(w.GetWndID());
    return Long(w.DestroyWnd());
})
QOR_FN(PyReCreateRes, [](CQorWnd& w, const char* res) { return Long(w.ReCreateRes(res)); })

QOR_FN_RAW(PyCopyFromWnd, [](int wid, int srcId, unsigned char deep) -> PyObject* {
    CQorWnd* wnd = FindWnd<CQorWnd>(wid);
    CQorWnd* src = FindWnd<CQorWnd>(srcId);
    if (!wnd || !src) return Fail<fails::PyCopyFromWnd::NotRegistered>(wid, srcId);
    return Long(wnd->CopyFromWnd(src, deep != 0));
})

// ==== Messaging and window hierarchy ====

QOR_FN(PySendMessage, [](CQorWnd& w, int msg, int wParam, int lParam) {
    // The script's bits as they are: the message and first value unsigned.
    return Long(w.SendMessageA(unsigned(msg), unsigned(wParam), lParam));
})

QOR_FN(PySendMsgToParent, [](CQorWnd& w, int, int v1, int v2, int v3) {
    w.SendMsgToParent(CTRL_MSG{&w, uint32_t(v1), uint32_t(v2), uint32_t(v3)});
    return Zero();
})

QOR_FN(PyGetRootWnd, [](CQorWnd& w) { return WndId(w.GetRootWnd()); })
QOR_FN(PyGetModuleWnd, [](CQorWnd& w) { return WndId(w.GetModuleWnd()); })
QOR_FN(PyGetParent, [](CQorWnd& w) { return WndId(w.GetParent()); })

QOR_FN(PyGetDlgChild, [](CQorWnd& w, const char* name) {
    return AdoptedId(w.GetDlgChild(ScriptText(name)), Adopt::HandlerFirst);
})

QOR_FN_RAW(PyGetChildForWnd, [](int parentId, int childId, const char* name) -> PyObject* {
    CQorWnd* parent = FindWnd<CQorWnd>(parentId);
    if (!parent) return Fail<fails::PyGetChildForWnd::NoParent>(parentId);
    CQorWnd* child = FindWnd<CQorWnd>(childId);
    if (!child) return Fail<fails::PyGetChildForWnd::NoChild>(childId);
    if (!parent->GetDlgChild(*child, ScriptText(name)))
        return Fail<fails::PyGetChildForWnd::NoChildOfThatName>();
    // The window the bind replaced may have told a script, which may
    // have deleted the child meanwhile: only a child still ours is adopted.
    if (!PyWndRegistry::Instance()->HoldsWindow(child))
        return Fail<fails::PyGetChildForWnd::ChildNotRegistered>();
    // The bind may renumber the child: adopt it under the id it has now.
    PyObject* id = AdoptedId(child, Adopt::HandlerFirst);  // only 1 is answered
    Py_XDECREF(id);
    return LongFromBool(true);
})

QOR_FN(PyGetResWnd,
       [](CQorWnd& w, int index) { return AdoptedId(w.GetResWnd(index), Adopt::HandlerFirst); })

QOR_FN(PyGetHScrollBar, [](CQorWnd& w) { return AdoptedId(w.GetHScrollBar(), Adopt::OnlyWhenNew); })
QOR_FN(PyGetVScrollBar, [](CQorWnd& w) { return AdoptedId(w.GetVScrollBar(), Adopt::OnlyWhenNew); })

// ==== Window attributes ====

QOR_FN(PyGetStyle, [](CQorWnd& w) { return Long(int32_t(w.GetStyle())); })
QOR_FN(PySetStyle, [](CQorWnd& w, unsigned int style) {
    w.SetStyle(style);
    return Zero();
})
QOR_FN(PyAddStyle2AllChild, [](CQorWnd& w, unsigned int bits) {
    w.AddStyle2AllChild(bits);
    return Zero();
})
QOR_FN(PyAddStyle, [](CQorWnd& w, unsigned int bits) {
    w.AddStyle(bits);
    return Zero();
})

QOR_FN(PyGetFontSize, [](CQorWnd& w) { return Long(w.GetFontSize()); })
QOR_FN(PyGetFontName, [](CQorWnd& w) { return Str(w.GetFontName()); })
QOR_FN(PyGetGroupID, [](CQorWnd& w) { return Long(w.GetGroupID()); })
QOR_FN(PySetGroupID, [](CQorWnd& w, int id) {
    w.SetGroupID(id);
    return Zero();
})
QOR_FN(PyGetMouseOverDesc, [](CQorWnd& w) { return Str(w.GetMouseOverDesc()); })
QOR_FN(PySetMouseOverDesc, [](CQorWnd& w, const char* desc) {
    w.SetMouseOverDesc(desc);
    return Zero();
})
QOR_FN(PyGetMsgFx, [](CQorWnd& w, int kind) { return Str(w.GetMsgFx(EMsgFx(kind))); })
QOR_FN(PySetMsgFx, [](CQorWnd& w, int kind, const char* fx) {
    w.SetMsgFx(EMsgFx(kind), fx);
    return Zero();
})
QOR_FN(PyGetLockFlag, [](CQorWnd& w) { return Long(int32_t(w.GetLockFlag())); })
QOR_FN(PySetLockFlag, [](CQorWnd& w, unsigned int flag) {
    w.SetLockFlag(flag);
    return Zero();
})

QOR_FN(PySetActive, [](CQorWnd& w) {
    w.SetActive();
    return Zero();
})
QOR_FN(PySetFocus, [](CQorWnd& w) {
    w.SetFocus();
    return Zero();
})
QOR_FN(PyGetQorWndWidth, [](CQorWnd& w) { return Long(w.GetQorWndWidth()); })
QOR_FN(PyGetQorWndHeight, [](CQorWnd& w) { return Long(w.GetQorWndHeight()); })

QOR_FN(PyGetWndTextColor, [](CQorWnd& w, short first, short second) {
    return ULong(w.GetWndTextColor(TEXT_COLOR_SEL{first, second}));
})
QOR_FN(PySetWndTextColor, [](CQorWnd& w, short first, short second, unsigned int color) {
    w.SetWndTextColor(TEXT_COLOR_SEL{first, second}, color);
    return Zero();
})
QOR_FN(PyGetWndTextBcColor, [](CQorWnd& w, short first, short second) {
    return ULong(w.GetWndTextBcColor(TEXT_COLOR_SEL{first, second}));
})
QOR_FN(PySetWndTextBcColor, [](CQorWnd& w, short first, short second, unsigned int color) {
    w.SetWndTextBcColor(TEXT_COLOR_SEL{first, second}, color);
    return Zero();
})

QOR_FN(PyIsActive, [](CQorWnd& w) { return Bool(w.IsActive()); })
QOR_FN(PyIsEnable, [](CQorWnd& w) { return Bool(w.IsEnable()); })
QOR_FN(PyIsShow, [](CQorWnd& w) { return Bool(w.IsShow()); })
QOR_FN(PyIsCreated, [](CQorWnd& w) { return Bool(w.IsCreated()); })
QOR_FN(PyEnableWindow, [](CQorWnd& w, unsigned char enable) {
    w.EnableWindow(enable != 0);
    return Zero();
})
QOR_FN(PyShowQorWnd, [](CQorWnd& w, unsigned char show) {
    w.ShowQorWnd(show != 0);
    return Zero();
})
QOR_FN(PyShowQorWndToTop, [](CQorWnd& w) {
    w.ShowQorWndToTop();
    return Zero();
})
QOR_FN(PySetQorWndText, [](CQorWnd& w, const char* text) {
    w.SetQorWndText(ScriptText(text));
    return Zero();
})
QOR_FN(PyGetQorWndText, [](CQorWnd& w) {
    const std::string text = w.GetQorWndText();
    return Str(text);
})
QOR_FN(PyDrawWndBackground, [](CQorWnd& w) {
    w.DrawWndBackground();
    return Zero();
})

QOR_FN(PySetFont, [](CQorWnd& w, const char* name, int size) {
    return LongFromBool(w.SetFont(name, unsigned(size)));
})
QOR_FN(PySetTransparent, [](CQorWnd& w, float value) {
    w.SetTransparent(value);
    return Zero();
})
QOR_FN(PyGetTransparent, [](CQorWnd& w) { return Float(w.GetTransparent()); })
QOR_FN(PyFadeQorWnd, [](CQorWnd& w, int fadeIn, unsigned int duration) {
    w.FadeQorWnd(fadeIn != 0, duration);
    return None();
})
QOR_FN(PySetFlashTime, [](CQorFlashWnd& w, unsigned int period, int count, unsigned char flag) {
    w.SetFlashTime(period, count, flag);
    return Zero();
})
QOR_FN(PyStopFlash, [](CQorFlashWnd& w) {
    w.StopFlash();
    return Zero();
})

// ==== Geometry and coordinates ====

QOR_FN(PyWndToScreen, [](CQorWnd& w, Long32 left, Long32 top, Long32 right, Long32 bottom) {
    tagRECT rc{left, top, right, bottom};
    w.WndToScreen(rc);
    return RectAnswer(rc);
})
QOR_FN(PyScreenToWnd, [](CQorWnd& w, Long32 left, Long32 top, Long32 right, Long32 bottom) {
    tagRECT rc{left, top, right, bottom};
    w.ScreenToWnd(rc);
    return RectAnswer(rc);
})
QOR_FN(PyGetCursorPos, [](CQorWnd& w) { return PosObject(w.GetCursorPos()); })
QOR_FN(PySetWindowRect, [](CQorWnd& w, int left, int top, int right, int bottom) {
    w.SetWindowRect(tagRECT{left, top, right, bottom});
    return Zero();
})
QOR_FN(PyGetWindowRect, [](CQorWnd& w) {
    tagRECT rc{0, 0, 0, 0};
    w.GetWindowRect(rc);
    return RectAnswer(rc);
})

// ==== Edit box, check button and combo box ====

QOR_FN(PySetMaxTextLenght, [](CQorEditBox& w, int length) {
    w.SetMaxTextLenght(length);
    return Zero();
})
QOR_FN(PyGetMaxTextLenght, [](CQorEditBox& w) { return Long(w.GetMaxTextLenght()); })
QOR_FN(PyInsertStr, [](CQorEditBox& w, const char* text) {
    w.InsertStr(text);
    return Zero();
})
QOR_FN(PySelect, [](CQorEditBox& w, int from, int to) {
    w.Select(from, to);
    return Zero();
})
QOR_FN(PyDisableIme, [](CQorEditBox& w, unsigned char flag) {
    w.DisableIme(flag != 0);
    return Zero();
})
QOR_FN(PyGetLineCount, [](CQorEditBox& w) { return Long(w.GetLineCount(0)); })
QOR_FN(PyIsHookShortcut, [](CQorWnd& w, unsigned int key, int v2, int v3) {
    return Bool(w.IsHookShortcut(key, v2, v3));
})
QOR_FN(PySetEnableAutoChangeLine, [](CQorEditBox& w, int enable) {
    w.SetEnableAutoChangeLine(enable);
    return Zero();
})

QOR_FN(PySetCheck, [](CQorCheckButton& w, int state) {
    w.SetCheck(state);
    return Zero();
})
QOR_FN(PyGetCheck, [](CQorCheckButton& w) { return Long(w.GetCheck()); })

// These two test their text before the lookup, so they look the box up
// themselves.
QOR_FN_RAW(PyComboBoxInsertItem,
           [](int wid, int index, const char* text, int n1, int n2, int n3, int n4) -> PyObject* {
               if (!text) return Fail<fails::PyComboBoxInsertItem::NullText>();
               CQorComboBox* w = FindWnd<CQorComboBox>(wid);
               if (!w) return Fail<fails::PyComboBoxInsertItem::NoComboBox>(wid);
               return Long(w->InsertItem(index, ScriptText(text), n1, n2, n3, n4));
           })
QOR_FN_RAW(PyComboBoxAddItem,
           [](int wid, const char* text, int n1, int n2, int n3, int n4) -> PyObject* {
               if (!text) return Fail<fails::PyComboBoxAddItem::NullText>();
               CQorComboBox* w = FindWnd<CQorComboBox>(wid);
               if (!w) return Fail<fails::PyComboBoxAddItem::NoComboBox>(wid);
               return Long(w->AddItem(ScriptText(text), n1, n2, n3, n4));
           })
QOR_FN(PyComboBoxRemoveAllItem, [](CQorComboBox& w) {
    w.RemoveAllItem();
    return Zero();
})
QOR_FN(PyComboBoxRemoveItem, [](CQorComboBox& w, int index) { return Long(w.RemoveItem(index)); })
QOR_FN(PyComboBoxRemoveItemByText, [](CQorComboBox& w, const char* text) {
    if (!text) return Fail<fails::PyComboBoxRemoveItemByText::NullText>();
    w.RemoveItemByText(ScriptText(text));
    return Zero();
})
QOR_FN(PyComboBoxGetItemNum, [](CQorComboBox& w) { return Long(w.GetItemNum()); })
QOR_FN(PyComboBoxSetItemHeight, [](CQorComboBox& w, int height) {
    w.SetItemHeight(height);
    return Zero();
})
QOR_FN(PyComboBoxGetCurrentSel, [](CQorComboBox& w) { return Long(w.GetCurrentSel()); })
QOR_FN(PyComboBoxSetSel, [](CQorComboBox& w, int index) {
    w.SetSel(index, true);
    return Zero();
})
QOR_FN(PyComboBoxGetSelText, [](CQorComboBox& w) {
    std::string text;
    w.GetSelText(text);
    return Str(text);
})
QOR_FN(PyComboBoxGetItemText, [](CQorComboBox& w, int index) {
    std::string text;
    w.GetItemText(index, text);
    return Str(text);
})

// ==== Tree walk ====

QOR_FN_RAW(PyGetTreeNodeAllChildNode, [](int wid, NodeArg node) -> PyObject* {
    CQorTreeCtrl* tree = FindWnd<CQorTreeCtrl>(wid);
    if (!tree) return Fail<fails::PyGetTreeNodeAllChildNode::NoTreeCtrl>();
    SpareVector<ListedNode> listed;
    ListSubtree(*tree, NodeOf(*tree, node.v), *listed);
    // The answer once the walk is done: making the list may run script code
    // (a collection), which may delete the tree; the handles are values.
    return HandleList(*listed);
})
