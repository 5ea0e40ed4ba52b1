/* A host compiled for the MSVC ABI (clang -target i686-pc-windows-msvc,
 * lld-link), as a game built with Visual C++ would be: it finds the library's
 * entry points only by their MSVC-decorated names, starts Python through
 * python25.dll's C functions, and takes the library through its start, a
 * script's calls, its queries, a stop and a second start.
 *
 * No MSVC headers or runtime exist on the build machine, so it is written
 * freestanding: the few kernel32 functions it needs are declared here, and
 * everything it prints goes straight to the standard output handle. Every
 * check prints what it saw; the test compares the whole output, and the
 * exit status says whether the caller's own checks held.
 *
 * Environment: PYTHONHOME (read by Python itself) names the interpreter's
 * folder, QORHOST_SCRIPT_ROOT the folder that holds script/gameclient/gui. */

typedef void* HMODULE;
typedef void* HANDLE;
typedef unsigned long DWORD;
typedef int BOOL;
typedef void (*Proc)(void);

__declspec(dllimport) HMODULE __stdcall LoadLibraryA(const char* name);
__declspec(dllimport) Proc __stdcall GetProcAddress(HMODULE module, const char* name);
__declspec(dllimport) HANDLE __stdcall GetStdHandle(DWORD which);
__declspec(dllimport) BOOL __stdcall WriteFile(HANDLE file, const void* data, DWORD size,
                                               DWORD* written, void* overlapped);
__declspec(dllimport) DWORD
    __stdcall GetEnvironmentVariableA(const char* name, char* value, DWORD size);
__declspec(dllimport) DWORD __stdcall GetLastError(void);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned code);

#define STD_OUTPUT_HANDLE ((DWORD)-11)

/* ---- output ---- */

static int gFailures;

static void Out(const char* text) {
    DWORD size = 0, written = 0;
    while (text[size]) ++size;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, size, &written, 0);
}

static void OutLong(long value) {
    char digits[16];
    char* at = digits + sizeof digits - 1;
    unsigned long magnitude = value < 0 ? 0ul - (unsigned long)value : (unsigned long)value;
    *at = 0;
    do {
        *--at = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) *--at = '-';
    Out(at);
}

static void Check(int holds, const char* what) {
    if (holds) return;
    ++gFailures;
    Out("FAIL: ");
    Out(what);
    Out("\n");
}

static __declspec(noreturn) void Stop(const char* what, const char* name) {
    Out("FAIL: ");
    Out(what);
    Out(name);
    Out(" (error ");
    OutLong((long)GetLastError());
    Out(")\n");
    ExitProcess(2);
}

/* ---- the two DLLs ---- */

static HMODULE Load(const char* name) {
    HMODULE module = LoadLibraryA(name);
    if (!module) Stop("cannot load ", name);
    return module;
}

static Proc Find(HMODULE module, const char* name) {
    Proc proc = GetProcAddress(module, name);
    if (!proc) Stop("not exported: ", name);
    return proc;
}

typedef struct _object PyObject;

/* Python's C functions: __cdecl, as python25.dll exports them. */
static void (*Py_Initialize)(void);
static void (*Py_Finalize)(void);
static int (*PyRun_SimpleString)(const char*);
static PyObject* (*PySys_GetObject)(const char*);
static PyObject* (*PyString_FromString)(const char*);
static int (*PyList_Insert)(PyObject*, long, PyObject*);
static PyObject* (*PyImport_AddModule)(const char*);
static PyObject* (*PyObject_GetAttrString)(PyObject*, const char*);
static long (*PyInt_AsLong)(PyObject*);
static PyObject* (*PyErr_Occurred)(void);
static void (*PyErr_Print)(void);
static void (*Py_DecRef)(PyObject*);

/* The library's host interface: static members, __cdecl in both ABIs. */
typedef struct CQorWnd CQorWnd;
static int (*InitGlobalPyWindowMoudle)(void);
static int (*InitIOHook)(void);
static void (*Init)(void);
static CQorWnd* (*GetQorWndByPyWndID)(unsigned);
static void (*UnRegisterProxyWnd)(unsigned);
static void (*CheckWindowInfo)(void);
static void (*PrintWndNum)(void);
static void (*Finit)(void);
static int (*fnQorGUIPyProxy)(void);
static int* nQorGUIPyProxy;
/* CQorGUIPyProxy's constructor: thiscall, answering the object, as MSVC's do. */
static void* (__thiscall *ConstructProxy)(void* self);

