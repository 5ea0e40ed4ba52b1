// The integer units read as the game's parser reads them, and the quick
// parse's reading of a long, out of line.

#include "ArgUnits.h"
#include "PyCompat.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace qorapi {

namespace {

constexpr long kInt32Min = -2147483647L - 1;
constexpr long kInt32Max = 2147483647L;

bool Fail(PyObject* type, const char* text) {
    PyErr_SetString(type, text);
    return false;
}
// What the game's PyLong_AsLong says of a value beyond its 32-bit long.
bool TooLarge() {
    return Fail(PyExc_OverflowError, "long int too large to convert to int");
}
bool Fits32(long v) {
    return v >= kInt32Min && v <= kInt32Max;
}

// The low 32 bits of a long, as the game's PyLong_AsUnsignedLongMask.
bool LowBits(PyObject* o, long& v) {
    const unsigned long long bits = PyLong_AsUnsignedLongLongMask(o);
    if (bits == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return false;
    v = long(static_cast<uint32_t>(bits));
    return true;
}

// An int or long that a conversion gave, as the game's 32-bit PyInt_AsLong
// (or, with `mask`, PyInt_AsUnsignedLongMask) takes it: an int of more
// than 32 bits is a long there.
bool FromInteger(PyObject* o, bool mask, long& v) {
    if (PyInt_Check(o)) {
        v = PyInt_AS_LONG(o);
        if (mask) {
            v = long(static_cast<uint32_t>(static_cast<unsigned long>(v)));
            return true;
        }
        return Fits32(v) || TooLarge();
    }
    if (mask) return LowBits(o, v);
    int overflow = 0;
    v = PyLong_AsLongAndOverflow(o, &overflow);
    if (v == -1 && PyErr_Occurred()) return false;
    return (overflow == 0 && Fits32(v)) || TooLarge();
}

// A float's value as the game's float_int and then its 32-bit long give it:
// truncated toward zero; infinity refused; a NaN, which its long conversion
// reads as a zero exponent, is 0.
bool FromDouble(double x, bool mask, long& v) {
    if (std::isinf(x)) return Fail(PyExc_OverflowError, "cannot convert float infinity to long");
    if (std::isnan(x)) {
        v = 0;
        return true;
    }
    const double whole = std::trunc(x);
    if (whole >= double(kInt32Min) && whole <= double(kInt32Max)) {
        v = long(whole);
        if (mask) v = long(static_cast<uint32_t>(static_cast<int32_t>(v)));
        return true;
    }
    if (!mask) return TooLarge();
    // The low 32 bits of the whole number, two's complement for a negative
    // one; fmod is exact.
    double low = std::fmod(std::fabs(whole), 4294967296.0);
    if (whole < 0 && low != 0) low = 4294967296.0 - low;
    v = long(static_cast<uint32_t>(low));
    return true;
}

// The game's PyInt_AsLong (or PyInt_AsUnsignedLongMask) of any object.
bool AsGameLong(PyObject* o, bool mask, long& v) {
    if (PyInt_Check(o) || PyLong_CheckExact(o) || (mask && PyLong_Check(o)))
        return FromInteger(o, mask, v);
    PyNumberMethods* nb = Py_TYPE(o)->tp_as_number;
    if (PyFloat_Check(o) && nb && nb->nb_int == PyFloat_Type.tp_as_number->nb_int)
        return FromDouble(PyFloat_AS_DOUBLE(o), mask, v);
    if (PyComplex_CheckExact(o))
        return Fail(PyExc_TypeError, "can't convert complex to int; use int(abs(z))");
    if (!nb || !nb->nb_int) return Fail(PyExc_TypeError, "an integer is required");
    PyObject* io = nb->nb_int(o);  // may run the script's __int__
    if (!io) return false;
    bool ok;
    if (PyInt_Check(io) || PyLong_Check(io))
        ok = FromInteger(io, mask, v);
    else
        ok = Fail(PyExc_TypeError, "nb_int should return int object");
    Py_DECREF(io);
    return ok;
}

}  // namespace

bool ReadIntUnit(PyObject* o, char unit, long& out) {
    if (PyFloat_Check(o) &&
        PyErr_WarnEx(PyExc_DeprecationWarning, "integer argument expected, got float", 1) < 0)
        return false;
    long v = 0;
    if (!AsGameLong(o, unit == 'I', v)) return false;
    const char* range = nullptr;
    if (unit == 'b' && v < 0)
        range = "unsigned byte integer is less than minimum";
    else if (unit == 'b' && v > UCHAR_MAX)
        range = "unsigned byte integer is greater than maximum";
    else if (unit == 'h' && v < SHRT_MIN)
        range = "signed short integer is less than minimum";
    else if (unit == 'h' && v > SHRT_MAX)
        range = "signed short integer is greater than maximum";
    if (range) return Fail(PyExc_OverflowError, range);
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
