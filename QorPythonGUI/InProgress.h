#pragma once
// What is in progress right now, asked by both roads: the calls of
// "PyWindowProxy" running, the child messages being delivered, the end of a
// window being reported, and the one thread all of it runs on. Below the
// binding and the handler: it calls neither.

#include <Python.h>

#ifndef _WIN32
#include <pthread.h>
#endif

#include "PyWndRegistry.h"

class CQorWnd;

namespace qorapi {

// ---- calls of "PyWindowProxy" ----

// The calls now running, innermost first: one frame a call, pushed where the
// call begins and popped where it ends. Script code that runs inside a row's
// body (an attribute getter, a factory, an event the GUI raises, a
// finaliser at any allocation) may have the GUI delete the window the body
// works on, whose id then leaves the registry (OwnDestroy): the body asks
// Alive() before it touches the window again.
class CallFrame {
public:
    // A call on the registered window `wnd` under `wid`.
    CallFrame(int wid, const CQorWnd* wnd)
        : m_wid(wid), m_hasTarget(true), m_wnd(wnd), m_outer(s_innermost) {
        s_innermost = this;
    }
    // A call whose first unit is an id, looked up by the body itself.
    explicit CallFrame(int wid) : CallFrame(wid, nullptr) {}
    // A call with no window of its own.
    CallFrame() : m_wid(0), m_hasTarget(false), m_wnd(nullptr), m_outer(s_innermost) {
        s_innermost = this;
    }
    ~CallFrame() { s_innermost = m_outer; }
    CallFrame(const CallFrame&) = delete;
    CallFrame& operator=(const CallFrame&) = delete;

    static bool Any() { return s_innermost != nullptr; }
    // Whether a call outside the innermost one was made on this id.
    static bool OuterCallOn(int wid);
    // Whether the window of the innermost call made on a window is still
    // registered under its id.
    static bool Alive() {
        const CallFrame* f = s_innermost;
        while (f && !f->m_wnd) f = f->m_outer;
        if (!f) return true;
        const PyWndRegistry* registry = PyWndRegistry::Existing();  // gone after a Finit
        return registry && registry->GetWnd(f->m_wid) == f->m_wnd;
    }
    // Whether a call now running works on this window.
    static bool InProgress(const CQorWnd* wnd) {
        for (const CallFrame* f = s_innermost; f; f = f->m_outer)
            if (f->m_wnd && f->m_wnd == wnd) return true;
        return false;
    }
    // Whether a call running outside the innermost one works on this window
    // or on a window lying in it (a child, a control of a dialog): deleting
    // it would free what that call goes on with.
    static bool OuterCallWithin(const CQorWnd* wnd);

private:
    int m_wid;
    bool m_hasTarget;
    const CQorWnd* m_wnd;  // null when the frame's body looks its windows up itself
    const CallFrame* m_outer;
    static inline const CallFrame* s_innermost = nullptr;
};

// ---- a window destroyed, not deleted ----

// The GUI tells a window's end (OnPreDestroy) both when it deletes the window
// and when a call of ours only destroys it (the object stays, and may be
// created again). Only the first end told of that window while that call
// runs is the destroy's own: any other is a deletion, whoever asked for it
// (script code run meanwhile, a finaliser, another thread, the GUI itself),
// and the window is never reached again.
class OwnDestroy {
public:
    explicit OwnDestroy(int wid) : m_wid(wid), m_outer(s_innermost) { s_innermost = this; }
    ~OwnDestroy() { s_innermost = m_outer; }
    OwnDestroy(const OwnDestroy&) = delete;
    OwnDestroy& operator=(const OwnDestroy&) = delete;

    // Whether the end of `wid` told now is a destroy's own; each destroy
    // claims one.
    static bool Claim(int wid);

private:
    int m_wid;
    bool m_claimed = false;
    OwnDestroy* m_outer;
    static inline OwnDestroy* s_innermost = nullptr;
};

// ---- child messages being delivered ----

// The sender of one child message for as long as the message is delivered;
// deliveries nest, innermost first. The senders being delivered are the only
// addresses a script can hand back that are vouched for.
class ChildMsgDelivery {
public:
    ChildMsgDelivery(const CQorWnd* sender, int senderId)
        : m_sender(sender), m_senderId(senderId), m_outer(s_innermost) {
        s_innermost = this;
    }
    ~ChildMsgDelivery() { s_innermost = m_outer; }
    ChildMsgDelivery(const ChildMsgDelivery&) = delete;
    ChildMsgDelivery& operator=(const ChildMsgDelivery&) = delete;

    // The sender of a message being delivered right now, at any depth.
    static bool IsDeliveringSender(const CQorWnd* sender);
    // A sender deleted while its message is being delivered: its address may
    // already be another window's, which must not be taken for the sender.
    static bool IsGoneSender(const CQorWnd* sender);
    // The window is deleted: a delivery in progress no longer names it.
    static void ForgetSender(const CQorWnd* sender);
    static void ForgetSenderId(int wid);

private:
    const CQorWnd* m_sender;
    int m_senderId;
    ChildMsgDelivery* m_outer;
    bool m_gone = false;  // the sender was deleted during its delivery
    static inline ChildMsgDelivery* s_innermost = nullptr;
};

// ---- the end of a window being reported ----

// The windows whose end (OnPreDestroy) is being told to the scripts,
// innermost first. While the end of a window that is going is told, no
// window is adopted: what they reach then (the going window, its children,
// its parent mid-teardown) may be freed once the report returns, and the
// GUI tells no more of windows whose end it has reported. And no window
// being taken down, nor one it lies in, may be deleted by the scripts from
// inside: the GUI is in the middle of taking it down.
class GoingWindowReport {
public:
    GoingWindowReport(int wid, const CQorWnd* wnd, bool going)
        : m_wid(wid), m_wnd(wnd), m_going(going), m_outer(s_innermost) {
        s_innermost = this;
        s_going += going ? 1 : 0;
    }
    ~GoingWindowReport() {
        s_innermost = m_outer;
        s_going -= m_going ? 1 : 0;
    }
    GoingWindowReport(const GoingWindowReport&) = delete;
    GoingWindowReport& operator=(const GoingWindowReport&) = delete;
    static bool InProgress() { return s_going != 0; }
    // Whether the window of this id, or one lying in `wnd`, is being taken down.
    static bool Within(int wid, const CQorWnd* wnd);

private:
    int m_wid;
    const CQorWnd* m_wnd;  // the registered window, null for none
    bool m_going;
    const GoingWindowReport* m_outer;
    static inline const GoingWindowReport* s_innermost = nullptr;
    static inline int s_going = 0;
};

// ---- the GUI thread ----

// The GUI and its scripts run on one thread: the one that set the library
// up. Calls of "PyWindowProxy" from any other are refused.
void SetGuiThread();
extern long g_setUpThread;  // 0 until SetGuiThread: every thread passes
// Inline: every call of "PyWindowProxy" asks, and an out-of-line call would
// weigh on the cheapest of them.
inline bool OnGuiThread() {
    return g_setUpThread == 0 || PyThreadState_GET()->thread_id == g_setUpThread;
}
// The same for a caller that may not be running Python at all (the GUI
// raising an event on a thread of its own): it asks the system, not the
// interpreter's current state, and directly: every event asks.
#ifdef _WIN32
bool OnGuiThreadOfAnyCaller();
#else
extern pthread_t g_guiThreadSelf;
inline bool OnGuiThreadOfAnyCaller() {
    return g_setUpThread == 0 || pthread_equal(pthread_self(), g_guiThreadSelf);
}
#endif

}  // namespace qorapi
