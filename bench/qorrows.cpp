// qorrows: every function of "PyWindowProxy" and every event of the handler,
// each timed against its own floor, the cases made from the row and event
// tables (bench/rowcases.py) rather than written one by one:
//
//   row.NAME    the function called from a Python loop (lib) against the
//               same row's body behind a bare built-in that reads its tuple
//               in place and works on a window it already holds (floor,
//               floors.cpp): the same GUI operation, the same answer; and
//               the same loop with `pass` for the call (loop), which the
//               report takes off both sides;
//   event.OP    the handler's operation (lib) against the bare call of the
//               script function it calls, with the same values in a tuple
//               built in place (floor).
//
// With QORBENCH_SCRIPTS=shipped the shipped script framework
// (script/gameclient/gui) is imported instead of the benchmark's own event
// functions, and the script-side groups run:
//
//   script.event        an event through PyGUIProxy to a listed window's
//                       method (lib), the bare call of a function that does
//                       nothing with the same values (floor), the direct
//                       call of the same method (direct);
//   script.method       a PyWndBase method down to the GUI (lib) against
//                       the direct PyWindowProxy call (direct);
//   script.dialog       a dialog of 53 windows opened from its layout through
//                       PyWndBase, its 52 controls bound with child(), and
//                       deleted (lib); the same through the library's
//                       functions alone (library); the GUI's own work of it
//                       in C++ (floor). A call is a 25th of a dialog.
//   script.rect         PyGetWindowRect with the shipped factory (lib)
//                       against a bare built-in that reads its tuple in
//                       place and answers a long (direct).
//
//   qorrows [benchmark flags]      the groups (scripts/bench.sh runs them)
//   qorrows --list                 every CASE --instr takes
//   qorrows --memory               bytes per tree node: the GUI's own, through
//                                  the library, and after a first walk
//   qorrows --list-apart           the events whose handler calls no script
//                                  (listed apart from the counted ones)
//   qorrows --instr [--blocks N1 N2] [--only VARIANT] CASE...
//                                  under valgrind --tool=callgrind
//                                  --collect-atstart=no: for each case
//                                  (each variant, or only VARIANT) two
//                                  blocks of calls (500 and 2,500 unless
//                                  given), each dumped as "CASE.VARIANT N"
//                                  (bench/instr.py takes the difference
//                                  per call)
//
// Linked with the library's static archive: the floors share its handler
// and registry (one copy of each in the process).

#include <Python.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "QorCommon/QorLog.h"
#include "QorGUI/IQorGUIScriptHandler.h"
#include "QorGUI/QorControls.h"
#include "QorGUI/QorWnd.h"
#include "PyCompat.h"
#include "QorGUIPyProxy.h"
#include "QorRowDecls.h"
#include "floors.h"
#include "group.h"

