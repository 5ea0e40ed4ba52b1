// qorsim's events: fire raises any operation of the script handler on a
// window as the GUI would, each read from its record in ScriptEvents.def;
// events and events_table name them, tree_node gives a node as the tree's
// events carry it.

#include <Python.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>

#include "QorGUI/IQorGUIScriptHandler.h"
#include "QorGUI/QorControls.h"
#include "QorGUI/QorWnd.h"
#include "QorRowDecls.h"
#include "QorSimParts.h"

namespace {

using qorsim::LiveWnd;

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
    // clang-format on
    static const std::unordered_map<std::string, Fire> table = {
#include "ScriptEvents.def"
    };
    return table;
}

}  // namespace

namespace qorsim {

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

PyObject* SimEventsTable(PyObject*, PyObject*) {
    return QorEventDeclarations();
}

}  // namespace qorsim
