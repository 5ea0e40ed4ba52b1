#pragma once
// Host interface of the QorGUIPyProxy library: the entry points through which
// the game client starts, feeds and stops the script bridge to its GUI.

#if defined(_WIN32)
#if defined(QORGUIPYPROXY_EXPORTS)
#define QORGUIPYPROXY_API __declspec(dllexport)
#else
#define QORGUIPYPROXY_API __declspec(dllimport)
#endif
#else
#define QORGUIPYPROXY_API __attribute__((visibility("default")))
#endif

class CQorWnd;

// The host's side of the script bridge. Every member is static.
//
// Call order: start Python (Py_Initialize) and put the folder that holds
// script/gameclient/gui on sys.path; InitGlobalPyWindowMoudle; InitIOHook;
// Init; SetRootWnd; then any number of RegisterProxyWnd, UnRegisterProxyWnd,
// GetQorWndByPyWndID, CheckWindowInfo and PrintWndNum; Finit; end Python.
//
// Threads: none of the library's own, no locks, and the interpreter lock is
// never taken. Every entry point must be called on the one thread that runs
// both the GUI and the interpreter, and none is safe against a concurrent
// call of another entry point, a script function or a GUI event.
//
// Ownership: the host owns the interpreter and every window; the library
// never starts or ends the interpreter and never deletes a window the host
// gave it. Windows are only borrowed: the library keeps a pointer to each
// registered window until its id is unregistered (or Finit), so the host
// unregisters a window before it deletes it.
//
// Stopping the process: where start-up cannot go on, the library logs why
// (through QorCommon::QorLog, where a message is given), prints the pending
// Python error, flushes standard output, standard error and the log, and
// stops the process at once. Each entry point below says when.
class QORGUIPYPROXY_API PyInintMoudleClass {
public:
    // Copies nothing; answers *this. Exported with the class.
    PyInintMoudleClass& operator=(const PyInintMoudleClass&);

    // Registers the built-in module "PyWindowProxy" (the 200 script
    // functions) with the running interpreter. Answers 0. Stops the process
    // when the interpreter refuses the module. Call after Py_Initialize and
    // before Init.
    static int InitGlobalPyWindowMoudle();

    // Registers the built-in module "game" and makes it sys.stdout,
    // sys.stderr and sys.stdin: script output and the Python error reports
    // the library prints go to the process's standard output, script input
    // comes from its standard input. Answers 0, also when the redirection
    // statement itself fails (the interpreter then prints why). Stops the
    // process when the module cannot be registered. Call before Init.
    static int InitIOHook();

    // Creates the one script handler and binds it: imports
    // script.gameclient.gui.PyGUIProxy and ...PyWndBaseClass and fetches the
    // 43 script functions the library calls and the two factories of script
    // positions and rectangles; creates the window registry. The handler
    // holds a reference of its own to each of the two modules and to each
    // function and factory, from Init to Finit: a script that rebinds or
    // deletes one of the names does not free what the library calls. Stops the
    // process, after logging and printing why, when a module cannot be
    // imported or a function is missing. A second Init changes nothing.
    static void Init();

    // Makes pRootWnd the root window: registers it (a window already
    // registered keeps its entry) and calls the script function
    // "SetPyRootWnd" with its id. Scripts that pass parent id 0 create
    // their windows under it. The window is borrowed and gets no script
    // handler. Stops the process when pRootWnd is null (logged) or when
    // "SetPyRootWnd" raises or is not bound, i.e. before Init (printed).
    static void SetRootWnd(CQorWnd* pRootWnd);

    // Registers a window of the host's under its id, so that scripts can
    // name it; it gets no script handler and no script is called. An id
    // registered already keeps its first entry. The window is borrowed until
    // UnRegisterProxyWnd or Finit. Stops the process when pWnd is null (logged).
    static void RegisterProxyWnd(CQorWnd* pWnd);

    // Forgets the window of this id (the bits of a signed window id); the
    // window itself is not touched, whoever made it. An id that is not
    // registered changes nothing.
    static void UnRegisterProxyWnd(unsigned int nWndID);

    // The registered window of this id, or null. The window stays the
    // host's (or the GUI's); the answer is borrowed.
    static CQorWnd* GetQorWndByPyWndID(unsigned int nWndID);

    // Prints one line to standard output for each window on the scripts'
    // window list ("GetWndList") that the registry knows, and logs ids that
    // the list repeats or that the registry does not know. When the list
    // cannot be had, prints the Python error and logs it. Changes nothing.
    // Call after Init.
    static void CheckWindowInfo();

    // Prints how many windows the registry holds ("C++ Window Num is: N" and
    // a line end), then how many the scripts count ("Python Window Num is:N",
    // no line end), or the Python error and a log line when the count
    // cannot be had. Changes nothing. Call after Init.
    static void PrintWndNum();

    // Unbinds the handler (gives back its references to the modules, the
    // functions and the factories), deletes it and
    // the registry. The interpreter, the two modules, the redirected streams
    // and the windows stay. Windows that were given the handler keep a
    // pointer to it: the host takes it back from them (RegisterPyHandler
    // with null) or sees that none reports an event after Finit. Init may
    // run again afterwards, with a new handler and an empty registry.
    // Without a preceding Init it finds nothing to release. Never stops the process.
    static void Finit();

private:
    static bool bInit;  // false from load on; nothing reads or changes it
};

// Boilerplate exports of the library, kept for hosts that link them.
class QORGUIPYPROXY_API CQorGUIPyProxy {
public:
    CQorGUIPyProxy();                                  // does nothing
    CQorGUIPyProxy& operator=(const CQorGUIPyProxy&);  // copies nothing; answers *this
};

extern QORGUIPYPROXY_API int nQorGUIPyProxy;  // 0; nothing reads or writes it

QORGUIPYPROXY_API int fnQorGUIPyProxy(void);  // answers 42