namespace {

constexpr long kCalls = 1000;  // calls per timed block

PyObject* MainDict() {
    return PyModule_GetDict(PyImport_AddModule("__main__"));
}

[[noreturn]] void Die(const std::string& what) {
    if (PyErr_Occurred()) PyErr_Print();
    std::fprintf(stderr, "qorrows: %s\n", what.c_str());
    std::exit(2);
}

void Exec(const std::string& code) {
    PyObject* r = PyRun_String(code.c_str(), Py_file_input, MainDict(), MainDict());
    if (!r) Die("setup failed: " + code);
    Py_DECREF(r);
}

// A new reference to rowcases.NAME(*args), or death.
PyObject* Cases(const char* fn, PyObject* args) {
    PyObject* mod = PyImport_ImportModule("rowcases");
    if (!mod) Die("no rowcases");
    PyObject* f = PyObject_GetAttrString(mod, fn);
    Py_DECREF(mod);
    if (!f) Die(std::string("rowcases has no ") + fn);
    PyObject* r = PyObject_Call(f, args, nullptr);
    Py_DECREF(f);
    if (!r) Die(std::string("rowcases.") + fn + " failed");
    return r;
}
PyObject* Cases(const char* fn) {
    PyObject* args = PyTuple_New(0);
    PyObject* r = Cases(fn, args);
    Py_DECREF(args);
    return r;
}
PyObject* Cases(const char* fn, const std::string& name) {
    PyObject* args = Py_BuildValue("(s)", name.c_str());
    PyObject* r = Cases(fn, args);
    Py_DECREF(args);
    return r;
}

std::vector<std::string> Names(const char* fn) {
    PyObject* list = Cases(fn);
    std::vector<std::string> out;
    for (Py_ssize_t k = 0; k < PyList_Size(list); ++k)
        out.push_back(PyString_AsString(PyList_GET_ITEM(list, k)));
    Py_DECREF(list);
    return out;
}

bool CallHook(PyObject* hook) {
    if (hook == Py_None) return true;
    PyObject* r = PyObject_CallObject(hook, nullptr);
    if (!r) {
        PyErr_Print();
        return false;
    }
    Py_DECREF(r);
    return true;
}

// ---- events: the handler's operations called with C values ----

// Reads the C value of one parameter from the event's values, in order.
template <class T>
struct Take;
template <>
struct Take<int> {
    static int From(PyObject* v, Py_ssize_t& k) {
        return int(PyInt_AsLong(PyTuple_GetItem(v, k++)));
    }
};
template <>
struct Take<unsigned int> {
    static unsigned int From(PyObject* v, Py_ssize_t& k) {
        return unsigned(PyInt_AsUnsignedLongMask(PyTuple_GetItem(v, k++)));
    }
};
template <>
struct Take<short> {
    static short From(PyObject* v, Py_ssize_t& k) {
        return short(PyInt_AsLong(PyTuple_GetItem(v, k++)));
    }
};
template <>
struct Take<bool> {
    static bool From(PyObject* v, Py_ssize_t& k) {
        return PyObject_IsTrue(PyTuple_GetItem(v, k++)) == 1;
    }
};
template <>
struct Take<const char*> {  // None: no text; the values tuple outlives the case
    static const char* From(PyObject* v, Py_ssize_t& k) {
        PyObject* o = PyTuple_GetItem(v, k++);
        return o == Py_None ? nullptr : PyString_AsString(o);
    }
};
template <>
struct Take<TPos> {
    static TPos From(PyObject* v, Py_ssize_t& k) {
        TPos p;
        p.x = Take<int>::From(v, k);
        p.y = Take<int>::From(v, k);
        return p;
    }
};
template <>
struct Take<CTRL_MSG> {  // the sender's id (0: none), then the three parameters
    static CTRL_MSG From(PyObject* v, Py_ssize_t& k) {
        CTRL_MSG cm{nullptr, 0, 0, 0};
        const int sender = Take<int>::From(v, k);
        if (sender) cm.pSender = PyInintMoudleClass::GetQorWndByPyWndID(unsigned(sender));
        cm.nParam1 = Take<unsigned int>::From(v, k);
        cm.nParam2 = Take<unsigned int>::From(v, k);
        cm.nParam3 = Take<unsigned int>::From(v, k);
        return cm;
    }
};

using EventLoop = std::function<bool(long)>;

// `n` calls of the operation with the values read once; the loop is the
// handler's calls alone.
template <class R, class... A>
EventLoop Bind(R (IQorGUIScriptHandler::*op)(int, A...), IQorGUIScriptHandler* h, int wid,
               PyObject* values) {
    Py_ssize_t k = 0;
    const std::tuple<std::decay_t<A>...> c{Take<std::decay_t<A>>::From(values, k)...};
    if (PyErr_Occurred() || k != PyTuple_Size(values)) Die("event values do not fit");
    return [op, h, wid, c](long n) {
        for (long j = 0; j < n; ++j)
            std::apply([&](const auto&... a) { benchmark::DoNotOptimize((h->*op)(wid, a...)); }, c);
        return true;
    };
}
// void operations answer nothing to keep.
template <class... A>
EventLoop Bind(void (IQorGUIScriptHandler::*op)(int, A...), IQorGUIScriptHandler* h, int wid,
               PyObject* values) {
    Py_ssize_t k = 0;
    const std::tuple<std::decay_t<A>...> c{Take<std::decay_t<A>>::From(values, k)...};
    if (PyErr_Occurred() || k != PyTuple_Size(values)) Die("event values do not fit");
    return [op, h, wid, c](long n) {
        for (long j = 0; j < n; ++j) std::apply([&](const auto&... a) { (h->*op)(wid, a...); }, c);
        return true;
    };
}

using Binder = EventLoop (*)(IQorGUIScriptHandler*, int, PyObject*);
#define QOR_EVENT(OP)                                                               \
    {                                                                               \
#OP, [](IQorGUIScriptHandler * h, int wid,                                  \
                PyObject* v) { return Bind(&IQorGUIScriptHandler::OP, h, wid, v); } \
    }
