#include "InProgress.h"

#include <pythread.h>

#include "QorGUI/QorWnd.h"

namespace qorapi {

namespace {

// Whether `inner` is `outer` or lies in it. `inner` must be a live window.
bool LiesIn(const CQorWnd* inner, const CQorWnd* outer) {
    for (CQorWnd* w = const_cast<CQorWnd*>(inner); w; w = w->GetParent())
        if (w == outer) return true;
    return false;
}

}  // namespace

bool OwnDestroy::Claim(int wid) {
    for (OwnDestroy* d = s_innermost; d; d = d->m_outer) {
        if (d->m_wid != wid) continue;
        if (d->m_claimed) return false;
        d->m_claimed = true;
        return true;
    }
    return false;
}

bool CallFrame::OuterCallOn(int wid) {
    if (!s_innermost) return false;
    for (const CallFrame* f = s_innermost->m_outer; f; f = f->m_outer)
        if (f->m_hasTarget && f->m_wid == wid) return true;
    return false;
}

bool CallFrame::OuterCallWithin(const CQorWnd* wnd) {
    if (!s_innermost) return false;
    const PyWndRegistry* registry = PyWndRegistry::Existing();
    for (const CallFrame* f = s_innermost->m_outer; f; f = f->m_outer) {
        // A frame's window is only followed while its id still holds it:
        // one the GUI took down meanwhile is gone, and so is its parent link.
        if (!f->m_wnd || !registry || registry->GetWnd(f->m_wid) != f->m_wnd) continue;
        if (LiesIn(f->m_wnd, wnd)) return true;
    }
    return false;
}

bool GoingWindowReport::Within(int wid, const CQorWnd* wnd) {
    for (const GoingWindowReport* r = s_innermost; r; r = r->m_outer)
        if (r->m_wid == wid || (r->m_wnd && wnd && LiesIn(r->m_wnd, wnd))) return true;
    return false;
}

bool ChildMsgDelivery::IsDeliveringSender(const CQorWnd* sender) {
    for (const ChildMsgDelivery* f = s_innermost; f; f = f->m_outer)
        if (f->m_sender == sender && !f->m_gone) return true;
    return false;
}

bool ChildMsgDelivery::IsGoneSender(const CQorWnd* sender) {
    for (const ChildMsgDelivery* f = s_innermost; f; f = f->m_outer)
        if (f->m_sender == sender && f->m_gone) return true;
    return false;
}

void ChildMsgDelivery::ForgetSender(const CQorWnd* sender) {
    for (ChildMsgDelivery* f = s_innermost; f; f = f->m_outer)
        if (f->m_sender == sender) f->m_gone = true;
}

void ChildMsgDelivery::ForgetSenderId(int wid) {
    for (ChildMsgDelivery* f = s_innermost; f; f = f->m_outer)
        if (f->m_sender && f->m_senderId == wid) f->m_gone = true;
}

long g_setUpThread = 0;

#ifdef _WIN32
// Python's own ask of the system there: its thread ids are Windows's.
bool OnGuiThreadOfAnyCaller() {
    return g_setUpThread == 0 || PyThread_get_thread_ident() == g_setUpThread;
}
#else
pthread_t g_guiThreadSelf{};
#endif

void SetGuiThread() {
#ifndef _WIN32
    g_guiThreadSelf = pthread_self();
#endif
    g_setUpThread = PyThread_get_thread_ident();
}

}  // namespace qorapi
