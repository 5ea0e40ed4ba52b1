// The frame reads common arguments straight from the tuple and leaves the
// rest to PyArg_ParseTuple. Whatever a script passes, the outcome must be
// the parser's own: the same values, or the same error type and text; and
// the integer units fail with the texts of the 32-bit parser on every build.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "ArgUnits.h"
#include "qortest.h"

namespace {

using qorapi::AddrArg;
using qorapi::Long32;
using qorapi::NodeArg;

// What one parse left: success, the units it wrote, the error it raised.
template <class... A>
struct Outcome {
    bool ok = false;
    std::tuple<A...> units{};
    std::string error;  // "<type>: <text>", or empty
};

std::string TakeError() {
    if (!PyErr_Occurred()) return "";
    PyObject *type, *value, *tb;
    PyErr_Fetch(&type, &value, &tb);
    PyErr_NormalizeException(&type, &value, &tb);
    PyObject* name = PyObject_GetAttrString(type, "__name__");
    PyObject* text = value ? PyObject_Str(value) : nullptr;
    std::string out = std::string(name ? PyString_AsString(name) : "?") + ": " +
                      (text ? PyString_AsString(text) : "");
    Py_XDECREF(name);
    Py_XDECREF(text);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(tb);
    PyErr_Clear();
    return out;
}

// The parse without the quick path: the parser's road alone.
template <class... A, size_t... I>
bool ParserOnly(PyObject* args, const char* format, std::tuple<A...>& units,
                std::index_sequence<I...> seq) {
    return qorapi::ParserParse(args, format, units, seq);
}

template <class T>
bool Same(const T& a, const T& b) {
    return a == b;
}
bool Same(const Long32& a, const Long32& b) {
    return a.v == b.v;
}
bool Same(const NodeArg& a, const NodeArg& b) {
    return a.v == b.v;
}
bool Same(const AddrArg& a, const AddrArg& b) {
    return a.v == b.v;
}
bool Same(float a, float b) {
    return a == b || (a != a && b != b);
}

template <class... A, size_t... I>
bool SameUnits(const std::tuple<A...>& a, const std::tuple<A...>& b, std::index_sequence<I...>) {
    return (Same(std::get<I>(a), std::get<I>(b)) && ...);
}

// Parses the tuple of `argsExpr` both ways and compares what each left.
template <class... A>
void ExpectSameAsParser(const char* format, const std::string& argsExpr) {
    PyObject* main = PyModule_GetDict(PyImport_AddModule("__main__"));
    PyObject* args = PyRun_String(argsExpr.c_str(), Py_eval_input, main, main);
    ASSERT_NE(args, nullptr) << argsExpr;
    Outcome<A...> framed, parser;
    framed.ok = qorapi::ParseUnits(args, format, framed.units);
    framed.error = TakeError();
    parser.ok = ParserOnly(args, format, parser.units, std::index_sequence_for<A...>{});
    parser.error = TakeError();
    EXPECT_EQ(framed.ok, parser.ok) << format << " " << argsExpr;
    EXPECT_EQ(framed.error, parser.error) << format << " " << argsExpr;
    if (framed.ok && parser.ok) {
        EXPECT_TRUE(SameUnits(framed.units, parser.units, std::index_sequence_for<A...>{}))
            << format << " " << argsExpr;
    }
    Py_DECREF(args);
}

class QuickParse : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qortest::StartPython();
        qortest::RunPy(
            "class IntSub(int): pass\n"
            "class LongSub(long):\n"
            "    def __int__(self): return 9\n"
            "class StrSub(str): pass\n"
            "class Intish(object):\n"
            "    def __int__(self): return 7\n"
            "class BadInt(object):\n"
            "    def __int__(self): raise ValueError('no int today')\n"
            "obj = object()\n");
    }
};

TEST_F(QuickParse, IntUnitsTakeWhatTheParserTakes) {
    const char* const kArgs[] = {"(0,)", "(-1,)", "(2**31 - 1,)", "(-2**31,)", "(2**31,)",
                                 "(-2**31 - 1,)", "(True,)", "(IntSub(5),)", "(5L,)", "(2**40,)",
                                 "(3.7,)", "('1',)", "(None,)", "(Intish(),)", "(BadInt(),)", "()",
                                 "(1, 2)", "(2**63 - 1,)",
                                 // Longs, as the library answers ids and as scripts hand them back.
                                 "(-5L,)", "(0L,)", "(2L**31 - 1,)", "(-2L**31,)", "(2L**31,)",
                                 "(2L**63,)", "(-2L**63 - 1,)", "(LongSub(5),)"};
    for (const char* a : kArgs) {
        ExpectSameAsParser<int>("i", a);
        ExpectSameAsParser<unsigned int>("I", a);
        ExpectSameAsParser<short>("h", a);
        ExpectSameAsParser<unsigned char>("b", a);
        ExpectSameAsParser<Long32>("l", a);
        ExpectSameAsParser<NodeArg>("i", a);
        ExpectSameAsParser<AddrArg>("i", a);
    }
    // The edges of the narrow units.
    for (const char* a : {"(32767,)", "(32768,)", "(-32768,)", "(-32769,)", "(255,)", "(256,)",
                          "(2**32,)", "(2**32 + 5,)", "(-2**32 - 1,)"}) {
        ExpectSameAsParser<short>("h", a);
        ExpectSameAsParser<unsigned char>("b", a);
        ExpectSameAsParser<unsigned int>("I", a);
        ExpectSameAsParser<Long32>("l", a);
    }
}