// The handler interface, operation by operation: the event table names
// which of them run, with what values.
const std::map<std::string, Binder>& Operations() {
    static const std::map<std::string, Binder> ops = {
        QOR_EVENT(OnCommand),        QOR_EVENT(OnChildmsg),     QOR_EVENT(OnHeld),
        QOR_EVENT(OnDrag),           QOR_EVENT(OnActive),       QOR_EVENT(OnCreate),
        QOR_EVENT(OnResCreate),      QOR_EVENT(OnChildCreate),  QOR_EVENT(OnParentWndMoved),
        QOR_EVENT(OnWndMoved),       QOR_EVENT(OnWndShow),      QOR_EVENT(OnPreShowtMouseDesc),
        QOR_EVENT(OnPreDestroy),     QOR_EVENT(OnDestroyed),    QOR_EVENT(OnSetWindowRect),
        QOR_EVENT(OnMouseEnter),     QOR_EVENT(OnMouseLeave),   QOR_EVENT(OnChar),
        QOR_EVENT(OnImeChar),        QOR_EVENT(OnKeyDown),      QOR_EVENT(OnKeyUp),
        QOR_EVENT(OnMButtonDBClick), QOR_EVENT(OnMButtonDown),  QOR_EVENT(OnMButtonUp),
        QOR_EVENT(OnMouseWheel),     QOR_EVENT(OnSetCursor),    QOR_EVENT(OnMouseMove),
        QOR_EVENT(OnLButtonDBClick), QOR_EVENT(OnLButtonDown),  QOR_EVENT(OnLButtonUp),
        QOR_EVENT(OnRButtonDBClick), QOR_EVENT(OnRButtonDown),  QOR_EVENT(OnRButtonUp),
        QOR_EVENT(OnPosChanged),     QOR_EVENT(OnCheck),        QOR_EVENT(OnMatchMaxTextLength),
        QOR_EVENT(OnNodeExpand),     QOR_EVENT(OnLClickNode),   QOR_EVENT(OnLDBClickNode),
        QOR_EVENT(OnRClickNode),     QOR_EVENT(OnRDBClickNode),
    };
    return ops;
}

IQorGUIScriptHandler* HandlerOf(int wid) {
    CQorWnd* w = PyInintMoudleClass::GetQorWndByPyWndID(unsigned(wid));
    if (!w || !w->GetPyHandler()) Die("no window with a handler under " + std::to_string(wid));
    return w->GetPyHandler();
}

EventLoop EventOf(const std::string& op, int wid, PyObject* values) {
    auto it = Operations().find(op);
    if (it == Operations().end()) Die("the handler has no " + op);
    return it->second(HandlerOf(wid), wid, values);
}

// qorfloor.fire(op, wid, values): the operation once, as the GUI raises it.
PyObject* Fire(PyObject*, PyObject* args) {
    const char* op;
    int wid;
    PyObject* values;
    if (!PyArg_ParseTuple(args, "siO!", &op, &wid, &PyTuple_Type, &values)) return nullptr;
    if (!EventOf(op, wid, values)(1)) return nullptr;
    Py_RETURN_NONE;
}

// A fresh object of the same value: what the handler makes for each event.
PyObject* Fresh(PyObject* o) {
    if (PyInt_CheckExact(o)) return PyInt_FromLong(PyInt_AS_LONG(o));
    if (PyLong_CheckExact(o)) {
        const long v = PyLong_AsLong(o);
        if (v == -1 && PyErr_Occurred()) {
            PyErr_Clear();
            return PyLong_FromUnsignedLong(PyLong_AsUnsignedLong(o));
        }
        return PyLong_FromLong(v);
    }
    if (PyString_CheckExact(o))
        return PyString_FromStringAndSize(PyString_AS_STRING(o), PyString_GET_SIZE(o));
    if (o == Py_None || PyBool_Check(o)) {
        Py_INCREF(o);
        return o;
    }
    PyErr_Format(PyExc_TypeError, "qorrows: no fresh %s", Py_TYPE(o)->tp_name);
    return nullptr;
}

