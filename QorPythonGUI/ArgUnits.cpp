// The integer units read as the 32-bit parser reads them, and the quick
// parse's reading of a long, out of line.

#include "ArgUnits.h"
#include "PyCompat.h"

#include <cstdio>
#include <string>

namespace qorapi {

bool ReadInt32Unit(PyObject* o, char unit, long& out) {
    if (PyFloat_Check(o)) {
        PyErr_SetString(PyExc_TypeError, "integer argument expected, got float");
        return false;
    }
    const long v = PyInt_AsLong(o);
    if (v == -1 && PyErr_Occurred()) return false;
    const char* range = nullptr;
    if (v < INT32_MIN || v > INT32_MAX)
        range = "Python int too large to convert to C long";
    else if (unit == 'b' && v < 0)
        range = "unsigned byte integer is less than minimum";
    else if (unit == 'b' && v > UCHAR_MAX)
        range = "unsigned byte integer is greater than maximum";
    else if (unit == 'h' && v < SHRT_MIN)
        range = "signed short integer is less than minimum";
    else if (unit == 'h' && v > SHRT_MAX)
        range = "signed short integer is greater than maximum";
    if (range) {
        PyErr_SetString(PyExc_OverflowError, range);
        return false;
    }
    out = v;
    return true;
}

void TypeNamedAsOn32Bits(PyObject* args) {
    if (!PyTuple_Check(args) || !PyErr_ExceptionMatches(PyExc_TypeError)) return;
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    // "argument N must be string, not int", as the parser words it.
    static const char kTail[] = ", not int";
    const size_t tail = sizeof(kTail) - 1;
    int n = 0;
    if (value && PyString_Check(value)) {
        const std::string text = PyString_AS_STRING(value);
        if (text.size() > tail && text.compare(text.size() - tail, tail, kTail) == 0 &&
            std::sscanf(text.c_str(), "argument %d ", &n) == 1 && n >= 1 &&
            n <= PyTuple_GET_SIZE(args)) {
            PyObject* arg = PyTuple_GET_ITEM(args, n - 1);
            const long v = PyInt_CheckExact(arg) ? PyInt_AS_LONG(arg) : 0;
            if (v < INT32_MIN || v > INT32_MAX) {
                if (PyObject* fixed =
                        PyString_FromString((text.substr(0, text.size() - 3) + "long").c_str())) {
                    Py_DECREF(value);
                    value = fixed;
                }
            }
        }
    }
    PyErr_Restore(type, value, traceback);
}

bool QuickLong(PyObject* o, long& v) {
    int overflow = 0;
    v = PyLong_AsLongAndOverflow(o, &overflow);
    return overflow == 0;
}

}  // namespace qorapi