TEST_F(QuickParse, TextObjectAndFloatUnits) {
    const char* const kArgs[] = {"('abc',)",  "('',)",       "('a\\0b',)", "(StrSub('q'),)",
                                 "(u'abc',)", "(u'\\xe9',)", "(5,)",       "(None,)",
                                 "(obj,)",    "(1.5,)",      "(2,)",       "()"};
    for (const char* a : kArgs) {
        ExpectSameAsParser<const char*>("s", a);
        ExpectSameAsParser<PyObject*>("O", a);
        ExpectSameAsParser<float>("f", a);
    }
}

// A row's whole tuple: one unit the quick path cannot take sends the whole
// tuple to the parser, which then reports the first bad unit as it always did.
TEST_F(QuickParse, MixedTuplesAsRowsSeeThem) {
    const char* const kArgs[] = {"(1, 'item', 1, 2, 3, 4)",  "(1, 'item', 1, 2, 3, 4L)",
                                 "(1, u'item', 1, 2, 3, 4)", "(1, 'it\\0em', 1, 2, 3, 4)",
                                 "(1, 'item', 1, 2, 3)",     "(1, 'item', 1, 2, 3, 2**31)",
                                 "(1L, 5, 1, 2, 3, 4)",      "(1, 'item', 1, 2, 3, 4, 5)"};
    for (const char* a : kArgs)
        ExpectSameAsParser<int, const char*, int, int, int, int>("isiiii", a);
    for (const char* a : {"(7, 10, 20)", "(7, -1, 2**32 + 1)", "(7, 10, 20.0)", "(7, 10)"})
        ExpectSameAsParser<int, unsigned int, unsigned int>("iII", a);
    for (const char* a : {"(3, 0)", "(3, 140000000000000)", "(3, 2**64)", "(3, -1)"})
        ExpectSameAsParser<int, NodeArg>("ii", a);
    for (const char* a :
         {"(1, 1, 0, 1, 65, -1, 0)", "(1, 1, 0, 1, 256, -1, 0)", "(1, 1, 0, 1, 65, 40000, 0)"})
        ExpectSameAsParser<int, unsigned char, unsigned char, unsigned char, unsigned char, short,
                           unsigned char>("ibbbbhb", a);
}

// What the parser of the original platform, where long is 32 bits wide,
// answers for integers beyond 32 bits and at the units' own edges: on a
// 32-bit build the parser itself, elsewhere the frame's reading of it.
template <class T>
std::string Parsed(const char* unit, const char* value) {
    PyObject* main = PyModule_GetDict(PyImport_AddModule("__main__"));
    PyObject* args =
        PyRun_String((std::string("(") + value + ",)").c_str(), Py_eval_input, main, main);
    EXPECT_NE(args, nullptr) << value;
    if (!args) return "?";
    std::tuple<T> units{};
    const bool ok = qorapi::ParseUnits(args, unit, units);
    Py_DECREF(args);
    return ok ? "ok" : TakeError();
}

// The words of the interpreter's own parser, which no data model changes:
// 2.7 says "Python int too large to convert to C long" of an integer beyond
// a C long and refuses a float; 2.5 says "long int too large to convert to
// int" and takes a float with a DeprecationWarning.
std::string TooLargeForCLong() {
    std::string digits = "1" + std::string(40, '0');
    PyObject* big = PyLong_FromString(&digits[0], nullptr, 10);
    EXPECT_NE(big, nullptr);
    EXPECT_EQ(PyInt_AsLong(big), -1);
    Py_XDECREF(big);
    return TakeError();
}

std::string FloatForInt() {
    PyObject* args = Py_BuildValue("(d)", 1.0);
    int v = 0;
    const bool ok = args && PyArg_ParseTuple(args, "i", &v);
    Py_XDECREF(args);
    return ok ? "ok" : TakeError();
}

TEST_F(QuickParse, IntegerUnitsFailAsOn32Bits) {
    const std::string kTooLarge = TooLargeForCLong();
    const std::string kFloat = FloatForInt();
    ASSERT_EQ(kTooLarge.compare(0, 15, "OverflowError: "), 0) << kTooLarge;
    struct Case {
        const char* value;
        std::string i, h, b, l;
    };
    const Case kCases[] = {
        {"2**31", kTooLarge, kTooLarge, kTooLarge, kTooLarge},
        {"-2**31 - 1", kTooLarge, kTooLarge, kTooLarge, kTooLarge},
        {"2**40", kTooLarge, kTooLarge, kTooLarge, kTooLarge},
        {"-2**63", kTooLarge, kTooLarge, kTooLarge, kTooLarge},
        {"2**64", kTooLarge, kTooLarge, kTooLarge, kTooLarge},
        {"Big()", kTooLarge, kTooLarge, kTooLarge, kTooLarge},
        {"2**31 - 1", "ok", "OverflowError: signed short integer is greater than maximum",
         "OverflowError: unsigned byte integer is greater than maximum", "ok"},
        {"-2**31", "ok", "OverflowError: signed short integer is less than minimum",
         "OverflowError: unsigned byte integer is less than minimum", "ok"},
        {"1.0", kFloat, kFloat, kFloat, kFloat},
    };
    qortest::RunPy(
        "class Big(object):\n"
        "    def __int__(self): return 2**35\n");
    for (const Case& c : kCases) {
        EXPECT_EQ(Parsed<int>("i", c.value), c.i) << c.value;
        EXPECT_EQ(Parsed<short>("h", c.value), c.h) << c.value;
        EXPECT_EQ(Parsed<unsigned char>("b", c.value), c.b) << c.value;
        EXPECT_EQ(Parsed<Long32>("l", c.value), c.l) << c.value;
        EXPECT_EQ(Parsed<NodeArg>("i", c.value), c.i) << c.value;
        // "I" takes the low 32 bits of any integer.
        EXPECT_EQ(Parsed<unsigned int>("I", c.value), c.i == "ok" || c.i == kTooLarge ? "ok" : c.i)
            << c.value;
    }
}

}  // namespace
