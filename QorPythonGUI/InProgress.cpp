#include "InProgress.h"

#include <pythread.h>

bool CallFrame::Deletes(int wid) {
    if (!s_innermost) return false;
    // Only the innermost call's own window may be destroyed and live on: a
    // window an outer call was made on, told of its end while a nested call
    // (a script's, from an event) takes another window down, is deleted with
    // that one.
    return !(s_innermost->m_hasTarget && s_innermost->m_wid == wid);
}

bool CallFrame::OuterCallOn(int wid) {
    if (!s_innermost) return false;
    for (const CallFrame* f = s_innermost->m_outer; f; f = f->m_outer)
        if (f->m_hasTarget && f->m_wid == wid) return true;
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

void SetGuiThread() {
    g_setUpThread = PyThread_get_thread_ident();
}
