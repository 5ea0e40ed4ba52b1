#include "CWndPyHandler.h"

#include <iostream>
#include <tuple>

#include "ConstText.h"
#include "ForceInline.h"
#include "InProgress.h"
#include "PyHandleTable.h"
#include "PyWndRegistry.h"
#include "QorCommon/QorLog.h"
#include "QorGUI/QorWnd.h"
#include "ScriptBinding.h"

using namespace qorapi;

namespace {

using Fn = ScriptBinding::Fn;

CWndPyHandler* g_handler = nullptr;

struct EventText {
    const char* op;
    const char* notFound;
    const char* failed;
    unsigned char notFoundLevel;
};

// Each event's log texts and format, from its record in ScriptEvents.def:
// the texts the handler logs are the ones the reference quotes.
namespace ev {
#define QOR_EVENT(OP, SCRIPT, SIGNATURE, FORMAT, VALUES, NOT_FOUND, FAILED, LEVEL, ...) \
    constexpr EventText OP{#OP, NOT_FOUND, FAILED, LEVEL};                              \
    constexpr const char* OP##_Format = FORMAT;
#define QOR_LOOKUP_FN(SCRIPT, FORMAT, CALLER) constexpr const char* SCRIPT##_Format = FORMAT;
#include "ScriptEvents.def"
}  // namespace ev

// What came back from one event function: whether the window was
// registered, and the result it returned (owned, released on scope exit).
struct ScriptResult {
    bool found = false;
    PyObject* r = nullptr;
    ScriptResult() = default;
    ScriptResult(const ScriptResult&) = delete;
    ScriptResult(ScriptResult&& o) noexcept : found(o.found), r(o.r) { o.r = nullptr; }
    ~ScriptResult() { Py_XDECREF(r); }
};

// An unsigned value passed as "I" of the original platform built it: an int
// up to 2147483647, a long above. The format unit "I" gives an int for every
// value where long is 64 bits wide, so these values are built at the call
// and handed over with "N".
struct IntOrLong {
    unsigned int v;
};

// A value as PyObject_CallFunction's variable arguments take it: an
// IntOrLong as the new object its "N" unit takes over, the rest as they are.
template <class T>
T AsVarArg(T v) {
    return v;
}
PyObject* AsVarArg(IntOrLong u) {
    return u.v > 0x7fffffffu ? PyLong_FromUnsignedLong(u.v) : PyInt_FromLong(long(u.v));
}

template <class... L>
void LogWith(unsigned char level, const char* format, const std::tuple<L...>& args) {
    std::apply([&](auto... a) { QorCommon::QorLog(level, format, a...); }, args);
}

// The argument tuple of an event, built directly: what Py_BuildValue makes
// of the event's format (an int for "i", "b" and "h", None or a str for
// "s", the object itself for "N", one tuple), without reading the format at
// every event. Called as PyObject_CallFunction calls, so the script sees no
// difference.
bool UnitTakes(char unit, int) {
    return unit == 'i' || unit == 'b' || unit == 'h';
}
bool UnitTakes(char unit, const char*) {
    return unit == 's';
}
bool UnitTakes(char unit, IntOrLong) {
    return unit == 'N';
}
PyObject* NewTupleItem(int v) {
    return PyInt_FromLong(v);
}
PyObject* NewTupleItem(const char* s) {
    if (!s) {
        Py_INCREF(Py_None);
        return Py_None;
    }
    return PyString_FromString(s);
}
PyObject* NewTupleItem(IntOrLong u) {
    return AsVarArg(u);
}

// A node's value as the GUI gives it, which the event hands on as the
// handle the tree's rows answer, once the tree is found on the GUI thread.
struct NodeGui {
    int32_t v;
};
template <class V>
V Resolved(const CQorWnd*, int, V v) {
    return v;
}
int Resolved(const CQorWnd* tree, int treeId, NodeGui node) {
    return NodeEventValue(tree, treeId, node.v);
}

template <class... V>
bool FormatTakes(const char* format, V... values) {
    size_t k = 0;
    return (UnitTakes(format[k++], values) && ...) && format[k] == '\0';
}

template <class... V>
PyObject* CallScript(PyObject* fn, const char* format, int wid, V... values) {
    if (!FormatTakes(format, wid, values...))
        return PyObject_CallFunction(fn, const_cast<char*>(format), wid, AsVarArg(values)...);
    PyObject* args = PyTuple_New(Py_ssize_t(1 + sizeof...(V)));
    if (!args) return nullptr;
    Py_ssize_t k = 0;
    // Items are made in order and the first failure stops the rest, so no
    // "N" object is made that the tuple does not take.
    const auto put = [&](auto v) {
        PyObject* item = NewTupleItem(v);
        if (!item) return false;
        PyTuple_SET_ITEM(args, k++, item);
        return true;
    };
    const bool made = (put(wid) && ... && put(values));
    PyObject* r = made ? PyObject_Call(fn, args, nullptr) : nullptr;
    Py_DECREF(args);
    return r;
}

// The GUI and its scripts keep to one thread: an event raised on another
// reaches no script, and nothing of it is noted as in progress, since what
// is in progress is the GUI thread's.
void RefuseThread(const char* op, int wid) {
    QorCommon::QorLog(3, " CWndPyHandler::%s  ERROR  not the GUI thread wid is %d", op, wid);
}

// One event on the GUI thread: test the window, call its script function,
// report failures. Always inlined: out of line, the call's frame would weigh
// on an event as much as the registry lookup does, and mouse moves come
// thick and fast.
template <class... L, class... V>
QOR_ALWAYS_INLINE ScriptResult Deliver(const EventText& text, const std::tuple<L...>& logArgs,
                                       PyObject* fn, const char* format, int wid, V... values) {
    ScriptResult res;
    const ProxyWndEntry* entry = PyWndRegistry::Instance()->GetEntry(wid);
    if (!entry) {
        LogWith(text.notFoundLevel, text.notFound, logArgs);
        return res;
    }
    res.found = true;
    if (fn) {
        res.r = CallScript(ScopedRef(fn), format, wid, Resolved(entry->wnd, wid, values)...);
    } else {
        // What the call of a null function raises, without building its arguments.
        PyErr_SetString(PyExc_SystemError, "null argument to internal routine");
    }
    if (!res.r) {
        PrintScriptError();
        LogWith(3, text.failed, logArgs);
    }
    return res;
}

// One event from whichever thread raised it.
template <class... L, class... V>
QOR_ALWAYS_INLINE ScriptResult Fire(const EventText& text, const std::tuple<L...>& logArgs,
                                    PyObject* fn, const char* format, int wid, V... values) {
    if (!OnGuiThreadOfAnyCaller()) {
        RefuseThread(text.op, wid);
        return ScriptResult();
    }
    return Deliver(text, logArgs, fn, format, wid, values...);
}

// The common pattern: both messages carry only the window id.
template <class... V>
QOR_ALWAYS_INLINE ScriptResult FireCommon(const EventText& text, PyObject* fn, const char* format,
                                          int wid, V... values) {
    return Fire(text, std::make_tuple(wid), fn, format, wid, values...);
}

int ResultOr0(const ScriptResult& res) {
    return res.r ? PyResultToInt32(res.r) : 0;
}

// What goes back to the GUI of a generated operation (its record's RESULT).
template <class R>
R Back(const ScriptResult& res);
template <>
QOR_ALWAYS_INLINE void Back<void>(const ScriptResult&) {}
template <>
QOR_ALWAYS_INLINE int Back<int>(const ScriptResult& res) {
    return ResultOr0(res);
}
template <>
QOR_ALWAYS_INLINE bool Back<bool>(const ScriptResult& res) {
    return ResultOr0(res) != 0;
}

}  // namespace

namespace qorapi {

CWndPyHandler* GetPyHandler() {
    if (!g_handler) g_handler = new CWndPyHandler();
    return g_handler;
}

CWndPyHandler* ExistingPyHandler() {
    return g_handler;
}

void ForgetPyHandler() {
    g_handler = nullptr;
}

}  // namespace qorapi

void CWndPyHandler::Release() {
    delete this;
}

PyObject* CWndPyHandler::GetPyWndList() {
    // Looked up at each call: the diagnostic is rare and the name is not bound.
    PyObject* dict = ScriptBinding::GUIProxyDict();
    PyObject* fn = dict ? PyDict_GetItemString(dict, "GetWndList") : nullptr;
    // A null function makes the call fail with Python's own error, which is printed.
    const ScopedRef held(fn);
    PyObject* r = PyObject_CallFunction(fn, const_cast<char*>(ev::GetWndList_Format));
    if (!r) {
        PrintScriptError();
        QorCommon::QorLog(3, " CWndPyHandler::GetPyWndList NULL == ret");
    }
    return r;
}

void CWndPyHandler::PrintWndList() {
    PyObject* r = PyObject_CallFunction(
        ScopedRef(ScriptBinding::Bound(Fn::CheckWndListLen)),
        const_cast<char*>(ScriptBinding::kFormat[size_t(Fn::CheckWndListLen)]));
    if (!r) {
        PrintScriptError();
        QorCommon::QorLog(3, " CWndPyHandler::PrintWndList Error  NULL == ret ");
        return;
    }
    std::cout << "Python Window Num is:" << PyResultToInt32(r);
    Py_DECREF(r);
}

// ---- the plain events, from their records ----

// A value as the script function receives it, after the window id.
#define QOR_EVENT_PASS(v) QOR_EVENT_PASS_##v
#define QOR_EVENT_PASS_
#define QOR_EVENT_PASS_QOR_EVENT_END
#define QOR_EVENT_PASS_AS_INT(n) , n
#define QOR_EVENT_PASS_BOOL_AS_INT(n) , int(n)
#define QOR_EVENT_PASS_SHORT_AS_INT(n) , int(n)
#define QOR_EVENT_PASS_AS_U32(n) \
    , IntOrLong {                \
        n                        \
    }
#define QOR_EVENT_PASS_NODE(n) \
    , NodeGui {                \
        n                      \
    }
// A value's parameter as SIGNATURE writes it.
#define QOR_EVENT_TEXT(v) QOR_EVENT_TEXT_##v
#define QOR_EVENT_TEXT_
#define QOR_EVENT_TEXT_QOR_EVENT_END
#define QOR_EVENT_TEXT_AS_INT(n) ", int " #n
#define QOR_EVENT_TEXT_BOOL_AS_INT(n) ", bool " #n
#define QOR_EVENT_TEXT_SHORT_AS_INT(n) ", short " #n
#define QOR_EVENT_TEXT_AS_U32(n) ", unsigned int " #n
#define QOR_EVENT_TEXT_AS_TEXT(n) ", const char* " #n
#define QOR_EVENT_TEXT_NODE(n) ", int " #n

#define QOR_EVENT_DEFINE_BY_HAND(...)
#define QOR_EVENT_DEFINE_PLAIN(OP, SCRIPT, SIGNATURE, RESULT, ...)                                \
    static_assert(SameText(SIGNATURE, #RESULT                                                     \
                           " " #OP "(int wid" QOR_EVENT_EACH(QOR_EVENT_TEXT, __VA_ARGS__) ")"),   \
                  #OP ": its record's SIGNATURE and PARAMETERS disagree");                        \
    RESULT CWndPyHandler::OP(int wid QOR_EVENT_EACH(QOR_EVENT_PARAM, __VA_ARGS__)) {              \
        return Back<RESULT>(FireCommon(ev::OP, ScriptBinding::Bound(Fn::SCRIPT), ev::OP##_Format, \
                                       wid QOR_EVENT_EACH(QOR_EVENT_PASS, __VA_ARGS__)));         \
    }
#define QOR_EVENT(OP, SCRIPT, SIGNATURE, FORMAT, VALUES, NOT_FOUND, FAILED, LEVEL, HOW, RESULT, \
                  ...)                                                                          \
    QOR_EVENT_DEFINE_##HOW(OP, SCRIPT, SIGNATURE, RESULT, __VA_ARGS__)
#include "ScriptEvents.def"

// ---- the events written out: each does more than test, call and log the id ----

// A window the scripts made or reached, whose end is told as going, is never
// reached again: what is left of it is the GUI's. The host's own entries
// stay: the host removes what it registered.
void CWndPyHandler::ForgetGoing(int wid) {
    PyWndRegistry* registry = PyWndRegistry::Existing();  // the script may have ended it all
    const ProxyWndEntry* entry = registry ? registry->GetEntry(wid) : nullptr;
    if (!entry || !(entry->ownedByScript || entry->adopted)) return;
    ForgetSender(entry->wnd);
    registry->Take(wid);  // never the window: the GUI is deleting it
}

void CWndPyHandler::OnPreDestroy(int wid) {
    if (!OnGuiThreadOfAnyCaller()) {
        // Not told, yet a window whose end the GUI reports is never reached again.
        RefuseThread(ev::OnPreDestroy.op, wid);
        ForgetGoing(wid);
        return;
    }
    // Going, unless a call of ours is only destroying it. (Level 2: the
    // usual case is a window whose id the script has already deleted while
    // the GUI takes it down.)
    const bool going = !OwnDestroy::Claim(wid);
    if (going) ChildMsgDelivery::ForgetSenderId(wid);
    {
        const PyWndRegistry* registry = PyWndRegistry::Existing();
        const GoingWindowReport report(wid, registry ? registry->GetWnd(wid) : nullptr, going);
        Deliver(ev::OnPreDestroy, std::make_tuple(wid), ScriptBinding::Bound(Fn::OnPreDestroy),
                ev::OnPreDestroy_Format, wid);
    }
    if (going) ForgetGoing(wid);
}

void CWndPyHandler::OnChildmsg(int wid, const CTRL_MSG& cm) {
    // A message without a sender goes out with address 0 and sender id 0.
    // The sender is named as delivering before its handle is given: the
    // handle table keeps the handles of the senders being delivered.
    if (!OnGuiThreadOfAnyCaller()) return RefuseThread(ev::OnChildmsg.op, wid);
    const int senderId = cm.pSender ? cm.pSender->GetWndID() : 0;
    const ChildMsgDelivery delivery(cm.pSender, senderId);
    Deliver(ev::OnChildmsg,
            std::make_tuple(wid, senderId, int(cm.nParam1), int(cm.nParam2), int(cm.nParam3)),
            ScriptBinding::Bound(Fn::OnChildMsg), ev::OnChildmsg_Format, wid,
            SenderValue(cm.pSender), senderId, IntOrLong{cm.nParam1}, IntOrLong{cm.nParam2},
            IntOrLong{cm.nParam3});
}

void CWndPyHandler::OnHeld(int wid, int xScreen, int yScreen) {
    // Its log texts carry the position too.
    Fire(ev::OnHeld, std::make_tuple(wid, xScreen, yScreen), ScriptBinding::Bound(Fn::OnHeld),
         ev::OnHeld_Format, wid, xScreen, yScreen);
}

TPos CWndPyHandler::OnDrag(int wid, const TPos& from, const TPos& to) {
    ScriptResult res = FireCommon(ev::OnDrag, ScriptBinding::Bound(Fn::OnDrag), ev::OnDrag_Format,
                                  wid, from.x, from.y, to.x, to.y);
    if (!res.found) return to;
    if (!res.r) return TPos{0, 0};
    const int x = AttrInt32(res.r, "_x");
    const int y = AttrInt32(res.r, "_y");
    return TPos{x, y};
}

void CWndPyHandler::OnResCreate(int wid, const char* szResInfo) {
    // printf of a null text is undefined; the log shows "(null)" instead.
    const char* shown = szResInfo ? szResInfo : "(null)";
    Fire(ev::OnResCreate, std::make_tuple(wid, shown), ScriptBinding::Bound(Fn::OnResCreate),
         ev::OnResCreate_Format, wid, szResInfo);
}

// Bound with the others, yet never called: a node's expansion has never
// reached the scripts.
void CWndPyHandler::OnNodeExpand(int, int) {}
