#pragma once
// What every "PyWindowProxy" function shares: parse the argument tuple, look
// the window up, call the GUI, answer a Python value. Failures are logged and
// answered with a value; no Python exception ever reaches the script.
//
// A function is declared once, in PyWindowProxyMethods.def (its format,
// parameter names, failure answers and log texts, and in words what it does
// and answers), e.g.
//   QOR_ROW(PySetStyle, "", Fn, CQorWnd, "iI", "wid, style", kBadArgs, kNotFound,
//           " PySetStyle  ERROR  NULL == pWnd id is %d", nullptr, "Sets ...", "`0`",
//           nullptr, nullptr)
// and its body is one row:
//   QOR_FN(PySetStyle, [](CQorWnd& w, unsigned int style) { w.SetStyle(style); return Zero(); })
// The body's first parameter is the window class the function serves, which
// the compiler holds to the declared one; a registered window of another
// class is answered as an unregistered id, so a wrong id cannot make the GUI
// treat a window as a class it is not. The other parameters are the parsed
// units after the id; the compiler checks them against the format.

#include <Python.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "CWndPyHandler.h"
#include "InProgress.h"
#include "PyHandleTable.h"
#include "PyWndRegistry.h"
#include "QorCommon/QorLog.h"
#include "QorGUI/QorControls.h"
#include "ScriptBinding.h"

