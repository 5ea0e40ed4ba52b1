#pragma once
// What every "PyWindowProxy" function shares: parse the argument tuple, look
// the window up, call the GUI, answer a Python value. Failures are logged and
// answered with a value; no Python exception ever reaches the script.
//
// A function is declared once, in PyWindowProxyMethods.def (the file of its
// body, its format, parameter names, failure answers and log texts), e.g.
//   QOR_ROW(PySetStyle, "", Fn, "QorPythonGUI/PythonWndRegFun.cpp", CQorWnd, "iI",
//           "wid, style", kBadArgs, kNotFound, " PySetStyle  ERROR  NULL == pWnd id is %d",
//           nullptr, QOR_NO_FAILS)
// (what it does and answers in words is for people, in the host's
// PyWindowProxyProse.def) and its body is one row:
//   QOR_FN(PySetStyle, [](CQorWnd& w, unsigned int style) { w.SetStyle(style); return Zero(); })
// The body's first parameter is the window class the function serves, which
// the compiler holds to the declared one; a registered window of another
// class is answered as an unregistered id, so a wrong id cannot make the GUI
// treat a window as a class it is not. The other parameters are the parsed
// units after the id (ArgUnits.h); the compiler checks them against the
// format. A failure the body answers for itself is declared in the row's
// FAILS, and the body answers it with Fail<fails::ROW::KEY>(values...),
// which logs the declared text and answers the declared value.

#include <Python.h>

// The frame compiled a second time under another name for qorapi (the row
// benchmarks' floors, bench/floors.cpp, copy the frame and the rows so, to
// give them a frame of their own): the rooms below stay the library's, and
// that name reaches them.
#ifdef qorapi
#pragma push_macro("qorapi")
#undef qorapi
#include "CWndPyHandler.h"
#include "InProgress.h"
#include "PyHandleTable.h"
#include "PyWndRegistry.h"
#include "ScriptBinding.h"
#include "TreeWalk.h"
namespace qorapi_below = qorapi;
#pragma pop_macro("qorapi")
namespace qorapi {
using namespace qorapi_below;
}
#endif

#include <exception>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "ArgUnits.h"
#include "CWndPyHandler.h"
#include "ConstText.h"
#include "ForceInline.h"
#include "InProgress.h"
#include "PyHandleTable.h"
#include "PyWndRegistry.h"
#include "QorCommon/QorLog.h"
#include "QorGUI/QorControls.h"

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

// ---- the declarations (PyWindowProxyMethods.def) ----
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
// Whether a file's path ends in the given one, at a folder's border; either
// slash counts, since compilers spell __FILE__ their own way.
constexpr bool PathEndsWith(const char* path, const char* tail) {
    size_t p = 0, t = 0;
    while (path[p]) ++p;
    while (tail[t]) ++t;
    if (t > p) return false;
    for (size_t k = 1; k <= t; ++k) {
        const char a = path[p - k], b = tail[t - k];
        const bool slashes = (a == '/' || a == '\\') && (b == '/' || b == '\\');
        if (a != b && !slashes) return false;
    }
    return t == p || path[p - t - 1] == '/' || path[p - t - 1] == '\\';
}
constexpr size_t NameCount(const char* names) {
    size_t n = names[0] ? 1 : 0;
    for (size_t k = 0; names[k]; ++k) n += names[k] == ',' ? 1 : 0;
    return n;
}
// Each function's record, and the window class it serves, by its name; a
// declaration names each unit of its format.
namespace rows {
#define QOR_ROW(NAME, DOC, KIND, SOURCE, CLASS, FORMAT, PARAMS, ON_PARSE, ON_MISSING, NOT_FOUND, \
                PARSE_OWN, FAILS)                                                                \
    using NAME##_Class = CLASS;                                                                  \
    constexpr const char* NAME##_Source = SOURCE;                                                \
    constexpr RowRecord NAME{#NAME,      RowKind::KIND, FORMAT,   ON_PARSE,                      \
                             ON_MISSING, NOT_FOUND,     PARSE_OWN};                              \
    static_assert(NameCount(PARAMS) == UnitCount(FORMAT), #NAME ": a name for each unit");
#include "PyWindowProxyMethods.def"
}  // namespace rows

