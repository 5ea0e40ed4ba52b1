#pragma once
// The one script handler: receives every event of the windows that carry it
// and hands each to its function of script.gameclient.gui.PyGUIProxy.

#include <Python.h>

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

    // Owned module references; everything else is borrowed from their
    // dictionaries, which the modules keep alive.
    PyObject* m_pGUIProxyModule;
    PyObject* m_pGUIProxyDict;
    PyObject* m_pOnPreDestroy;
    PyObject* m_pOnChildMsg;
    PyObject* m_pOnHeld;
    PyObject* m_pOnDrag;
    PyObject* m_pOnActive;
    PyObject* m_pOnCreate;
    PyObject* m_pOnResCreate;
    PyObject* m_pOnChildCreate;
    PyObject* m_pOnParentWndMoved;
    PyObject* m_pOnWndMoved;
    PyObject* m_pOnWndShow;
    PyObject* m_pOnPreShowtMouseDesc;
    PyObject* m_pOnDestroyed;
    PyObject* m_pOnSetWindowRect;
    PyObject* m_pOnCommand;
    PyObject* m_pOnMouseEnter;
    PyObject* m_pOnMouseLeave;
    PyObject* m_pOnLButtonDown;
    PyObject* m_pOnLButtonDBClick;
    PyObject* m_pOnMouseMove;
    PyObject* m_pOnKeyDown;
    PyObject* m_pOnChar;
    PyObject* m_pOnImeChar;
    PyObject* m_pOnKeyUp;
    PyObject* m_pOnLButtonUp;
    PyObject* m_pOnMButtonDBClick;
    PyObject* m_pOnMButtonDown;
    PyObject* m_pOnMButtonUp;
    PyObject* m_pOnMouseWheel;
    PyObject* m_pOnRButtonDBClick;
    PyObject* m_pOnRButtonDown;
    PyObject* m_pOnRButtonUp;
    PyObject* m_pOnSetCursor;
    PyObject* m_pOnPosChanged;
    PyObject* m_pOnCheck;
    PyObject* m_pOnMatchMaxTextLength;
    PyObject* m_pOnNodeExpand;
    PyObject* m_pOnLClickNode;
    PyObject* m_pOnLDBClickNode;
    PyObject* m_pOnRClickNode;
    PyObject* m_pOnRDBClickNode;
    PyObject* m_pCheckWndListLen;
    PyObject* m_pSetPyRootWnd;
    PyObject* m_pWndBaseClassModule;
    PyObject* m_pWndBaseClassDict;
    PyObject* m_pCreateNewPos;
    PyObject* m_pCreateNewRECT;

private:
    ~CWndPyHandler() = default;
};

// A library call that may make the GUI delete windows: a window's layout,
// its cells, the window itself. An OnPreDestroy that arrives meanwhile for a
// registered window other than the one the innermost such call was made on
// means the GUI is deleting that window, so its id leaves the registry with
// it; a stale id would otherwise lead the next call into freed memory.
class TeardownScope {
public:
    explicit TeardownScope(int targetWid)
        : m_target(targetWid), m_hasTarget(true), m_outer(s_innermost) {
        s_innermost = this;
    }
    TeardownScope()
        : m_target(0), m_hasTarget(false), m_outer(s_innermost) {  // no window of its own
        s_innermost = this;
    }
    ~TeardownScope() { s_innermost = m_outer; }
    TeardownScope(const TeardownScope&) = delete;
    TeardownScope& operator=(const TeardownScope&) = delete;
    static bool Deletes(int wid);

private:
    int m_target;
    bool m_hasTarget;
    const TeardownScope* m_outer;
    static inline const TeardownScope* s_innermost = nullptr;
};

// True from a successful CWndPyHandler::Init to the next CWndPyHandler::Finit.
extern bool bBound;

CWndPyHandler* GetPyHandler();       // creates an unbound handler on first use
CWndPyHandler* ExistingPyHandler();  // null when there is none
void ForgetPyHandler();              // after Release: the next GetPyHandler makes a new one

PyObject* ImportScriptModule(const char* name);

// The 32-bit reading of an integer result: an int or long within the signed
// 32-bit range gives its value, anything else -1. Leaves no error pending.
int PyResultToInt32(PyObject* value);
