// qorbench: the two roads through the proxy, GUI events into scripts and
// script calls into the GUI, each timed against the Python work that no
// bridge can avoid:
//
//   limit   the same PyObject_CallFunction of the same script function
//           (events), or a bare built-in with the same format that parses
//           it with PyArg_ParseTuple and answers a long (script calls);
//   direct  the bare built-in again, reading its arguments straight from
//           the tuple: the least any built-in can do with them;
//   floor   direct plus the same GUI operation on a window it already
//           holds and the same answer: all that is left of "lib" once the
//           id lookup and the frame are taken away;
//   ctypes  the same GUI operation through a ctypes shim, what a team
//           might write instead.
//
// Also: registry sizes, tree walks, binding time, and C++ heap allocations
// per call (a counting operator new, heapcount.cpp).
//
//   qorbench [benchmark flags]   the suite (scripts/bench.sh runs it)
//   qorbench --count CASE N      only N calls of CASE, for callgrind
//                                (trees: tree.SHAPE/NODES.lib|gui|fresh|build)
//   qorbench --list              the CASE names --count takes
//   qorbench --instr [--blocks N1 N2] [--only VARIANT] spread.PyGetStyle/WINDOWS...
//                                the spread case's blocks under callgrind
//                                (tests/flat_guard.py)

#include <Python.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "QorCommon/QorLog.h"
#include "QorGUI/QorControls.h"
#include "QorGUI/QorWnd.h"
#include "QorGUIPyProxy.h"
#include "PyCompat.h"
#include "group.h"
#include "heapcount.h"

