// The control functions of "PyWindowProxy" (lists, tree, rich and item
// windows, progress and scroll bars) and the default-handler forwarders.
//
// Its answers and failures are in its declaration (PyWindowProxyMethods.def),
// what it does and what else to know of it in host/PyWindowProxyProse.def; a
// comment here says only how its body goes about it.

#include "RowFrame.h"
#include "ScriptBinding.h"
#include "ScriptObjects.h"
#include "ScrollPos.h"
#include "WndAdoption.h"
#include "PythonWndRegFun.h"

using namespace qorapi;

// ==== List control ====

QOR_FN(PyListCtrlInsertColumn, [](CQorListCtrl& w, int index, const char* title, int width) {
    return Long(w.InsertColumn(index, ScriptText(title), width));
})
QOR_FN(PyListCtrlInsertItem,
       [](CQorListCtrl& w, int index, int data) { return Long(w.InsertItem(index, data)); })
QOR_FN(PyListCtrlSetSubItem, [](CQorListCtrl& w, int item, int sub, const char* text) {
    return Long(w.SetSubItem(item, sub, ScriptText(text)));
})
QOR_FN(PyListCtrlGetSelectItem, [](CQorListCtrl& w) { return Long(w.GetSelectItem()); })
QOR_FN(PyListCtrlDeleteAllItem, [](CQorListCtrl& w) {
    w.DeleteAllItem();
    return Zero();
})
QOR_FN(PyListCtrlDeleteItem, [](CQorListCtrl& w, int item) {
    w.DeleteItem(item);
    return Zero();
})
QOR_FN(PyListCtrlGetItemCount, [](CQorListCtrl& w) { return Long(w.GetItemCount()); })
QOR_FN(PyListCtrlGetSubItemText,
       [](CQorListCtrl& w, int item, int sub) { return Str(w.GetSubItemText(item, sub)); })
QOR_FN(PyListCtrlSelectItem, [](CQorListCtrl& w, int item) {
    w.SelectItem(item);
    return Zero();
})

// ==== Second list control ====

QOR_FN(PyQorListCtrl2InsertColumn,
       [](CQorListCtrl2& w, int index, int width) { return Long(w.InsertColumn(index, width)); })
QOR_FN(PyQorListCtrl2InsertItem,
       [](CQorListCtrl2& w, int index, int height) { return Long(w.InsertItem(index, height)); })
QOR_FN(PyQorListCtrl2InsertItemFromRes, [](CQorListCtrl2& w, int index, const char* res) {
    return Long(w.InsertItemFromRes(index, res));
})
QOR_FN(PyQorListCtrl2SetItemHeight, [](CQorListCtrl2& w, int item, int height) {
    w.SetItemHeight(item, height);
    return Zero();
})
QOR_FN(PyQorListCtrl2GetSubItem, [](CQorListCtrl2& w, int item, int sub) {
    return AdoptedId(w.GetSubItem(item, sub), Adopt::OnlyWhenNew);
})
QOR_FN(PyQorListCtrl2GetSelectItem,
       [](CQorListCtrl2& w, int from) { return Long(w.GetSelectItem(from)); })
QOR_FN(PyQorListCtrl2GetSelectSubItem,
       [](CQorListCtrl2& w, int item, int from) { return Long(w.GetSelectSubItem(item, from)); })
QOR_FN(PyQorListCtrl2DeleteAllItem, [](CQorListCtrl2& w) {
    w.DeleteAllItem();
    return Zero();
})
QOR_FN(PyQorListCtrl2DeleteAllItemAndWidth, [](CQorListCtrl2& w) {
    w.DeleteAllItemAndWidth();
    return Zero();
})
QOR_FN(PyQorListCtrl2DeleteItem, [](CQorListCtrl2& w, int item) {
    w.DeleteItem(item);
    return Zero();
})
QOR_FN(PyQorListCtrl2GetItemCount, [](CQorListCtrl2& w) { return Long(w.GetItemCount()); })
QOR_FN(PyQorListCtrl2GetSubItemCount, [](CQorListCtrl2& w) { return Long(w.GetSubItemCount()); })
QOR_FN(PyQorListCtrl2SelectItem, [](CQorListCtrl2& w, int item) {
    w.SelectItem(item);
    return Zero();
})
QOR_FN(PyQorListCtrl2ResetSelect, [](CQorListCtrl2& w) {
    w.ResetSelect();
    return Zero();
})
QOR_FN(PyQorListCtrl2ResetItem, [](CQorListCtrl2& w) {
    w.ResetItem();
    return Zero();
})