// A failure a body answers for itself, as its row's FAILS declares it.
struct FailRecord {
    const char* answer;  // "None", or a long in decimal
    const char* log;     // printf with the values the body gives; "": not logged
};
// Each row's failures by their keys: fails::ROW::KEY.
namespace fails {
#define QOR_FAILS(...) inline constexpr FailRecord __VA_ARGS__;
#define QOR_FAIL(KEY, ANSWER, LOG) \
    KEY {                          \
        ANSWER, LOG                \
    }
#define QOR_ROW(NAME, DOC, KIND, SOURCE, CLASS, FORMAT, PARAMS, ON_PARSE, ON_MISSING, NOT_FOUND, \
                PARSE_OWN, FAILS)                                                                \
    namespace NAME {                                                                             \
    FAILS                                                                                        \
    }
#include "PyWindowProxyMethods.def"
}  // namespace fails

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
// A truth value as long 1 or 0, for the functions that never answered a bool.
inline PyObject* LongFromBool(bool b) {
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
// A node of this tree as the handle scripts hold (PyHandleTable.h).
inline PyObject* NodeHandle(CQorTreeCtrl& tree, const TreeNode* node, const TreeNode* parent) {
    return Long(NodeValue(tree, node, parent));
}
PyObject* Answer(Ans a);

// ---- a body's own failures ----
constexpr bool IsDecimalLong(const char* s) {
    size_t k = s[0] == '-' ? 1 : 0;
    if (!s[k]) return false;
    for (; s[k]; ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    return true;
}
constexpr long DecimalLong(const char* s) {
    const bool negative = s[0] == '-';
    long v = 0;
    for (size_t k = negative ? 1 : 0; s[k]; ++k) v = v * 10 + (s[k] - '0');
    return negative ? -v : v;
}
// The values a printf text takes ("%%" takes none).
constexpr size_t ValueCount(const char* format) {
    size_t n = 0;
    for (size_t k = 0; format[k]; ++k) {
        if (format[k] != '%') continue;
        if (format[k + 1] == '%')
            ++k;
        else
            ++n;
    }
    return n;
}

// Logs the failure's text with the values given (when it has one) and
// answers its declared answer.
template <const FailRecord& F, class... V>
PyObject* Fail(V... values) {
    static_assert(SameText(F.answer, "None") || IsDecimalLong(F.answer),
                  "a failure answers None or a long");
    static_assert(ValueCount(F.log) == sizeof...(V), "the log text takes other values");
    if constexpr (F.log[0] != '\0') QorCommon::QorLog(3, F.log, values...);
    if constexpr (SameText(F.answer, "None"))
        return None();
    else
        return Long(DecimalLong(F.answer));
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

// The registered window of the id, if it is of the class W. A window of
// exactly that class, the usual case, skips the dynamic_cast, whose walk of
// the class tree costs far more than comparing the type. Mid-destruction the
// type is already a base's, so the cast still decides.
// Inlined into each row: out of line it costs a call, some 5 instructions
// of a cheap row's 60 over its floor.
template <class W>
QOR_ALWAYS_INLINE W* FindWnd(int wid) {
    CQorWnd* w = PyWndRegistry::Instance()->GetWnd(wid);
    if constexpr (std::is_same_v<W, CQorWnd>) {
        return w;
    } else {
        if (!w) return nullptr;
        if (typeid(*w) == typeid(W)) return static_cast<W*>(w);
        return dynamic_cast<W*>(w);
    }
}

// The body's answer, with any Python error it left behind cleared: a body
// may leave one only when it could not build its answer. The pending error
// is read in place, as PyErr_Occurred would be a call on every row.
inline PyObject* DropStrayError(PyObject* answer) {
    if (answer && PyThreadState_GET()->curexc_type) PyErr_Clear();
    return answer;
}

// No C++ exception reaches the interpreter: an allocation that fails in a
// row is the script's MemoryError, as it is for Python's own allocations;
// any other exception a SystemError. The handlers cost nothing until taken.
template <class F>
QOR_ALWAYS_INLINE PyObject* NoCppException(F call) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    } catch (const std::exception& e) {
        PyErr_SetString(PyExc_SystemError, e.what());
    } catch (...) {
        PyErr_SetString(PyExc_SystemError, "an exception of the GUI's");
    }
    return nullptr;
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
    return DropStrayError(std::apply([&](int, auto&... a) { return body(*w, a...); }, units));
}

// The call's own window (its first unit, when that is an id) is not taken
// for one the GUI deletes.
inline CallFrame FrameOf(int wid) {
    // Its window too, when the id holds one: a window that the body reaches
    // it through may then not be deleted under it.
    const PyWndRegistry* registry = PyWndRegistry::Existing();
    return CallFrame(wid, registry ? registry->GetWnd(wid) : nullptr);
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
    return DropStrayError(std::apply(body, units));
}

}  // namespace qorapi