namespace {

constexpr int kCallsPerIteration = 1000;  // script calls per timed Python loop
constexpr int kSpreadCalls = 1024;        // ids visited by a spread loop
constexpr int kListBoxChunk = 1000;       // items added before the box is emptied

// ---- Python helpers ----

PyObject* MainDict() {
    return PyModule_GetDict(PyImport_AddModule("__main__"));
}

void Die(const char* what) {
    if (PyErr_Occurred()) PyErr_Print();
    std::fprintf(stderr, "qorbench: %s\n", what);
    std::exit(2);
}

void Exec(const char* code) {
    PyObject* r = PyRun_String(code, Py_file_input, MainDict(), MainDict());
    if (!r) Die("setup script failed");
    Py_DECREF(r);
}

long EvalLong(const char* expr) {
    PyObject* r = PyRun_String(expr, Py_eval_input, MainDict(), MainDict());
    if (!r) Die(expr);
    const long v = PyInt_AsLong(r);
    Py_DECREF(r);
    if (v == -1 && PyErr_Occurred()) Die(expr);
    return v;
}

void SetMainInt(const char* name, long v) {
    PyObject* o = PyInt_FromLong(v);
    PyDict_SetItemString(MainDict(), name, o);
    Py_DECREF(o);
}

// ---- the limit module: bare built-ins with the formats of the measured
// functions, and the floors that add the GUI operation and the answer ----

CQorWnd* g_target = nullptr;         // the floors' window
CQorListBox* g_targetBox = nullptr;  // the floors' list box
PyObject* g_rectFactory = nullptr;   // borrowed: CreateNewRECT of the scripts
PyObject* g_rectNames[4] = {};       // interned "_left", "_top", "_right", "_bottom"

PyObject* LimitI(PyObject*, PyObject* args) {
    int wid;
    if (!PyArg_ParseTuple(args, "i", &wid)) return nullptr;
    return PyLong_FromLong(0);
}
PyObject* LimitIIIII(PyObject*, PyObject* args) {
    int wid, l, t, r, b;
    if (!PyArg_ParseTuple(args, "iiiii", &wid, &l, &t, &r, &b)) return nullptr;
    return PyLong_FromLong(0);
}
PyObject* LimitISIIII(PyObject*, PyObject* args) {
    int wid, n1, n2, n3, n4;
    const char* s;
    if (!PyArg_ParseTuple(args, "isiiii", &wid, &s, &n1, &n2, &n3, &n4)) return nullptr;
    return PyLong_FromLong(0);
}
PyObject* LimitIUU(PyObject*, PyObject* args) {
    int wid;
    unsigned x, y;
    if (!PyArg_ParseTuple(args, "iII", &wid, &x, &y)) return nullptr;
    return PyLong_FromLong(0);
}

// The least a built-in can do to take its arguments: the tuple's items
// type-checked and read in place, no format to interpret. Anything unusual
// is refused; the measured calls never pass one.
bool Take(PyObject* o, int& v) {
    if (!PyInt_Check(o)) return false;
    const long x = PyInt_AS_LONG(o);
    v = int(x);
    return x >= INT_MIN && x <= INT_MAX;
}
bool Take(PyObject* o, unsigned& v) {
    if (!PyInt_Check(o)) return false;
    v = unsigned(PyInt_AS_LONG(o));
    return true;
}
bool Take(PyObject* o, const char*& v) {
    if (!PyString_Check(o)) return false;
    v = PyString_AS_STRING(o);
    return Py_ssize_t(std::strlen(v)) == PyString_GET_SIZE(o);
}
template <class... T>
bool Direct(PyObject* args, T&... out) {
    Py_ssize_t k = 0;
    if (PyTuple_Check(args) && PyTuple_GET_SIZE(args) == Py_ssize_t(sizeof...(T)) &&
        (Take(PyTuple_GET_ITEM(args, k++), out) && ...))
        return true;
    PyErr_SetString(PyExc_TypeError, "qorbench: unexpected arguments");
    return false;
}

PyObject* DirectI(PyObject*, PyObject* args) {
    int wid;
    if (!Direct(args, wid)) return nullptr;
    return PyLong_FromLong(0);
}
PyObject* DirectIIIII(PyObject*, PyObject* args) {
    int wid, l, t, r, b;
    if (!Direct(args, wid, l, t, r, b)) return nullptr;
    return PyLong_FromLong(0);
}
PyObject* DirectISIIII(PyObject*, PyObject* args) {
    int wid, n1, n2, n3, n4;
    const char* s;
    if (!Direct(args, wid, s, n1, n2, n3, n4)) return nullptr;
    return PyLong_FromLong(0);
}
PyObject* DirectIUU(PyObject*, PyObject* args) {
    int wid;
    unsigned x, y;
    if (!Direct(args, wid, x, y)) return nullptr;
    return PyLong_FromLong(0);
}

PyObject* FloorGetStyle(PyObject*, PyObject* args) {
    int wid;
    if (!Direct(args, wid)) return nullptr;
    return PyLong_FromLong(int32_t(g_target->GetStyle()));
}
PyObject* FloorSetWindowRect(PyObject*, PyObject* args) {
    int wid, l, t, r, b;
    if (!Direct(args, wid, l, t, r, b)) return nullptr;
    g_target->SetWindowRect(tagRECT{l, t, r, b});
    return PyLong_FromLong(0);
}
// The script's rectangle, made by its factory, with the four sides set as
// longs through names interned once: the cheapest way to the same object.
PyObject* FloorGetWindowRect(PyObject*, PyObject* args) {
    int wid;
    if (!Direct(args, wid)) return nullptr;
    tagRECT rc{0, 0, 0, 0};
    g_target->GetWindowRect(rc);
    PyObject* obj = PyObject_CallObject(g_rectFactory, nullptr);
    if (!obj) return nullptr;
    const long sides[4] = {rc.left, rc.top, rc.right, rc.bottom};
    for (int k = 0; k < 4; ++k) {
        PyObject* v = PyLong_FromLong(sides[k]);
        if (!v || PyObject_SetAttr(obj, g_rectNames[k], v) < 0) {
            Py_XDECREF(v);
            Py_DECREF(obj);
            return nullptr;
        }
        Py_DECREF(v);
    }
    return obj;
}
PyObject* FloorListBoxAddItem(PyObject*, PyObject* args) {
    int wid, n1, n2, n3, n4;
    const char* s;
    if (!Direct(args, wid, s, n1, n2, n3, n4)) return nullptr;
    return PyLong_FromLong(g_targetBox->AddItem(std::string(s), n1, n2, n3, n4));
}
PyObject* FloorWndOnMouseMove(PyObject*, PyObject* args) {
    int wid;
    unsigned x, y;
    if (!Direct(args, wid, x, y)) return nullptr;
    g_target->OnMouseMove(x, y);
    Py_RETURN_NONE;
}
// The windows a spread loop visits, by position: the floor's way to them.
std::vector<CQorWnd*> g_spreadWnds;
PyObject* FloorGetStyleAt(PyObject*, PyObject* args) {
    int k;
    if (!Direct(args, k)) return nullptr;
    return PyLong_FromLong(int32_t(g_spreadWnds[size_t(k)]->GetStyle()));
}

// What a tree walk must make at least: a list of n longs, appended one by one.
PyObject* FloorNodeList(PyObject*, PyObject* args) {
    int n;
    if (!PyArg_ParseTuple(args, "i", &n)) return nullptr;
    PyObject* list = PyList_New(0);
    for (int k = 0; list && k < n; ++k) {
        PyObject* v = PyLong_FromSsize_t(Py_ssize_t(k) * 64 + 4096);
        if (!v || PyList_Append(list, v) < 0) Py_CLEAR(list);
        Py_XDECREF(v);
    }
    return list;
}

PyMethodDef kLimitMethods[] = {{"limit_i", LimitI, METH_VARARGS, nullptr},
                               {"limit_iiiii", LimitIIIII, METH_VARARGS, nullptr},
                               {"limit_isiiii", LimitISIIII, METH_VARARGS, nullptr},
                               {"limit_iII", LimitIUU, METH_VARARGS, nullptr},
                               {"direct_i", DirectI, METH_VARARGS, nullptr},
                               {"direct_iiiii", DirectIIIII, METH_VARARGS, nullptr},
                               {"direct_isiiii", DirectISIIII, METH_VARARGS, nullptr},
                               {"direct_iII", DirectIUU, METH_VARARGS, nullptr},
                               {"floor_GetStyle", FloorGetStyle, METH_VARARGS, nullptr},
                               {"floor_SetWindowRect", FloorSetWindowRect, METH_VARARGS, nullptr},
                               {"floor_GetWindowRect", FloorGetWindowRect, METH_VARARGS, nullptr},
                               {"floor_ListBoxAddItem", FloorListBoxAddItem, METH_VARARGS, nullptr},
                               {"floor_WndOnMouseMove", FloorWndOnMouseMove, METH_VARARGS, nullptr},
                               {"floor_GetStyleAt", FloorGetStyleAt, METH_VARARGS, nullptr},
                               {"floor_NodeList", FloorNodeList, METH_VARARGS, nullptr},
                               {nullptr, nullptr, 0, nullptr}};

// The measured loops. Each runner (loops.loop, the row benchmarks' own)
// takes a count and makes that many calls with the function and its
// arguments held in locals, so that the loop itself costs the same for
// every variant.
const char kCasesScript[] = R"PY(
import ctypes
import PyWindowProxy as P
import qorbench as L
from loops import loop as _loop

class _Rect(ctypes.Structure):
    _fields_ = [(n, ctypes.c_int) for n in ('left', 'top', 'right', 'bottom')]

# PyDLL keeps the interpreter lock, as a GUI that may call scripts back
# needs. Three ways to use the shim: bare (no argtypes: the quickest ctypes
# has), typed (argtypes and restype declared, so that ctypes checks the
# calls), wrapped (typed, behind Python functions that answer as the
# library does, with the scripts' own rectangle for PyGetWindowRect).
_I, _U = ctypes.c_int, ctypes.c_uint
_SIGS = {
    'qb_get_style': [_I],
    'qb_set_window_rect': [_I, _I, _I, _I, _I],
    'qb_get_window_rect': [_I, ctypes.POINTER(_Rect)],
    'qb_listbox_add_item': [_I, ctypes.c_char_p, _I, _I, _I, _I],
    'qb_wnd_on_mouse_move': [_I, _U, _U],
}
_bare = ctypes.PyDLL(SHIM)
_typed = ctypes.PyDLL(SHIM)
for _n, _a in _SIGS.items():
    getattr(_typed, _n).argtypes = _a
    getattr(_typed, _n).restype = _I
_rc = _Rect()
_rcref = ctypes.byref(_rc)

def _w_GetStyle(wid, f=_typed.qb_get_style):
    return f(wid)

def _w_SetWindowRect(wid, left, top, right, bottom, f=_typed.qb_set_window_rect):
    return f(wid, left, top, right, bottom)

# The library's answer is the scripts' own rectangle: so is this one's.
from script.gameclient.gui.PyWndBaseClass import CreateNewRECT as _NewRect

def _w_GetWindowRect(wid, f=_typed.qb_get_window_rect, R=_Rect, new=_NewRect):
    c = R()
    f(wid, c)
    rc = new()
    rc._left, rc._top = long(c.left), long(c.top)
    rc._right, rc._bottom = long(c.right), long(c.bottom)
    return rc

def _w_ListBoxAddItem(wid, text, n1, n2, n3, n4, f=_typed.qb_listbox_add_item):
    return f(wid, text, n1, n2, n3, n4)

def _w_WndOnMouseMove(wid, x, y, f=_typed.qb_wnd_on_mouse_move):
    f(wid, x, y)

_RECT = (WID, 1, 2, 31, 42)
_ITEM = (LBID, 'an item', 1, 2, 3, 4)
_MOVE = (WID, 10, 20)
ROWS = {
    'PyGetStyle': {
        'lib': (P.PyGetStyle, (WID,)), 'limit': (L.limit_i, (WID,)),
        'direct': (L.direct_i, (WID,)),
        'floor': (L.floor_GetStyle, (WID,)), 'ctypes': (_bare.qb_get_style, (WID,)),
        'ctypes_typed': (_typed.qb_get_style, (WID,)), 'ctypes_wrapped': (_w_GetStyle, (WID,))},
    'PySetWindowRect': {
        'lib': (P.PySetWindowRect, _RECT), 'limit': (L.limit_iiiii, _RECT),
        'direct': (L.direct_iiiii, _RECT),
        'floor': (L.floor_SetWindowRect, _RECT), 'ctypes': (_bare.qb_set_window_rect, _RECT),
        'ctypes_typed': (_typed.qb_set_window_rect, _RECT),
        'ctypes_wrapped': (_w_SetWindowRect, _RECT)},
    'PyGetWindowRect': {
        'lib': (P.PyGetWindowRect, (WID,)), 'limit': (L.limit_i, (WID,)),
        'direct': (L.direct_i, (WID,)),
        'floor': (L.floor_GetWindowRect, (WID,)),
        'ctypes': (_bare.qb_get_window_rect, (WID, _rcref)),
        'ctypes_typed': (_typed.qb_get_window_rect, (WID, _rc)),
        'ctypes_wrapped': (_w_GetWindowRect, (WID,))},
    'PyQorListBoxAddItem': {
        'lib': (P.PyQorListBoxAddItem, _ITEM), 'limit': (L.limit_isiiii, _ITEM),
        'direct': (L.direct_isiiii, _ITEM),
        'floor': (L.floor_ListBoxAddItem, _ITEM), 'ctypes': (_bare.qb_listbox_add_item, _ITEM),
        'ctypes_typed': (_typed.qb_listbox_add_item, _ITEM),
        'ctypes_wrapped': (_w_ListBoxAddItem, _ITEM)},
    'PyWndOnMouseMove': {
        'lib': (P.PyWndOnMouseMove, _MOVE), 'limit': (L.limit_iII, _MOVE),
        'direct': (L.direct_iII, _MOVE),
        'floor': (L.floor_WndOnMouseMove, _MOVE), 'ctypes': (_bare.qb_wnd_on_mouse_move, _MOVE),
        'ctypes_typed': (_typed.qb_wnd_on_mouse_move, _MOVE),
        'ctypes_wrapped': (_w_WndOnMouseMove, _MOVE)},
}

CASES = {}
for _name, _variants in ROWS.items():
    for _v, (_f, _args) in _variants.items():
        CASES['api.%s.%s' % (_name, _v)] = _loop(_f, *_args)
# A window made by PyNewWnd carries the handler: the GUI then raises
# OnSetWindowRect into the scripts from inside the call.
CASES['api.PySetWindowRect.lib_with_event'] = _loop(P.PySetWindowRect, SWID, 1, 2, 31, 42)

# The loop alone, with nothing called: what every variant above pays too.
def _empty(n):
    for _ in xrange(n):
        pass
for _name in ROWS:
    CASES['api.%s.empty' % _name] = _empty

# PyGetStyle over a list of ids, or the floor over the same windows by index.
def spread(which, items):
    f = {'lib': P.PyGetStyle, 'floor': L.floor_GetStyleAt}[which]
    def run(n, f=f, items=items):
        for x in items:
            f(x)
    return run
)PY";