// ==== List box ====

namespace {

// Stores a script rectangle only when it has all four sides; a rectangle
// missing one answers -18 and leaves the old one.
PyObject* StoreScriptRect(PyObject* obj, tagRECT& into) {
    tagRECT rc{};
    if (!ReadRectAttrs(obj, rc)) return Long(PYRET_BAD_ARGS);
    if (!CallFrame::Alive()) return Long(PYRET_BAD_ARGS);  // a getter deleted the window
    into = rc;
    return Zero();
}

}  // namespace

QOR_FN(PyQorListBoxInsertItem,
       [](CQorListBox& w, int index, const char* text, int n1, int n2, int n3, int n4) {
           return Long(w.InsertItem(index, ScriptText(text), n1, n2, n3, n4));
       })
QOR_FN(PyQorListBoxAddItem, [](CQorListBox& w, const char* text, int n1, int n2, int n3, int n4) {
    return Long(w.AddItem(ScriptText(text), n1, n2, n3, n4));
})
QOR_FN(PyQorListBoxRemoveAllItem, [](CQorListBox& w) {
    w.RemoveAllItem();
    return Zero();
})
QOR_FN(PyQorListBoxRemoveItem, [](CQorListBox& w, int index) {
    w.RemoveItem(index);
    return Zero();
})
QOR_FN(PyQorListBoxRemoveItemByText, [](CQorListBox& w, const char* text) {
    w.RemoveItemByText(ScriptText(text));
    return Zero();
})
QOR_FN(PyQorListBoxSetSel, [](CQorListBox& w, int index) {
    w.SetSel(index, true);
    return Zero();
})
QOR_FN(PyQorListBoxSetClient,
       [](CQorListBox& w, PyObject* rect) { return StoreScriptRect(rect, w.m_rcClient); })
QOR_FN(PyQorListBoxSetItemTextColor, [](CQorListBox& w, unsigned int color, unsigned char all) {
    w.SetItemTextColor(color, all != 0);
    return Zero();
})
QOR_FN(PyQorListBoxSetItemTextBcColor, [](CQorListBox& w, unsigned int color, unsigned char all) {
    w.SetItemTextBcColor(color, all != 0);
    return Zero();
})
QOR_FN(PyQorListBoxSetItemBkColor, [](CQorListBox& w, unsigned int color, unsigned char all) {
    w.SetItemBkColor(color, all != 0);
    return Zero();
})
QOR_FN(PyQorListBoxSetItemTextAlign, [](CQorListBox& w, unsigned int align) {
    w.SetItemTextAlign(align);
    return Zero();
})
QOR_FN(PyQorListBoxSetItemHeight, [](CQorListBox& w, int height) {
    w.SetItemHeight(height);
    return Zero();
})
QOR_FN(PyQorListBoxGetCurrentSel, [](CQorListBox& w) { return Long(w.GetCurrentSel()); })
QOR_FN(PyQorListBoxGetCurrentMouseOn, [](CQorListBox& w) { return Long(w.GetCurrentMouseOn()); })
QOR_FN(PyQorListBoxGetSelText, [](CQorListBox& w) {
    std::string text;
    w.GetSelText(text);
    return Str(text);
})
QOR_FN(PyQorListBoxGetItemText, [](CQorListBox& w, int index) {
    std::string text;
    w.GetItemText(index, text);
    return Str(text);
})
QOR_FN(PyQorListBoxGetItemsCount, [](CQorListBox& w) { return Long(w.GetItemsCount()); })
QOR_FN(PyQorListBoxSetItemColor, [](CQorListBox& w, int index, unsigned int text,
                                    unsigned int textBc, unsigned int bk, unsigned int sel) {
    w.SetItemColor(index, text, textBc, bk, sel);
    return Zero();
})
QOR_FN(PyQorListBoxSetItemImage, [](CQorListBox& w, const char* image, unsigned char stretch) {
    w.SetItemImage(image, stretch != 0);
    return Zero();
})
QOR_FN(PyQorListBoxSetItemSelectFx, [](CQorListBox& w, const char* fx) {
    w.SetItemSelectFx(fx);
    return Zero();
})

