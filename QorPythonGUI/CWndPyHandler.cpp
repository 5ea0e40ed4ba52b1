#include "CWndPyHandler.h"

#include <pythread.h>

#include <climits>
#include <iostream>
#include <tuple>
#include <type_traits>

#include "CallFrame.h"
#include "FatalCheck.h"
#include "PyHandleTable.h"
#include "PyWndRegistry.h"
#include "QorCommon/QorLog.h"
#include "QorGUI/QorWnd.h"
#include "ScriptObjects.h"

bool bBound = false;

namespace {

CWndPyHandler* g_handler = nullptr;

// Senders of the child messages being delivered, innermost first; each
// frame lives on the stack of the delivering call.
struct DeliveryFrame {
    const CQorWnd* sender;
    int senderId;
    DeliveryFrame* outer;
    bool gone;  // deleted during its delivery
};
DeliveryFrame* g_delivering = nullptr;

struct EventText {
    const char* notFound;
    const char* failed;
    unsigned char notFoundLevel;
};

// Each event's log texts and format, from its record in ScriptEvents.def:
// the texts the handler logs are the ones the reference quotes.
namespace ev {
#define QOR_EVENT(OP, SCRIPT, SIGNATURE, FORMAT, VALUES, NOT_FOUND, FAILED, LEVEL, BACK, NOTE) \
    constexpr EventText OP{NOT_FOUND, FAILED, LEVEL};                                          \
    constexpr const char* OP##_Format = FORMAT;
#define QOR_SCRIPT_FN(SCRIPT, FORMAT, CALLER)
#define QOR_LOOKUP_FN(SCRIPT, FORMAT, CALLER) constexpr const char* SCRIPT##_Format = FORMAT;
#include "ScriptEvents.def"
#undef QOR_EVENT
#undef QOR_SCRIPT_FN
#undef QOR_LOOKUP_FN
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

// "I" of the original platform: an int up to 2147483647, a long above. The
// format unit "I" gives an int for every value where long is 64 bits wide,
// so these values are built at the call and handed over with "N".
struct U32 {
    unsigned int v;
};
template <class T>
T Pass(T v) {
    return v;
}
PyObject* Pass(U32 u) {
    return u.v > 0x7fffffffu ? PyLong_FromUnsignedLong(u.v) : PyInt_FromLong(long(u.v));
}

template <class... L>
void LogWith(unsigned char level, const char* format, const std::tuple<L...>& args) {
    std::apply([&](auto... a) { QorCommon::QorLog(level, format, a...); }, args);
}

// The argument tuple of an event, built directly: what Py_BuildValue makes
// of the event's format (an int for "i", "b" and "h", None or a str for
// "s", the object itself for "N", one tuple), without reading the format at every event. Called as
// PyObject_CallFunction calls, so the script sees no difference.
bool Fits(char unit, int) {
    return unit == 'i' || unit == 'b' || unit == 'h';
}
bool Fits(char unit, const char*) {
    return unit == 's';
}
bool Fits(char unit, U32) {
    return unit == 'N';
}
PyObject* Item(int v) {
    return PyInt_FromLong(v);
}
PyObject* Item(const char* s) {
    if (!s) {
        Py_INCREF(Py_None);
        return Py_None;
    }
    return PyString_FromString(s);
}
PyObject* Item(U32 u) {
    return Pass(u);
}

template <class... V>
bool FormatFits(const char* format, V... values) {
    size_t k = 0;
    return (Fits(format[k++], values) && ...) && format[k] == '\0';
}

template <class... V>
PyObject* CallScript(PyObject* fn, const char* format, int wid, V... values) {
    if (!FormatFits(format, wid, values...))
        return PyObject_CallFunction(fn, const_cast<char*>(format), wid, Pass(values)...);
    PyObject* args = PyTuple_New(Py_ssize_t(1 + sizeof...(V)));
    if (!args) return nullptr;
    Py_ssize_t k = 0;
    // Items are made in order and the first failure stops the rest, so no
    // "N" object is made that the tuple does not take.
    const auto put = [&](auto v) {
        PyObject* item = Item(v);
        if (!item) return false;
        PyTuple_SET_ITEM(args, k++, item);
        return true;
    };
    const bool made = (put(wid) && ... && put(values));
    PyObject* r = made ? PyObject_Call(fn, args, nullptr) : nullptr;
    Py_DECREF(args);
    return r;
}

// One event: test the window, call its script function, report failures.
// Always inlined: called out of line, the frame costs an event more than the
// registry lookup does (mouse moves arrive by the hundred a second).
template <class... L, class... V>
[[gnu::always_inline]] inline ScriptResult Fire(const EventText& text,
                                                const std::tuple<L...>& logArgs, PyObject* fn,
                                                const char* format, int wid, V... values) {
    ScriptResult res;
    if (!PyWndRegistry::Instance()->HasWnd(wid)) {
        LogWith(text.notFoundLevel, text.notFound, logArgs);
        return res;
    }
    res.found = true;
    if (fn) {
        res.r = CallScript(Held(fn), format, wid, values...);
    } else {
        // What the call of a null function raises, without building its arguments.
        PyErr_SetString(PyExc_SystemError, "null argument to internal routine");
    }
    if (!res.r) {
        PyErr_Print();
        PyErr_Clear();
        LogWith(3, text.failed, logArgs);
    }
    return res;
}

// The common pattern: both messages carry only the window id.
template <class... V>
[[gnu::always_inline]] inline ScriptResult FireCommon(const EventText& text, PyObject* fn,
                                                      const char* format, int wid, V... values) {
    return Fire(text, std::make_tuple(wid), fn, format, wid, values...);
}

int ResultOr0(const ScriptResult& res) {
    return res.r ? PyResultToInt32(res.r) : 0;
}

// Names interned once, keyed by the literal's address: by its text, each
// read makes and interns a new string, as much as the rest of a drag event.
PyObject* InternedName(const char* text) {
    static struct {
        const char* text;
        PyObject* name;  // ours for good
    } slots[4];
    for (auto& slot : slots) {
        if (slot.text == text) return slot.name;
        if (slot.text) continue;
        slot.name = PyString_InternFromString(text);
        if (!slot.name) {
            PyErr_Clear();
            return nullptr;
        }
        slot.text = text;
        return slot.name;
    }
    return nullptr;
}

int AttrInt32(PyObject* obj, const char* name) {
    PyObject* interned = InternedName(name);
    PyObject* v = interned ? PyObject_GetAttr(obj, interned) : PyObject_GetAttrString(obj, name);
    if (!v) {
        PyErr_Clear();
        return -1;
    }
    int n = PyResultToInt32(v);
    Py_DECREF(v);
    return n;
}

PyObject* CallFactory(PyObject* factory, const char* failedText) {
    // Called with no arguments, as the empty format calls it, without
    // reading a format; no factory (unbound) fails as that call fails.
    PyObject* r = nullptr;
    if (factory)
        r = PyObject_CallObject(Held(factory), nullptr);
    else
        PyErr_SetString(PyExc_SystemError, "null argument to internal routine");
    if (!r) {
        PyErr_Print();
        PyErr_Clear();
        QorCommon::QorLog(3, failedText);  // a fixed text, without conversions
    }
    return r;
}

// What a node event delivers: the handle the tree functions answer for the
// node the GUI names (PyHandleTable.h).
int NodeValue(int wid, int gui) {
    if constexpr (qorhandle::kAddressIsHandle) {
        return gui;
    } else {
        const CQorWnd* tree = PyWndRegistry::Instance()->GetWnd(wid);
        return tree ? qorhandle::NodeHandles::Instance().EventValue(tree, wid, gui) : gui;
    }
}

// The sender as scripts see it: its address on 32 bits, a handle elsewhere.
int SenderValue(const CQorWnd* sender) {
    if constexpr (qorhandle::kAddressIsHandle)
        return int(reinterpret_cast<intptr_t>(sender));
    else
        return qorhandle::SenderHandles::Instance().Give(sender);
}

}  // namespace

const CWndPyHandler::ContractName CWndPyHandler::kContract[kFnCount] = {
#define QOR_EVENT(OP, SCRIPT, ...) {#SCRIPT, &CWndPyHandler::m_p##SCRIPT},
#define QOR_SCRIPT_FN(SCRIPT, ...) {#SCRIPT, &CWndPyHandler::m_p##SCRIPT},
#include "ScriptEvents.def"
#undef QOR_EVENT
#undef QOR_SCRIPT_FN
};
static_assert(CWndPyHandler::kFnCount == 43, "43 contract names");

PyObject* CWndPyHandler::Bound(Fn fn) const {
    return this->*kContract[size_t(fn)].member;
}

int PyResultToInt32(PyObject* value) {
    long n;
    if (PyInt_Check(value)) {
        n = PyInt_AS_LONG(value);
    } else if (PyLong_Check(value)) {
        n = PyLong_AsLong(value);
        if (n == -1 && PyErr_Occurred()) {
            PyErr_Clear();
            return -1;
        }
    } else {
        return -1;
    }
    return (n < INT_MIN || n > INT_MAX) ? -1 : int(n);
}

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

PyObject* ImportScriptModule(const char* name) {
    PyObject* module = PyImport_ImportModule(const_cast<char*>(name));
    if (!module) QorCommon::QorLog(3, "Script| [E] pModule == NULL : file_name = %s", name);
    if (PyErr_Occurred()) PyErr_Print();
    return module;
}

CWndPyHandler::CWndPyHandler()
    : m_pGUIProxyModule(nullptr),
      m_pGUIProxyDict(nullptr),
      m_pWndBaseClassModule(nullptr),
      m_pWndBaseClassDict(nullptr),
      m_pCreateNewPos(nullptr),
      m_pCreateNewRECT(nullptr) {}

void CWndPyHandler::Init() {
    if (bBound) return;
    // A stop here prints what Python has to say; a missing name raises
    // nothing, so then nothing is printed.
    auto check = [](const void* value) {
        if (!value) {
            PyErr_Print();
            FatalStop();
        }
    };
    m_pGUIProxyModule = ImportScriptModule("script.gameclient.gui.PyGUIProxy");
    check(m_pGUIProxyModule);
    m_pGUIProxyDict = PyModule_GetDict(m_pGUIProxyModule);
    check(m_pGUIProxyDict);
    // References of our own, kept until Finit: a script that rebinds,
    // deletes or reloads these names must not free what an event calls.
    for (const auto& c : kContract) {
        this->*c.member = PyDict_GetItemString(m_pGUIProxyDict, c.name);
        check(this->*c.member);
        Py_INCREF(this->*c.member);
    }
    m_pWndBaseClassModule = ImportScriptModule("script.gameclient.gui.PyWndBaseClass");
    check(m_pWndBaseClassModule);
    m_pWndBaseClassDict = PyModule_GetDict(m_pWndBaseClassModule);
    check(m_pWndBaseClassDict);
    m_pCreateNewPos = PyDict_GetItemString(m_pWndBaseClassDict, "CreateNewPos");
    check(m_pCreateNewPos);
    Py_INCREF(m_pCreateNewPos);
    m_pCreateNewRECT = PyDict_GetItemString(m_pWndBaseClassDict, "CreateNewRECT");
    check(m_pCreateNewRECT);
    Py_INCREF(m_pCreateNewRECT);
    qorapi::ShareSideLongs(true);
    bBound = true;
}

void CWndPyHandler::Finit() {
    if (!bBound) return;
    bBound = false;
    // Cleared before they are released: a function's last reference may run
    // script code (a destructor) that reaches the handler again.
    PyObject* held[kFnCount + 2];
    size_t n = 0;
    for (const auto& c : kContract) {
        held[n++] = this->*c.member;
        this->*c.member = nullptr;
    }
    held[n++] = m_pCreateNewPos;
    held[n++] = m_pCreateNewRECT;
    m_pCreateNewPos = nullptr;
    m_pCreateNewRECT = nullptr;
    for (size_t k = 0; k < n; ++k) Py_XDECREF(held[k]);
    qorapi::ShareSideLongs(false);
    if (m_pGUIProxyModule) Py_DECREF(m_pGUIProxyModule);
    m_pGUIProxyModule = nullptr;
    m_pGUIProxyDict = nullptr;
    if (m_pWndBaseClassModule) Py_DECREF(m_pWndBaseClassModule);
    m_pWndBaseClassModule = nullptr;
    m_pWndBaseClassDict = nullptr;
}

void CWndPyHandler::Release() {
    delete this;
}

PyObject* CWndPyHandler::GetPyPosObject() {
    return CallFactory(m_pCreateNewPos, " CWndPyHandler::GetPyPosObject NULL == ret");
}

PyObject* CWndPyHandler::GetPyRectObject() {
    return CallFactory(m_pCreateNewRECT, " CWndPyHandler::GetPyRectObject NULL == ret");
}

PyObject* CWndPyHandler::GetPyWndList() {
    // Looked up at each call: the diagnostic is rare and the name is not bound.
    PyObject* fn = m_pGUIProxyDict ? PyDict_GetItemString(m_pGUIProxyDict, "GetWndList") : nullptr;
    // A null function makes the call fail with Python's own error, which is printed.
    const Held held(fn);
    PyObject* r = PyObject_CallFunction(fn, const_cast<char*>(ev::GetWndList_Format));
    if (!r) {
        PyErr_Print();
        PyErr_Clear();
        QorCommon::QorLog(3, " CWndPyHandler::GetPyWndList NULL == ret");
    }
    return r;
}

void CWndPyHandler::PrintWndList() {
    PyObject* r = PyObject_CallFunction(Held(m_pCheckWndListLen),
                                        const_cast<char*>(kFormat[size_t(Fn::CheckWndListLen)]));
    if (!r) {
        PyErr_Print();
        QorCommon::QorLog(3, " CWndPyHandler::PrintWndList Error  NULL == ret ");
        return;
    }
    std::cout << "Python Window Num is:" << PyResultToInt32(r);
    Py_DECREF(r);
}

bool CallFrame::Deletes(int wid) {
    if (!s_innermost) return false;
    // Only the innermost call's own window may be destroyed and live on: a
    // window an outer call was made on, told of its end while a nested call
    // (a script's, from an event) takes another window down, is deleted with
    // that one.
    return !(s_innermost->m_hasTarget && s_innermost->m_wid == wid);
}

bool CallFrame::OuterCallOn(int wid) {
    if (!s_innermost) return false;
    for (const CallFrame* f = s_innermost->m_outer; f; f = f->m_outer)
        if (f->m_hasTarget && f->m_wid == wid) return true;
    return false;
}

bool CWndPyHandler::IsDeliveringSender(const CQorWnd* sender) {
    for (const DeliveryFrame* f = g_delivering; f; f = f->outer)
        if (f->sender == sender && !f->gone) return true;
    return false;
}

bool CWndPyHandler::IsGoneSender(const CQorWnd* sender) {
    for (const DeliveryFrame* f = g_delivering; f; f = f->outer)
        if (f->sender == sender && f->gone) return true;
    return false;
}

void CWndPyHandler::ForgetSender(const CQorWnd* sender) {
    for (DeliveryFrame* f = g_delivering; f; f = f->outer)
        if (f->sender == sender) f->gone = true;
}

void CWndPyHandler::ForgetSenderId(int wid) {
    for (DeliveryFrame* f = g_delivering; f; f = f->outer)
        if (f->sender && f->senderId == wid) f->gone = true;
}

long g_guiThread = 0;  // 0 until the library is set up

void SetGuiThread() {
    g_guiThread = PyThread_get_thread_ident();
}

// ---- events ----

int CWndPyHandler::OnCommand(int wid, int a, int b) {
    return ResultOr0(FireCommon(ev::OnCommand, m_pOnCommand, ev::OnCommand_Format, wid, a, b));
}

void CWndPyHandler::OnChildmsg(int wid, const CTRL_MSG& cm) {
    // A message without a sender goes out with address 0 and sender id 0.
    const int senderId = cm.pSender ? cm.pSender->GetWndID() : 0;
    DeliveryFrame frame{cm.pSender, senderId, g_delivering, false};
    g_delivering = &frame;
    Fire(ev::OnChildmsg,
         std::make_tuple(wid, senderId, int(cm.nParam1), int(cm.nParam2), int(cm.nParam3)),
         m_pOnChildMsg, ev::OnChildmsg_Format, wid, SenderValue(cm.pSender), senderId,
         U32{cm.nParam1}, U32{cm.nParam2}, U32{cm.nParam3});
    g_delivering = frame.outer;
}

void CWndPyHandler::OnHeld(int wid, int xScreen, int yScreen) {
    Fire(ev::OnHeld, std::make_tuple(wid, xScreen, yScreen), m_pOnHeld, ev::OnHeld_Format, wid,
         xScreen, yScreen);
}

TPos CWndPyHandler::OnDrag(int wid, const TPos& from, const TPos& to) {
    ScriptResult res =
        FireCommon(ev::OnDrag, m_pOnDrag, ev::OnDrag_Format, wid, from.x, from.y, to.x, to.y);
    if (!res.found) return to;
    if (!res.r) return TPos{0, 0};
    const int x = AttrInt32(res.r, "_x");
    const int y = AttrInt32(res.r, "_y");
    return TPos{x, y};
}

void CWndPyHandler::OnActive(int wid, bool active) {
    FireCommon(ev::OnActive, m_pOnActive, ev::OnActive_Format, wid, int(active));
}

void CWndPyHandler::OnCreate(int wid) {
    FireCommon(ev::OnCreate, m_pOnCreate, ev::OnCreate_Format, wid);
}

void CWndPyHandler::OnResCreate(int wid, const char* szResInfo) {
    // printf of a null text is undefined; the log shows "(null)" instead.
    const char* shown = szResInfo ? szResInfo : "(null)";
    Fire(ev::OnResCreate, std::make_tuple(wid, shown), m_pOnResCreate, ev::OnResCreate_Format, wid,
         szResInfo);
}

void CWndPyHandler::OnChildCreate(int wid) {
    FireCommon(ev::OnChildCreate, m_pOnChildCreate, ev::OnChildCreate_Format, wid);
}

void CWndPyHandler::OnParentWndMoved(int wid, int a, int b) {
    FireCommon(ev::OnParentWndMoved, m_pOnParentWndMoved, ev::OnParentWndMoved_Format, wid, a, b);
}

void CWndPyHandler::OnWndMoved(int wid, int a, int b) {
    FireCommon(ev::OnWndMoved, m_pOnWndMoved, ev::OnWndMoved_Format, wid, a, b);
}

void CWndPyHandler::OnWndShow(int wid, bool show) {
    FireCommon(ev::OnWndShow, m_pOnWndShow, ev::OnWndShow_Format, wid, int(show));
}

int CWndPyHandler::OnPreShowtMouseDesc(int wid) {
    return ResultOr0(FireCommon(ev::OnPreShowtMouseDesc, m_pOnPreShowtMouseDesc,
                                ev::OnPreShowtMouseDesc_Format, wid));
}

void CWndPyHandler::OnPreDestroy(int wid) {
    // Level 2: the usual case is a window whose id the script has already
    // deleted while the GUI takes it down.
    // Outside any call of ours the GUI may be deleting the window, or only
    // destroying it: taken as going while it is told.
    const bool inCall = CallFrame::Any();
    const bool deleted = CallFrame::Deletes(wid);
    const bool going = deleted || !inCall;
    if (going) ForgetSenderId(wid);
    {
        const EndReport report(going);
        FireCommon(ev::OnPreDestroy, m_pOnPreDestroy, ev::OnPreDestroy_Format, wid);
    }
    PyWndRegistry* registry = PyWndRegistry::Existing();  // the script may have ended it all
    const ProxyWndEntry* entry = registry ? registry->GetEntry(wid) : nullptr;
    if (!entry) return;
    // Outside our calls only the windows the scripts reached go with their
    // end: the host removes what it registered, and a script's own window
    // lives on when it is only destroyed.
    if (deleted || (!inCall && entry->adopted)) {
        CWndPyHandler::ForgetSender(entry->wnd);
        registry->RemoveWnd(wid);  // never the window: the GUI is deleting it
    }
}

void CWndPyHandler::OnDestroyed(int wid) {
    FireCommon(ev::OnDestroyed, m_pOnDestroyed, ev::OnDestroyed_Format, wid);
}

void CWndPyHandler::OnSetWindowRect(int wid) {
    FireCommon(ev::OnSetWindowRect, m_pOnSetWindowRect, ev::OnSetWindowRect_Format, wid);
}

void CWndPyHandler::OnMouseEnter(int wid) {
    FireCommon(ev::OnMouseEnter, m_pOnMouseEnter, ev::OnMouseEnter_Format, wid);
}

void CWndPyHandler::OnMouseLeave(int wid) {
    FireCommon(ev::OnMouseLeave, m_pOnMouseLeave, ev::OnMouseLeave_Format, wid);
}

void CWndPyHandler::OnChar(int wid, unsigned int a, unsigned int b) {
    FireCommon(ev::OnChar, m_pOnChar, ev::OnChar_Format, wid, U32{a}, U32{b});
}

void CWndPyHandler::OnImeChar(int wid, unsigned int a, unsigned int b) {
    FireCommon(ev::OnImeChar, m_pOnImeChar, ev::OnImeChar_Format, wid, U32{a}, U32{b});
}

void CWndPyHandler::OnKeyDown(int wid, int a, int b) {
    FireCommon(ev::OnKeyDown, m_pOnKeyDown, ev::OnKeyDown_Format, wid, a, b);
}

void CWndPyHandler::OnKeyUp(int wid, int a, int b) {
    FireCommon(ev::OnKeyUp, m_pOnKeyUp, ev::OnKeyUp_Format, wid, a, b);
}

void CWndPyHandler::OnMButtonDBClick(int wid, unsigned int k, int x, int y) {
    FireCommon(ev::OnMButtonDBClick, m_pOnMButtonDBClick, ev::OnMButtonDBClick_Format, wid, U32{k},
               x, y);
}

void CWndPyHandler::OnMButtonDown(int wid, unsigned int k, int x, int y) {
    FireCommon(ev::OnMButtonDown, m_pOnMButtonDown, ev::OnMButtonDown_Format, wid, U32{k}, x, y);
}

void CWndPyHandler::OnMButtonUp(int wid, unsigned int k, int x, int y) {
    FireCommon(ev::OnMButtonUp, m_pOnMButtonUp, ev::OnMButtonUp_Format, wid, U32{k}, x, y);
}

void CWndPyHandler::OnMouseWheel(int wid, unsigned int k, short delta, int x, int y) {
    FireCommon(ev::OnMouseWheel, m_pOnMouseWheel, ev::OnMouseWheel_Format, wid, U32{k}, int(delta),
               x, y);
}

bool CWndPyHandler::OnSetCursor(int wid) {
    return ResultOr0(FireCommon(ev::OnSetCursor, m_pOnSetCursor, ev::OnSetCursor_Format, wid)) != 0;
}

void CWndPyHandler::OnMouseMove(int wid, int x, int y) {
    FireCommon(ev::OnMouseMove, m_pOnMouseMove, ev::OnMouseMove_Format, wid, x, y);
}

void CWndPyHandler::OnLButtonDBClick(int wid, int x, int y) {
    FireCommon(ev::OnLButtonDBClick, m_pOnLButtonDBClick, ev::OnLButtonDBClick_Format, wid, x, y);
}

void CWndPyHandler::OnLButtonDown(int wid, int x, int y) {
    FireCommon(ev::OnLButtonDown, m_pOnLButtonDown, ev::OnLButtonDown_Format, wid, x, y);
}

void CWndPyHandler::OnLButtonUp(int wid, int x, int y) {
    FireCommon(ev::OnLButtonUp, m_pOnLButtonUp, ev::OnLButtonUp_Format, wid, x, y);
}

void CWndPyHandler::OnRButtonDBClick(int wid, int x, int y) {
    FireCommon(ev::OnRButtonDBClick, m_pOnRButtonDBClick, ev::OnRButtonDBClick_Format, wid, x, y);
}

void CWndPyHandler::OnRButtonDown(int wid, int x, int y) {
    FireCommon(ev::OnRButtonDown, m_pOnRButtonDown, ev::OnRButtonDown_Format, wid, x, y);
}

void CWndPyHandler::OnRButtonUp(int wid, int x, int y) {
    FireCommon(ev::OnRButtonUp, m_pOnRButtonUp, ev::OnRButtonUp_Format, wid, x, y);
}

void CWndPyHandler::OnPosChanged(int wid) {
    FireCommon(ev::OnPosChanged, m_pOnPosChanged, ev::OnPosChanged_Format, wid);
}

void CWndPyHandler::OnCheck(int wid, int state) {
    FireCommon(ev::OnCheck, m_pOnCheck, ev::OnCheck_Format, wid, state);
}

void CWndPyHandler::OnMatchMaxTextLength(int wid) {
    FireCommon(ev::OnMatchMaxTextLength, m_pOnMatchMaxTextLength, ev::OnMatchMaxTextLength_Format,
               wid);
}

// Bound with the others, yet never called: a node's expansion has never
// reached the scripts.
void CWndPyHandler::OnNodeExpand(int, int) {}

void CWndPyHandler::OnLClickNode(int wid, int node) {
    FireCommon(ev::OnLClickNode, m_pOnLClickNode, ev::OnLClickNode_Format, wid,
               NodeValue(wid, node));
}

void CWndPyHandler::OnLDBClickNode(int wid, int node) {
    FireCommon(ev::OnLDBClickNode, m_pOnLDBClickNode, ev::OnLDBClickNode_Format, wid,
               NodeValue(wid, node));
}

void CWndPyHandler::OnRClickNode(int wid, int node) {
    // Its messages name the member, not the operation, as they always have.
    FireCommon(ev::OnRClickNode, m_pOnRClickNode, ev::OnRClickNode_Format, wid,
               NodeValue(wid, node));
}

void CWndPyHandler::OnRDBClickNode(int wid, int node) {
    FireCommon(ev::OnRDBClickNode, m_pOnRDBClickNode, ev::OnRDBClickNode_Format, wid,
               NodeValue(wid, node));
}