// A row: its declaration is rows::NAME, its body the lambda (or function
// object) given here, whose first parameter is the window it works on.
#define QOR_FN(NAME, ...)                                                                          \
    PyObject* NAME(PyObject*, PyObject* args) {                                                    \
        static constexpr auto kBody = __VA_ARGS__;                                                 \
        constexpr const ::qorapi::RowRecord& kRow = ::qorapi::rows::NAME;                          \
        static_assert(kRow.kind == ::qorapi::RowKind::Fn, #NAME ": declared as another kind");     \
        static_assert(::qorapi::PathEndsWith(__FILE__, ::qorapi::rows::NAME##_Source),             \
                      #NAME ": declared in another file");                                         \
        static_assert(::qorapi::FormatMatches<decltype(kBody)>(kRow.format),                       \
                      #NAME ": format and body disagree");                                         \
        static_assert(std::is_same_v<typename ::qorapi::Sig<decltype(kBody)>::Wnd,                 \
                                     ::qorapi::rows::NAME##_Class>,                                \
                      #NAME ": window class and body disagree");                                   \
        static constexpr ::qorapi::RowText kText{#NAME, kRow.notFound, kRow.parseOwn};             \
        return ::qorapi::NoCppException([args] {                                                   \
            return ::qorapi::Run(args, kRow.format, kRow.onParse, kRow.onMissing, kText, __FILE__, \
                                 __LINE__, kBody);                                                 \
        });                                                                                        \
    }

// A row whose body does its own lookups: it receives every parsed unit.
#define QOR_FN_RAW(NAME, ...)                                                                   \
    PyObject* NAME(PyObject*, PyObject* args) {                                                 \
        static constexpr auto kBody = __VA_ARGS__;                                              \
        constexpr const ::qorapi::RowRecord& kRow = ::qorapi::rows::NAME;                       \
        static_assert(kRow.kind == ::qorapi::RowKind::Raw, #NAME ": declared as another kind"); \
        static_assert(::qorapi::PathEndsWith(__FILE__, ::qorapi::rows::NAME##_Source),          \
                      #NAME ": declared in another file");                                      \
        static_assert(::qorapi::RawFormatMatches<decltype(kBody)>(kRow.format),                 \
                      #NAME ": format and body disagree");                                      \
        static constexpr ::qorapi::RowText kText{#NAME, nullptr, kRow.parseOwn};                \
        return ::qorapi::NoCppException([args] {                                                \
            return ::qorapi::RunRaw(args, kRow.format, kRow.onParse, kText, __FILE__, __LINE__, \
                                    kBody);                                                     \
        });                                                                                     \
    }