// The bare call of `fn` with `recorded`'s values, the tuple built in place
// at each call.
EventLoop BareCall(PyObject* fn, PyObject* recorded) {
    return [fn, recorded](long n) {
        const Py_ssize_t size = PyTuple_GET_SIZE(recorded);
        for (long j = 0; j < n; ++j) {
            PyObject* args = PyTuple_New(size);
            if (!args) return false;
            for (Py_ssize_t k = 0; k < size; ++k) {
                PyObject* v = Fresh(PyTuple_GET_ITEM(recorded, k));
                if (!v) {
                    Py_DECREF(args);
                    return false;
                }
                PyTuple_SET_ITEM(args, k, v);
            }
            PyObject* r = PyObject_Call(fn, args, nullptr);
            Py_DECREF(args);
            if (!r) {
                PyErr_Print();
                return false;
            }
            Py_DECREF(r);
        }
        return true;
    };
}

// qorfloor.hold(wid): the window the floors work on.
PyObject* Hold(PyObject*, PyObject* args) {
    int wid;
    if (!PyArg_ParseTuple(args, "i", &wid)) return nullptr;
    qorfloor::g_held = wid ? PyInintMoudleClass::GetQorWndByPyWndID(unsigned(wid)) : nullptr;
    if (wid && !qorfloor::g_held) return PyErr_Format(PyExc_ValueError, "no window %d", wid);
    Py_RETURN_NONE;
}

// qorfloor.direct_i(wid): a bare built-in reading its tuple in place,
// answering a long.
PyObject* DirectI(PyObject*, PyObject* args) {
    if (!PyTuple_Check(args) || PyTuple_GET_SIZE(args) != 1 ||
        !PyInt_Check(PyTuple_GET_ITEM(args, 0))) {
        PyErr_SetString(PyExc_TypeError, "direct_i(int)");
        return nullptr;
    }
    return PyLong_FromLong(0);
}

// qorfloor.host_window(wid): a window the host registered, given the
// handler of window `wid`; its entry stays when its end is told, whereas
// OnPreDestroy removes a window the scripts made at its first call and
// would time the not-found path after it.
PyObject* HostWindow(PyObject*, PyObject* args) {
    int wid;
    if (!PyArg_ParseTuple(args, "i", &wid)) return nullptr;
    static CQorWnd* w = nullptr;
    if (!w) {
        w = CQorWndClass::CreateQorWndobject("CQorWnd");
        w->RegisterPyHandler(HandlerOf(wid));
        PyInintMoudleClass::RegisterProxyWnd(w);
    }
    return PyInt_FromLong(w->GetWndID());
}

// qorfloor.dialog(path, names): the GUI's own work of a dialog opened from
// its layout, its controls found by name, and deleted, in C++ alone: the
// floor of the framework's dialog case. The root is the library's, as the
// scripts' dialogs have it.
PyObject* Dialog(PyObject*, PyObject* args) {
    const char* path;
    PyObject* names;
    if (!PyArg_ParseTuple(args, "sO!", &path, &PyTuple_Type, &names)) return nullptr;
    CQorWnd* w = CQorWndClass::CreateQorWndobject("CQorWnd");
    if (!w || w->Create(path, PyInintMoudleClass::GetQorWndByPyWndID(0)) != 1) {
        delete w;
        return PyErr_Format(PyExc_RuntimeError, "the GUI could not open %s", path);
    }
    long found = 0;
    for (Py_ssize_t k = 0; k < PyTuple_GET_SIZE(names); ++k)
        found += w->GetDlgChild(PyString_AsString(PyTuple_GET_ITEM(names, k))) ? 1 : 0;
    delete w;
    return PyLong_FromLong(found);
}