#define BIND(module, var, name) (*(Proc*)&(var) = Find((module), (name)))

static void BindPython(HMODULE py) {
    BIND(py, Py_Initialize, "Py_Initialize");
    BIND(py, Py_Finalize, "Py_Finalize");
    BIND(py, PyRun_SimpleString, "PyRun_SimpleString");
    BIND(py, PySys_GetObject, "PySys_GetObject");
    BIND(py, PyString_FromString, "PyString_FromString");
    BIND(py, PyList_Insert, "PyList_Insert");
    BIND(py, PyImport_AddModule, "PyImport_AddModule");
    BIND(py, PyObject_GetAttrString, "PyObject_GetAttrString");
    BIND(py, PyInt_AsLong, "PyInt_AsLong");
    BIND(py, PyErr_Occurred, "PyErr_Occurred");
    BIND(py, PyErr_Print, "PyErr_Print");
    BIND(py, Py_DecRef, "Py_DecRef");
}

static void BindLibrary(HMODULE lib) {
    BIND(lib, InitGlobalPyWindowMoudle, "?InitGlobalPyWindowMoudle@PyInintMoudleClass@@SAHXZ");
    BIND(lib, InitIOHook, "?InitIOHook@PyInintMoudleClass@@SAHXZ");
    BIND(lib, Init, "?Init@PyInintMoudleClass@@SAXXZ");
    BIND(lib, GetQorWndByPyWndID, "?GetQorWndByPyWndID@PyInintMoudleClass@@SAPAVCQorWnd@@I@Z");
    BIND(lib, UnRegisterProxyWnd, "?UnRegisterProxyWnd@PyInintMoudleClass@@SAXI@Z");
    BIND(lib, CheckWindowInfo, "?CheckWindowInfo@PyInintMoudleClass@@SAXXZ");
    BIND(lib, PrintWndNum, "?PrintWndNum@PyInintMoudleClass@@SAXXZ");
    BIND(lib, Finit, "?Finit@PyInintMoudleClass@@SAXXZ");
    BIND(lib, fnQorGUIPyProxy, "?fnQorGUIPyProxy@@YAHXZ");
    BIND(lib, nQorGUIPyProxy, "?nQorGUIPyProxy@@3HA");
    BIND(lib, ConstructProxy, "??0CQorGUIPyProxy@@QAE@XZ");
    /* Entry points that take a window are looked up too: a host links them
     * all, even where this one has no window to give. */
    Find(lib, "?SetRootWnd@PyInintMoudleClass@@SAXPAVCQorWnd@@@Z");
    Find(lib, "?RegisterProxyWnd@PyInintMoudleClass@@SAXPAVCQorWnd@@@Z");
}

/* ---- Python ---- */

/* What the library and the script print goes to the C runtime's buffered
 * stdout (through "game"); flushed after each call, it keeps its place among
 * this program's own lines, which are written unbuffered. */
static void Flush(void) {
    PyRun_SimpleString("import sys\nsys.stdout.flush()\n");
}

static void Run(const char* code) {
    Check(PyRun_SimpleString(code) == 0, "the script ran without raising");
    Flush();
}

/* An int the script left in __main__, or -1. */
static long MainInt(const char* name) {
    PyObject* mainModule = PyImport_AddModule("__main__"); /* borrowed */
    PyObject* value = mainModule ? PyObject_GetAttrString(mainModule, name) : 0;
    long answer = value ? PyInt_AsLong(value) : -1;
    if (value) Py_DecRef(value);
    if (PyErr_Occurred()) {
        PyErr_Print();
        answer = -1;
    }
    return answer;
}

static char gScriptRoot[1024];

static void PutScriptRootOnPath(void) {
    DWORD size = GetEnvironmentVariableA("QORHOST_SCRIPT_ROOT", gScriptRoot, sizeof gScriptRoot);
    PyObject* path;
    PyObject* root;
    if (size == 0 || size >= sizeof gScriptRoot) Stop("no script root in ", "QORHOST_SCRIPT_ROOT");
    path = PySys_GetObject("path"); /* borrowed */
    root = PyString_FromString(gScriptRoot);
    Check(path && root && PyList_Insert(path, 0, root) == 0, "script root put on sys.path");
    if (root) Py_DecRef(root);
    if (PyErr_Occurred()) PyErr_Print();
}