// ---- the world the cases run in ----

struct World {
    bool up = false;
    CQorWnd* root = nullptr;
    CQorWnd* wnd = nullptr;  // registered by the host: no handler
    CQorListBox* listBox = nullptr;
    int scriptWndId = 0;  // made by PyNewWnd: carries the handler
    IQorGUIScriptHandler* handler = nullptr;
    PyObject* onMouseMove = nullptr;  // the bound script function (owned)
    PyObject* cases = nullptr;        // name -> runner (owned)
    std::vector<CQorWnd*> fillers;
    CQorTreeCtrl* tree = nullptr;  // the last tree built, registered
    std::string treeKey;
    std::vector<int> spreadIds;
    size_t spreadFor = 0;
};
World g_world;

constexpr int kBaseWindows = 4;  // root, wnd, list box, the PyNewWnd window

int RegisteredNow() {
    return kBaseWindows + int(g_world.fillers.size()) + (g_world.tree ? 1 : 0);
}

void RegisterHostWnd(CQorWnd* w) {
    PyInintMoudleClass::RegisterProxyWnd(w);
}

void DropHostWnd(CQorWnd* w) {
    PyInintMoudleClass::UnRegisterProxyWnd(unsigned(w->GetWndID()));
    delete w;
}

void BuildCases() {
    SetMainInt("WID", g_world.wnd->GetWndID());
    SetMainInt("LBID", g_world.listBox->GetWndID());
    SetMainInt("SWID", g_world.scriptWndId);
    Exec(kCasesScript);
    Py_XDECREF(g_world.cases);
    g_world.cases = PyDict_GetItemString(MainDict(), "CASES");
    Py_XINCREF(g_world.cases);
}