// qorfloor.fill_trees(ids, nodes): `nodes` nodes in each tree of the ids
// (ten at the top, the rest below them), inserted by the GUI alone: trees
// whose nodes the library has never seen, for a first walk.
PyObject* FillTrees(PyObject*, PyObject* args) {
    PyObject* ids;
    int nodes;
    if (!PyArg_ParseTuple(args, "O!i", &PyList_Type, &ids, &nodes)) return nullptr;
    for (Py_ssize_t t = 0; t < PyList_GET_SIZE(ids); ++t) {
        const unsigned wid = unsigned(PyInt_AsLong(PyList_GET_ITEM(ids, t)));
        auto* tree = dynamic_cast<CQorTreeCtrl*>(PyInintMoudleClass::GetQorWndByPyWndID(wid));
        if (!tree) return PyErr_Format(PyExc_ValueError, "no tree %u", wid);
        std::vector<TreeNode*> top;
        for (int k = 0; k < nodes; ++k) {
            TreeNode* parent = top.size() < 10 ? nullptr : top[size_t(k) % top.size()];
            TreeNode* made = tree->InsertNode(parent, "n", nullptr, nullptr, 0, 0);
            if (!parent) top.push_back(made);
        }
    }
    Py_RETURN_NONE;
}

// qorfloor.heap_bytes(): the bytes the C heap holds in use, mapped blocks too (Python's small
// objects come from arenas the heap gives, in 256 KB pieces).
PyObject* HeapBytes(PyObject*, PyObject*) {
    const struct mallinfo2 m = mallinfo2();  // big blocks are mapped apart: hblkhd
    return PyLong_FromUnsignedLongLong((unsigned long long)(m.uordblks + m.hblkhd));
}

// The functions' declarations, as qorsim.rows() answers them in qorhost.
PyObject* Rows(PyObject*, PyObject*) {
    return QorRowDeclarations();
}

std::vector<PyMethodDef> g_methods;

void StartPython(char* argv0, bool shipped) {
    QorCommon::QorLogSetCapture(false);
    QorCommon::QorLogSetEcho(false);
    setenv("QORGUI_LAYOUT_DIR", QORBENCH_SOURCE_ROOT "/samples/layouts", 0);
    Py_SetProgramName(argv0);
    Py_Initialize();
    g_methods = qorfloor::Table();
    g_methods.push_back({"fire", Fire, METH_VARARGS, nullptr});
    g_methods.push_back({"hold", Hold, METH_VARARGS, nullptr});
    g_methods.push_back({"direct_i", DirectI, METH_VARARGS, nullptr});
    g_methods.push_back({"rows", Rows, METH_NOARGS, nullptr});
    g_methods.push_back({"host_window", HostWindow, METH_VARARGS, nullptr});
    g_methods.push_back({"dialog", Dialog, METH_VARARGS, nullptr});
    g_methods.push_back({"fill_trees", FillTrees, METH_VARARGS, nullptr});
    g_methods.push_back({"heap_bytes", HeapBytes, METH_NOARGS, nullptr});
    g_methods.push_back({nullptr, nullptr, 0, nullptr});
    Py_InitModule4(const_cast<char*>("qorfloor"), g_methods.data(), nullptr, nullptr,
                   PYTHON_API_VERSION);
    const std::string scripts =
        shipped ? QORBENCH_SOURCE_ROOT : QORBENCH_SOURCE_ROOT "/bench/scripts";
    Exec(
        "import sys\nsys.dont_write_bytecode = True\n"
        "sys.path[0:0] = ['" +
        scripts + "', '" QORBENCH_SOURCE_ROOT "/bench', '" + QORBENCH_SOURCE_ROOT "/tests/py']\n");
    PyInintMoudleClass::InitGlobalPyWindowMoudle();
    PyInintMoudleClass::InitIOHook();
    PyInintMoudleClass::Init();
    qorfloor::ShareCaches(true);  // as Init switched the library's on
    PyInintMoudleClass::SetRootWnd(CQorWndClass::CreateQorWndobject("CQorWnd"));
    PyObject* r = Cases("start", shipped ? "shipped" : "bench");
    Py_DECREF(r);
}

// ---- the cases ----

struct Case {
    std::vector<Variant> variants;
    std::function<bool()> before;  // once, before the first block
    bool dispatched = true;        // false: an event whose handler calls no script
};