namespace qorapi {

constexpr long PYRET_WND_NOT_FOUND = -17;
constexpr long PYRET_BAD_ARGS = -18;

// What a function answers on a failure of its own (InBody: a row's body
// answers for itself; never given to Answer).
enum class Ans { BadArgs, NotFound, None, Zero, InBody };
constexpr Ans kBadArgs = Ans::BadArgs;
constexpr Ans kNotFound = Ans::NotFound;
constexpr Ans kNone = Ans::None;
constexpr Ans kZero = Ans::Zero;
constexpr Ans kInBody = Ans::InBody;

// A function's declaration (PyWindowProxyMethods.def).
enum class RowKind { Fn, Raw, Manual };
struct RowRecord {
    const char* name;
    RowKind kind;
    const char* format;  // null for a function that reads no arguments
    Ans onParse;
    Ans onMissing;
    const char* notFound;
    const char* parseOwn;
};
// The number of units of a format, and of names in a comma-separated list.
constexpr size_t UnitCount(const char* format) {
    size_t n = 0;
    while (format && format[n]) ++n;
    return n;
}
constexpr size_t NameCount(const char* names) {
    size_t n = names[0] ? 1 : 0;
    for (size_t k = 0; names[k]; ++k) n += names[k] == ',' ? 1 : 0;
    return n;
}
// Each function's record, and the window class it serves, by its name; a
// declaration names each unit of its format.
namespace rows {
#define QOR_ROW(NAME, DOC, KIND, CLASS, FORMAT, PARAMS, ON_PARSE, ON_MISSING, NOT_FOUND, \
                PARSE_OWN, SUMMARY, ANSWER, FAILS, NOTE)                                 \
    using NAME##_Class = CLASS;                                                          \
    constexpr RowRecord NAME{#NAME,      RowKind::KIND, FORMAT,   ON_PARSE,              \
                             ON_MISSING, NOT_FOUND,     PARSE_OWN};                      \
    static_assert(NameCount(PARAMS) == UnitCount(FORMAT), #NAME ": a name for each unit");
#include "PyWindowProxyMethods.def"
#undef QOR_ROW
}  // namespace rows

// ---- answers: always a new reference ----
inline PyObject* None() {
    Py_INCREF(Py_None);
    return Py_None;
}
inline PyObject* Long(long v) {
    return PyLong_FromLong(v);
}  // the long type, not int
inline PyObject* Zero() {
    return PyLong_FromLong(0);
}
inline PyObject* ULong(unsigned int v) {
    return PyLong_FromUnsignedLong(v);
}
inline PyObject* Bool(bool b) {
    return PyBool_FromLong(b ? 1 : 0);
}
inline PyObject* Long01(bool b) {
    return PyLong_FromLong(b ? 1 : 0);
}
inline PyObject* Float(float f) {
    return PyFloat_FromDouble(double(f));
}
// Texts end at their first NUL; a null text answers the empty string.
inline PyObject* Str(const char* s) {
    return PyString_FromString(s ? s : "");
}
inline PyObject* Str(const std::string& s) {
    return PyString_FromString(s.c_str());
}
// A script's text copied for a GUI call that takes a std::string; a parsed
// "s" is never null, but a null text would be the empty one.
inline std::string ScriptText(const char* s) {
    return std::string(s ? s : "");
}
inline PyObject* WndId(const CQorWnd* w) {
    return Long(w ? w->GetWndID() : 0);
}
PyObject* Answer(Ans a);

// ---- argument units beyond the plain C types ----
// "l": a C long, 32 bits wide on the original platform.
struct Long32 {
    long v = 0;
    operator int() const { return int(v); }
};
// A tree node handle ("i"); 0 is the null node.
struct NodeArg {
    int v = 0;
};
// The node a handle names in this tree: its address where pointers are 32
// bits wide, what the handle table handed out for this tree elsewhere (a
// forged or retired handle is the null node).
inline TreeNode* NodeOf(CQorTreeCtrl& tree, NodeArg h) {
    if constexpr (qorhandle::kAddressIsHandle)
        return reinterpret_cast<TreeNode*>(intptr_t(h.v));
    else
        return qorhandle::NodeHandles::Instance().Find(&tree, tree.GetWndID(), h.v);
}
// The handle of a node of this tree, a child of `parent` (null: the top).
inline long NodeHandleValue(CQorTreeCtrl& tree, const TreeNode* node, const TreeNode* parent) {
    if constexpr (qorhandle::kAddressIsHandle)
        return long(reinterpret_cast<intptr_t>(node));
    else
        return qorhandle::NodeHandles::Instance().Give(&tree, tree.GetWndID(), node, parent);
}
inline PyObject* NodeHandle(CQorTreeCtrl& tree, const TreeNode* node, const TreeNode* parent) {
    return Long(NodeHandleValue(tree, node, parent));
}
// The sender of a child message a script was handed ("i"). Only an integer,
// never dereferenced: the row decides whether it names a window.
struct AddrArg {
    int v = 0;
};
// The window the handle was handed out for (its address on 32 bits), or
// null; `known` is false for a value that names nothing at all.
inline CQorWnd* SenderOf(AddrArg h, bool& known) {
    CQorWnd* w = nullptr;
    if constexpr (qorhandle::kAddressIsHandle)
        w = reinterpret_cast<CQorWnd*>(intptr_t(h.v));
    else
        w = qorhandle::SenderHandles::Instance().Find(h.v);
    known = w || h.v == 0;
    return w;
}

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

// ---- the integer units as the original platform reads them ----
// Where long is 32 bits wide, every value beyond 32 bits already fails as a
// C long ("Python int too large to convert to C long"), before "i", "h" or
// "b" test their own ranges. Where long is wider, Python's parser lets
// such values through to those tests (whose texts then differ), and "l"
// takes them whole. There the integer units go through ReadInt32Unit, which
// reads them as the 32-bit parser does, failure texts included, in the
// order of the units.
constexpr bool kLongIs32 = sizeof(long) == 4;

template <class T>
struct Int32Unit : std::false_type {};
template <>
struct Int32Unit<int> : std::true_type {};
template <>
struct Int32Unit<short> : std::true_type {};
template <>
struct Int32Unit<unsigned char> : std::true_type {};
template <>
struct Int32Unit<Long32> : std::true_type {};
template <>
struct Int32Unit<NodeArg> : std::true_type {};
template <>
struct Int32Unit<AddrArg> : std::true_type {};

// One "i", "h", "b" or "l" unit as the 32-bit parser reads it; false with
// the parser's error set otherwise.
bool ReadInt32Unit(PyObject* o, char unit, long& out);
// After a failed parse: an int beyond 32 bits is a long where long is 32
// bits wide, so a text that names the type of such an argument says "long".
void TypeNamedAsOn32Bits(PyObject* args);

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
int Read32(PyObject* o, void* slot) {  // an "O&" converter
    long v = 0;
    if (!ReadInt32Unit(o, Unit<T>::letter, v)) return 0;
    Store(*static_cast<T*>(slot), v);
    return 1;
}

// The format the parser is given where long is wide: "O&" for each integer unit.
template <class... A>
struct WideFormat {
    static constexpr std::array<char, 2 * sizeof...(A) + 1> Make() {
        const char letters[] = {Unit<A>::letter..., '\0'};
        const bool ints[] = {Int32Unit<A>::value..., false};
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
    if constexpr (Int32Unit<T>::value)
        return std::make_tuple(&Read32<T>, static_cast<void*>(&x));
    else
        return std::make_tuple(Slot(x));
}

// ---- the shape of a row's body ----
template <class F>
struct Sig : Sig<decltype(&F::operator())> {};
template <class C, class W, class... A>
struct Sig<PyObject* (C::*)(W&, A...) const> {
    using Wnd = W;
    using Args = std::tuple<std::decay_t<A>...>;
};
// A body without a window parameter gets every unit, the id included.
template <class F>
struct RawSig : RawSig<decltype(&F::operator())> {};
template <class C, class... A>
struct RawSig<PyObject* (C::*)(A...) const> {
    using Args = std::tuple<std::decay_t<A>...>;
};

template <class Tuple>
struct FormatOf;
template <class... A>
struct FormatOf<std::tuple<A...>> {
    static constexpr bool Matches(const char* format, bool withId) {
        const char letters[] = {'i', Unit<A>::letter..., '\0'};
        const char* expect = withId ? letters : letters + 1;
        for (size_t k = 0;; ++k) {
            if (format[k] != expect[k]) return false;
            if (!expect[k]) return true;
        }
    }
};
template <class F>
constexpr bool FormatMatches(const char* format) {
    return FormatOf<typename Sig<F>::Args>::Matches(format, true);
}
template <class F>
constexpr bool RawFormatMatches(const char* format) {
    return FormatOf<typename RawSig<F>::Args>::Matches(format, false);
}

// ---- the common steps ----
struct RowText {
    const char* name;
    const char* notFound;  // printf format with the id
    const char* parseOwn;  // own parse message with the error text, or null
};

void FetchPyErrorText(std::string& text);
// A call from a thread other than the GUI's: logged, the GUI left alone.
PyObject* RefuseThread(const RowText& text, Ans answer);
// Logs a parse failure (source file and line, or the row's own message) and
// clears the error.
void ReportParseFailure(const RowText& text, const char* file, int line);

// ---- the quick parse ----
// PyArg_ParseTuple reads its format afresh at every call: a couple of hundred
// instructions for one "i", as much as the rest of a call. The arguments
// scripts pass nearly always (ints and longs in range, strings without NUL,
// any object for "O") are taken here directly, to the same values the parser
// gives them; anything else (a long beyond a C long, a float, unicode, an
// object with __int__, a value out of range, a wrong count) is left to
// PyArg_ParseTuple, which then converts or fails exactly as it always has.

// The long's value when it fits a C long; out of line, so that the int case
// stays a few inlined instructions in every row.
bool QuickLong(PyObject* o, long& v);
// An int, or an exact long that fits a C long: the ids the library answers
// are longs, and scripts hand them straight back. (A long subclass may have
// its own __int__, which the parser calls.)
[[gnu::always_inline]] inline bool QuickInteger(PyObject* o, long& v) {
    if (PyInt_Check(o)) {
        v = PyInt_AS_LONG(o);
        return true;
    }
    return PyLong_CheckExact(o) && QuickLong(o, v);
}
[[gnu::always_inline]] inline bool QuickUnit(PyObject* o, int& out) {
    long v;
    if (!QuickInteger(o, v) || v < INT_MIN || v > INT_MAX) return false;
    out = int(v);
    return true;
}
// "I" keeps the low 32 bits.
[[gnu::always_inline]] inline bool QuickUnit(PyObject* o, unsigned int& out) {
    long v;
    if (!QuickInteger(o, v)) return false;
    out = static_cast<unsigned int>(static_cast<unsigned long>(v));
    return true;
}
[[gnu::always_inline]] inline bool QuickUnit(PyObject* o, short& out) {
    long v;
    if (!QuickInteger(o, v) || v < SHRT_MIN || v > SHRT_MAX) return false;
    out = short(v);
    return true;
}
[[gnu::always_inline]] inline bool QuickUnit(PyObject* o, unsigned char& out) {
    long v;
    if (!QuickInteger(o, v) || v < 0 || v > UCHAR_MAX) return false;
    out = static_cast<unsigned char>(v);
    return true;
}
// The parser's (float) of the double.
[[gnu::always_inline]] inline bool QuickUnit(PyObject* o, float& out) {
    if (!PyFloat_CheckExact(o)) return false;
    out = float(PyFloat_AS_DOUBLE(o));
    return true;
}
[[gnu::always_inline]] inline bool QuickUnit(PyObject* o, const char*& out) {
    if (!PyString_Check(o)) return false;
    const char* s = PyString_AS_STRING(o);
    if (Py_ssize_t(std::strlen(s)) != PyString_GET_SIZE(o)) return false;
    out = s;
    return true;
}
[[gnu::always_inline]] inline bool QuickUnit(PyObject* o, PyObject*& out) {
    out = o;
    return true;
}
[[gnu::always_inline]] inline bool QuickUnit(PyObject* o, Long32& out) {
    int v;
    if (!QuickUnit(o, v)) return false;
    out.v = v;
    return true;
}
[[gnu::always_inline]] inline bool QuickUnit(PyObject* o, NodeArg& out) {
    return QuickUnit(o, out.v);
}
[[gnu::always_inline]] inline bool QuickUnit(PyObject* o, AddrArg& out) {
    return QuickUnit(o, out.v);
}

template <class... A, size_t... I>
bool QuickParse(PyObject* args, std::tuple<A...>& units, std::index_sequence<I...>) {
    if (!PyTuple_Check(args) || PyTuple_GET_SIZE(args) != Py_ssize_t(sizeof...(A))) return false;
    return (QuickUnit(PyTuple_GET_ITEM(args, I), std::get<I>(units)) && ...);
}

// The parser's road alone, for everything the quick parse leaves.
template <class... A, size_t... I>
bool ParserParse(PyObject* args, const char* format, std::tuple<A...>& units,
                 std::index_sequence<I...>) {
    if constexpr (kLongIs32) {
        return PyArg_ParseTuple(args, format, Slot(std::get<I>(units))...);
    } else {
        (void)format;  // the same units, the integer ones read as on 32 bits
        const bool ok = std::apply(
            [&](auto... slot) {
                return PyArg_ParseTuple(args, WideFormat<A...>::kText.data(), slot...) != 0;
            },
            std::tuple_cat(WideSlots(std::get<I>(units))...));
        if (!ok) TypeNamedAsOn32Bits(args);
        return ok;
    }
}

// Inlined into each row: out of line, the call costs a cheap row a few
// percent.
template <class... A, size_t... I>
[[gnu::always_inline]] inline bool ParseUnits(PyObject* args, const char* format,
                                              std::tuple<A...>& units,
                                              std::index_sequence<I...> seq) {
    return QuickParse(args, units, seq) || ParserParse(args, format, units, seq);
}
template <class... A>
[[gnu::always_inline]] inline bool ParseUnits(PyObject* args, const char* format,
                                              std::tuple<A...>& units) {
    return ParseUnits(args, format, units, std::index_sequence_for<A...>{});
}

// The registered window of the id, if it is of the class W. A window of
// exactly that class, the usual case, skips the dynamic_cast: comparing the
// type is a few instructions, the cast's walk of the class tree a hundred.
// Mid-destruction the type is already a base's, so the cast still decides.
template <class W>
W* FindWnd(int wid) {
    CQorWnd* w = PyWndRegistry::Instance()->GetWnd(wid);
    if constexpr (std::is_same_v<W, CQorWnd>) {
        return w;
    } else {
        if (!w) return nullptr;
        if (typeid(*w) == typeid(W)) return static_cast<W*>(w);
        return dynamic_cast<W*>(w);
    }
}

// A body may leave a Python error only when it could not build its answer.
// The pending error read in place: PyErr_Occurred is a call into libpython
// for one load, on every call.
inline PyObject* Settled(PyObject* answer) {
    if (answer && PyThreadState_GET()->curexc_type) PyErr_Clear();
    return answer;
}

template <class F>
PyObject* Run(PyObject* args, const char* format, Ans onParse, Ans onMissing, const RowText& text,
              const char* file, int line, F body) {
    using S = Sig<F>;
    if (!OnGuiThread()) return RefuseThread(text, onParse);
    auto units = std::tuple_cat(std::tuple<int>{}, typename S::Args{});
    if (!ParseUnits(args, format, units)) {
        ReportParseFailure(text, file, line);
        return Answer(onParse);
    }
    const int wid = std::get<0>(units);
    auto* w = FindWnd<typename S::Wnd>(wid);
    if (!w) {
        QorCommon::QorLog(3, text.notFound, wid);
        return Answer(onMissing);
    }
    // Windows the GUI deletes during the call take their ids with them; a
    // body asks the frame whether its own window outlived script code.
    const CallFrame frame(wid, w);
    return Settled(std::apply([&](int, auto&... a) { return body(*w, a...); }, units));
}

// The call's own window (its first unit, when that is an id) is not taken
// for one the GUI deletes.
inline CallFrame FrameOf(int wid) {
    return CallFrame(wid);
}
template <class T>
CallFrame FrameOf(const T&) {
    return CallFrame();
}

template <class F>
PyObject* RunRaw(PyObject* args, const char* format, Ans onParse, const RowText& text,
                 const char* file, int line, F body) {
    if (!OnGuiThread()) return RefuseThread(text, onParse);
    typename RawSig<F>::Args units{};
    if (!ParseUnits(args, format, units)) {
        ReportParseFailure(text, file, line);
        return Answer(onParse);
    }
    const CallFrame frame = FrameOf(std::get<0>(units));
    return Settled(std::apply(body, units));
}

// ---- windows reached through other windows ----
enum class Adopt { HandlerFirst, OnlyWhenNew };
// Makes the window scriptable: the handler installed and an entry with
// ownedByScript false; answers its id, or 0 for no window. While the end of
// a going window is being reported, a window not registered yet answers 0.
PyObject* AdoptedId(CQorWnd* wnd, Adopt order);

// ---- script-side positions and rectangles ----
struct Attr {
    const char* name;
    long value;
};
// Shares the longs of the commonest side values between Init and Finit.
void ShareSideLongs(bool share);
// A new object of the script factory with the attributes set in the given
// order, or None when the factory gives nothing.
PyObject* RectObject(std::initializer_list<Attr> attrs);
PyObject* PosObject(TPos pos);
// `obj` (a factory's new object, owned by the caller) with the attributes
// set in the given order, each to a long; a refused one is passed over.
// None for no object, null (obj released) when a long cannot be made.
PyObject* FilledObject(PyObject* obj, std::initializer_list<Attr> attrs);
// Reads "_left", "_right", "_top" and "_bottom", in this order, all before
// testing any; false (and nothing changed, no error left) when one is missing.
bool ReadRectAttrs(PyObject* obj, tagRECT& out);

}  // namespace qorapi

// A row: its declaration is rows::NAME, its body the lambda (or function
// object) given here, whose first parameter is the window it works on.
#define QOR_FN(NAME, ...)                                                                      \
    PyObject* NAME(PyObject*, PyObject* args) {                                                \
        static constexpr auto kBody = __VA_ARGS__;                                             \
        constexpr const ::qorapi::RowRecord& kRow = ::qorapi::rows::NAME;                      \
        static_assert(kRow.kind == ::qorapi::RowKind::Fn, #NAME ": declared as another kind"); \
        static_assert(::qorapi::FormatMatches<decltype(kBody)>(kRow.format),                   \
                      #NAME ": format and body disagree");                                     \
        static_assert(std::is_same_v<typename ::qorapi::Sig<decltype(kBody)>::Wnd,             \
                                     ::qorapi::rows::NAME##_Class>,                            \
                      #NAME ": window class and body disagree");                               \
        static constexpr ::qorapi::RowText kText{#NAME, kRow.notFound, kRow.parseOwn};         \
        return ::qorapi::Run(args, kRow.format, kRow.onParse, kRow.onMissing, kText, __FILE__, \
                             __LINE__, kBody);                                                 \
    }

// A row whose body does its own lookups: it receives every parsed unit.
#define QOR_FN_RAW(NAME, ...)                                                                   \
    PyObject* NAME(PyObject*, PyObject* args) {                                                 \
        static constexpr auto kBody = __VA_ARGS__;                                              \
        constexpr const ::qorapi::RowRecord& kRow = ::qorapi::rows::NAME;                       \
        static_assert(kRow.kind == ::qorapi::RowKind::Raw, #NAME ": declared as another kind"); \
        static_assert(::qorapi::RawFormatMatches<decltype(kBody)>(kRow.format),                 \
                      #NAME ": format and body disagree");                                      \
        static constexpr ::qorapi::RowText kText{#NAME, nullptr, kRow.parseOwn};                \
        return ::qorapi::RunRaw(args, kRow.format, kRow.onParse, kText, __FILE__, __LINE__,     \
                                kBody);                                                         \
    }