void Up() {
    if (g_world.up) return;
    PyInintMoudleClass::Init();
    World& w = g_world;
    w.root = CQorWndClass::CreateQorWndobject("CQorWnd");
    PyInintMoudleClass::SetRootWnd(w.root);
    w.wnd = CQorWndClass::CreateQorWndobject("CQorWnd");
    RegisterHostWnd(w.wnd);
    w.listBox = dynamic_cast<CQorListBox*>(CQorWndClass::CreateQorWndobject("CQorListBox"));
    if (!w.listBox) Die("no list box");
    RegisterHostWnd(w.listBox);
    w.scriptWndId = int(EvalLong("__import__('PyWindowProxy').PyNewWnd('CQorWnd')"));
    CQorWnd* scriptWnd = PyInintMoudleClass::GetQorWndByPyWndID(unsigned(w.scriptWndId));
    if (!scriptWnd || !scriptWnd->GetPyHandler()) Die("PyNewWnd gave no window with a handler");
    w.handler = scriptWnd->GetPyHandler();
    Exec("from script.gameclient.gui import PyGUIProxy as _G, PyWndBaseClass as _B\n");
    w.onMouseMove = PyObject_GetAttrString(PyDict_GetItemString(MainDict(), "_G"), "OnMouseMove");
    g_rectFactory = PyObject_GetAttrString(PyDict_GetItemString(MainDict(), "_B"), "CreateNewRECT");
    Py_XDECREF(g_rectFactory);  // the module keeps it
    if (!w.onMouseMove || !g_rectFactory) Die("script modules lack OnMouseMove/CreateNewRECT");
    g_target = w.wnd;
    g_targetBox = w.listBox;
    BuildCases();
    w.up = true;
}

void DropTree() {
    if (!g_world.tree) return;
    DropHostWnd(g_world.tree);
    g_world.tree = nullptr;
    g_world.treeKey.clear();
}