Variant PyRunner(const std::string& name, PyObject* run, PyObject* after, PyObject* ready) {
    Variant v{name, [run](long n) { return CallRunner(run, n); }, {}, {}};
    if (after != Py_None)
        v.after = [after] {
            if (!CallHook(after)) Die("an after-block hook failed");
        };
    if (ready && ready != Py_None)
        v.ready = [ready](long n) {
            if (!CallRunner(ready, n)) Die("a before-block hook failed");
        };
    return v;
}

// rowcases.case(NAME) answers {variant: (runner, after[, ready])} and
// 'before', or,
// for an event, {'event': (op, wid, values), 'fn': the script function,
// 'recorded': the values the handler gave it}.
Case MakeCase(const std::string& name) {
    PyObject* d = Cases("case", name);  // kept: the closures borrow from it
    Case c;
    PyObject* ev = PyDict_GetItemString(d, "event");
    if (ev) {
        const char* op = PyString_AsString(PyTuple_GetItem(ev, 0));
        const int wid = int(PyInt_AsLong(PyTuple_GetItem(ev, 1)));
        PyObject* values = PyTuple_GetItem(ev, 2);
        c.variants.push_back({"lib", EventOf(op, wid, values), {}});
        c.variants.push_back(
            {"floor",
             BareCall(PyDict_GetItemString(d, "fn"), PyDict_GetItemString(d, "recorded")),
             {}});
        PyObject* dispatched = PyDict_GetItemString(d, "dispatched");
        c.dispatched = !dispatched || PyObject_IsTrue(dispatched) == 1;
        PyObject* extra = PyDict_GetItemString(d, "direct");  // script.event only
        if (extra) c.variants.push_back({"direct", BareCall(extra, values), {}});
    } else {
        PyObject* order = PyDict_GetItemString(d, "order");
        for (Py_ssize_t k = 0; k < PyList_Size(order); ++k) {
            const char* v = PyString_AsString(PyList_GET_ITEM(order, k));
            PyObject* pair = PyDict_GetItemString(d, v);
            c.variants.push_back(
                PyRunner(v, PyTuple_GetItem(pair, 0), PyTuple_GetItem(pair, 1),
                         PyTuple_Size(pair) > 2 ? PyTuple_GetItem(pair, 2) : nullptr));
        }
    }
    if (PyErr_Occurred()) Die("case " + name + " is malformed");
    PyObject* before = PyDict_GetItemString(d, "before");
    if (before) c.before = [before] { return CallHook(before); };
    return c;
}

void BM_Case(benchmark::State& state, std::string name) {
    Case c = MakeCase(name);
    if (c.before && !c.before()) Die("before " + name);
    RunGroup(state, c.variants, kCalls);
    if (!c.dispatched) state.counters["undispatched"] = 1;
}

// Two blocks of each variant under callgrind, each dumped on its own.
int Instr(const std::vector<std::string>& argv) {
    InstrArgs args{500, 2500, {}, {}};
    if (!ParseInstrArgs(argv, args)) Die("--blocks N1 N2 wants 0 < N1 < N2");
    for (const std::string& name : args.cases) {
        Case c = MakeCase(name);
        if (c.before && !c.before()) Die("before " + name);
        if (!CountBlocks(name, c.variants, args)) Die(name + " raised");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* scripts = std::getenv("QORBENCH_SCRIPTS");
    const bool shipped = scripts && std::strcmp(scripts, "shipped") == 0;
    StartPython(argv[0], shipped);
    int status = 0;
    if (argc >= 2 && std::strcmp(argv[1], "--instr") == 0) {
        status = Instr(std::vector<std::string>(argv + 2, argv + argc));
    } else if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const std::string& n : Names("names")) std::printf("%s\n", n.c_str());
    } else if (argc == 2 && std::strcmp(argv[1], "--memory") == 0) {
        for (const std::string& line : Names("memory")) std::printf("%s\n", line.c_str());
    } else if (argc == 2 && std::strcmp(argv[1], "--list-apart") == 0) {
        for (const std::string& n : Names("names"))
            if (n.rfind("event.", 0) == 0 && !MakeCase(n).dispatched)
                std::printf("%s\n", n.c_str());
    } else {
        for (const std::string& n : Names("names"))
            benchmark::RegisterBenchmark(n.c_str(), BM_Case, n);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::fflush(stdout);
    return status;
}
