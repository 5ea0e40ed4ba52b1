// qorsim's host windows and the library's entry points: the root window,
// windows the GUI owns (made, deleted, registered by the host), Init and
// Finit, the registry's lookups, the GUI's settings (the next id, the
// cursor), finding a window by its layout names, the declarations of
// PyWindowProxy's functions, and the GUI's teardown when the host ends.

#include <Python.h>

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"
#include "QorGUIPyProxy.h"
#include "QorRowDecls.h"
#include "QorSimModule.h"
#include "QorSimParts.h"
#include "QorSnapshot.h"

namespace {

// The root window, by its address and id: a script may delete it.
CQorWnd* g_root = nullptr;
std::unordered_set<int> g_hostRegistered;  // the ids the host registered: its own to remove
int g_rootId = 0;

// After Finit no window may report to the handler it carries: the GUI
// takes the released handler back from every window.
void UnhookAll() {
    for (CQorWnd* w : QorSim::LiveWindows()) w->RegisterPyHandler(nullptr);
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

}  // namespace

namespace qorsim {

void HoldRoot(CQorWnd* w) {
    g_root = w;
    g_rootId = w ? w->GetWndID() : 0;
}

CQorWnd* LiveWnd(int wid) {
    CQorWnd* w = QorSim::FindWnd(wid);
    if (!w) PyErr_Format(PyExc_ValueError, "no window with id %d", wid);
    return w;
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
    return PyInt_FromLong(Root() ? g_rootId : 0);
}

PyObject* SimInit(PyObject*, PyObject*) {
    PyInintMoudleClass::Init();
    Py_RETURN_NONE;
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

CQorWnd* Root() {
    return g_root && QorSim::FindWnd(g_rootId) == g_root ? g_root : nullptr;
}

bool LayoutPath(CQorWnd* w, std::string& path) {
    path.clear();
    CQorWnd* root = Root();
    for (CQorWnd* p = w; p != root; p = p->GetParentWnd()) {
        if (!p || p->GetWndName().empty()) return false;
        path = p->GetWndName() + (path.empty() ? "" : "/" + path);
    }
    return !path.empty();
}

std::string ControlName(CQorWnd* w) {
    std::string path;
    if (LayoutPath(w, path)) return "\"" + path + "\"";
    const QuietJournal quiet;  // naming a window is no operation of the scripts'
    return std::string(w->GetWndClassName()) + " #" + std::to_string(w->GetWndID());
}

// path(wid): the window's layout path as find takes it from the root
// ("shop/confirm/yes"), the names of the window and of its ancestors below
// the root; None when one of them has no name or the window is not below
// the root. Messages name controls by it.
PyObject* SimPath(PyObject*, PyObject* args) {
    int wid;
    if (!PyArg_ParseTuple(args, "i:path", &wid)) return nullptr;
    CQorWnd* w = LiveWnd(wid);
    if (!w) return nullptr;
    std::string path;
    if (!LayoutPath(w, path)) Py_RETURN_NONE;
    return PyString_FromStringAndSize(path.data(), Py_ssize_t(path.size()));
}

PyObject* SimRows(PyObject*, PyObject*) {
    return QorRowDeclarations();
}

}  // namespace qorsim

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
    qorsim::HoldRoot(nullptr);
}
