// The guards every function of the host's modules is entered through: no
// C++ exception reaches the interpreter (running out of memory is a
// MemoryError, any other failure a SystemError naming the function), and a
// function kept to the GUI thread does nothing on another.

#include <gtest/gtest.h>
#include <pthread.h>

#include <new>
#include <stdexcept>
#include <string>

#include "HostEntry.h"
#include "qortest.h"

namespace {

int g_calls = 0;

PyObject* Counts(PyObject*, PyObject*) {
    ++g_calls;
    Py_RETURN_NONE;
}

PyObject* RunsOut(PyObject*, PyObject*) {
    throw std::bad_alloc();
}

PyObject* TooLong(PyObject*, PyObject*) {
    throw std::length_error("basic_string::_M_create");
}

PyObject* ThrowsAnything(PyObject*, PyObject*) {
    throw 42;
}

PyObject* WithKeywords(PyObject*, PyObject*, PyObject*) {
    throw std::runtime_error("kw");
}

// Calls the function as Python does, through a method table's entry.
std::string Through(PyMethodDef& def) {
    PyObject* fn = PyCFunction_New(&def, nullptr);
    PyObject* args = PyTuple_New(0);
    PyObject* r = fn && args ? PyObject_Call(fn, args, nullptr) : nullptr;
    Py_XDECREF(args);
    Py_XDECREF(fn);
    const std::string got = r ? "answered" : qortest::TakeError();
    Py_XDECREF(r);
    return got;
}

TEST(HostEntry, ACppExceptionBecomesThePythonErrorItIs) {
    qortest::StartPython();
    struct Row {
        PyMethodDef def;
        std::string says;
    } rows[] = {
        {{QORHOST_FN("runs_out", RunsOut), METH_VARARGS, nullptr}, "MemoryError: "},
        {{QORHOST_GUI_FN("runs_out", RunsOut), METH_VARARGS, nullptr}, "MemoryError: "},
        {{QORHOST_FN("too_long", TooLong), METH_VARARGS, nullptr},
         "SystemError: too_long: basic_string::_M_create"},
        {{QORHOST_FN("anything", ThrowsAnything), METH_VARARGS, nullptr},
         "SystemError: anything: failed in the host"},
        {{QORHOST_KEYWORD_FN("kw", WithKeywords), METH_VARARGS | METH_KEYWORDS, nullptr},
         "SystemError: kw: kw"},
        {{QORHOST_FN("counts", Counts), METH_VARARGS, nullptr}, "answered"},
    };
    for (Row& row : rows) EXPECT_EQ(row.says, Through(row.def)) << row.def.ml_name;
    EXPECT_EQ(1, g_calls);
}

TEST(HostEntry, AFunctionKeptToTheGuiThreadDoesNothingOnAnother) {
    qortest::StartPython();
    PyEval_InitThreads();
    qorhost::SetGuiThread();
    static PyMethodDef def = {QORHOST_GUI_FN("counts", Counts), METH_VARARGS, nullptr};
    static std::string seen;
    g_calls = 0;
    PyThreadState* saved = PyEval_SaveThread();
    pthread_t other;
    auto body = [](void*) -> void* {
        const PyGILState_STATE state = PyGILState_Ensure();
        seen = Through(def);
        PyGILState_Release(state);
        return nullptr;
    };
    ASSERT_EQ(0, pthread_create(&other, nullptr, body, nullptr));
    pthread_join(other, nullptr);
    PyEval_RestoreThread(saved);
    EXPECT_EQ("RuntimeError: counts: the GUI is played from its own thread only", seen);
    EXPECT_EQ(0, g_calls);
    EXPECT_EQ("answered", Through(def));
    EXPECT_EQ(1, g_calls);
}

}  // namespace