// ==== Tree control ====

QOR_FN(PyQorTreeCtrlInsertNode, [](CQorTreeCtrl& w, NodeArg parent, const char* text,
                                   unsigned int ascendData, unsigned int param) {
    TreeNode* owner = NodeOf(w, parent.v);
    // Scripts give nodes no images.
    TreeNode* node = w.InsertNode(owner, text, nullptr, nullptr, ascendData, param);
    return NodeHandle(w, node, owner);
})
QOR_FN(PyQorTreeCtrlDeleteNode, [](CQorTreeCtrl& w, NodeArg node) {
    TreeNode* n = NodeOf(w, node.v);
    // Retired first: the node and its subtree are never reached again.
    if (n) RetireSubtree(node.v);
    w.DeleteNode(n);
    return Zero();
})
QOR_FN(PyQorTreeCtrlDeleteAll, [](CQorTreeCtrl& w) {
    RetireTree(&w);
    w.DeleteAll();
    return Zero();
})
QOR_FN(PyQorTreeCtrlExpandNode, [](CQorTreeCtrl& w, NodeArg node, unsigned char expand) {
    w.ExpandNode(NodeOf(w, node.v), expand != 0);
    return Zero();
})
QOR_FN(PyQorTreeCtrlIsExpand,
       [](CQorTreeCtrl& w, NodeArg node) { return Bool(w.IsExpand(NodeOf(w, node.v))); })
QOR_FN(PyQorTreeCtrlSelectNode, [](CQorTreeCtrl& w, NodeArg node, unsigned char select) {
    w.SelectNode(NodeOf(w, node.v), select != 0);
    return Zero();
})
QOR_FN(PyQorTreeCtrlIsSelect,
       [](CQorTreeCtrl& w, NodeArg node) { return Bool(w.IsSelect(NodeOf(w, node.v))); })
QOR_FN(PyQorTreeCtrlSetNodeText, [](CQorTreeCtrl& w, NodeArg node, const char* text) {
    w.SetNodeText(NodeOf(w, node.v), text);
    return Zero();
})
QOR_FN(PyQorTreeCtrlSetNodeAscendData, [](CQorTreeCtrl& w, NodeArg node, unsigned int data) {
    w.SetNodeAscendData(NodeOf(w, node.v), data);
    return Zero();
})
QOR_FN(PyQorTreeCtrlSetNodeParam, [](CQorTreeCtrl& w, NodeArg node, unsigned int param) {
    w.SetNodeParam(NodeOf(w, node.v), param);
    return Zero();
})
QOR_FN(PyQorTreeCtrlGetNodeText,
       [](CQorTreeCtrl& w, NodeArg node) { return Str(w.GetNodeText(NodeOf(w, node.v))); })

// ==== Item window and rich window ====

QOR_FN(PyQorItemWndSetSelected, [](CQorItemWnd& w, unsigned char selected) {
    w.SetSelected(selected != 0);
    return Zero();
})
QOR_FN(PyQorItemWndIsSelected, [](CQorItemWnd& w) { return Bool(w.IsSelected()); })

QOR_FN(PyQorRichWndAddImageToIconList,
       [](CQorRichWnd& w, int index, const char* image, int width, int height) {
           return Bool(w.AddImageToIconList(index, image, width, height));
       })
