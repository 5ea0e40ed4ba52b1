#include <Python.h>

#include "HostConsole.h"
#include "HostEntry.h"
#include "HostPlatform.h"

#include <cstdio>
#include <cstring>

namespace qorhost {

namespace {

PyObject* gGame = nullptr;      // the module "game", as wired up
PyObject* gRawInput = nullptr;  // the interpreter's own raw_input
PyObject* gInput = nullptr;     // and input

bool ReadsFromPerson() {
    return gGame && PySys_GetObject(const_cast<char*>("stdin")) == gGame &&
           qorhost::platform::IsTerminal(0);
}

// The interpreter's readline module gives line editing and history; python
// loads it for its console and pdb loads it itself, a plain raw_input at a
// terminal gets it here.
void LoadReadline() {
    if (!qorhost::platform::IsTerminal(1) ||
        PyDict_GetItemString(PyImport_GetModuleDict(), "readline"))
        return;
    PyObject* module = PyImport_ImportModule("readline");
    if (!module) PyErr_Clear();
    Py_XDECREF(module);
}

// raw_input as python reads a terminal: prompt, the line without its
// newline, EOFError at the end, KeyboardInterrupt on Ctrl-C.
PyObject* PersonLine(PyObject* promptObject) {
    PyObject* out = PySys_GetObject(const_cast<char*>("stdout"));  // borrowed
    if (!out) {
        PyErr_SetString(PyExc_RuntimeError, "[raw_]input: lost sys.stdout");
        return nullptr;
    }
    if (PyFile_SoftSpace(out, 0) && PyFile_WriteString(" ", out) != 0) return nullptr;
    PyObject* promptText = nullptr;
    const char* prompt = "";
    if (promptObject) {
        promptText = PyObject_Str(promptObject);
        if (!promptText) return nullptr;
        prompt = PyString_AsString(promptText);
        if (std::strlen(prompt) != size_t(PyString_GET_SIZE(promptText))) {
            Py_DECREF(promptText);
            PyErr_SetString(PyExc_TypeError, "[raw_]input: prompt must not contain null bytes");
            return nullptr;
        }
    }
    // A prompt for a stream of the script's own goes there; readline shows
    // it on the terminal otherwise.
    if (out != gGame && *prompt) {
        int failed = PyFile_WriteString(prompt, out);
        Py_XDECREF(promptText);
        if (failed) return nullptr;
        promptText = nullptr;
        prompt = "";
    }
    LoadReadline();
    std::fflush(stdout);
    char* line = PyOS_Readline(stdin, stdout, const_cast<char*>(prompt));
    Py_XDECREF(promptText);
    if (!line) {
        if (!PyErr_Occurred()) PyErr_SetNone(PyExc_KeyboardInterrupt);
        return nullptr;
    }
    size_t len = std::strlen(line);
    PyObject* result = nullptr;
    if (len == 0) {
        PyErr_SetNone(PyExc_EOFError);
    } else {
        if (line[len - 1] == '\n') --len;
        result = PyString_FromStringAndSize(line, Py_ssize_t(len));
    }
    PyMem_FREE(line);
    return result;
}

PyObject* HostRawInput(PyObject*, PyObject* args) {
    if (!ReadsFromPerson()) return PyObject_Call(gRawInput, args, nullptr);
    PyObject* prompt = nullptr;
    if (!PyArg_UnpackTuple(args, "raw_input", 0, 1, &prompt)) return nullptr;
    return PersonLine(prompt);
}

// input: raw_input, then the line evaluated in the caller's namespace.
PyObject* HostInput(PyObject*, PyObject* args) {
    if (!ReadsFromPerson()) return PyObject_Call(gInput, args, nullptr);
    PyObject* prompt = nullptr;
    if (!PyArg_UnpackTuple(args, "input", 0, 1, &prompt)) return nullptr;
    PyObject* line = PersonLine(prompt);
    if (!line) return nullptr;
    char* text = nullptr;
    PyObject* result = nullptr;
    if (PyArg_Parse(line, "s;embedded '\\0' in input line", &text)) {
        while (*text == ' ' || *text == '\t') ++text;
        PyObject* globals = PyEval_GetGlobals();  // borrowed, the caller's
        PyObject* locals = PyEval_GetLocals();
        if (!globals || !locals) {
            PyErr_SetString(PyExc_SystemError, "input: no frame");
        } else if (PyDict_GetItemString(globals, "__builtins__") ||
                   PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins()) == 0) {
            PyCompilerFlags flags = {0};
            PyEval_MergeCompilerFlags(&flags);
            result = PyRun_StringFlags(text, Py_eval_input, globals, locals, &flags);
        }
    }
    Py_DECREF(line);
    return result;
}

PyMethodDef kRawInput = {QORHOST_FN("raw_input", HostRawInput), METH_VARARGS, nullptr};
PyMethodDef kInput = {QORHOST_FN("input", HostInput), METH_VARARGS, nullptr};

// Puts fn in __builtin__ under name; keeps the interpreter's own in *own.
bool Replace(PyObject* builtins, PyMethodDef* def, PyObject** own) {
    PyObject* original = PyDict_GetItemString(builtins, def->ml_name);  // borrowed
    PyObject* fn = original ? PyCFunction_New(def, nullptr) : nullptr;
    if (!fn) return false;
    Py_INCREF(original);
    *own = original;
    const int failed = PyDict_SetItemString(builtins, def->ml_name, fn);
    Py_DECREF(fn);
    return failed == 0;
}

}  // namespace

void InstallPersonInput() {
    if (!qorhost::platform::IsTerminal(0) || gGame) return;
    gGame = PySys_GetObject(const_cast<char*>("stdin"));  // "game", as wired up
    Py_XINCREF(gGame);
    PyObject* builtins = PyEval_GetBuiltins();
    if (!builtins) builtins = PyModule_GetDict(PyImport_AddModule("__builtin__"));
    if (!gGame || !builtins || !Replace(builtins, &kRawInput, &gRawInput) ||
        !Replace(builtins, &kInput, &gInput)) {
        PyErr_Print();
    }
}

void ReleasePersonInput() {
    // The replacements stay in __builtin__ and answer through the originals
    // only while these live; after this nothing reads from a person.
    PyObject* builtins = PyModule_GetDict(PyImport_AddModule("__builtin__"));
    if (gRawInput && builtins) PyDict_SetItemString(builtins, "raw_input", gRawInput);
    if (gInput && builtins) PyDict_SetItemString(builtins, "input", gInput);
    Py_CLEAR(gRawInput);
    Py_CLEAR(gInput);
    Py_CLEAR(gGame);
}

}  // namespace qorhost
