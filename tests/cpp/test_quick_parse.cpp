// The frame reads common arguments straight from the tuple and leaves the
// rest to PyArg_ParseTuple. Whatever a script passes, the outcome must be
// the parser's own: the same values, or the same error type and text; and
// the integer units read as the game's parser (Python 2.5, 32 bits) reads
// them on every build.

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
    framed.error = qortest::TakeError();
    parser.ok = ParserOnly(args, format, parser.units, std::index_sequence_for<A...>{});
    parser.error = qortest::TakeError();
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

// What the game's parser (Python 2.5, where long is 32 bits wide) answers
// for integers beyond 32 bits, floats and objects of other types, and at
// the units' own edges: on the game's build its parser itself, elsewhere the
// frame's reading of it. The table was taken from that interpreter.
template <class T>
long long ValueOf(const T& x) {
    return x;
}
long long ValueOf(const Long32& x) {
    return x.v;
}
long long ValueOf(const NodeArg& x) {
    return x.v;
}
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
    return ok ? "=" + std::to_string(ValueOf(std::get<0>(units))) : qortest::TakeError();
}

TEST_F(QuickParse, IntegerUnitsReadAsTheGameReadsThem) {
    const std::string kLarge = "OverflowError: long int too large to convert to int";
    const std::string kInf = "OverflowError: cannot convert float infinity to long";
    const std::string kNeedInt = "TypeError: an integer is required";
    const std::string kComplex = "TypeError: can't convert complex to int; use int(abs(z))";
    const std::string kByteLow = "OverflowError: unsigned byte integer is less than minimum";
    const std::string kByteHigh = "OverflowError: unsigned byte integer is greater than maximum";
    const std::string kShortLow = "OverflowError: signed short integer is less than minimum";
    const std::string kShortHigh = "OverflowError: signed short integer is greater than maximum";
    struct Case {
        const char* value;
        std::string i, h, b, l, I;
    };
    const Case kCases[] = {
        {"2**31", kLarge, kLarge, kLarge, kLarge, "=2147483648"},
        {"-2**31 - 1", kLarge, kLarge, kLarge, kLarge, "=2147483647"},
        {"2**40", kLarge, kLarge, kLarge, kLarge, "=0"},
        {"-2**33 - 3", kLarge, kLarge, kLarge, kLarge, "=4294967293"},
        {"2**64 + 7", kLarge, kLarge, kLarge, kLarge, "=7"},
        {"Big()", kLarge, kLarge, kLarge, kLarge, "=0"},
        {"2**31 - 1", "=2147483647", kShortHigh, kByteHigh, "=2147483647", "=2147483647"},
        {"-2**31", "=-2147483648", kShortLow, kByteLow, "=-2147483648", "=2147483648"},
        // A float is truncated toward zero, after a warning that is ignored here.
        {"3.7", "=3", "=3", "=3", "=3", "=3"},
        {"-3.7", "=-3", "=-3", kByteLow, "=-3", "=4294967293"},
        {"-1.5", "=-1", "=-1", kByteLow, "=-1", "=4294967295"},
        {"255.9", "=255", "=255", "=255", "=255", "=255"},
        {"40000.5", "=40000", kShortHigh, kByteHigh, "=40000", "=40000"},
        {"2.0**31", kLarge, kLarge, kLarge, kLarge, "=2147483648"},
        {"-2.0**31", "=-2147483648", kShortLow, kByteLow, "=-2147483648", "=2147483648"},
        {"-2.0**31 - 1", kLarge, kLarge, kLarge, kLarge, "=2147483647"},
        {"2.0**32 + 5", kLarge, kLarge, kLarge, kLarge, "=5"},
        {"2.0**64 + 4096 * 8", kLarge, kLarge, kLarge, kLarge, "=32768"},
        {"-(2.0**53) - 2", kLarge, kLarge, kLarge, kLarge, "=4294967294"},
        {"1e300", kLarge, kLarge, kLarge, kLarge, "=0"},
        {"-1e300", kLarge, kLarge, kLarge, kLarge, "=0"},
        {"float('inf')", kInf, kInf, kInf, kInf, kInf},
        {"float('-inf')", kInf, kInf, kInf, kInf, kInf},
        {"float('nan')", "=0", "=0", "=0", "=0", "=0"},
        {"1j", kComplex, kComplex, kComplex, kComplex, kComplex},
        {"Intish()", "=7", "=7", "=7", "=7", "=7"},
        {"'1'", kNeedInt, kNeedInt, kNeedInt, kNeedInt, kNeedInt},
        {"None", kNeedInt, kNeedInt, kNeedInt, kNeedInt, kNeedInt},
    };
    qortest::RunPy(
        "import warnings\n"
        "warnings.filterwarnings('ignore', 'integer argument expected')\n"
        "class Big(object):\n"
        "    def __int__(self): return 2**35\n");
    for (const Case& c : kCases) {
        EXPECT_EQ(Parsed<int>("i", c.value), c.i) << c.value;
        EXPECT_EQ(Parsed<short>("h", c.value), c.h) << c.value;
        EXPECT_EQ(Parsed<unsigned char>("b", c.value), c.b) << c.value;
        EXPECT_EQ(Parsed<Long32>("l", c.value), c.l) << c.value;
        EXPECT_EQ(Parsed<NodeArg>("i", c.value), c.i) << c.value;
        EXPECT_EQ(Parsed<unsigned int>("I", c.value), c.I) << c.value;
    }
    qortest::RunPy("warnings.resetwarnings()\n");
}

// A warning raised with no script frame is kept, once seen (ignored
// included), in the registry of the sys module: a later filter would not
// see it again in this process.
void ForgetWarningsSeen() {
    qortest::RunPy("import sys\nsys.__dict__.pop('__warningregistry__', None)\n");
}

// The float's warning goes through the warnings machinery: made an error,
// it fails the parse with its own exception; shown, it names the script's line.
TEST_F(QuickParse, AFloatForAnIntegerWarnsAsTheGameDoes) {
    qortest::RunPy(
        "import warnings\n"
        "warnings.resetwarnings()\n"
        "warnings.simplefilter('error', DeprecationWarning)\n");
    ForgetWarningsSeen();
    EXPECT_EQ(Parsed<int>("i", "2.5"), "DeprecationWarning: integer argument expected, got float");
    EXPECT_EQ(Parsed<unsigned int>("I", "2.5"),
              "DeprecationWarning: integer argument expected, got float");
    EXPECT_EQ(Parsed<int>("i", "2"), "=2");
    qortest::RunPy(
        "warnings.resetwarnings()\n"
        "seen = []\n"
        "def show(message, category, filename, lineno, file=None, line=None):\n"
        "    seen.append((str(message), category.__name__))\n"
        "warnings.showwarning = show\n"
        "warnings.simplefilter('always', DeprecationWarning)\n");
    ForgetWarningsSeen();
    EXPECT_EQ(Parsed<short>("h", "7.9"), "=7");
    EXPECT_TRUE(qortest::RunPy(
        "assert seen == [('integer argument expected, got float', 'DeprecationWarning')], seen\n"));
    qortest::RunPy("warnings.resetwarnings()\n");
    EXPECT_FALSE(PyErr_Occurred());
}

}  // namespace