QOR_FN(PyQorRichWndAddWndText, [](CQorRichWnd& w, const char* text) {
    w.AddWndText(text);
    return Zero();
})
QOR_FN(PyQorRichWndUpPage, [](CQorRichWnd& w) {
    w.UpPage();
    return Zero();
})
QOR_FN(PyQorRichWndDownPage, [](CQorRichWnd& w) {
    w.DownPage();
    return Zero();
})
QOR_FN(PyQorRichWndGetClickItemRect, [](CQorRichWnd& w, int x, int y) {
    tagRECT rc{0, 0, 0, 0};  // what a rich window that fills nothing answers
    w.GetClickItemRect(x, y, &rc);
    return RectAnswer(rc);
})
QOR_FN(PyQorRichWndSetRollText, [](CQorRichWnd& w, unsigned char roll) {
    w.SetRollText(roll != 0);
    return Zero();
})
QOR_FN(PyQorRichWndSetAutoResetMaxSize, [](CQorRichWnd& w, int width, int height) {
    w.SetAutoResetMaxSize(width, height);
    return Zero();
})

// ==== Progress bar ====

namespace {

// (first, second) as two longs, the type every number here crosses as.
PyObject* LongPair(long first, long second) {
    PyObject* pair = PyTuple_New(2);
    if (!pair) return nullptr;
    const long values[2] = {first, second};
    for (Py_ssize_t k = 0; k < 2; ++k) {
        PyObject* v = Long(values[k]);
        if (!v) {
            Py_DECREF(pair);
            return nullptr;
        }
        PyTuple_SET_ITEM(pair, k, v);  // steals v
    }
    return pair;
}

// The fill area as a new rectangle object, sides set left, right, top,
// bottom (this answer's order, not RectAnswer's). A factory that gives
// nothing is logged with the id asked for.
PyObject* FillAreaObject(int wid, const tagRECT& rc) {
    PyObject* obj = NewScriptRect();
    if (!obj) {
        QorCommon::QorLog(3, " PyProgressGetFillArea  ERROR  NULL == pPyRect id is %d", wid);
        return None();
    }
    return FilledObject(
        obj, {{"_left", rc.left}, {"_right", rc.right}, {"_top", rc.top}, {"_bottom", rc.bottom}});
}

}  // namespace

QOR_FN(PyProgressGetPos, [](CQorProgress& w) { return Long(w.m_nPos); })
QOR_FN(PyProgressGetRange, [](CQorProgress& w) { return LongPair(w.m_nRangeMin, w.m_nRangeMax); })
QOR_FN_RAW(PyProgressGetFillArea, [](int wid) -> PyObject* {
    CQorProgress* w = FindWnd<CQorProgress>(wid);
    if (!w) return Fail<fails::PyProgressGetFillArea::NoProgressBar>(wid);
    const tagRECT area = w->m_rcFillArea;  // the factory may delete the bar
    return FillAreaObject(wid, area);
})
QOR_FN(PyProgressGetStep, [](CQorProgress& w) { return Long(w.m_nStep); })
QOR_FN(PyProgressSetPos, [](CQorProgress& w, int pos) {
    w.m_nPos = pos < w.m_nRangeMax ? pos : w.m_nRangeMax;
    return Zero();
})
QOR_FN(PyProgressSetRange, [](CQorProgress& w, int rangeMin, int rangeMax) {
    w.m_nRangeMin = rangeMin;
    w.m_nRangeMax = rangeMax;
    return Zero();
})
QOR_FN(PyProgressSetStep, [](CQorProgress& w, int step) {
    w.m_nStep = step;
    return Zero();
})
QOR_FN(PyProgressSetFillArea,
       [](CQorProgress& w, PyObject* rect) { return StoreScriptRect(rect, w.m_rcFillArea); })