void SetRegistrySize(int n) {
    World& w = g_world;
    const int want = n - (RegisteredNow() - int(w.fillers.size()));
    while (int(w.fillers.size()) > std::max(want, 0)) {
        DropHostWnd(w.fillers.back());
        w.fillers.pop_back();
    }
    while (int(w.fillers.size()) < want) {
        CQorWnd* f = CQorWndClass::CreateQorWndobject("CQorWnd");
        RegisterHostWnd(f);
        w.fillers.push_back(f);
    }
    w.spreadFor = 0;
}

// Everything the binding made, gone: Finit destroys the registry, and the
// handler the PyNewWnd window carries goes with it.
void Down() {
    if (!g_world.up) return;
    World& w = g_world;
    SetRegistrySize(kBaseWindows);
    DropTree();
    char del[96];
    std::snprintf(del, sizeof del, "__import__('PyWindowProxy').PyDeleteWnd(%d)", w.scriptWndId);
    EvalLong(del);
    DropHostWnd(w.wnd);
    DropHostWnd(w.listBox);
    Py_CLEAR(w.onMouseMove);
    Py_CLEAR(w.cases);
    PyInintMoudleClass::Finit();
    delete w.root;
    w = World{};
}

PyObject* Runner(const std::string& name) {
    PyObject* run = PyDict_GetItemString(g_world.cases, name.c_str());
    if (!run) Die(("no case " + name).c_str());
    return run;
}

bool IsListBoxCase(const std::string& name) {
    return name.find("ListBox") != std::string::npos;
}

// Ids visited by a spread loop: drawn from every registered id, shuffled.
const std::vector<int>& SpreadIds() {
    World& w = g_world;
    if (w.spreadFor == size_t(RegisteredNow()) && !w.spreadIds.empty()) return w.spreadIds;
    std::vector<int> all{w.root->GetWndID(), w.wnd->GetWndID(), w.listBox->GetWndID(),
                         w.scriptWndId};
    for (CQorWnd* f : w.fillers) all.push_back(f->GetWndID());
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
    w.spreadIds.clear();
    for (int k = 0; k < kSpreadCalls; ++k) w.spreadIds.push_back(all[pick(rng)]);
    w.spreadFor = size_t(RegisteredNow());
    return w.spreadIds;
}

// ---- the benchmarks ----

Variant PyVariant(const std::string& name, const std::string& caseName) {
    PyObject* run = Runner(caseName);
    Variant v{name, [run](long n) { return CallRunner(run, n); }, {}};
    if (IsListBoxCase(caseName)) v.after = [] { g_world.listBox->RemoveAllItem(); };
    return v;
}

PyObject* CallThreeInts(PyObject* fn, int a, int b, int c) {
    PyObject* args = PyTuple_New(3);
    if (!args) return nullptr;
    PyTuple_SET_ITEM(args, 0, PyInt_FromLong(a));
    PyTuple_SET_ITEM(args, 1, PyInt_FromLong(b));
    PyTuple_SET_ITEM(args, 2, PyInt_FromLong(c));
    PyObject* r = PyObject_Call(fn, args, nullptr);
    Py_DECREF(args);
    return r;
}

// The handler's event against the bare call of the same script function.
std::vector<Variant> EventVariants(const std::vector<int>& ids) {
    IQorGUIScriptHandler* handler = g_world.handler;
    PyObject* fn = g_world.onMouseMove;
    const size_t mask = ids.size() - 1;  // one id, or a power of two
    auto lib = [handler, ids, mask](long n) {
        for (long k = 0; k < n; ++k) handler->OnMouseMove(ids[size_t(k) & mask], 10, 20);
        return true;
    };
    auto limit = [fn, ids, mask](long n) {
        for (long k = 0; k < n; ++k) {
            PyObject* r =
                PyObject_CallFunction(fn, const_cast<char*>("iii"), ids[size_t(k) & mask], 10, 20);
            if (!r) return false;
            Py_DECREF(r);
        }
        return true;
    };
    // The least any dispatcher can do: the tuple of three ints built in place
    // and the function called with it.
    auto direct = [fn, ids, mask](long n) {
        for (long k = 0; k < n; ++k) {
            PyObject* r = CallThreeInts(fn, ids[size_t(k) & mask], 10, 20);
            if (!r) return false;
            Py_DECREF(r);
        }
        return true;
    };
    return {{"lib", lib, {}}, {"limit", limit, {}}, {"direct", direct, {}}};
}

void BM_Event(benchmark::State& state, int windows, bool spread) {
    Up();
    SetRegistrySize(windows);
    const std::vector<int> ids =
        spread ? SpreadIds() : std::vector<int>(1, g_world.wnd->GetWndID());
    RunGroup(state, EventVariants(ids), kCallsPerIteration);
}

const char* const kVariants[] = {"lib",    "limit",        "direct",         "floor",
                                 "ctypes", "ctypes_typed", "ctypes_wrapped", "empty"};

void BM_Api(benchmark::State& state, std::string row, int windows, bool all) {
    Up();
    SetRegistrySize(windows);
    std::vector<Variant> variants;
    if (all) {
        for (const char* v : kVariants)
            variants.push_back(PyVariant(v, std::string("api.") + row + "." + v));
        if (row == "PySetWindowRect")
            variants.push_back(PyVariant("lib_with_event", "api.PySetWindowRect.lib_with_event"));
    } else {
        // At each registry size: the call, and the bare built-in as the yardstick.
        variants.push_back(PyVariant("lib", "api." + row + ".lib"));
        variants.push_back(PyVariant("direct", "api." + row + ".direct"));
    }
    RunGroup(state, variants, kCallsPerIteration);
}

