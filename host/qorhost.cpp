// qorhost: a stand-in game client. It starts Python, wires the proxy up as
// the client would, then runs whatever python's command line asks for
// (a file, -c, -m, standard input or the console) through Python's own
// Py_Main, and takes the library down before the interpreter ends.
//
//   qorhost [option ...] [-c command | -m module | file | -] [arg ...]
//   qorhost --window [--watch] [--record test.py] [option ...] file [arg ...]
//
// With --window the script's windows are shown on the desktop and take the
// person's input (HostWindow.cpp); --watch runs the script again whenever a
// file it rests on changes; --record writes what the person did as a test.

#include <Python.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "HostCommandLine.h"
#include "HostConsole.h"
#include "HostEntry.h"
#include "HostEnv.h"
#include "HostPlatform.h"
#include "HostWindow.h"
#include "QorCommon/QorLog.h"
#include "QorGUI/QorWnd.h"
#include "QorGUIPyProxy.h"
#include "QorSimModule.h"

namespace {

// The path laid out as the script will see it: Py_Main puts the script's
// folder ('' for -c, -m and the console) first, and the script root, the
// kit and the game tree a script file lies in go behind the user's own
// entries, so that the script packages span the user's trees too. The
// folder is taken off again for Py_Main to put back.
void LayOutPath(const qorhost::CommandLine& line, const std::string& root) {
    std::vector<char*> argv = line.scriptArgv;
    const char* file = argv.empty() ? "" : argv[0];
    const bool isFile = *file && std::strcmp(file, "-c") != 0 && std::strcmp(file, "-") != 0;
    PySys_SetArgv(int(argv.size()), argv.data());
    HostSetUpPath(isFile ? HostGameTree(file) : std::string(), root, HostKitDir());
    PyObject* sysPath = PySys_GetObject(const_cast<char*>("path"));  // borrowed
    if (sysPath && PyList_Check(sysPath) && PyList_GET_SIZE(sysPath) > 0)
        PyList_SetSlice(sysPath, 0, 1, nullptr);
}

void WireUpLibrary() {
    CQorWnd* rootWnd = CQorWndClass::CreateQorWndobject("CQorWnd");
    rootWnd->SetWndName("root");
    InitQorSimModule(rootWnd);

    PyInintMoudleClass::InitGlobalPyWindowMoudle();
    PyInintMoudleClass::InitIOHook();
    PyInintMoudleClass::Init();
    PyInintMoudleClass::SetRootWnd(rootWnd);
}

// The library goes down while the interpreter still runs: as the last exit
// function (after the script's own, however the script ends, SystemExit
// included), or after Py_Main when it ran nothing.
bool gFinished = false;

void TakeDown() {
    if (gFinished) return;
    gFinished = true;
    std::fflush(stdout);
    qorhost::ReleasePersonInput();
    PyInintMoudleClass::Finit();
    ShutDownGui();
}

PyObject* TakeDownAtExit(PyObject*, PyObject*) {
    TakeDown();
    Py_RETURN_NONE;
}

// --window, --watch and --record FILE lead the command line; they are the
// host's, not python's, and are taken off before python's options are read.
struct WindowOptions {
    bool window = false, watch = false;
    std::string record;  // the test file the session is written to
};

WindowOptions TakeWindowOptions(std::vector<char*>& args) {
    WindowOptions o;
    while (args.size() > 2) {
        if (std::strcmp(args[1], "--window") == 0) {
            o.window = true;
        } else if (std::strcmp(args[1], "--watch") == 0) {
            o.watch = true;
        } else if (std::strcmp(args[1], "--record") == 0 && args.size() > 3) {
            o.record = args[2];
            args.erase(args.begin() + 1);
        } else {
            break;
        }
        args.erase(args.begin() + 1);
    }
    return o;
}

// Checks what --window needs before anything starts; 0 when all is there,
// else the exit status, the reason said.
int CheckWindow(const WindowOptions& o, const qorhost::CommandLine& line) {
    if ((o.watch || !o.record.empty()) && !o.window) {
        std::fprintf(stderr, "qorhost: %s goes with --window\n", o.watch ? "--watch" : "--record");
        return 2;
    }
    if (!HostWindowBuiltIn()) {
#ifdef _WIN32
        std::fprintf(stderr,
                     "qorhost: --window is not built in: the live window is not built "
                     "for Windows\n");
#else
        std::fprintf(stderr,
                     "qorhost: --window is not built in: this qorhost was built without SDL2 "
                     "and librsvg\n");
#endif
        return 2;
    }
    const char* file = line.scriptArgv.empty() ? "" : line.scriptArgv[0];
    if (!line.runsCode || !*file || std::strcmp(file, "-c") == 0 || std::strcmp(file, "-") == 0) {
        std::fprintf(stderr,
                     "qorhost: --window runs a script file: qorhost --window [--watch] "
                     "[option ...] file [arg ...]\n");
        return 2;
    }
    std::string why;
    if (!HostWindowLoad(why)) {
        std::fprintf(stderr, "qorhost: --window could not load its module (%s)\n", why.c_str());
        return 2;
    }
    if (!HostWindowOpenDisplay(why)) {
        std::fprintf(stderr,
                     "qorhost: --window needs a display, and none could be opened (%s); run it "
                     "on a desktop, or under Xvfb\n",
                     why.c_str());
        return 2;
    }
    return 0;
}

// The exit functions run on the thread that ends the interpreter, the GUI's.
PyMethodDef kTakeDown = {QORHOST_GUI_FN("qorhost_take_down", TakeDownAtExit), METH_NOARGS, nullptr};

// site's help() calls pydoc; the host's goes through qorhost_help.py, which
// shows the records of the library's functions, whose docstrings are empty.
// Imported on the first call only: compiling it would cost every start.
PyObject* HostHelp(PyObject*, PyObject* args, PyObject* kwds) {
    PyObject* module = PyImport_ImportModule("qorhost_help");
    PyObject* help = module ? PyObject_GetAttrString(module, "help") : nullptr;
    PyObject* r = help ? PyObject_Call(help, args, kwds) : nullptr;
    Py_XDECREF(help);
    Py_XDECREF(module);
    return r;
}

PyMethodDef kHelp = {QORHOST_KEYWORD_FN("__call__", HostHelp), METH_VARARGS | METH_KEYWORDS,
                     nullptr};

// In place of site._Helper.__call__ (a builtin function on a class is not
// bound: it takes the call's arguments alone); help's repr stays site's.
// Without site (-S) there is no help() to change.
void InstallHelp() {
    PyObject* modules = PyImport_GetModuleDict();                                // borrowed
    PyObject* site = modules ? PyDict_GetItemString(modules, "site") : nullptr;  // borrowed
    PyObject* helper = site ? PyObject_GetAttrString(site, "_Helper") : nullptr;
    if (!helper) {
        PyErr_Clear();
        return;
    }
    PyObject* call = PyCFunction_New(&kHelp, nullptr);
    if (!call || PyObject_SetAttrString(helper, "__call__", call) < 0) PyErr_Print();
    Py_XDECREF(call);
    Py_DECREF(helper);
}

// A script that sets sys.exitfunc itself takes the atexit functions' place,
// ours included. Then the library goes down as the interpreter clears its
// modules: an object only a module of the host's own holds is freed with
// that module, the first the interpreter clears, while it still runs.
struct EndSentinel {
    PyObject_HEAD
};

void EndSentinelDealloc(PyObject* self) {
    // Nothing can be raised from here: a failure of C++ ends the take-down.
    try {
        TakeDown();
    } catch (...) {
    }
    PyObject_Del(self);
}

PyTypeObject kEndSentinelType;  // filled before its first use

void TakeDownAtTheEnd() {
    kEndSentinelType.ob_refcnt = 1;
    kEndSentinelType.tp_name = "qorhost.end";
    kEndSentinelType.tp_basicsize = sizeof(EndSentinel);
    kEndSentinelType.tp_dealloc = EndSentinelDealloc;
    kEndSentinelType.tp_flags = Py_TPFLAGS_DEFAULT;
    if (PyType_Ready(&kEndSentinelType) < 0) {
        PyErr_Print();
        return;
    }
    PyObject* module = Py_InitModule4(const_cast<char*>("_qorhost_end"), nullptr, nullptr, nullptr,
                                      PYTHON_API_VERSION);  // borrowed
    PyObject* sentinel = module ? PyObject_New(PyObject, &kEndSentinelType) : nullptr;
    if (!sentinel || PyModule_AddObject(module, "sentinel", sentinel) < 0) PyErr_Print();
}

void TakeDownLast() {
    TakeDownAtTheEnd();
    PyObject* fn = PyCFunction_New(&kTakeDown, nullptr);
    // Where no exit function is in place yet, ours is sys.exitfunc itself and
    // atexit is not imported at every start: a script that imports it later
    // has atexit take ours as its first function, which runs last, as one
    // registered through it would.
    PyObject* modules = PyImport_GetModuleDict();  // borrowed
    const bool atexitIn = modules && PyDict_GetItemString(modules, "atexit");
    if (fn && !atexitIn && !PySys_GetObject(const_cast<char*>("exitfunc"))) {
        if (PySys_SetObject(const_cast<char*>("exitfunc"), fn) < 0) PyErr_Print();
        Py_DECREF(fn);
        return;
    }
    PyObject* atexit = PyImport_ImportModule("atexit");
    PyObject* r = atexit && fn ? PyObject_CallMethod(atexit, const_cast<char*>("register"),
                                                     const_cast<char*>("O"), fn)
                               : nullptr;
    if (!r) PyErr_Print();
    Py_XDECREF(r);
    Py_XDECREF(fn);
    Py_XDECREF(atexit);
}

}  // namespace

