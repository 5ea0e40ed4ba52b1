#include "QorSimModule.h"

#include <Python.h>
#include <frameobject.h>
#include <pythread.h>

#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "QorCommon/QorLog.h"
#include "QorGUI/QorControls.h"
#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"
#include "HostEntry.h"
#include "HostEnv.h"
#include "QorGUIPyProxy.h"
#include "QorGestures.h"
#include "QorRowDecls.h"
#include "QorSnapshot.h"
#include "PyCompat.h"
#include "ScrollPos.h"

namespace {

// The root window, by its address and id: a script may delete it.
CQorWnd* g_root = nullptr;
std::unordered_set<int> g_hostRegistered;  // the ids the host registered: its own to remove
int g_rootId = 0;

void HoldRoot(CQorWnd* w) {
    g_root = w;
    g_rootId = w ? w->GetWndID() : 0;
}

// What went wrong while a test watched: the library's log lines, the GUI's
// own failure reports and the tracebacks printed through sys.excepthook, in
// the order they came. Kept apart from log() so that clear_log() leaves it.
// Each report keeps the script frames that were running when it came, so
// that a test can name the author's own line rather than the kit's or the
// framework's.
struct Frame {
    std::string file;
    int line;
    std::string function;
};
struct Report {
    const char* kind;  // "log", "gui", "traceback"
    int level;
    std::string text;
    std::string origin;
    std::vector<Frame> stack;  // innermost first
};
bool g_watching = false;
std::vector<Report> g_reports;

// The running script frames, innermost first. Only reads the frames: it
// runs inside the library's log call, where no Python object may be made.
std::vector<Frame> ScriptStack() {
    std::vector<Frame> stack;
    if (!Py_IsInitialized()) return stack;
    PyThreadState* ts = PyThreadState_GET();
    int depth = 0;
    for (PyFrameObject* f = ts ? ts->frame : nullptr; f && depth < 100; f = f->f_back, ++depth) {
        PyCodeObject* code = f->f_code;
        if (!code || !PyString_Check(code->co_filename) || !PyString_Check(code->co_name)) continue;
        stack.push_back(Frame{PyString_AS_STRING(code->co_filename), PyFrame_GetLineNumber(f),
                              PyString_AS_STRING(code->co_name)});
    }
    return stack;
}

// Only a failure line (level 3) needs its frames: the kit names the
// author's line for those, and a warning costs a call no walk.
void NoteLogLine(const QorCommon::LogLine& line) {
    if (g_watching)
        g_reports.push_back(Report{"log", int(line.level), line.message, line.origin,
                                   line.level == 3 ? ScriptStack() : std::vector<Frame>()});
}

PyObject* SimWatch(PyObject*, PyObject* args) {
    int on;
    if (!PyArg_ParseTuple(args, "i:watch", &on)) return nullptr;
    g_watching = on != 0;
    if (!g_watching) g_reports.clear();
    Py_RETURN_NONE;
}

// A list of one item a record, built from a copy of the records: making an
// item may run script code (a collection runs finalisers), which may log,
// clear the log or record more while the list is made.
template <class T, class Make>
PyObject* ListOf(const std::vector<T>& records, Make make) {
    PyObject* list = PyList_New(Py_ssize_t(records.size()));
    if (!list) return nullptr;
    for (size_t k = 0; k < records.size(); ++k) {
        PyObject* item = make(records[k]);
        if (!item) {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, Py_ssize_t(k), item);
    }
    return list;
}

// Copies whose allocation may fail: Python's MemoryError, not a C++ exception.
template <class T>
bool CopyOf(const std::vector<T>& from, std::vector<T>& to) {
    try {
        to = from;
        return true;
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
        return false;
    }
}

PyObject* FrameTuple(const Frame& f) {
    return Py_BuildValue("(s#is#)", f.file.data(), int(f.file.size()), f.line, f.function.data(),
                         int(f.function.size()));
}

PyObject* ReportTuple(const Report& r) {
    PyObject* stack = PyTuple_New(Py_ssize_t(r.stack.size()));
    if (!stack) return nullptr;
    for (size_t k = 0; k < r.stack.size(); ++k) {
        PyObject* frame = FrameTuple(r.stack[k]);
        if (!frame) {
            Py_DECREF(stack);
            return nullptr;
        }
        PyTuple_SET_ITEM(stack, Py_ssize_t(k), frame);
    }
    PyObject* head = Py_BuildValue("(sis#s#)", r.kind, r.level, r.text.data(), int(r.text.size()),
                                   r.origin.data(), int(r.origin.size()));
    if (!head) {
        Py_DECREF(stack);
        return nullptr;
    }
    PyObject* t = PyTuple_New(5);
    if (!t) {
        Py_DECREF(head);
        Py_DECREF(stack);
        return nullptr;
    }
    for (Py_ssize_t k = 0; k < 4; ++k) {
        PyObject* item = PyTuple_GET_ITEM(head, k);
        Py_INCREF(item);
        PyTuple_SET_ITEM(t, k, item);
    }
    PyTuple_SET_ITEM(t, 4, stack);
    Py_DECREF(head);
    return t;
}

PyObject* SimTakeReports(PyObject*, PyObject*) {
    std::vector<Report> taken;
    taken.swap(g_reports);
    PyObject* list = ListOf(taken, ReportTuple);
    if (!list) {  // kept for the next take, before any that came meanwhile
        taken.insert(taken.end(), g_reports.begin(), g_reports.end());
        taken.swap(g_reports);
    }
    return list;
}

PyObject* SimGuiFaults(PyObject*, PyObject*) {
    std::vector<std::string> faults;
    if (!CopyOf(QorSim::Faults(), faults)) return nullptr;
    return ListOf(faults, [](const std::string& f) {
        return PyString_FromStringAndSize(f.data(), Py_ssize_t(f.size()));
    });
}

PyObject* SimClearGuiFaults(PyObject*, PyObject*) {
    QorSim::ClearFaults();
    Py_RETURN_NONE;
}

// The display writes an error's text whole, and "game" refuses a text
// holding a NUL, as the game's does: the line would go unshown. While a
// traceback is shown, what goes to sys.stderr is cut at its first NUL.
PyObject* CutWrite(PyObject* stream, PyObject* args) {
    const char* text;
    Py_ssize_t size;
    if (!PyArg_ParseTuple(args, "s#:write", &text, &size)) return nullptr;
    const void* nul = std::memchr(text, '\0', size_t(size));
    if (nul) size = static_cast<const char*>(nul) - text;
    return PyObject_CallMethod(stream, const_cast<char*>("write"), const_cast<char*>("s#"), text,
                               int(size));
}
PyMethodDef kCutWrite = {"write", CutWrite, METH_VARARGS, nullptr};

class NulCutStderr {
public:
    NulCutStderr() {
        PyObject* real = PySys_GetObject(const_cast<char*>("stderr"));  // borrowed
        PyObject* cut = real ? PyModule_New("qorsim_stderr") : nullptr;
        PyObject* write = cut ? PyCFunction_New(&kCutWrite, real) : nullptr;
        const bool added = write && PyModule_AddObject(cut, "write", write) == 0;
        if (!added) Py_XDECREF(write);  // taken only when added
        if (added && PySys_SetObject(const_cast<char*>("stderr"), cut) == 0) {
            m_real = real;
            Py_INCREF(m_real);
            m_cut = cut;
            return;
        }
        Py_XDECREF(cut);
        PyErr_Clear();
    }
    ~NulCutStderr() {
        if (!m_cut) return;
        PyObject *type, *value, *tb;
        PyErr_Fetch(&type, &value, &tb);
        // Only our stand-in is put back: the display may have set its own.
        if (PySys_GetObject(const_cast<char*>("stderr")) == m_cut &&
            PySys_SetObject(const_cast<char*>("stderr"), m_real) != 0)
            PyErr_Clear();
        PyErr_Restore(type, value, tb);
        Py_DECREF(m_cut);
        Py_DECREF(m_real);
    }
    NulCutStderr(const NulCutStderr&) = delete;
    NulCutStderr& operator=(const NulCutStderr&) = delete;

private:
    PyObject* m_real = nullptr;
    PyObject* m_cut = nullptr;
};

// Whether the error's text holds a NUL. Only then is sys.stderr replaced:
// a test that put its own streams in place tells them by identity.
bool TextHoldsNul(PyObject* value) {
    if (!value || value == Py_None) return false;
    PyObject* text = PyObject_Str(value);
    const bool nul = text && PyString_Check(text) &&
                     std::memchr(PyString_AS_STRING(text), '\0', size_t(PyString_GET_SIZE(text)));
    Py_XDECREF(text);
    if (!text) PyErr_Clear();
    return nul;
}

// sys.excepthook while qorhost runs: notes the traceback for a watching
// test, then prints it as Python would.
PyObject* SimExceptHook(PyObject*, PyObject* args) {
    PyObject *type, *value, *tb;
    if (!PyArg_UnpackTuple(args, "excepthook", 3, 3, &type, &value, &tb)) return nullptr;
    // Ctrl-C in a script function the GUI called: the library reports it as
    // the call's failure and goes on, as a game must. Here it ends the run
    // as in python: raised again in the script code the event returns to,
    // which prints it if nothing catches it.
    if (PyThreadState_GET()->frame && PyExceptionClass_Check(type) &&
        PyObject_IsSubclass(type, PyExc_KeyboardInterrupt) == 1) {
        PyErr_SetInterrupt();
        Py_RETURN_NONE;
    }
    if (g_watching) {
        std::string text;
        PyObject* mod = PyImport_ImportModule("traceback");
        PyObject* lines = mod ? PyObject_CallMethod(mod, const_cast<char*>("format_exception"),
                                                    const_cast<char*>("OOO"), type, value, tb)
                              : nullptr;
        if (lines && PyList_Check(lines)) {
            for (Py_ssize_t k = 0; k < PyList_GET_SIZE(lines); ++k) {
                PyObject* line = PyList_GET_ITEM(lines, k);
                if (PyString_Check(line))
                    text.append(PyString_AS_STRING(line), PyString_GET_SIZE(line));
            }
        }
        if (!lines) PyErr_Clear();
        Py_XDECREF(lines);
        Py_XDECREF(mod);
        g_reports.push_back(Report{"traceback", 0, text, HostScriptOrigin(), ScriptStack()});
    }
    PyObject* display = PySys_GetObject(const_cast<char*>("__excepthook__"));  // borrowed
    if (!display) Py_RETURN_NONE;
    Py_INCREF(display);  // the display may replace itself
    std::optional<NulCutStderr> cut;
    if (TextHoldsNul(value)) cut.emplace();
    PyObject* r = PyObject_CallFunctionObjArgs(display, type, value, tb, nullptr);
    Py_DECREF(display);
    return r;
}

CQorWnd* LiveWnd(int wid) {
    CQorWnd* w = QorSim::FindWnd(wid);
    if (!w) PyErr_Format(PyExc_ValueError, "no window with id %d", wid);
    return w;
}

PyObject* SimLog(PyObject*, PyObject*) {
    std::vector<QorCommon::LogLine> lines;
    if (!CopyOf(QorCommon::QorLogCaptured(), lines)) return nullptr;
    return ListOf(lines, [](const QorCommon::LogLine& line) {
        return Py_BuildValue("(is#)", int(line.level), line.message.data(),
                             int(line.message.size()));
    });
}

PyObject* SimClearLog(PyObject*, PyObject*) {
    QorCommon::QorLogClearCaptured();
    Py_RETURN_NONE;
}

// The GUI's own failure reports are shown while the log is.
PyObject* SimEcho(PyObject*, PyObject* args) {
    int on = 1;
    if (!PyArg_ParseTuple(args, "i", &on)) return nullptr;
    QorCommon::QorLogSetEcho(on != 0);
    Py_RETURN_NONE;
}

PyObject* SimHostWindow(PyObject*, PyObject* args) {
    const char* cls = "CQorWnd";
    if (!PyArg_ParseTuple(args, "|s", &cls)) return nullptr;
    CQorWnd* w = CQorWndClass::CreateQorWndobject(cls);
    if (!w) return PyErr_Format(PyExc_ValueError, "no window class %s", cls);
    return PyInt_FromLong(w->GetWndID());
}

PyObject* SimDeleteWindow(PyObject*, PyObject* args) {
    int wid;
    if (!PyArg_ParseTuple(args, "i", &wid)) return nullptr;
    CQorWnd* w = LiveWnd(wid);
    if (!w) return nullptr;
    // A scroll bar lives and goes with its window, which holds it; one the
    // GUI is taking down already (its end, or its children's, being told)
    // would be freed under that teardown.
    if (w->IsSubWindow())
        return PyErr_Format(PyExc_ValueError, "window %d is a scroll bar: it goes with its window",
                            wid);
    if (w->IsGoing()) return PyErr_Format(PyExc_ValueError, "window %d is being deleted", wid);
    // The GUI tells the library of each window it deletes; one the library
    // holds for the scripts whose end would go untold (never created, or
    // destroyed and nobody's part) is not the GUI's to delete: its id would
    // name freed memory. The scripts delete it, with PyDeleteWnd.
    if (!w->TellsItsEnd() && !g_hostRegistered.count(wid) && w != g_root &&
        PyInintMoudleClass::GetQorWndByPyWndID(unsigned(wid)) == w)
        return PyErr_Format(
            PyExc_ValueError,
            "window %d is the scripts' and was never created: PyDeleteWnd deletes it", wid);
    delete w;
    Py_RETURN_NONE;
}

PyObject* SimRegister(PyObject*, PyObject* args) {
    int wid;
    if (!PyArg_ParseTuple(args, "i", &wid)) return nullptr;
    CQorWnd* w = LiveWnd(wid);
    if (!w) return nullptr;
    PyInintMoudleClass::RegisterProxyWnd(w);
    g_hostRegistered.insert(wid);
    Py_RETURN_NONE;
}

PyObject* SimUnregister(PyObject*, PyObject* args) {
    unsigned int wid;
    if (!PyArg_ParseTuple(args, "I", &wid)) return nullptr;
    PyInintMoudleClass::UnRegisterProxyWnd(wid);
    g_hostRegistered.erase(int(wid));
    Py_RETURN_NONE;
}

PyObject* SimLookup(PyObject*, PyObject* args) {
    unsigned int wid;
    if (!PyArg_ParseTuple(args, "I", &wid)) return nullptr;
    return PyBool_FromLong(PyInintMoudleClass::GetQorWndByPyWndID(wid) != nullptr);
}

PyObject* SimRoot(PyObject*, PyObject*) {
    return PyInt_FromLong(g_root && QorSim::FindWnd(g_rootId) == g_root ? g_rootId : 0);
}

PyObject* SimInit(PyObject*, PyObject*) {
    PyInintMoudleClass::Init();
    Py_RETURN_NONE;
}

// After Finit no window may report to the handler it carries: the GUI
// takes the released handler back from every window.
void UnhookAll() {
    for (CQorWnd* w : QorSim::LiveWindows()) w->RegisterPyHandler(nullptr);
}

PyObject* SimFinit(PyObject*, PyObject*) {
    PyInintMoudleClass::Finit();
    UnhookAll();
    Py_RETURN_NONE;
}

PyObject* SimSetRoot(PyObject*, PyObject* args) {
    int wid;
    if (!PyArg_ParseTuple(args, "i", &wid)) return nullptr;
    CQorWnd* w = LiveWnd(wid);
    if (!w) return nullptr;
    HoldRoot(w);
    PyInintMoudleClass::SetRootWnd(w);
    Py_RETURN_NONE;
}

PyObject* SimCheckWindowInfo(PyObject*, PyObject*) {
    PyInintMoudleClass::CheckWindowInfo();
    Py_RETURN_NONE;
}

PyObject* SimPrintWndNum(PyObject*, PyObject*) {
    PyInintMoudleClass::PrintWndNum();
    Py_RETURN_NONE;
}

PyObject* SimRecord(PyObject*, PyObject* args) {
    int on;
    if (!PyArg_ParseTuple(args, "i", &on)) return nullptr;
    QorSim::g_recording = on != 0;
    Py_RETURN_NONE;
}

PyObject* JValToPy(const QorSim::JVal& v) {
    switch (v.kind) {
        case QorSim::JVal::Int:
            return PyInt_FromLong(long(v.i));
        case QorSim::JVal::UInt:
            return PyLong_FromUnsignedLongLong(v.u);
        case QorSim::JVal::Real:
            return PyFloat_FromDouble(v.d);
        case QorSim::JVal::Bool:
            return PyBool_FromLong(long(v.i));
        case QorSim::JVal::Text:
            return PyString_FromStringAndSize(v.s.data(), Py_ssize_t(v.s.size()));
        case QorSim::JVal::Null:
            break;
    }
    Py_RETURN_NONE;
}

PyObject* SimJournal(PyObject*, PyObject* args) {
    int wid;
    if (!PyArg_ParseTuple(args, "i", &wid)) return nullptr;
    std::vector<QorSim::JournalEntry> entries;
    if (!CopyOf(QorSim::Journal(wid), entries)) return nullptr;
    return ListOf(entries, [](const QorSim::JournalEntry& e) -> PyObject* {
        PyObject* t = PyTuple_New(Py_ssize_t(e.args.size() + 1));
        if (!t) return nullptr;
        for (size_t k = 0; k <= e.args.size(); ++k) {
            PyObject* v = k == 0 ? PyString_FromString(e.op.c_str()) : JValToPy(e.args[k - 1]);
            if (!v) {
                Py_DECREF(t);
                return nullptr;
            }
            PyTuple_SET_ITEM(t, Py_ssize_t(k), v);
        }
        return t;
    });
}

PyObject* SimClearJournal(PyObject*, PyObject*) {
    QorSim::ClearJournal();
    Py_RETURN_NONE;
}

PyObject* SimPendingError(PyObject*, PyObject*) {
    // A library call that left an error behind shows up here, not as a raise.
    if (!PyErr_Occurred()) Py_RETURN_NONE;
    PyObject *type, *value, *tb;
    PyErr_Fetch(&type, &value, &tb);
    PyObject* text = PyObject_Repr(type ? type : Py_None);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(tb);
    return text;
}

PyObject* SimSetNextId(PyObject*, PyObject* args) {
    int wid;
    if (!PyArg_ParseTuple(args, "i", &wid)) return nullptr;
    QorSim::SetNextWndID(wid);
    Py_RETURN_NONE;
}

PyObject* SimSetCursor(PyObject*, PyObject* args) {
    int x, y;
    if (!PyArg_ParseTuple(args, "ii", &x, &y)) return nullptr;
    QorSim::SetCursorPos(x, y);
    Py_RETURN_NONE;
}

// ---- fire: raise an event on a window as the GUI would ----

using Fire = PyObject* (*)(int, PyObject*);

// One parameter of an event operation as fire reads it from the script's
// values: its format units, where the parser stores them, and the value the
// operation is handed.
template <class T>
struct FireArg;
template <>
struct FireArg<int> {
    static constexpr const char* kUnits = "i";
    int v = 0;
    auto Slots() { return std::make_tuple(&v); }
    bool Ready() { return true; }
    int Value() const { return v; }
};
template <>
struct FireArg<unsigned int> {
    static constexpr const char* kUnits = "I";
    unsigned int v = 0;
    auto Slots() { return std::make_tuple(&v); }
    bool Ready() { return true; }
    unsigned int Value() const { return v; }
};
template <>
struct FireArg<short> {
    static constexpr const char* kUnits = "h";
    short v = 0;
    auto Slots() { return std::make_tuple(&v); }
    bool Ready() { return true; }
    short Value() const { return v; }
};
template <>
struct FireArg<bool> {  // any int, true when not 0
    static constexpr const char* kUnits = "i";
    int v = 0;
    auto Slots() { return std::make_tuple(&v); }
    bool Ready() { return true; }
    bool Value() const { return v != 0; }
};
template <>
struct FireArg<const char*> {  // None is the null text
    static constexpr const char* kUnits = "z";
    const char* v = nullptr;
    auto Slots() { return std::make_tuple(&v); }
    bool Ready() { return true; }
    const char* Value() const { return v; }
};
template <>
struct FireArg<TPos> {
    static constexpr const char* kUnits = "ii";
    TPos v{0, 0};
    auto Slots() { return std::make_tuple(&v.x, &v.y); }
    bool Ready() { return true; }
    const TPos& Value() const { return v; }
};
template <>
struct FireArg<CTRL_MSG> {  // the sender by its id, 0 for none
    static constexpr const char* kUnits = "iIII";
    int sender = 0;
    CTRL_MSG v{nullptr, 0, 0, 0};
    auto Slots() { return std::make_tuple(&sender, &v.nParam1, &v.nParam2, &v.nParam3); }
    bool Ready() { return sender == 0 || (v.pSender = LiveWnd(sender)) != nullptr; }
    const CTRL_MSG& Value() const { return v; }
};

PyObject* FireAnswer(int r) {
    return PyInt_FromLong(r);
}
PyObject* FireAnswer(bool r) {
    return PyBool_FromLong(r);
}
PyObject* FireAnswer(TPos r) {
    return Py_BuildValue("(ii)", r.x, r.y);
}

template <class Op>
struct FireShape;
template <class R, class... P>
struct FireShape<R (IQorGUIScriptHandler::*)(int, P...)> {
    using Ret = R;
    using Args = std::tuple<FireArg<std::decay_t<P>>...>;
    static std::string Units() { return (std::string() + ... + FireArg<std::decay_t<P>>::kUnits); }
};

// The handler the window carries now, or null with the error set.
IQorGUIScriptHandler* HandlerOf(int wid) {
    CQorWnd* w = LiveWnd(wid);
    if (!w) return nullptr;
    IQorGUIScriptHandler* h = w->GetPyHandler();
    if (!h) PyErr_Format(PyExc_ValueError, "window %d carries no script handler", wid);
    return h;
}

// Raises the operation Op on the window as the GUI would: the values parsed
// after the operation's parameters ("NAME" names it in the parser's
// messages), its answer returned (None for none). The window and its
// handler are looked up after the values are read, since reading them may
// run script code (an __int__) that deletes the window or ends the library.
template <auto Op>
PyObject* FireOp(const char* name, int wid, PyObject* values) {
    using Shape = FireShape<decltype(Op)>;
    static const std::string format = Shape::Units() + ":" + name;
    typename Shape::Args args;
    const bool parsed = std::apply(
        [&](auto&... a) {
            return std::apply(
                [&](auto*... slot) { return PyArg_ParseTuple(values, format.c_str(), slot...); },
                std::tuple_cat(a.Slots()...));
        },
        args);
    if (!parsed) return nullptr;
    if (!std::apply([](auto&... a) { return (a.Ready() && ...); }, args)) return nullptr;
    IQorGUIScriptHandler* h = HandlerOf(wid);
    if (!h) return nullptr;
    const auto call = [&](auto&... a) { return (h->*Op)(wid, a.Value()...); };
    if constexpr (std::is_void_v<typename Shape::Ret>) {
        std::apply(call, args);
        Py_RETURN_NONE;
    } else {
        return FireAnswer(std::apply(call, args));
    }
}

const std::unordered_map<std::string, Fire>& FireTable() {
    // clang-format off
#define QOR_EVENT(OP, SCRIPT, ...)                                                         \
    {#OP, [](int wid, PyObject* v) -> PyObject* {                                     \
         return FireOp<&IQorGUIScriptHandler::OP>(#OP, wid, v);                       \
     }},
#define QOR_SCRIPT_FN(SCRIPT, ...)
    // clang-format on
    static const std::unordered_map<std::string, Fire> table = {
#include "ScriptEvents.def"
    };
#undef QOR_EVENT
#undef QOR_SCRIPT_FN
    return table;
}

// The GUI raises its events on its own thread, never on a script's: fire
// is entered on the GUI thread only, as every function reaching the GUI is.
PyObject* SimFire(PyObject*, PyObject* args) {
    const Py_ssize_t n = PyTuple_Size(args);
    if (n < 2) return PyErr_Format(PyExc_TypeError, "fire(wid, op, *values)");
    PyObject* head = PyTuple_GetSlice(args, 0, 2);
    int wid;
    const char* op;
    const bool ok = head && PyArg_ParseTuple(head, "is:fire", &wid, &op);
    Py_XDECREF(head);
    if (!ok) return nullptr;
    auto it = FireTable().find(op);
    if (it == FireTable().end()) return PyErr_Format(PyExc_ValueError, "no event %s", op);
    // Raised as before when the window is not there, without reading values.
    if (!HandlerOf(wid)) return nullptr;
    PyObject* values = PyTuple_GetSlice(args, 2, n);
    if (!values) return nullptr;
    PyObject* r = it->second(wid, values);
    Py_DECREF(values);
    return r;
}

// What the tree's node events carry for its first node with this text, 0
// for none: fire(wid, "OnLClickNode", tree_node(wid, text)) clicks it.
PyObject* SimTreeNode(PyObject*, PyObject* args) {
    int wid;
    const char* text;
    if (!PyArg_ParseTuple(args, "is:tree_node", &wid, &text)) return nullptr;
    auto* tree = dynamic_cast<CQorTreeCtrl*>(LiveWnd(wid));
    if (!tree) return PyErr_Format(PyExc_ValueError, "window %d is no tree", wid);
    return PyInt_FromLong(CQorTreeCtrl::EventValue(tree->FindNode(text)));
}

// The names of the windows below `from`, in the order a search by name meets them.
std::string NamesBelow(CQorWnd* from) {
    std::string names;
    std::vector<CQorWnd*> todo(from->GetChildren().rbegin(), from->GetChildren().rend());
    while (!todo.empty()) {
        CQorWnd* w = todo.back();
        todo.pop_back();
        if (!w->GetWndName().empty())
            names += (names.empty() ? "\"" : ", \"") + w->GetWndName() + "\"";
        todo.insert(todo.end(), w->GetChildren().rbegin(), w->GetChildren().rend());
    }
    return names.empty() ? std::string("none") : names;
}

// find(wid, "panel/amount"): the id of the window each part names in turn,
// each below the one before; a LookupError names the part not found and the
// names there are.
PyObject* SimFind(PyObject*, PyObject* args) {
    int wid;
    const char* path;
    if (!PyArg_ParseTuple(args, "is:find", &wid, &path)) return nullptr;
    CQorWnd* w = LiveWnd(wid);
    if (!w) return nullptr;
    const std::string whole(path);
    std::string so_far;
    size_t at = 0;
    for (;;) {
        const size_t slash = whole.find('/', at);
        const std::string part = whole.substr(at, slash == std::string::npos ? slash : slash - at);
        if (part.empty())
            return PyErr_Format(PyExc_ValueError, "find: \"%s\" has an empty part", path);
        CQorWnd* next = QorSim::FindNamedBelow(*w, part);  // no journal entry
        if (!next) {
            const std::string under =
                so_far.empty() ? "window " + std::to_string(wid) : "\"" + so_far + "\"";
            return PyErr_Format(PyExc_LookupError,
                                "find: no window named \"%s\" below %s (looking for \"%s\"); "
                                "the names there: %s",
                                part.c_str(), under.c_str(), path, NamesBelow(w).c_str());
        }
        w = next;
        so_far = whole.substr(0, slash);
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    return PyInt_FromLong(w->GetWndID());
}

// Adds key: value to the dict, taking the value made; false when either failed.
bool Put(PyObject* dict, const char* key, PyObject* value) {
    if (!value) return false;
    const int r = PyDict_SetItemString(dict, key, value);
    Py_DECREF(value);
    return r == 0;
}

// shows(wid): what the window shows, read from the GUI as the player sees
// it, by no call of the library (a test asking logs nothing, adopts
// nothing, and leaves the journal as it was).
PyObject* SimShows(PyObject*, PyObject* args) {
    int wid;
    if (!PyArg_ParseTuple(args, "i:shows", &wid)) return nullptr;
    CQorWnd* w = LiveWnd(wid);
    if (!w) return nullptr;
    // Read now, into plain values: making the dict's items may run script
    // code (a collection), which may delete the window. Reading is no
    // operation of the scripts': the journal is off meanwhile, and back on
    // however the reading ends (a text too large to copy, say).
    struct Quiet {
        bool was = QorSim::g_recording;
        Quiet() { QorSim::g_recording = false; }
        ~Quiet() { QorSim::g_recording = was; }
    };
    std::optional<Quiet> quiet(std::in_place);
    const std::string cls = w->GetWndClassName();
    const std::string text = w->GetQorWndText();
    const bool enabled = w->IsEnable(), visible = w->IsShow();
    int checked = -1, index = -2, pos = 0;
    bool hasPos = false, item = false, selected = false;
    if (auto* c = dynamic_cast<CQorCheckButton*>(w)) checked = c->GetCheck();
    if (auto* c = dynamic_cast<CQorItemWnd*>(w)) item = true, selected = c->IsSelected();
    if (auto* c = dynamic_cast<CQorListBox*>(w)) index = c->m_nSel;
    if (auto* c = dynamic_cast<CQorComboBox*>(w)) index = c->m_nSel;
    if (auto* c = dynamic_cast<CQorListCtrl*>(w)) index = c->m_nSel;
    if (auto* c = dynamic_cast<CQorListCtrl2*>(w)) index = c->m_nSel;
    if (auto* c = dynamic_cast<CQorProgress*>(w)) hasPos = true, pos = c->m_nPos;
    if (auto* c = dynamic_cast<CQorScrollBar*>(w)) {
        hasPos = true;
        pos = int(qorapi::TruncatedPos(c->m_fPos));  // as PyScrollBarGetPos answers it
    }
    quiet.reset();
    PyObject* d = PyDict_New();
    if (!d) return nullptr;
    bool ok = Put(d, "class", PyString_FromStringAndSize(cls.data(), Py_ssize_t(cls.size()))) &&
              Put(d, "text", PyString_FromStringAndSize(text.data(), Py_ssize_t(text.size()))) &&
              Put(d, "enabled", PyBool_FromLong(enabled)) &&
              Put(d, "visible", PyBool_FromLong(visible));
    if (ok && checked >= 0) ok = Put(d, "checked", PyInt_FromLong(checked));
    if (ok && item) ok = Put(d, "selected", PyBool_FromLong(selected));
    if (ok && index > -2) ok = Put(d, "selected", PyInt_FromLong(index));
    if (ok && hasPos) ok = Put(d, "pos", PyInt_FromLong(pos));
    if (!ok) {
        Py_DECREF(d);
        return nullptr;
    }
    return d;
}

PyObject* SimEvents(PyObject*, PyObject*) {
    PyObject* list = PyList_New(0);
    for (const auto& kv : FireTable()) {
        PyObject* s = PyString_FromString(kv.first.c_str());
        PyList_Append(list, s);
        Py_DECREF(s);
    }
    PyList_Sort(list);
    return list;
}

PyObject* SimRows(PyObject*, PyObject*) {
    return QorRowDeclarations();
}

PyObject* SimEventsTable(PyObject*, PyObject*) {
    return QorEventDeclarations();
}

PyMethodDef kSimMethods[] = {
    {QORHOST_FN("log", SimLog), METH_NOARGS, "the log lines as (level, message) tuples"},
    {QORHOST_FN("clear_log", SimClearLog), METH_NOARGS, "forget the log lines seen so far"},
    {QORHOST_FN("echo_log", SimEcho), METH_VARARGS,
     "echo_log(flag): also write log lines to the sink"},
    {QORHOST_GUI_FN("host_window", SimHostWindow), METH_VARARGS,
     "host_window(class): a GUI-owned window's id"},
    {QORHOST_GUI_FN("delete_window", SimDeleteWindow), METH_VARARGS,
     "delete_window(wid): the GUI deletes it"},
    {QORHOST_GUI_FN("register", SimRegister), METH_VARARGS, "register(wid): RegisterProxyWnd"},
    {QORHOST_GUI_FN("unregister", SimUnregister), METH_VARARGS,
     "unregister(wid): UnRegisterProxyWnd"},
    {QORHOST_GUI_FN("lookup", SimLookup), METH_VARARGS,
     "lookup(wid): whether GetQorWndByPyWndID finds it"},
    {QORHOST_GUI_FN("root", SimRoot), METH_NOARGS, "the root window's id"},
    {QORHOST_GUI_FN("set_root", SimSetRoot), METH_VARARGS, "set_root(wid): SetRootWnd"},
    {QORHOST_GUI_FN("init", SimInit), METH_NOARGS, "Init"},
    {QORHOST_GUI_FN("finit", SimFinit), METH_NOARGS, "Finit"},
    {QORHOST_GUI_FN("check_window_info", SimCheckWindowInfo), METH_NOARGS, "CheckWindowInfo"},
    {QORHOST_GUI_FN("print_wnd_num", SimPrintWndNum), METH_NOARGS, "PrintWndNum"},
    {QORHOST_GUI_FN("record", SimRecord), METH_VARARGS, "record(flag): journal GUI operations"},
    {QORHOST_FN("journal", SimJournal), METH_VARARGS,
     "journal(wid): the operations called on a window"},
    {QORHOST_FN("clear_journal", SimClearJournal), METH_NOARGS, "forget the journal"},
    {QORHOST_GUI_FN("fire", SimFire), METH_VARARGS, "fire(wid, op, *values): raise an event"},
    {QORHOST_FN("events", SimEvents), METH_NOARGS, "the names fire knows"},
    {QORHOST_FN("rows", SimRows), METH_NOARGS,
     "the declarations of PyWindowProxy's functions, in order"},
    {QORHOST_FN("events_table", SimEventsTable), METH_NOARGS,
     "the records of the script functions the library calls, in order"},
    {QORHOST_GUI_FN("find", SimFind), METH_VARARGS,
     "find(wid, path): the id of the window named by the path below wid ('panel/amount': each "
     "part below the one before, as PyGetDlgChild finds it); LookupError when a part is missing"},
    {QORHOST_GUI_FN("shows", SimShows), METH_VARARGS,
     "shows(wid): what the window shows, as a dict: class, text, enabled, visible; checked "
     "(check buttons), selected (item windows: a bool; lists and combo boxes: the index, -1 for "
     "none), pos (progress and scroll bars); read without calling the library"},
    {QORHOST_GUI_FN("tree_node", SimTreeNode), METH_VARARGS,
     "tree_node(wid, text): a node as its events carry it"},
    {QORHOST_FN("pending_error", SimPendingError), METH_NOARGS,
     "the error left pending, cleared; or None"},
    {QORHOST_GUI_FN("set_next_id", SimSetNextId), METH_VARARGS,
     "set_next_id(wid): id of the next window"},
    {QORHOST_GUI_FN("set_cursor", SimSetCursor), METH_VARARGS,
     "set_cursor(x, y): the screen cursor"},
    {QORHOST_GUI_FN("snapshot", SimSnapshot), METH_VARARGS,
     "snapshot(path[, title[, captions]]): the windows as an SVG file; captions 1 names each "
     "box's class, id and name and shows hidden windows (default: QORHOST_CAPTIONS)"},
    {QORHOST_GUI_FN("picture", SimPicture), METH_VARARGS,
     "picture(wid[, title[, captions]]): the SVG text of the window and what it holds, without "
     "window ids, as a reference picture keeps it"},
    {QORHOST_FN("watch", SimWatch), METH_VARARGS, "watch(flag): gather reports for take_reports"},
    {QORHOST_FN("take_reports", SimTakeReports), METH_NOARGS,
     "the reports since the last take, as (kind, level, text, origin, stack); kind is "
     "'log', 'gui' or 'traceback', stack the script frames then running as (file, line, "
     "function), innermost first"},
    {QORHOST_FN("gui_faults", SimGuiFaults), METH_NOARGS,
     "the GUI's own failure reports, oldest first"},
    {QORHOST_FN("clear_gui_faults", SimClearGuiFaults), METH_NOARGS,
     "forget the GUI's failure reports"},
    {QORHOST_FN("excepthook", SimExceptHook), METH_VARARGS,
     "sys.excepthook: notes tracebacks, prints them"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

void QorSimNoteGuiFault(const std::string& text) {
    if (g_watching) g_reports.push_back(Report{"gui", 0, text, HostScriptOrigin(), ScriptStack()});
}

namespace {

PyObject* g_excepthook = nullptr;  // sys.excepthook, the same object as qorsim.excepthook

// Made on the first import: a start that never imports qorsim does not
// pay for its functions and key names.
void MakeQorSimModule() {
    PyObject* m = Py_InitModule4(const_cast<char*>("qorsim"), kSimMethods,
                                 const_cast<char*>("The GUI's side, played by the host."), nullptr,
                                 PYTHON_API_VERSION);
    if (!m) return;
    // The import machinery calls this, and nothing may be thrown into it: a
    // key name that cannot be made for want of memory leaves the gestures
    // out, the failure printed.
    try {
        AddGestures(m);
    } catch (...) {
        qorhost::ErrorFromCpp("qorsim");
        PyErr_Print();
    }
    if (g_excepthook) {
        Py_INCREF(g_excepthook);
        if (PyModule_AddObject(m, "excepthook", g_excepthook) != 0) PyErr_Print();
    }
}

}  // namespace

void RegisterQorSimModule() {
    PyImport_AppendInittab(const_cast<char*>("qorsim"), MakeQorSimModule);
}

void InitQorSimModule(CQorWnd* root) {
    qorhost::SetGuiThread();
    HoldRoot(root);
    QorCommon::QorLogSetListener(NoteLogLine);
    PyMethodDef* def = kSimMethods;
    while (def->ml_name && std::strcmp(def->ml_name, "excepthook") != 0) ++def;
    PyObject* name = PyString_FromString("qorsim");
    Py_XDECREF(g_excepthook);
    g_excepthook = name ? PyCFunction_NewEx(def, nullptr, name) : nullptr;
    Py_XDECREF(name);
    if (!g_excepthook || PySys_SetObject(const_cast<char*>("excepthook"), g_excepthook) != 0)
        PyErr_Print();
}

void ShutDownGui() {
    UnhookAll();
    // Top-level windows take their children with them, and a child that its
    // parent does not own is left at the top: pass after pass, until none is
    // left. Each pass deletes what was at the top when it began, in one walk,
    // however many windows a long run left behind.
    for (;;) {
        std::vector<std::pair<CQorWnd*, int>> tops;
        for (CQorWnd* w : QorSim::LiveWindows())
            if (!w->GetParent()) tops.emplace_back(w, w->GetWndID());
        if (tops.empty()) break;
        for (const auto& [w, wid] : tops)
            if (QorSim::FindWnd(wid) == w) delete w;
    }
    HoldRoot(nullptr);
}
