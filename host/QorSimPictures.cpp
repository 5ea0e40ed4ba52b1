// What qorsim reads of the windows as the player sees them, by no call of
// the library: shows gives a window's state as values; picture and
// snapshot draw the windows (QorSnapshot.cpp) as SVG.

#include <Python.h>
#ifdef QOR_PNG_MODULE_FROM_BIN
#include <dlfcn.h>
#endif

#include <optional>
#include <string>
#include <vector>

#include "QorGUI/QorControls.h"
#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"
#include "HostEnv.h"
#include "QorSimParts.h"
#include "QorSnapshot.h"
#include "ScrollPos.h"

namespace {

// Adds key: value to the dict, taking the value made; false when either failed.
bool Put(PyObject* dict, const char* key, PyObject* value) {
    if (!value) return false;
    const int r = PyDict_SetItemString(dict, key, value);
    Py_DECREF(value);
    return r == 0;
}

std::vector<std::string> ItemTexts(const std::vector<QorListItem>& items) {
    std::vector<std::string> texts;
    for (const QorListItem& item : items) texts.push_back(item.text);
    return texts;
}

// A list of str made of the texts; null when one could not be made.
PyObject* Texts(const std::vector<std::string>& texts) {
    PyObject* list = PyList_New(Py_ssize_t(texts.size()));
    for (size_t k = 0; list && k < texts.size(); ++k) {
        PyObject* t = PyString_FromStringAndSize(texts[k].data(), Py_ssize_t(texts[k].size()));
        if (!t) {
            Py_CLEAR(list);
            break;
        }
        PyList_SET_ITEM(list, Py_ssize_t(k), t);
    }
    return list;
}

// The tree's first selected node and its expanded ones, depth first, each
// as the path of texts from the top ("Potions/Healing"), as qorsim.node
// takes it. An explicit stack: a tree may be deeper than the C stack allows.
void TreeState(const CQorTreeCtrl& tree, std::optional<std::string>& selected,
               std::optional<std::vector<std::string>>& expanded) {
    expanded.emplace();
    std::vector<std::pair<const TreeNode*, std::string>> todo;
    for (auto it = tree.m_root.children.rbegin(); it != tree.m_root.children.rend(); ++it)
        todo.emplace_back(*it, (*it)->text);
    while (!todo.empty()) {
        auto [n, path] = std::move(todo.back());
        todo.pop_back();
        if (n->selected && !selected) selected = path;
        if (n->expanded && !n->children.empty()) expanded->push_back(path);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            todo.emplace_back(*it, path + "/" + (*it)->text);
    }
}

}  // namespace