int main(int argc, char** argv) {
    // Script output and the log reach their streams in the order they were
    // made, and all of it survives a crash: standard output is unbuffered.
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    std::vector<char*> args(argv, argv + argc + 1);  // argv[argc] is null
    const WindowOptions window = TakeWindowOptions(args);
    argc = int(args.size()) - 1;
    argv = args.data();

    qorhost::CommandLine line = qorhost::PrepareCommandLine(argc, argv);
    if (window.window || window.watch || !window.record.empty()) {
        if (const int status = CheckWindow(window, line)) return status;
    }
    if (line.runsCode) {
        const std::string root = HostScriptRoot();
        // Layouts named by scripts are found among the samples unless told otherwise.
        qorhost::platform::SetEnvDefault("QORGUI_LAYOUT_DIR", (root + "/samples/layouts").c_str());
        QorCommon::QorLogSetCapture(true);
        HostShowLog();

        Py_SetProgramName(argv[0]);
        HostFindInterpreter();
        RegisterQorSimModule();
        Py_Initialize();
        LayOutPath(line, root);
        WireUpLibrary();
        TakeDownLast();
        InstallHelp();
        if (window.window) {
            const int status = HostWindowRun(line.scriptArgv[0], window.watch, window.record);
            Py_Finalize();  // the exit functions take the library down
            return status;
        }
        qorhost::InstallPersonInput();
#if PY_VERSION_HEX >= 0x02070000
        // A game tree's tests/ is no package: unittest's discovery from the
        // tree's root would run none of its tests (qorhost_unittest.py).
        if (line.module == "unittest") {
            PyObject* discovery = PyImport_ImportModule("qorhost_unittest");
            if (!discovery) PyErr_Print();
            Py_XDECREF(discovery);
        }
#endif
        qorhost::HandOverToPyMain(line);
    }
    if (!line.runsCode) return qorhost::AnswerWithoutCode(line, argc, argv);
    const int status = Py_Main(argc, argv);
    if (Py_IsInitialized()) {  // Py_Main stopped before running anything
        TakeDown();
        Py_Finalize();
    }
    return status;
}