// PyGetStyle on ids spread over a registry of `windows`, against the floor
// reaching the same windows through a pointer table: what is left is the
// lookup. A block is whole passes over the spread ids (the calls a multiple
// of kSpreadCalls).
std::vector<Variant> SpreadVariants(int windows) {
    Up();
    SetRegistrySize(windows);
    PyObject* ids = PyList_New(0);
    PyObject* at = PyList_New(0);
    g_spreadWnds.clear();
    for (int id : SpreadIds()) {
        PyObject* v = PyInt_FromLong(id);
        PyList_Append(ids, v);
        Py_DECREF(v);
        v = PyInt_FromLong(long(g_spreadWnds.size()));
        PyList_Append(at, v);
        Py_DECREF(v);
        g_spreadWnds.push_back(PyInintMoudleClass::GetQorWndByPyWndID(unsigned(id)));
    }
    PyObject* make = PyDict_GetItemString(MainDict(), "spread");
    PyObject* lib = PyObject_CallFunction(make, const_cast<char*>("sO"), "lib", ids);
    PyObject* floor = PyObject_CallFunction(make, const_cast<char*>("sO"), "floor", at);
    Py_DECREF(ids);
    Py_DECREF(at);
    if (!lib || !floor) Die("spread");
    auto passes = [](PyObject* made) {  // the variant owns its runner
        std::shared_ptr<PyObject> run(made, [](PyObject* o) { Py_DECREF(o); });
        return [run](long calls) {
            for (long done = 0; done < calls; done += kSpreadCalls)
                if (!CallRunner(run.get(), 0)) return false;
            return true;
        };
    };
    return {{"lib", passes(lib), {}}, {"floor", passes(floor), {}}};
}

void BM_SpreadApi(benchmark::State& state, int windows) {
    RunGroup(state, SpreadVariants(windows), kSpreadCalls);
}

enum class Shape { Flat, Balanced, Chain, Comb };
const char* ShapeName(Shape s) {
    switch (s) {
        case Shape::Flat:
            return "flat";
        case Shape::Balanced:
            return "balanced10";
        case Shape::Chain:
            return "chain";
        case Shape::Comb:
            return "comb";
    }
    return "?";
}

// A tree of `nodes` nodes below the top level: all at the top (flat), ten
// children to a node (balanced), one long path (chain), or top-level nodes
// with one child each (comb).
void BuildTree(Shape shape, int nodes) {
    const std::string key = std::string(ShapeName(shape)) + "/" + std::to_string(nodes);
    if (g_world.tree && g_world.treeKey == key) return;
    DropTree();
    auto* tree = dynamic_cast<CQorTreeCtrl*>(CQorWndClass::CreateQorWndobject("CQorTreeCtrl"));
    if (!tree) Die("no tree control");
    std::vector<TreeNode*> made;
    made.reserve(size_t(nodes));
    for (int k = 0; k < nodes; ++k) {
        TreeNode* parent = nullptr;
        switch (shape) {
            case Shape::Flat:
                break;
            case Shape::Balanced:
                parent = k < 10 ? nullptr : made[size_t(k / 10 - 1)];
                break;
            case Shape::Chain:
                parent = k ? made.back() : nullptr;
                break;
            case Shape::Comb:
                parent = k % 2 ? made.back() : nullptr;
                break;
        }
        made.push_back(tree->InsertNode(parent, "node", nullptr, nullptr, 0, 0));
    }
    RegisterHostWnd(tree);
    g_world.tree = tree;
    g_world.treeKey = key;
}

// The GUI's part of a walk: the same calls in the same order, no Python.
size_t WalkInGui(CQorTreeCtrl& tree) {
    std::vector<TreeNode*> path;
    size_t seen = 0;
    TreeNode* next = tree.GetFirstChildNode(nullptr);
    for (;;) {
        if (next) {
            path.push_back(next);
            next = tree.GetFirstChildNode(next);
            continue;
        }
        if (path.empty()) return seen;
        TreeNode* done = path.back();
        path.pop_back();
        ++seen;
        next = tree.GetNextChildNode(done);
    }
}

// The script's loop of walks of the tree built last (a new reference).
PyObject* TreeWalkRunner() {
    char make[96];
    std::snprintf(make, sizeof make, "_loop(P.PyGetTreeNodeAllChildNode, %d, 0)",
                  g_world.tree->GetWndID());
    PyObject* run = PyRun_String(make, Py_eval_input, MainDict(), MainDict());
    if (!run) Die(make);
    return run;
}

