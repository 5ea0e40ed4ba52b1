// The floors of the row benchmarks: every row of "PyWindowProxy" compiled a
// second time from its own source, its body unchanged, behind the least
// frame a built-in can have: the tuple read in place, the window already
// held (set by qorfloor.hold), no thread check, no lookup, no teardown
// scope, no pending-error check. Raw rows look their windows up in their
// bodies, so their floors do too.
//
// The row sources are included below with the row macros redefined, after
// the frame's own sources. Its target (qorrows_floors, bench/CMakeLists.txt)
// builds it with the frame's namespace renamed, qorapi to qorfloor_api, so
// that what the frame defines (qorapi::Answer, RectObject, ...) are this
// file's own copies and do not clash with the library's.

#include <Python.h>

#include <climits>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// First of the library's headers: it brings the rooms below the frame in
// under the library's own name before anything declares them under this
// file's.
#include "RowFrame.h"

#include "CWndPyHandler.h"
#include "PyWndRegistry.h"
#include "PythonWndRegFun.h"
#include "QorCommon/QorLog.h"
#include "QorGUI/QorControls.h"
#include "ScriptObjects.h"
#include "WndAdoption.h"
#include "floors.h"

namespace qorfloor {

CQorWnd* g_held = nullptr;

std::vector<PyMethodDef>& Table() {
    static std::vector<PyMethodDef> table;
    return table;
}

struct Reg {
    Reg(const char* name, PyCFunction fn) { Table().push_back({name, fn, METH_VARARGS, nullptr}); }
};

// Ints (and longs: the ids the library answers), floats and strings without
// NUL, read in place; anything else is refused (the cases never pass one).
inline bool In(PyObject* o, long lo, long hi, long& v) {
    if (PyInt_Check(o)) {
        v = PyInt_AS_LONG(o);
    } else if (PyLong_CheckExact(o)) {
        v = PyLong_AsLong(o);
        if (v == -1 && PyErr_Occurred()) return false;
    } else {
        return false;
    }
    return v >= lo && v <= hi;
}
inline bool In(PyObject* o, int& out) {
    long v;
    if (!In(o, INT_MIN, INT_MAX, v)) return false;
    out = int(v);
    return true;
}
inline bool In(PyObject* o, unsigned int& out) {
    if (!PyInt_Check(o)) return false;
    out = static_cast<unsigned int>(static_cast<unsigned long>(PyInt_AS_LONG(o)));
    return true;
}
inline bool In(PyObject* o, short& out) {
    long v;
    if (!In(o, SHRT_MIN, SHRT_MAX, v)) return false;
    out = short(v);
    return true;
}
inline bool In(PyObject* o, unsigned char& out) {
    long v;
    if (!In(o, 0, UCHAR_MAX, v)) return false;
    out = static_cast<unsigned char>(v);
    return true;
}
inline bool In(PyObject* o, float& out) {
    if (!PyFloat_Check(o)) return false;
    out = float(PyFloat_AS_DOUBLE(o));
    return true;
}
inline bool In(PyObject* o, const char*& out) {
    if (!PyString_Check(o)) return false;
    out = PyString_AS_STRING(o);
    return Py_ssize_t(std::strlen(out)) == PyString_GET_SIZE(o);
}
inline bool In(PyObject* o, PyObject*& out) {
    out = o;
    return true;
}
inline bool In(PyObject* o, qorfloor_api::Long32& out) {
    return In(o, INT_MIN, INT_MAX, out.v);
}
inline bool In(PyObject* o, qorfloor_api::NodeArg& out) {
    if (!PyInt_Check(o)) return false;
    out.v = Py_ssize_t(PyInt_AS_LONG(o));
    return true;
}
inline bool In(PyObject* o, qorfloor_api::AddrArg& out) {
    if (!PyInt_Check(o)) return false;
    out.v = Py_ssize_t(PyInt_AS_LONG(o));
    return true;
}

template <class... A, size_t... I>
bool Read(PyObject* args, std::tuple<A...>& units, std::index_sequence<I...>) {
    if (!PyTuple_Check(args) || PyTuple_GET_SIZE(args) != Py_ssize_t(sizeof...(A))) return false;
    return (In(PyTuple_GET_ITEM(args, I), std::get<I>(units)) && ...);
}
template <class... A>
bool Read(PyObject* args, std::tuple<A...>& units) {
    return Read(args, units, std::index_sequence_for<A...>{});
}

inline PyObject* Refuse() {
    PyErr_SetString(PyExc_TypeError, "qorfloor: unexpected arguments");
    return nullptr;
}

template <class F>
PyObject* Run(PyObject* args, F body) {
    using S = qorfloor_api::Sig<F>;
    auto units = std::tuple_cat(std::tuple<int>{}, typename S::Args{});
    if (!Read(args, units)) return Refuse();
    auto* w = static_cast<typename S::Wnd*>(g_held);
    return std::apply([&](int, auto&... a) { return body(*w, a...); }, units);
}

template <class F>
PyObject* RunRaw(PyObject* args, F body) {
    typename qorfloor_api::RawSig<F>::Args units{};
    if (!Read(args, units)) return Refuse();
    return std::apply(body, units);
}

}  // namespace qorfloor

#undef QOR_FN
#undef QOR_FN_RAW
#define QOR_FN(NAME, ...)                                      \
    static PyObject* Floor_##NAME(PyObject*, PyObject* args) { \
        static constexpr auto kBody = __VA_ARGS__;             \
        return ::qorfloor::Run(args, kBody);                   \
    }                                                          \
    static const ::qorfloor::Reg kFloorReg_##NAME{#NAME, Floor_##NAME};
#define QOR_FN_RAW(NAME, ...)                                  \
    static PyObject* Floor_##NAME(PyObject*, PyObject* args) { \
        static constexpr auto kBody = __VA_ARGS__;             \
        return ::qorfloor::RunRaw(args, kBody);                \
    }                                                          \
    static const ::qorfloor::Reg kFloorReg_##NAME{#NAME, Floor_##NAME};

#include "ArgUnits.cpp"
#include "RowFrame.cpp"
#include "ScriptObjects.cpp"
#include "WndAdoption.cpp"
// Written by hand, outside the row macros: its copy gets a name of its own,
// and its failures are found under that name too.
namespace qorapi::fails {
namespace Floor_PyScrollBarSetBar = PyScrollBarSetBar;
}
#define PyScrollBarSetBar Floor_PyScrollBarSetBar
#include "PythonOtherWndRegFun.cpp"
static const ::qorfloor::Reg kFloorReg_PyScrollBarSetBar{"PyScrollBarSetBar",
                                                         Floor_PyScrollBarSetBar};
#include "PythonWndRegFun.cpp"

void qorfloor::ShareCaches(bool on) {
    qorfloor_api::ShareSideLongs(on);
}
