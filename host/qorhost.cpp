// qorhost: a stand-in game client. It starts Python, wires the proxy up as
// the client would, runs a script (or a console), and takes it all down.
//
//   qorhost [FILE.py [ARGS...]]

#include <Python.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "QorCommon/QorLog.h"
#include "QorGUI/QorWnd.h"
#include "HostEnv.h"
#include "QorGUIPyProxy.h"
#include "QorSimModule.h"

namespace {

// The exit status a script's end asks for: 0, its exit code, or 1 when it raised.
int StatusOfPendingError() {
    if (!PyErr_ExceptionMatches(PyExc_SystemExit)) {
        PyErr_Print();
        return 1;
    }
    PyObject *type, *value, *tb;
    PyErr_Fetch(&type, &value, &tb);
    PyErr_NormalizeException(&type, &value, &tb);
    int status = 0;
    PyObject* code = value ? PyObject_GetAttrString(value, "code") : nullptr;
    if (!code) PyErr_Clear();
    if (code && code != Py_None) {
        if (PyInt_Check(code) || PyLong_Check(code)) {
            status = int(PyInt_AsLong(code));
        } else {
            PyObject_Print(code, stderr, Py_PRINT_RAW);
            std::fputc('\n', stderr);
            status = 1;
        }
    }
    Py_XDECREF(code);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(tb);
    return status;
}

int RunFile(const char* path) {
    FILE* fp = std::fopen(path, "r");
    if (!fp) {
        std::fprintf(stderr, "qorhost: cannot open %s\n", path);
        return 2;
    }
    PyObject* main = PyImport_AddModule("__main__");  // borrowed
    PyObject* globals = PyModule_GetDict(main);
    PyObject* file = PyString_FromString(path);
    PyDict_SetItemString(globals, "__file__", file);
    Py_XDECREF(file);
    PyObject* r = PyRun_FileExFlags(fp, path, Py_file_input, globals, globals, 1, nullptr);
    if (r) {
        Py_DECREF(r);
        return 0;
    }
    return StatusOfPendingError();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string root = HostScriptRoot();
    // Layouts named by scripts are found among the samples unless told otherwise.
    setenv("QORGUI_LAYOUT_DIR", (root + "/samples/layouts").c_str(), 0);
    QorCommon::QorLogSetCapture(true);
    HostShowLog();

    Py_SetProgramName(argv[0]);
    Py_Initialize();
    PySys_SetArgvEx(argc > 1 ? argc - 1 : 1, argc > 1 ? argv + 1 : argv, argc > 1 ? 1 : 0);
    HostSetUpPath(root, HostKitDir(), argc > 1);

    CQorWnd* rootWnd = CQorWndClass::CreateQorWndobject("CQorWnd");
    rootWnd->SetWndName("root");
    InitQorSimModule(rootWnd);

    PyInintMoudleClass::InitGlobalPyWindowMoudle();
    PyInintMoudleClass::InitIOHook();
    PyInintMoudleClass::Init();
    PyInintMoudleClass::SetRootWnd(rootWnd);

    int status = 0;
    if (argc > 1) {
        status = RunFile(argv[1]);
    } else {
        status = PyRun_InteractiveLoopFlags(stdin, "<stdin>", nullptr) == 0 ? 0 : 1;
    }
    std::fflush(stdout);

    PyInintMoudleClass::Finit();
    ShutDownGui();
    Py_Finalize();
    return status;
}