void BM_Tree(benchmark::State& state, Shape shape, int nodes) {
    Up();
    BuildTree(shape, nodes);
    SetRegistrySize(10);
    PyObject* run = TreeWalkRunner();
    // A tree walked before, as the table says: its first walk (each node's
    // long made, the caches grown) is a case of its own (--count's fresh).
    if (!CallRunner(run, 1)) Die("a first walk");
    PyObject* nodeList =
        PyDict_GetItemString(PyModule_GetDict(PyImport_AddModule("qorbench")), "floor_NodeList");
    CQorTreeCtrl* tree = g_world.tree;
    std::vector<Variant> variants{{"lib", [run](long) { return CallRunner(run, 1); }, {}},
                                  {"gui_only",
                                   [tree](long) {
                                       benchmark::DoNotOptimize(WalkInGui(*tree));
                                       return true;
                                   },
                                   {}},
                                  {"floor",
                                   [nodeList, nodes](long) {
                                       PyObject* r = PyObject_CallFunction(
                                           nodeList, const_cast<char*>("i"), nodes);
                                       Py_XDECREF(r);
                                       return r != nullptr;
                                   },
                                   {}}};
    RunGroup(state, variants, 1, double(nodes));
    // Side by side: what the library costs a node against the GUI's own walk.
    const double gui = state.counters["ns_gui_only"];
    if (gui > 0) state.counters["lib_per_gui"] = state.counters["ns_lib"] / gui;
    Py_DECREF(run);
}

// --count for trees: "tree.SHAPE/NODES.VARIANT", N walks of the one tree.
// lib and gui walk a tree walked before (its handles made); fresh builds a
// new tree before each walk and build only builds it, so that fresh less
// build is a first walk.
int CountTree(const std::string& name, long n) {
    const size_t slash = name.find('/'), dot = name.rfind('.');
    if (slash == std::string::npos || dot == std::string::npos || dot < slash) return 2;
    const std::string shapeName = name.substr(5, slash - 5), variant = name.substr(dot + 1);
    const int nodes = std::atoi(name.substr(slash + 1, dot - slash - 1).c_str());
    Shape shape = Shape::Flat;
    bool known = false;
    for (Shape s : {Shape::Flat, Shape::Balanced, Shape::Chain, Shape::Comb})
        if (shapeName == ShapeName(s)) shape = s, known = true;
    if (!known || nodes <= 0) return 2;
    BuildTree(shape, nodes);
    SetRegistrySize(10);
    PyObject* run = TreeWalkRunner();
    if (!CallRunner(run, 1)) Die("a first walk");  // the handles made, before the count
    const unsigned long long news0 = CxxNews();
    for (long k = 0; k < n; ++k) {
        if (variant == "fresh" || variant == "build") {
            DropTree();
            BuildTree(shape, nodes);
            Py_DECREF(run);
            run = TreeWalkRunner();
            if (variant == "build") continue;
        }
        if (variant == "gui") {
            benchmark::DoNotOptimize(WalkInGui(*g_world.tree));
        } else if (!CallRunner(run, 1)) {
            return 1;
        }
    }
    std::printf("%s calls %ld cxx_new %llu\n", name.c_str(), n, CxxNews() - news0);
    Py_DECREF(run);
    return 0;
}

// Init binds the handler to the script modules: imported already (as after
// the first start), or imported afresh from source.
void BM_Startup(benchmark::State& state, bool freshImport) {
    Down();
    for (auto _ : state) {
        PyInintMoudleClass::Init();
        state.PauseTiming();
        PyInintMoudleClass::Finit();
        if (freshImport)
            Exec(
                "import sys\n"
                "for _k in [k for k in sys.modules if k == 'script' or k.startswith('script.')]:\n"
                "    del sys.modules[_k]\n");
        state.ResumeTiming();
    }
}

const char* const kApiRows[] = {"PyGetStyle", "PySetWindowRect", "PyGetWindowRect",
                                "PyQorListBoxAddItem", "PyWndOnMouseMove"};
const int kSizes[] = {10, 1000, 100000};

void RegisterAll() {
    benchmark::RegisterBenchmark("event.OnMouseMove", BM_Event, 10, false);
    for (const char* row : kApiRows)
        benchmark::RegisterBenchmark((std::string("api.") + row).c_str(), BM_Api, std::string(row),
                                     10, true);
    for (int n : kSizes) {
        const std::string at = "/" + std::to_string(n);
        benchmark::RegisterBenchmark(("scale.event.OnMouseMove" + at).c_str(), BM_Event, n, false);
        for (const char* row : kApiRows)
            benchmark::RegisterBenchmark((std::string("scale.api.") + row + at).c_str(), BM_Api,
                                         std::string(row), n, false);
        benchmark::RegisterBenchmark(("spread.event.OnMouseMove" + at).c_str(), BM_Event, n, true);
        benchmark::RegisterBenchmark(("spread.api.PyGetStyle" + at).c_str(), BM_SpreadApi, n);
    }
    for (Shape s : {Shape::Flat, Shape::Balanced, Shape::Chain, Shape::Comb})
        for (int n : {1000, 100000})
            benchmark::RegisterBenchmark(
                (std::string("tree.") + ShapeName(s) + "/" + std::to_string(n)).c_str(), BM_Tree, s,
                n);
    benchmark::RegisterBenchmark("startup.Init.imported", BM_Startup, false);
    benchmark::RegisterBenchmark("startup.Init.fresh_import", BM_Startup, true);
}

// ---- --count: N calls of one case and nothing else, for callgrind ----

