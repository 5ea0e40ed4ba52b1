// The module "game": the scripts' standard streams, on the process's own.

#include <Python.h>

#include <cstdio>
#include <initializer_list>
#include <iostream>
#include <new>
#include <string>

#include "FatalCheck.h"
#include "QorGUIPyProxy.h"

namespace {

PyObject* GameReadline(PyObject*, PyObject*) {
    std::string line;
    char c;
    try {
        while (!std::cin.eof()) {
            if (!std::cin.get(c) || c == '\n') break;
            line.push_back(c);
        }
    } catch (const std::bad_alloc&) {  // a line longer than memory: Python's own error
        return PyErr_NoMemory();
    }
    return PyString_FromStringAndSize(line.data(), Py_ssize_t(line.size()));
}

PyObject* GameWrite(PyObject*, PyObject* args) {
    const char* text = nullptr;
    if (!PyArg_ParseTuple(args, "s", &text)) return nullptr;  // the script's call raises
    std::printf("%s", text);
    Py_RETURN_NONE;
}

PyObject* GameIsatty(PyObject*, PyObject*) {
    return PyInt_FromLong(0);
}

// Every Python 2 tool that flushes its stream (unittest's runner, logging,
// sys.stdout.flush()) needs it; "write" itself never flushes.
PyObject* GameFlush(PyObject*, PyObject*) {
    std::fflush(stdout);
    Py_RETURN_NONE;
}

char kDocRedirect[] = "\xd6\xd8\xb6\xa8\xcf\xf2IO";        // 重定向IO
char kDocTerminal[] = "\xd6\xd5\xb6\xcb\xc0\xe0\xd0\xcd";  // 终端类型

PyMethodDef kGameMethods[] = {
    {"readline", GameReadline, METH_NOARGS, kDocRedirect},
    {"write", GameWrite, METH_VARARGS, kDocRedirect},
    {"isatty", GameIsatty, METH_NOARGS, kDocTerminal},
    {"flush", GameFlush, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

int PyInintMoudleClass::InitIOHook() {
    PyObject* module = Py_InitModule4(const_cast<char*>("game"), kGameMethods, nullptr, nullptr,
                                      PYTHON_API_VERSION);
    QOR_FATAL_CHECK(module);
    // What "import sys,game;sys.stdout=game;sys.stderr=game;sys.stdin=game;"
    // run in __main__ does, both names left there, without compiling that
    // line at every start (the parser's tables are built on the first line
    // compiled: a run of compiled modules alone never builds them).
    PyObject* main = PyImport_AddModule(const_cast<char*>("__main__"));  // borrowed
    // Held: an import may run script code (an import hook) that drops __main__.
    PyObject* globals = main ? PyModule_GetDict(main) : nullptr;
    Py_XINCREF(globals);
    PyObject* sys = globals ? PyImport_ImportModule(const_cast<char*>("sys")) : nullptr;
    PyObject* game = sys ? PyImport_ImportModule(const_cast<char*>("game")) : nullptr;
    bool done = game && PyDict_SetItemString(globals, const_cast<char*>("sys"), sys) == 0 &&
                PyDict_SetItemString(globals, const_cast<char*>("game"), game) == 0;
    for (const char* stream : {"stdout", "stderr", "stdin"})
        done = done && PyObject_SetAttrString(sys, const_cast<char*>(stream), game) == 0;
    Py_XDECREF(game);
    Py_XDECREF(sys);
    Py_XDECREF(globals);
    if (!done) PyErr_Print();
    return 0;
}