namespace qorsim {

// shows(wid): what the window shows, read from the GUI as the player sees
// it (visible: it and every window it lies in are shown), by no call of the
// library (a test asking logs nothing, adopts nothing, and leaves the
// journal as it was).
PyObject* SimShows(PyObject*, PyObject* args) {
    int wid;
    if (!PyArg_ParseTuple(args, "i:shows", &wid)) return nullptr;
    CQorWnd* w = LiveWnd(wid);
    if (!w) return nullptr;
    // Read now, into plain values: making the dict's items may run script
    // code (a collection), which may delete the window. Reading is no
    // operation of the scripts': the journal is off meanwhile, and back on
    // however the reading ends (a text too large to copy, say).
    std::optional<QuietJournal> quiet(std::in_place);
    const std::string cls = w->GetWndClassName();
    const std::string text = w->GetQorWndText();
    const bool enabled = w->IsEnable();
    // Visible as the player sees it: shown, and so is every window it lies
    // in (a control keeps its own flag when its panel closes).
    bool visible = true;
    for (CQorWnd* p = w; p && visible; p = p->GetParentWnd()) visible = p->IsShownFlag();
    int checked = -1, index = -2, pos = 0;
    bool hasPos = false, item = false, selected = false;
    if (auto* c = dynamic_cast<CQorCheckButton*>(w)) checked = c->GetCheck();
    if (auto* c = dynamic_cast<CQorItemWnd*>(w)) item = true, selected = c->IsSelected();
    // Lists: the rows' texts (a table's first column); trees: the paths of
    // texts of the node selected and of those expanded.
    std::optional<std::vector<std::string>> rows, expanded;
    std::optional<std::string> selectedPath;
    bool tree = false;
    if (auto* c = dynamic_cast<CQorListBox*>(w)) index = c->m_nSel, rows = ItemTexts(c->m_items);
    if (auto* c = dynamic_cast<CQorComboBox*>(w)) index = c->m_nSel, rows = ItemTexts(c->m_items);
    if (auto* c = dynamic_cast<CQorListCtrl*>(w)) {
        index = c->m_nSel;
        rows.emplace();
        for (const auto& row : c->m_rows) rows->push_back(row.empty() ? "" : row[0]);
    }
    if (auto* c = dynamic_cast<CQorTreeCtrl*>(w))
        tree = true, TreeState(*c, selectedPath, expanded);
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
    if (ok && rows) ok = Put(d, "rows", Texts(*rows));
    if (ok && tree) {
        ok = Put(d, "selected",
                 selectedPath ? PyString_FromStringAndSize(selectedPath->data(),
                                                           Py_ssize_t(selectedPath->size()))
                              : (Py_INCREF(Py_None), Py_None));
        if (ok) ok = Put(d, "expanded", Texts(*expanded));
    }
    if (!ok) {
        Py_DECREF(d);
        return nullptr;
    }
    return d;
}

// snapshot(path[, title[, captions]]): the number of windows drawn.
PyObject* SimSnapshot(PyObject*, PyObject* args) {
    const char* path;
    const char* title = "QorGUI windows";
    int captions = -1;
    if (!PyArg_ParseTuple(args, "s|si:snapshot", &path, &title, &captions)) return nullptr;
    SnapshotLook look;
    look.captions = captions < 0 ? CaptionsAsked() : captions != 0;
    std::vector<int> clickable;
    if (AskClickable(clickable)) look.clickable = &clickable;
    std::string error;
    const int drawn = WriteSnapshot(path, title, error, &look);
    if (drawn < 0) return PyErr_Format(PyExc_IOError, "%s", error.c_str());
    return PyInt_FromLong(drawn);
}

// picture(wid[, title[, captions]]): the SVG text of one window and what it
// holds, without ids, so that it reads the same in any run.
PyObject* SimPicture(PyObject*, PyObject* args) {
    int wid;
    const char* title = "";
    int captions = 0;
    if (!PyArg_ParseTuple(args, "i|si:picture", &wid, &title, &captions)) return nullptr;
    std::vector<int> clickable;
    const bool asked = AskClickable(clickable);  // script code: before the window is looked up
    if (!LiveWnd(wid)) return nullptr;
    SnapshotLook look;
    look.captions = captions != 0;
    look.ids = false;
    look.only = wid;
    if (asked) look.clickable = &clickable;
    const std::string svg = SnapshotSvg(title, nullptr, nullptr, &look);
    return PyString_FromStringAndSize(svg.data(), Py_ssize_t(svg.size()));
}

// svg_to_png(svg_path, png_path): the picture drawn as a PNG by the PNG
// module (librsvg and cairo), where qorhost was built with it.
PyObject* SimSvgToPng(PyObject*, PyObject* args) {
    const char* svg;
    const char* png;
    if (!PyArg_ParseTuple(args, "ss:svg_to_png", &svg, &png)) return nullptr;
#ifdef QOR_PNG_MODULE_FROM_BIN
    using PngFn = int (*)(const char*, const char*, char*, int);
    static PngFn draw = nullptr;
    static std::string missing;  // why the module did not load, once known
    if (!draw && missing.empty()) {
        const std::string path = HostExeDir() + "/" QOR_PNG_MODULE_FROM_BIN "/qorhost_png.so";
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        draw = module ? reinterpret_cast<PngFn>(::dlsym(module, "qorhost_png_from_svg")) : nullptr;
        if (!draw) {
            const char* err = ::dlerror();
            missing = err ? err : path + ": not the PNG module";
        }
    }
    if (!draw) return PyErr_Format(PyExc_NotImplementedError, "no PNG: %s", missing.c_str());
    char why[1024] = "";
    if (!draw(svg, png, why, int(sizeof why))) return PyErr_Format(PyExc_IOError, "%s", why);
    Py_RETURN_NONE;
#else
    (void)svg;
    (void)png;
    return PyErr_Format(PyExc_NotImplementedError,
                        "no PNG: qorhost was built without librsvg and cairo");
#endif
}

}  // namespace qorsim