int Count(const std::string& name, long n) {
    Up();
    if (name.compare(0, 5, "tree.") == 0) return CountTree(name, n);
    const unsigned long long news0 = CxxNews();
    if (name.compare(0, 18, "event.OnMouseMove.") == 0) {
        const std::string v = name.substr(18);
        const int mode = v == "lib" ? 0 : v == "limit" ? 1 : 2;
        const int wid = g_world.wnd->GetWndID();
        PyObject* fn = g_world.onMouseMove;
        for (long k = 0; k < n; ++k) {
            if (mode == 0) {
                g_world.handler->OnMouseMove(wid, 10, 20);
            } else {
                PyObject* r = mode == 1
                                  ? PyObject_CallFunction(fn, const_cast<char*>("iii"), wid, 10, 20)
                                  : CallThreeInts(fn, wid, 10, 20);
                Py_XDECREF(r);
            }
        }
    } else {
        PyObject* run = Runner(name);
        const long chunk = IsListBoxCase(name) ? kListBoxChunk : n;
        for (long done = 0; done < n; done += chunk) {
            if (!CallRunner(run, std::min(chunk, n - done))) return 1;
            if (IsListBoxCase(name)) g_world.listBox->RemoveAllItem();
        }
    }
    std::printf("%s calls %ld cxx_new %llu\n", name.c_str(), n, CxxNews() - news0);
    return 0;
}

// --instr: the spread cases under callgrind, "spread.PyGetStyle/WINDOWS",
// each variant's two blocks dumped (CountBlocks). The registry is filled
// before the instrumentation starts (tests/flat_guard.py runs valgrind with
// --instr-atstart=no), so that only the cases run under the simulation.
int Instr(const std::vector<std::string>& argv) {
    InstrArgs args{kSpreadCalls, 3 * kSpreadCalls, {}, {}};
    if (!ParseInstrArgs(argv, args) || args.n1 % kSpreadCalls || args.n2 % kSpreadCalls)
        Die("--instr [--blocks N1 N2] wants 0 < N1 < N2, whole passes of the spread ids");
    const std::string spread = "spread.PyGetStyle/";
    for (const std::string& name : args.cases) {
        if (name.compare(0, spread.size(), spread) != 0) Die(("no case " + name).c_str());
        const int windows = std::atoi(name.c_str() + spread.size());
        if (windows < kBaseWindows) Die(("no case " + name).c_str());
        std::vector<Variant> variants = SpreadVariants(windows);
        // Each counted block after a pass of its own variant, uncounted: both
        // blocks then start from the cache a steady loop of it leaves, and
        // their difference is the steady cost of a call.
        for (Variant& v : variants) {
            auto run = v.run;
            v.ready = [run](long) {
                if (!run(kSpreadCalls)) Die("a spread pass raised");
            };
        }
        CALLGRIND_START_INSTRUMENTATION;
        if (!CountBlocks(name, variants, args)) Die((name + " raised").c_str());
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    return 0;
}

int List() {
    Up();
    std::printf("event.OnMouseMove.lib\nevent.OnMouseMove.limit\nevent.OnMouseMove.direct\n");
    PyObject* keys = PyDict_Keys(g_world.cases);
    PyList_Sort(keys);
    for (Py_ssize_t k = 0; k < PyList_GET_SIZE(keys); ++k) {
        const char* s = PyString_AsString(PyList_GET_ITEM(keys, k));
        if (std::strncmp(s, "api.", 4) == 0) std::printf("%s\n", s);
    }
    Py_DECREF(keys);
    return 0;
}

void StartPython(char* argv0) {
    QorCommon::QorLogSetCapture(false);
    QorCommon::QorLogSetEcho(true);
    Py_SetProgramName(argv0);
    Py_Initialize();
    Py_InitModule4(const_cast<char*>("qorbench"), kLimitMethods, nullptr, nullptr,
                   PYTHON_API_VERSION);
    // Fresh imports compile from source each time; no .pyc left in the tree.
    Exec(
        "import sys\n"
        "sys.dont_write_bytecode = True\n"
        "sys.path[0:0] = ['" QORBENCH_SCRIPT_ROOT "', '" QORBENCH_DIR "']\n");
    PyObject* shim = PyString_FromString(QORBENCH_CTYPES_LIB);
    PyDict_SetItemString(MainDict(), "SHIM", shim);
    Py_DECREF(shim);
    const char* names[4] = {"_left", "_top", "_right", "_bottom"};
    for (int k = 0; k < 4; ++k) g_rectNames[k] = PyString_InternFromString(names[k]);
    PyInintMoudleClass::InitGlobalPyWindowMoudle();
    PyInintMoudleClass::InitIOHook();
}

}  // namespace

int main(int argc, char** argv) {
    StartPython(argv[0]);
    int status = 0;
    if (argc == 4 && std::strcmp(argv[1], "--count") == 0) {
        status = Count(argv[2], std::atol(argv[3]));
    } else if (argc >= 2 && std::strcmp(argv[1], "--instr") == 0) {
        status = Instr(std::vector<std::string>(argv + 2, argv + argc));
    } else if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        status = List();
    } else {
        RegisterAll();
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    std::fflush(stdout);
    Down();
    PyInintMoudleClass::Finit();
    return status;
}