QOR_FN(PyProgressSetFillColor, [](CQorProgress& w, unsigned int color) {
    w.SetFillColor(color);
    return Zero();
})
QOR_FN(PyProgressSetImageColor, [](CQorProgress& w, unsigned int color) {
    w.SetImageColor(color);
    return Zero();
})

// ==== Scroll bar ====

QOR_FN(PyScrollBarSetRange, [](CQorScrollBar& w, int range) {
    w.SetRange(range);
    return Zero();
})
QOR_FN(PyScrollBarSetPage, [](CQorScrollBar& w, int page) {
    w.SetPage(page);
    return Zero();
})
QOR_FN(PyScrollBarSetPos, [](CQorScrollBar& w, int pos) {
    w.SetPos(pos);
    return Zero();
})

// Written by hand: the frame's rows all parse their arguments.
PyObject* PyScrollBarSetBar(PyObject*, PyObject*) {
    return NoCppException([] {
        if (FindWnd<CQorWnd>(0)) return Zero();
        return Fail<fails::PyScrollBarSetBar::NoWindowAtZero>(0);
    });
}

QOR_FN(PyScrollBarGetRange, [](CQorScrollBar& w) { return Long(w.m_nRange); })
QOR_FN(PyScrollBarGetPage, [](CQorScrollBar& w) { return Long(w.m_nPage); })
QOR_FN(PyScrollBarGetPos, [](CQorScrollBar& w) { return Long(TruncatedPos(w.m_fPos)); })

// ==== Default-handler forwarding ====

// A script hands an event it received back to the window's own handling.
// Failures answer None; the not-found text says "pTreeCtrl" in every row,
// as the logs have always read.

namespace forward_rows {

// The body of a plain forwarder: the GUI operation with the parsed values,
// answered None. Its parameters are the operation's own, so the compiler
// holds each row's format to the operation it calls.
template <auto Op>
struct Forwarded;
template <class W, class R, class... A, R (W::*Op)(A...)>
struct Forwarded<Op> {
    PyObject* operator()(W& w, A... a) const {
        (w.*Op)(a...);
        return None();
    }
};

// "_x" and "_y" of both objects, read in that order; false when one is
// missing, with its attribute error dropped so the next read starts clean.
inline bool ReadDragPositions(PyObject* from, PyObject* to, TPos& a, TPos& b) {
    const std::pair<PyObject*, const char*> reads[4] = {
        {from, "_x"}, {from, "_y"}, {to, "_x"}, {to, "_y"}};
    PyObject* v[4];
    for (int k = 0; k < 4; ++k) {
        v[k] = ReadAttr(reads[k].first, reads[k].second);
        if (!v[k]) PyErr_Clear();
    }
    const bool all = v[0] && v[1] && v[2] && v[3];
    if (all) {
        a = TPos{PyResultToInt32(v[0]), PyResultToInt32(v[1])};
        b = TPos{PyResultToInt32(v[2]), PyResultToInt32(v[3])};
    }
    for (PyObject* x : v) Py_XDECREF(x);
    return all;
}

}  // namespace forward_rows

using forward_rows::Forwarded;

QOR_FN(PyWndOnPreDestroy, Forwarded<&CQorWnd::OnPreDestroy>{})
QOR_FN(PyWndOnChildmsg,
       [](CQorWnd& w, AddrArg addr, unsigned int p1, unsigned int p2, unsigned int p3) {
           CQorWnd* sender = nullptr;
           if (!VouchForSender(addr.v, sender))
               return Fail<fails::PyWndOnChildmsg::UnknownSender>(addr.v);
           w.OnChildMsg(CTRL_MSG{sender, p1, p2, p3});
           return None();
       })
