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

}  // namespace

namespace qorsim {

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
    std::optional<QuietJournal> quiet(std::in_place);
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
