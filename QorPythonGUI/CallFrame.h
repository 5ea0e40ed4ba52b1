#pragma once
// The calls of "PyWindowProxy" now running, innermost first: one frame a
// call, pushed where the call begins and popped where it ends. Two questions
// are asked of it. The GUI may delete windows during a call (a window's
// layout, its cells, the window itself): an OnPreDestroy that arrives
// meanwhile for a registered window other than the one the innermost call
// was made on means the GUI is deleting that window, so its id leaves the
// registry with it. And script code that runs inside a row's body (an
// attribute getter, a factory, an event the GUI raises) may delete the
// window the body works on: the body asks Alive() before it touches the
// window again.

#include "PyWndRegistry.h"

class CQorWnd;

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
    // Whether the GUI, reporting the end of this id now, is deleting it.
    static bool Deletes(int wid);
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

private:
    int m_wid;
    bool m_hasTarget;
    const CQorWnd* m_wnd;  // null when the frame's body looks its windows up itself
    const CallFrame* m_outer;
    static inline const CallFrame* s_innermost = nullptr;
};