QOR_FN(PyWndOnHeld, Forwarded<&CQorWnd::OnHeld>{})
QOR_FN(PyWndOnDrag, [](CQorWnd& w, PyObject* from, PyObject* to) {
    TPos a{0, 0};
    TPos b{0, 0};
    if (!forward_rows::ReadDragPositions(from, to, a, b))
        return Fail<fails::PyWndOnDrag::PositionUnread>();
    // A getter may have deleted the window.
    if (!CallFrame::Alive()) return Fail<fails::PyWndOnDrag::WindowGone>();
    return PosObject(w.OnDrag(a, b));
})
QOR_FN(PyWndOnActive, [](CQorWnd& w, unsigned char active) {
    w.OnActive(active != 0);
    return None();
})
QOR_FN(PyWndOnCreate, Forwarded<&CQorWnd::OnCreate>{})
QOR_FN(PyWndOnResCreate, Forwarded<&CQorWnd::OnResCreate>{})
QOR_FN(PyWndOnChildCreate, Forwarded<&CQorWnd::OnChildCreate>{})
QOR_FN(PyWndOnParentWndMoved, Forwarded<&CQorWnd::OnParentWndMoved>{})
QOR_FN(PyWndOnWndMoved, Forwarded<&CQorWnd::OnWndMoved>{})
QOR_FN(PyWndOnWndShow, [](CQorWnd& w, unsigned char show) {
    w.OnWndShow(show != 0);
    return None();
})
QOR_FN(PyWndOnPreShowtMouseDesc, [](CQorWnd& w) { return Long(w.OnPreShowtMouseDesc()); })
QOR_FN(PyWndOnSetWindowRect, Forwarded<&CQorWnd::OnSetWindowRect>{})
QOR_FN(PyWndOnCommand, [](CQorWnd& w, unsigned int cmd, unsigned int param) {
    w.OnCommand(cmd, param);
    return Long(1);
})
QOR_FN(PyWndOnMouseEnter, Forwarded<&CQorWnd::OnMouseEnter>{})
QOR_FN(PyWndOnMouseLeave, Forwarded<&CQorWnd::OnMouseLeave>{})
QOR_FN(PyWndOnLButtonDown, Forwarded<&CQorWnd::OnLButtonDown>{})
QOR_FN(PyWndOnLButtonDBClick, Forwarded<&CQorWnd::OnLButtonDBClick>{})
QOR_FN(PyWndOnKeyDown, Forwarded<&CQorWnd::OnKeyDown>{})
QOR_FN(PyWndOnChar, Forwarded<&CQorWnd::OnChar>{})
QOR_FN(PyWndOnImeChar, Forwarded<&CQorWnd::OnImeChar>{})
QOR_FN(PyWndOnKeyUp, Forwarded<&CQorWnd::OnKeyUp>{})
QOR_FN(PyWndOnMouseMove, Forwarded<&CQorWnd::OnMouseMove>{})
QOR_FN(PyWndOnLButtonUp, Forwarded<&CQorWnd::OnLButtonUp>{})
QOR_FN(PyWndOnMButtonDBClick, Forwarded<&CQorWnd::OnMButtonDBClick>{})
QOR_FN(PyWndOnMButtonDown, Forwarded<&CQorWnd::OnMButtonDown>{})
QOR_FN(PyWndOnMButtonUp, Forwarded<&CQorWnd::OnMButtonUp>{})
QOR_FN(PyWndOnMouseWheel, Forwarded<&CQorWnd::OnMouseWheel>{})
QOR_FN(PyWndOnRButtonDBClick, Forwarded<&CQorWnd::OnRButtonDBClick>{})
QOR_FN(PyWndOnRButtonDown, Forwarded<&CQorWnd::OnRButtonDown>{})
QOR_FN(PyWndOnRButtonUp, Forwarded<&CQorWnd::OnRButtonUp>{})
QOR_FN(PyWndOnSetCursor, Forwarded<&CQorWnd::OnSetCursor>{})
QOR_FN(PyScorllBarOnPosChanged, Forwarded<&CQorScrollBar::OnPosChanged>{})
QOR_FN(PyCheckButtonOnCheck, Forwarded<&CQorCheckButton::OnCheck>{})
QOR_FN(PyEditBoxOnMatchMaxTextLength, Forwarded<&CQorEditBox::OnMatchMaxTextLength>{})
