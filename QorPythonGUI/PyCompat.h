#pragma once
// The parts of the C API that the library, qorhost and the benchmarks use
// and Python 2.5, the game's own interpreter, lacks. Each comes in as the
// later interpreters define it, so the code reads the same against 2.5 to 2.7.

#include <Python.h>

#include <climits>
#include <cstddef>

// ---- 2.6 ----
// The object header's fields through macros.
#ifndef Py_TYPE
#define Py_TYPE(ob) (((PyObject*)(ob))->ob_type)
#endif
#ifndef Py_REFCNT
#define Py_REFCNT(ob) (((PyObject*)(ob))->ob_refcnt)
#endif
#ifndef Py_SIZE
#define Py_SIZE(ob) (((PyVarObject*)(ob))->ob_size)
#endif
#if PY_VERSION_HEX < 0x02060000
inline PyObject* PyLong_FromSsize_t(Py_ssize_t v) {
    return PyLong_FromLongLong(static_cast<PY_LONG_LONG>(v));
}
#endif

// ---- 2.7 ----
namespace qorcompat {

// 2.7's PyLong_AsLongAndOverflow, on what 2.5 has: an int, a long, or
// anything with nb_int (whose result is read the same way, then released).
// A long beyond a C long sets *overflow to its sign and answers -1 with no
// error set; any other failure answers -1 with the error set and *overflow 0.
inline long LongAsLongAndOverflow(PyObject* vv, int* overflow) {
    *overflow = 0;
    if (!vv) {
        // The function, not 2.5's macro of the same name, which hands
        // __FILE__ to a char* (refused where string literals are const).
        (PyErr_BadInternalCall)();
        return -1;
    }
    if (PyInt_Check(vv)) return PyInt_AsLong(vv);
    PyObject* converted = nullptr;  // nb_int's answer, ours to release
    if (!PyLong_Check(vv)) {
        PyNumberMethods* nb = Py_TYPE(vv)->tp_as_number;
        if (!nb || !nb->nb_int) {
            PyErr_SetString(PyExc_TypeError, "an integer is required");
            return -1;
        }
        converted = nb->nb_int(vv);
        if (!converted) return -1;
        if (PyInt_Check(converted)) {
            const long v = PyInt_AsLong(converted);
            Py_DECREF(converted);
            return v;
        }
        if (!PyLong_Check(converted)) {
            Py_DECREF(converted);
            PyErr_SetString(PyExc_TypeError, "nb_int should return int object");
            return -1;
        }
        vv = converted;
    }
    // Neither call below fails on a long, but for a bit count beyond size_t.
    const int sign = _PyLong_Sign(vv);
    const size_t bits = _PyLong_NumBits(vv);
    const size_t width = sizeof(long) * CHAR_BIT;
    long res = -1;
    if (bits == size_t(-1) && PyErr_Occurred()) {
        PyErr_Clear();  // as many bits as that overflow a C long too
        *overflow = sign;
    } else if (bits < width) {
        res = long(PyLong_AsUnsignedLongMask(vv));  // two's complement: exact in range
    } else if (bits == width && sign < 0 &&
               PyLong_AsUnsignedLongMask(vv) == (unsigned long)(LONG_MIN)) {
        res = LONG_MIN;
    } else {
        *overflow = sign;
    }
    Py_XDECREF(converted);
    return res;
}

}  // namespace qorcompat

#if PY_VERSION_HEX < 0x02070000
inline long PyLong_AsLongAndOverflow(PyObject* vv, int* overflow) {
    return qorcompat::LongAsLongAndOverflow(vv, overflow);
}

// A frame's line, which f_lineno holds only while it is traced.
#include <frameobject.h>
inline int PyFrame_GetLineNumber(PyFrameObject* f) {
    return f->f_trace ? f->f_lineno : PyCode_Addr2Line(f->f_code, f->f_lasti);
}
#endif