static void Start(void) {
    HMODULE py = Load("python25.dll");
    HMODULE lib = Load("QorGUIPyProxy.dll");
    long wid;
    BindPython(py);
    BindLibrary(lib);

    Out("fnQorGUIPyProxy: ");
    OutLong(fnQorGUIPyProxy());
    Out("\nnQorGUIPyProxy: ");
    OutLong(*nQorGUIPyProxy);
    {
        static long object[4];
        Out("\nCQorGUIPyProxy() answers the object: ");
        Out(ConstructProxy(object) == (void*)object ? "yes" : "no");
    }
    Out("\n");

    Py_Initialize();
    PutScriptRootOnPath();
    Out("InitGlobalPyWindowMoudle: ");
    OutLong(InitGlobalPyWindowMoudle());
    Out("\nInitIOHook: ");
    OutLong(InitIOHook());
    Out("\n");
    Init();
    Out("Init: done\n");

    Run("import PyWindowProxy\n"
        "from script.gameclient.gui import PyGUIProxy\n"
        "from script.gameclient.gui.PyWndBaseClass import PyWndBase\n"
        "print 'functions', len([n for n in dir(PyWindowProxy) if n.startswith('Py')])\n"
        "wnd = PyWndBase.new('CQorWnd')\n"
        "wid = wnd._Wid\n"
        "other = PyWindowProxy.PyNewWnd('CQorWnd')\n"
        "print 'set text', PyWindowProxy.PySetQorWndText(wid, 'from the MSVC caller')\n"
        "print 'text', repr(PyWindowProxy.PyGetQorWndText(wid))\n"
        "print 'unknown class', PyWindowProxy.PyNewWnd('NoSuchWnd')\n"
        "print 'delete unknown id', PyWindowProxy.PyDeleteWnd(other + wid + 1000)\n"
        "print 'listed', PyGUIProxy.CheckWndListLen()\n"
        "print 'root', PyGUIProxy.GetRootWndID()\n");
    wid = MainInt("wid");
    Check(wid > 0, "the script's window has an id");
    Check(GetQorWndByPyWndID((unsigned)wid) != 0, "GetQorWndByPyWndID finds the script's window");
    Check(GetQorWndByPyWndID((unsigned)MainInt("other")) != 0,
          "GetQorWndByPyWndID finds the unlisted window");
    Check(GetQorWndByPyWndID((unsigned)wid + 1000u) == 0,
          "GetQorWndByPyWndID answers null for an unknown id");

    Out("PrintWndNum: ");
    PrintWndNum();
    Flush();
    Out("\nCheckWindowInfo:\n");
    CheckWindowInfo();
    Flush();

    UnRegisterProxyWnd((unsigned)MainInt("other"));
    Check(GetQorWndByPyWndID((unsigned)MainInt("other")) == 0, "unregistered window forgotten");
    Run("print 'text after unregistering', PyWindowProxy.PyGetQorWndText(other)\n"
        "print 'delete unregistered', PyWindowProxy.PyDeleteWnd(other)\n"
        "print 'delete listed', wnd.delete()\n");
    Out("PrintWndNum: ");
    PrintWndNum();
    Flush();
    Out("\n");

    Finit();
    Out("Finit: done\n");
    Check(GetQorWndByPyWndID((unsigned)wid) == 0, "GetQorWndByPyWndID answers null after Finit");
    Init();
    Out("Init again: done\nPrintWndNum: ");
    PrintWndNum();
    Flush();
    Out("\n");
    Run("print 'again', PyGUIProxy.CheckWndListLen(), PyWindowProxy.PyNewWnd('CQorWnd') > 0\n");
    Finit();
    Py_Finalize();

    Out(gFailures ? "caller: checks failed\n" : "caller: done\n");
    ExitProcess(gFailures ? 1u : 0u);
}

/* The process entry (/entry:QorCallerStart): no C runtime runs before it. */
void QorCallerStart(void) {
    Start();
}
