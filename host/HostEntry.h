#pragma once
// The edge between the host's C++ and the interpreter. Every function of the
// host's modules (qorsim and its gestures, the console's raw_input, the
// import finder, the exit function, help) is entered in its method table
// through one of two guards (each with a variant taking keywords):
//
//   {QORHOST_FN("log", SimLog), METH_NOARGS, "..."}
//   {QORHOST_GUI_FN("shows", SimShows), METH_VARARGS, "..."}
//   {QORHOST_GUI_KEYWORD_FN("click", GClick), METH_VARARGS | METH_KEYWORDS, "..."}
//
// Both keep C++ exceptions out of the interpreter, which they would tear
// through to std::terminate: an allocation that fails is a MemoryError, any
// other exception a SystemError naming the function, as the library's own
// functions answer them. The second also keeps
// the function to the GUI thread, as the library keeps its own: a function
// that reaches a window, the input, the GUI's settings or the library
// raises RuntimeError on any other thread and does nothing. What only reads
// or clears the host's records (the log, the journal, the reports) may be
// called from any thread: those are copied under the interpreter's lock,
// which no other thread takes while a record is being changed.

#include <Python.h>
#include <pythread.h>

#include <exception>
#include <new>

namespace qorhost {

using HostFunction = PyObject* (*)(PyObject*, PyObject*);
using HostKeywordFunction = PyObject* (*)(PyObject*, PyObject*, PyObject*);

// The thread that runs the GUI and the library: the one that wired them up.
inline long g_guiThread = 0;

inline void SetGuiThread() {
    g_guiThread = PyThread_get_thread_ident();
}

// False, with RuntimeError set, on any thread but the GUI's (every thread
// passes until the GUI thread is known).
inline bool OnGuiThread(const char* name) {
    if (g_guiThread == 0 || PyThread_get_thread_ident() == g_guiThread) return true;
    PyErr_Format(PyExc_RuntimeError, "%s: the GUI is played from its own thread only", name);
    return false;
}

// Inside a catch block: the exception being handled, as the Python error.
inline PyObject* ErrorFromCpp(const char* name) noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    } catch (const std::exception& e) {
        PyErr_Format(PyExc_SystemError, "%s: %s", name, e.what());
    } catch (...) {
        PyErr_Format(PyExc_SystemError, "%s: failed in the host", name);
    }
    return nullptr;
}

inline PyObject* Call(const char* name, HostFunction fn, PyObject* self, PyObject* args) noexcept {
    try {
        return fn(self, args);
    } catch (...) {
        return ErrorFromCpp(name);
    }
}

inline PyObject* CallOnGui(const char* name, HostFunction fn, PyObject* self,
                           PyObject* args) noexcept {
    if (!OnGuiThread(name)) return nullptr;
    return Call(name, fn, self, args);
}

inline PyObject* CallWithKeywords(const char* name, HostKeywordFunction fn, PyObject* self,
                                  PyObject* args, PyObject* kwds) noexcept {
    try {
        return fn(self, args, kwds);
    } catch (...) {
        return ErrorFromCpp(name);
    }
}

inline PyObject* CallOnGuiWithKeywords(const char* name, HostKeywordFunction fn, PyObject* self,
                                       PyObject* args, PyObject* kwds) noexcept {
    if (!OnGuiThread(name)) return nullptr;
    return CallWithKeywords(name, fn, self, args, kwds);
}

}  // namespace qorhost

// A method table's name and function, the function behind its guard.
#define QORHOST_FN(NAME, FN)                                           \
    NAME, [](PyObject* self_, PyObject* args_) noexcept -> PyObject* { \
        return ::qorhost::Call(NAME, FN, self_, args_);                \
    }
#define QORHOST_GUI_FN(NAME, FN)                                       \
    NAME, [](PyObject* self_, PyObject* args_) noexcept -> PyObject* { \
        return ::qorhost::CallOnGui(NAME, FN, self_, args_);           \
    }
// For METH_VARARGS | METH_KEYWORDS: the table holds it as a PyCFunction.
#define QORHOST_KEYWORD_FN(NAME, FN)                                                         \
    NAME, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(                        \
              +[](PyObject* self_, PyObject* args_, PyObject* kwds_) noexcept -> PyObject* { \
                  return ::qorhost::CallWithKeywords(NAME, FN, self_, args_, kwds_);         \
              }))
#define QORHOST_GUI_KEYWORD_FN(NAME, FN)                                                     \
    NAME, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(                        \
              +[](PyObject* self_, PyObject* args_, PyObject* kwds_) noexcept -> PyObject* { \
                  return ::qorhost::CallOnGuiWithKeywords(NAME, FN, self_, args_, kwds_);    \
              }))
