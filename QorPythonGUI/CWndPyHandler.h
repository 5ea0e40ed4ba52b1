#pragma once
// The one script handler: receives every event of the windows that carry it
// and hands each to its function of script.gameclient.gui.PyGUIProxy.

#include <Python.h>

#include <cstddef>

#include "QorGUI/IQorGUIScriptHandler.h"

class CWndPyHandler final : public IQorGUIScriptHandler {
public:
    CWndPyHandler();

    void Init();   // binds to the script modules; nothing while bound
    void Finit();  // gives the module references back; nothing while unbound
    void Release() override;

    PyObject* GetPyPosObject();   // new reference, or null
    PyObject* GetPyRectObject();  // new reference, or null
    PyObject* GetPyWndList();     // new reference, or null
    void PrintWndList();

    // The sender of a child message being delivered right now, at any depth
    // of nesting: the only addresses a script can hand back that we vouch for.
    static bool IsDeliveringSender(const CQorWnd* sender);
    // A sender deleted while its message is being delivered: its address may
    // already be another window's, which must not be taken for the sender.
    static bool IsGoneSender(const CQorWnd* sender);
    // The window is deleted: a delivery in progress no longer names it.
    static void ForgetSender(const CQorWnd* sender);
    static void ForgetSenderId(int wid);

    int OnCommand(int wid, int, int) override;
    void OnChildmsg(int wid, const CTRL_MSG& cm) override;
    void OnHeld(int wid, int xScreen, int yScreen) override;
    TPos OnDrag(int wid, const TPos&, const TPos&) override;
    void OnActive(int wid, bool) override;
    void OnCreate(int wid) override;
    void OnResCreate(int wid, const char* szResInfo) override;
    void OnChildCreate(int wid) override;
    void OnParentWndMoved(int wid, int, int) override;
    void OnWndMoved(int wid, int, int) override;
    void OnWndShow(int wid, bool) override;
    int OnPreShowtMouseDesc(int wid) override;
    void OnPreDestroy(int wid) override;
    void OnDestroyed(int wid) override;
    void OnSetWindowRect(int wid) override;
    void OnMouseEnter(int wid) override;
    void OnMouseLeave(int wid) override;
    void OnChar(int wid, unsigned int, unsigned int) override;
    void OnImeChar(int wid, unsigned int, unsigned int) override;
    void OnKeyDown(int wid, int, int) override;
    void OnKeyUp(int wid, int, int) override;
    void OnMButtonDBClick(int wid, unsigned int, int, int) override;
    void OnMButtonDown(int wid, unsigned int, int, int) override;
    void OnMButtonUp(int wid, unsigned int, int, int) override;
    void OnMouseWheel(int wid, unsigned int, short, int, int) override;
    bool OnSetCursor(int wid) override;
    void OnMouseMove(int wid, int, int) override;
    void OnLButtonDBClick(int wid, int, int) override;
    void OnLButtonDown(int wid, int, int) override;
    void OnLButtonUp(int wid, int, int) override;
    void OnRButtonDBClick(int wid, int, int) override;
    void OnRButtonDown(int wid, int, int) override;
    void OnRButtonUp(int wid, int, int) override;
    void OnPosChanged(int wid) override;
    void OnCheck(int wid, int) override;
    void OnMatchMaxTextLength(int wid) override;
    void OnNodeExpand(int wid, int) override;
    void OnLClickNode(int wid, int) override;
    void OnLDBClickNode(int wid, int) override;
    void OnRClickNode(int wid, int) override;
    void OnRDBClickNode(int wid, int) override;

    // The script functions the library calls (ScriptEvents.def), by their place.
    enum class Fn {
#define QOR_EVENT(OP, SCRIPT, ...) SCRIPT,
#define QOR_SCRIPT_FN(SCRIPT, ...) SCRIPT,
#include "ScriptEvents.def"
#undef QOR_EVENT
#undef QOR_SCRIPT_FN
        kCount
    };
    static constexpr size_t kFnCount = size_t(Fn::kCount);  // 43
    // The format each is called with, by its place (null: OnNodeExpand's, never called).
    static constexpr const char* kFormat[kFnCount] = {
#define QOR_EVENT(OP, SCRIPT, SIGNATURE, FORMAT, ...) FORMAT,
#define QOR_SCRIPT_FN(SCRIPT, FORMAT, CALLER) FORMAT,
#include "ScriptEvents.def"
#undef QOR_EVENT
#undef QOR_SCRIPT_FN
    };
    // The bound function (borrowed), or null while unbound.
    PyObject* Bound(Fn fn) const;

    // Owned references, from Init to Finit: the two modules and the two
    // factories. The dictionaries are borrowed from their modules.
    PyObject* m_pGUIProxyModule;
    PyObject* m_pGUIProxyDict;
    PyObject* m_pWndBaseClassModule;
    PyObject* m_pWndBaseClassDict;
    PyObject* m_pCreateNewPos;
    PyObject* m_pCreateNewRECT;

private:
    ~CWndPyHandler() = default;

    // One owned reference each, from Init to Finit.
#define QOR_EVENT(OP, SCRIPT, ...) PyObject* m_p##SCRIPT = nullptr;
#define QOR_SCRIPT_FN(SCRIPT, ...) PyObject* m_p##SCRIPT = nullptr;
#include "ScriptEvents.def"
#undef QOR_EVENT
#undef QOR_SCRIPT_FN

    struct ContractName {
        const char* name;
        PyObject* CWndPyHandler::*member;
    };
    // The names the binding fetches, in this order; the first missing one stops it.
    static const ContractName kContract[kFnCount];
};

// True from a successful CWndPyHandler::Init to the next CWndPyHandler::Finit.
extern bool bBound;

// While the end of a window that is going is told to the scripts, no
// window is adopted: what they reach then (the going window, its children,
// its parent mid-teardown) may be freed once the report returns, and the
// GUI tells no more of windows whose end it has reported.
class EndReport {
public:
    explicit EndReport(bool going) : m_going(going) { s_depth += going ? 1 : 0; }
    ~EndReport() { s_depth -= m_going ? 1 : 0; }
    EndReport(const EndReport&) = delete;
    EndReport& operator=(const EndReport&) = delete;
    static bool InProgress() { return s_depth != 0; }

private:
    bool m_going;
    static inline int s_depth = 0;
};

// The GUI and its scripts run on one thread: the one that set the library
// up. Calls of "PyWindowProxy" from any other are refused.
void SetGuiThread();
extern long g_guiThread;  // 0 until SetGuiThread
// Inline: every call of "PyWindowProxy" asks, and called it costs a cheap
// call a tenth more.
inline bool OnGuiThread() {
    return g_guiThread == 0 || PyThreadState_GET()->thread_id == g_guiThread;
}

CWndPyHandler* GetPyHandler();       // creates an unbound handler on first use
CWndPyHandler* ExistingPyHandler();  // null when there is none
void ForgetPyHandler();              // after Release: the next GetPyHandler makes a new one

PyObject* ImportScriptModule(const char* name);

// A reference of its own to a script function for the length of one call
// expression: the script may Finit, and so let the handler's go, meanwhile.
class Held {
public:
    explicit Held(PyObject* fn) : m_fn(fn) { Py_XINCREF(m_fn); }
    ~Held() { Py_XDECREF(m_fn); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    operator PyObject*() const { return m_fn; }

private:
    PyObject* m_fn;
};

// The 32-bit reading of an integer result: an int or long within the signed
// 32-bit range gives its value, anything else -1. Leaves no error pending.
int PyResultToInt32(PyObject* value);
