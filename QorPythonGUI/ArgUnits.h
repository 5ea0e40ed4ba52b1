#pragma once
// The argument units of the "PyWindowProxy" functions and how a row's tuple
// is read into them: each C type a format letter stands for, the units
// beyond the plain C types (Long32, NodeArg, AddrArg), the integer units
// read as the original 32-bit platform reads them, and the quick parse that
// takes the common arguments straight from the tuple (ParseUnits).

#include <Python.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ForceInline.h"

namespace qorapi {

// ---- the units beyond the plain C types ----
// "l": a C long, 32 bits wide on the original platform.
struct Long32 {
    long v = 0;
    operator int() const { return int(v); }
};
// A tree node handle ("i"); 0 is the null node (NodeOf, PyHandleTable.h).
struct NodeArg {
    int v = 0;
};
// The sender of a child message a script was handed ("i"). Only an integer,
// never dereferenced: the row decides whether it names a window
// (VouchForSender, PyHandleTable.h).
struct AddrArg {
    int v = 0;
};

template <class T>
struct Unit;
template <>
struct Unit<int> {
    static constexpr char letter = 'i';
};
template <>
struct Unit<unsigned int> {
    static constexpr char letter = 'I';
};
template <>
struct Unit<short> {
    static constexpr char letter = 'h';
};
template <>
struct Unit<unsigned char> {
    static constexpr char letter = 'b';
};
template <>
struct Unit<float> {
    static constexpr char letter = 'f';
};
template <>
struct Unit<const char*> {
    static constexpr char letter = 's';
};
template <>
struct Unit<PyObject*> {
    static constexpr char letter = 'O';
};
template <>
struct Unit<Long32> {
    static constexpr char letter = 'l';
};
template <>
struct Unit<NodeArg> {
    static constexpr char letter = 'i';
};
template <>
struct Unit<AddrArg> {
    static constexpr char letter = 'i';
};

template <class T>
T* Slot(T& x) {
    return &x;
}
inline long* Slot(Long32& x) {
    return &x.v;
}
inline int* Slot(NodeArg& x) {
    return &x.v;
}
inline int* Slot(AddrArg& x) {
    return &x.v;
}

// ---- the integer units as the game reads them ----
// The game's parser is Python 2.5's, where a C long is 32 bits wide. There a
// value beyond 32 bits already fails as a C long ("long int too large to
// convert to int") before "i", "h" or "b" test their own ranges, and every
// integer unit takes a float, truncated toward zero, after a
// DeprecationWarning. Python 2.6 and later refuse the float, word their
// failures otherwise, and where long is wider let such values through to
// the unit's own tests (whose texts then differ), and "l" takes them whole.
// Every other build therefore reads the integer units through ReadIntUnit,
// which reads them as the game does, warning and failure texts included,
// in the order of the units; the game's own build leaves them to its parser.
constexpr bool kLongIs32 = sizeof(long) == 4;
constexpr bool kParserIsTheGames = sizeof(long) == 4 && PY_VERSION_HEX < 0x02060000;

template <class T>
struct IntUnit : std::false_type {};
template <>
struct IntUnit<int> : std::true_type {};
template <>
struct IntUnit<unsigned int> : std::true_type {};
template <>
struct IntUnit<short> : std::true_type {};
template <>
struct IntUnit<unsigned char> : std::true_type {};
template <>
struct IntUnit<Long32> : std::true_type {};
template <>
struct IntUnit<NodeArg> : std::true_type {};
template <>
struct IntUnit<AddrArg> : std::true_type {};

// One "i", "I", "h", "b" or "l" unit as the game's parser reads it ("I":
// the low 32 bits); false with the parser's error set otherwise. A float
// warns first, and the warning may run script code (a filter, a
// showwarning of the script's own); so may an object's __int__.
bool ReadIntUnit(PyObject* o, char unit, long& out);
// After a failed parse: an int beyond 32 bits is a long where long is 32
// bits wide, so a text that names the type of such an argument says "long".
void TypeNamedAsOn32Bits(PyObject* args);

inline void Store(unsigned int& x, long v) {
    x = static_cast<unsigned int>(static_cast<unsigned long>(v));
}
inline void Store(int& x, long v) {
    x = int(v);
}
inline void Store(short& x, long v) {
    x = short(v);
}
inline void Store(unsigned char& x, long v) {
    x = static_cast<unsigned char>(v);
}
inline void Store(Long32& x, long v) {
    x.v = v;
}
inline void Store(NodeArg& x, long v) {
    x.v = int(v);
}
inline void Store(AddrArg& x, long v) {
    x.v = int(v);
}
template <class T>
int ReadAsTheGame(PyObject* o, void* slot) {  // an "O&" converter
    long v = 0;
    if (!ReadIntUnit(o, Unit<T>::letter, v)) return 0;
    Store(*static_cast<T*>(slot), v);
    return 1;
}

// The format the parser is given outside the game's build: "O&" for each
// integer unit.
template <class... A>
struct WideFormat {
    static constexpr std::array<char, 2 * sizeof...(A) + 1> Make() {
        const char letters[] = {Unit<A>::letter..., '\0'};
        const bool ints[] = {IntUnit<A>::value..., false};
        std::array<char, 2 * sizeof...(A) + 1> f{};
        size_t k = 0;
        for (size_t i = 0; i < sizeof...(A); ++i) {
            if (ints[i]) {
                f[k++] = 'O';
                f[k++] = '&';
            } else {
                f[k++] = letters[i];
            }
        }
        f[k] = '\0';
        return f;
    }
    static constexpr std::array<char, 2 * sizeof...(A) + 1> kText = Make();
};
template <class T>
auto WideSlots(T& x) {
    if constexpr (IntUnit<T>::value)
        return std::make_tuple(&ReadAsTheGame<T>, static_cast<void*>(&x));
    else
        return std::make_tuple(Slot(x));
}

// ---- the quick parse ----
// PyArg_ParseTuple reads its format afresh at every call, as dear as the
// rest of a cheap call. The arguments scripts pass nearly always (ints and
// longs in range, strings without NUL, any object for "O") are taken here
// directly, to the same values the parser gives them; anything else (a long beyond a C long, a
// float, unicode, an object with __int__, a value out of range, a wrong count) is left to
// PyArg_ParseTuple, which then converts or fails as the game's parser does.

// The long's value when it fits a C long; out of line, so that only the int
// case is inlined into every row.
bool QuickLong(PyObject* o, long& v);
// An int, or an exact long that fits a C long: the ids the library answers
// are longs, and scripts hand them straight back. (A long subclass may have
// its own __int__, which the parser calls.)
QOR_ALWAYS_INLINE bool QuickInteger(PyObject* o, long& v) {
    if (PyInt_Check(o)) {
        v = PyInt_AS_LONG(o);
        return true;
    }
    return PyLong_CheckExact(o) && QuickLong(o, v);
}
QOR_ALWAYS_INLINE bool QuickUnit(PyObject* o, int& out) {
    long v;
    if (!QuickInteger(o, v) || v < INT_MIN || v > INT_MAX) return false;
    out = int(v);
    return true;
}
// "I" keeps the low 32 bits.
QOR_ALWAYS_INLINE bool QuickUnit(PyObject* o, unsigned int& out) {
    long v;
    if (!QuickInteger(o, v)) return false;
    out = static_cast<unsigned int>(static_cast<unsigned long>(v));
    return true;
}
QOR_ALWAYS_INLINE bool QuickUnit(PyObject* o, short& out) {
    long v;
    if (!QuickInteger(o, v) || v < SHRT_MIN || v > SHRT_MAX) return false;
    out = short(v);
    return true;
}
QOR_ALWAYS_INLINE bool QuickUnit(PyObject* o, unsigned char& out) {
    long v;
    if (!QuickInteger(o, v) || v < 0 || v > UCHAR_MAX) return false;
    out = static_cast<unsigned char>(v);
    return true;
}
// The parser's (float) of the double.
QOR_ALWAYS_INLINE bool QuickUnit(PyObject* o, float& out) {
    if (!PyFloat_CheckExact(o)) return false;
    out = float(PyFloat_AS_DOUBLE(o));
    return true;
}
QOR_ALWAYS_INLINE bool QuickUnit(PyObject* o, const char*& out) {
    if (!PyString_Check(o)) return false;
    const char* s = PyString_AS_STRING(o);
    if (Py_ssize_t(std::strlen(s)) != PyString_GET_SIZE(o)) return false;
    out = s;
    return true;
}
QOR_ALWAYS_INLINE bool QuickUnit(PyObject* o, PyObject*& out) {
    out = o;
    return true;
}
QOR_ALWAYS_INLINE bool QuickUnit(PyObject* o, Long32& out) {
    int v;
    if (!QuickUnit(o, v)) return false;
    out.v = v;
    return true;
}
QOR_ALWAYS_INLINE bool QuickUnit(PyObject* o, NodeArg& out) {
    return QuickUnit(o, out.v);
}
QOR_ALWAYS_INLINE bool QuickUnit(PyObject* o, AddrArg& out) {
    return QuickUnit(o, out.v);
}

// Inlined too: out of line, the one copy each set of units shares costs a
// call and the tuple of units in memory, some 15 instructions a cheap row.
template <class... A, size_t... I>
QOR_ALWAYS_INLINE bool QuickParse(PyObject* args, std::tuple<A...>& units,
                                  std::index_sequence<I...>) {
    if (!PyTuple_Check(args) || PyTuple_GET_SIZE(args) != Py_ssize_t(sizeof...(A))) return false;
    return (QuickUnit(PyTuple_GET_ITEM(args, I), std::get<I>(units)) && ...);
}

// The parser's road alone, for everything the quick parse leaves.
template <class... A, size_t... I>
bool ParserParse(PyObject* args, const char* format, std::tuple<A...>& units,
                 std::index_sequence<I...>) {
    if constexpr (kParserIsTheGames) {
        return PyArg_ParseTuple(args, format, Slot(std::get<I>(units))...);
    } else {
        (void)format;  // the same units, the integer ones read as the game reads them
        const bool ok = std::apply(
            [&](auto... slot) {
                return PyArg_ParseTuple(args, WideFormat<A...>::kText.data(), slot...) != 0;
            },
            std::tuple_cat(WideSlots(std::get<I>(units))...));
        if (!ok && !kLongIs32) TypeNamedAsOn32Bits(args);
        return ok;
    }
}

// Inlined into each row: the call alone would weigh on a cheap row.
template <class... A, size_t... I>
QOR_ALWAYS_INLINE bool ParseUnits(PyObject* args, const char* format, std::tuple<A...>& units,
                                  std::index_sequence<I...> seq) {
    return QuickParse(args, units, seq) || ParserParse(args, format, units, seq);
}
template <class... A>
QOR_ALWAYS_INLINE bool ParseUnits(PyObject* args, const char* format, std::tuple<A...>& units) {
    return ParseUnits(args, format, units, std::index_sequence_for<A...>{});
}

}  // namespace qorapi
