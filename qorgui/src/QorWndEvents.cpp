// A window's own handling of its events: what runs when no script handler
// takes the event, or when a script hands the event back to the window.
// Each notes itself with its values; few do more.

#include "QorGUI/QorInput.h"
#include "QorLayout.h"

using QorGuiPriv::WndArg;

namespace {

// While a child message climbs the hierarchy, the base handling of the
// window it reached only says "go on" here, so that the climb is a loop and
// not a recursion as deep as the hierarchy.
struct Climb {
    const CQorWnd* at;
    bool goOn;
};
Climb* g_climb = nullptr;

}  // namespace

void CQorWnd::OnChildMsg(CTRL_MSG cm) {
    QOR_NOTE("OnChildMsg", WndArg(cm.pSender), cm.nParam1, cm.nParam2, cm.nParam3);
    if (g_climb && g_climb->at == this) {
        g_climb->goOn = true;
        g_climb = nullptr;
        return;
    }
    ChildMsgToParent(cm);
}

// Up from this window: the first ancestor with a script handler gets the
// message through it; an ancestor without one handles it itself, which by
// default passes it further up.
void CQorWnd::ChildMsgToParent(CTRL_MSG cm) {
    // A sender that is no window (a script can name any address) goes on as none.
    if (!QorGuiPriv::IsLiveWnd(cm.pSender)) cm.pSender = nullptr;
    Climb* const outer = g_climb;
    for (CQorWnd* p = m_pParent; p;) {
        if (p->m_pPyHandler) {
            g_climb = nullptr;
            p->m_pPyHandler->OnChildmsg(p->m_nID, cm);
            break;
        }
        const int pid = p->m_nID;
        Climb climb{p, false};
        g_climb = &climb;
        p->OnChildMsg(cm);
        g_climb = nullptr;
        // An override may stop the climb, or delete the window it ran on.
        if (!climb.goOn || !QorGuiPriv::IsLiveWnd(p, pid)) break;
        if (cm.pSender && !QorGuiPriv::IsLiveWnd(cm.pSender)) cm.pSender = nullptr;
        p = p->m_pParent;
    }
    g_climb = outer;
}

void CQorWnd::OnHeld(int xScreen, int yScreen) {
    QOR_NOTE("OnHeld", xScreen, yScreen);
}

// Dragging lets the window follow: it answers where the drag got to.
TPos CQorWnd::OnDrag(TPos from, TPos to) {
    QOR_NOTE("OnDrag", from.x, from.y, to.x, to.y);
    return to;
}

void CQorWnd::OnActive(bool active) {
    QOR_NOTE("OnActive", active);
    m_bActive = active;
}

void CQorWnd::OnCreate() {
    QOR_NOTE("OnCreate");
}

void CQorWnd::OnResCreate(const char* szResInfo) {
    QOR_NOTE("OnResCreate", szResInfo);
}

void CQorWnd::OnChildCreate() {
    QOR_NOTE("OnChildCreate");
}

void CQorWnd::OnParentWndMoved(int x, int y) {
    QOR_NOTE("OnParentWndMoved", x, y);
}

void CQorWnd::OnWndMoved(int x, int y) {
    QOR_NOTE("OnWndMoved", x, y);
}

void CQorWnd::OnWndShow(bool show) {
    QOR_NOTE("OnWndShow", show);
}

// 1: the window has a description to show under the mouse.
int CQorWnd::OnPreShowtMouseDesc() {
    QOR_NOTE("OnPreShowtMouseDesc");
    return m_strMouseOverDesc.empty() ? 0 : 1;
}

void CQorWnd::OnPreDestroy() {
    QOR_NOTE("OnPreDestroy");
}

void CQorWnd::OnChar(int ch, int flags) {
    QOR_NOTE("OnChar", ch, flags);
}

// 1: the command was taken.
int CQorWnd::OnCommand(unsigned int cmd, unsigned int param) {
    QOR_NOTE("OnCommand", cmd, param);
    return 1;
}

void CQorWnd::OnImeChar(unsigned int ch, unsigned int flags) {
    QOR_NOTE("OnImeChar", ch, flags);
}

// Tab moves the keyboard on through the dialog, Shift+Tab back.
void CQorWnd::OnKeyDown(unsigned int key, unsigned int flags) {
    QOR_NOTE("OnKeyDown", key, flags);
    constexpr unsigned int kVkTab = 0x09;
    constexpr int kVkShift = 0x10;
    if (key == kVkTab) QorInput::TabFrom(this, QorInput::KeyHeld(kVkShift));
}

void CQorWnd::OnKeyUp(unsigned int key, unsigned int flags) {
    QOR_NOTE("OnKeyUp", key, flags);
}

void CQorWnd::OnLButtonDBClick(unsigned int x, unsigned int y) {
    QOR_NOTE("OnLButtonDBClick", x, y);
}

void CQorWnd::OnLButtonDown(unsigned int x, unsigned int y) {
    QOR_NOTE("OnLButtonDown", x, y);
}

void CQorWnd::OnLButtonUp(unsigned int x, unsigned int y) {
    QOR_NOTE("OnLButtonUp", x, y);
}

void CQorWnd::OnMButtonDBClick(unsigned int keys, unsigned int x, unsigned int y) {
    QOR_NOTE("OnMButtonDBClick", keys, x, y);
}

void CQorWnd::OnMButtonDown(unsigned int keys, unsigned int x, unsigned int y) {
    QOR_NOTE("OnMButtonDown", keys, x, y);
}

void CQorWnd::OnMButtonUp(unsigned int keys, unsigned int x, unsigned int y) {
    QOR_NOTE("OnMButtonUp", keys, x, y);
}

void CQorWnd::OnMouseMove(unsigned int x, unsigned int y) {
    QOR_NOTE("OnMouseMove", x, y);
}

void CQorWnd::OnMouseWheel(unsigned int keys, short delta, unsigned int x, unsigned int y) {
    QOR_NOTE("OnMouseWheel", keys, delta, x, y);
}

void CQorWnd::OnRButtonDBClick(unsigned int x, unsigned int y) {
    QOR_NOTE("OnRButtonDBClick", x, y);
}

void CQorWnd::OnRButtonDown(unsigned int x, unsigned int y) {
    QOR_NOTE("OnRButtonDown", x, y);
}

void CQorWnd::OnRButtonUp(unsigned int x, unsigned int y) {
    QOR_NOTE("OnRButtonUp", x, y);
}

// false: the window leaves the cursor as it is.
bool CQorWnd::OnSetCursor() {
    QOR_NOTE("OnSetCursor");
    return false;
}

void CQorWnd::OnMouseEnter() {
    QOR_NOTE("OnMouseEnter");
}

void CQorWnd::OnMouseLeave() {
    QOR_NOTE("OnMouseLeave");
}

void CQorWnd::OnSetWindowRect() {
    QOR_NOTE("OnSetWindowRect");
}
