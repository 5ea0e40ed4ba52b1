// The module "qorsim": its one method table, in the module's order, over
// the functions of its rooms (QorSimParts.h), and its making on first
// import, with the gestures (QorGestures.cpp) and the host's excepthook.

#include "QorSimModule.h"

#include <Python.h>

#include <cstring>

#include "QorCommon/QorLog.h"
#include "HostEntry.h"
#include "QorGestures.h"
#include "QorSimParts.h"

namespace {

using namespace qorsim;  // the table names each function as its room does

// Holds the functions a script calls on qorsim and sets the module up in three steps.
// RegisterQorSimModule puts its maker on the interpreter's list of built-in modules,
// InitQorSimModule ties the host's root window, log listener and sys.excepthook to it, and the
// first import runs MakeQorSimModule. The table and g_excepthook are shared by the last two steps.
// Python keeps pointers to these records, so the table must live as long as the interpreter.
// METH_NOARGS functions receive a null second argument, METH_VARARGS ones a tuple, so a record's
// flag must match how its function reads its arguments.
PyMethodDef kSimMethods[] = {
    {QORHOST_FN("log", SimLog), METH_NOARGS, "the log lines as (level, message) tuples"},
    {QORHOST_FN("clear_log", SimClearLog), METH_NOARGS, "forget the log lines seen so far"},
    {QORHOST_FN("echo_log", SimEcho), METH_VARARGS,
     "echo_log(flag): also write log lines to the sink"},
    {QORHOST_FN("hold_echo", SimHoldEcho), METH_VARARGS,
     "hold_echo(flag): while watching, keep the lines the log would show on standard error "
     "(and the GUI's reports shown with them) as each report's sixth item rather than show "
     "them; answers whether it held before"},
    {QORHOST_FN("show_held", SimShowHeld), METH_VARARGS,
     "show_held(text): write a held report's text to standard error, as its echo would have"},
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
    {QORHOST_GUI_FN("path", SimPath), METH_VARARGS,
     "path(wid): the window's layout path from the root ('shop/confirm/yes'), as find takes it; "
     "None when the window or an ancestor below the root has no name"},
    {QORHOST_GUI_FN("shows", SimShows), METH_VARARGS,
     "shows(wid): what the window shows, as a dict: class, text, enabled, visible (as the "
     "player sees it: it and every window it lies in shown); checked (check buttons), selected "
     "(item windows: a bool; lists and combo boxes: the index, -1 for none; trees: the path of "
     "texts of the node selected, or None), rows (lists and combo boxes: the rows' texts, a "
     "table's first column), expanded (trees: the paths of the nodes expanded), pos (progress "
     "and scroll bars); read without calling the library"},
    {QORHOST_GUI_FN("tree_node", SimTreeNode), METH_VARARGS,
     "tree_node(wid, text): a node as its events carry it"},
    {QORHOST_GUI_FN("row", SimRow), METH_VARARGS,
     "row(wid, text): the target (wid, x, y) a click on the list's row showing that text (a "
     "table's first column; a combo box's row in its open list) takes, its middle; LookupError "
     "naming the rows there when none shows it, ValueError for a row out of sight"},
    {QORHOST_GUI_FN("node", SimNode), METH_VARARGS,
     "node(wid, 'Potions/Healing'): the target (wid, x, y) on the label of the tree's node that "
     "the path of texts leads to; LookupError naming the nodes there when a part is missing, "
     "ValueError for a node under a collapsed one or out of sight"},
    {QORHOST_GUI_FN("focused", SimFocused), METH_NOARGS,
     "the id of the window the keyboard types into (the last clicked, or where Tab moved it), "
     "or None"},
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
    {QORHOST_FN("svg_to_png", SimSvgToPng), METH_VARARGS,
     "svg_to_png(svg_path, png_path): draw an SVG file as a PNG file, through librsvg and "
     "cairo; NotImplementedError says why where qorhost has no PNG module"},
    {QORHOST_FN("watch", SimWatch), METH_VARARGS, "watch(flag): gather reports for take_reports"},
    {QORHOST_FN("take_reports", SimTakeReports), METH_NOARGS,
     "the reports since the last take, as (kind, level, text, origin, stack, held); kind is "
     "'log', 'gui' or 'traceback', stack the script frames then running as (file, line, "
     "function, module, module file), innermost first (module and file: the frame's "
     "globals' __name__ and __file__, or ''), held the text hold_echo kept, or ''"},
    {QORHOST_FN("gui_faults", SimGuiFaults), METH_NOARGS,
     "the GUI's own failure reports, oldest first"},
    {QORHOST_FN("clear_gui_faults", SimClearGuiFaults), METH_NOARGS,
     "forget the GUI's failure reports"},
    {QORHOST_FN("excepthook", SimExceptHook), METH_VARARGS,
     "sys.excepthook: notes tracebacks, prints them"},
    {nullptr, nullptr, 0, nullptr},
};

// Null until InitQorSimModule has run. It owns one reference of its own, apart from those sys and
// the module hold, so a script that replaces sys.excepthook does not free the function kept here.
PyObject* g_excepthook = nullptr;  // sys.excepthook, the same object as qorsim.excepthook

// Made on the first import: a start that never imports qorsim does not
// pay for its functions and key names.
void MakeQorSimModule() {
    // Builds a function object from every record up to the null one that ends the table. The
    // module returned is a borrowed reference: the interpreter's module list owns it, so nothing
    // here releases it.
    PyObject* m = Py_InitModule4(const_cast<char*>("qorsim"), kSimMethods,
                                 const_cast<char*>("The GUI's side, played by the host."), nullptr,
                                 PYTHON_API_VERSION);
    // The Python error is still set at this return, and the import statement raises it in the
    // script.
    if (!m) return;
    // The import machinery calls this, and nothing may be thrown into it: a
    // key name that cannot be made for want of memory leaves the gestures
    // out, the failure printed.
    try {
        // The table's functions are already in the module by now, so a throw from here still
        // leaves them importable.
        AddGestures(m);
    } catch (...) {
        // Has to stay inside the handler: catch (...) gives no exception object to pass on, and
        // the exception is current only until the handler ends.
        qorhost::ErrorFromCpp("qorsim");
        // Printing also clears the error. Left set, it would make the import of qorsim fail, since
        // the import machinery checks for a pending error once this function returns.
        PyErr_Print();
    }
    // Py_InitModule4 has just made a second function object from the table's excepthook record.
    // Replacing it with the one installed in sys lets a script test sys.excepthook is
    // qorsim.excepthook and get True.
    if (g_excepthook) {
        // PyModule_AddObject takes over a reference when it succeeds, so one is added for it and
        // g_excepthook keeps its own.
        Py_INCREF(g_excepthook);
        if (PyModule_AddObject(m, "excepthook", g_excepthook) != 0) PyErr_Print();
    }
}

}  // namespace

// Must run before Py_Initialize, as the list of built-in modules may not be extended afterwards.
// InitQorSimModule, which makes Python objects, has to come after it.
void RegisterQorSimModule() {
    PyImport_AppendInittab(const_cast<char*>("qorsim"), MakeQorSimModule);
}

// Needs a running interpreter, and should come before the first import of qorsim, because
// MakeQorSimModule reads g_excepthook just once, when the module is made.
void InitQorSimModule(CQorWnd* root) {
    // No thread is passed, so the caller must already be on the thread that runs the GUI.
    qorhost::SetGuiThread();
    qorsim::HoldRoot(root);
    // Set here rather than in MakeQorSimModule, so log lines are noted even when no script imports
    // qorsim.
    QorCommon::QorLogSetListener(qorsim::NoteLogLine);
    // Searches by name, so records can be added or reordered freely, but one named excepthook must
    // remain: otherwise the search ends on the null record, which has no function to call.
    PyMethodDef* def = kSimMethods;
    while (def->ml_name && std::strcmp(def->ml_name, "excepthook") != 0) ++def;
    PyObject* name = PyString_FromString("qorsim");
    // Does nothing on the first call, when the pointer is null; on a later call it gives up the
    // reference to the earlier function.
    Py_XDECREF(g_excepthook);
    // The name becomes the function's __module__. If the string could not be made, the result is
    // null too and its error stays set for the check below.
    g_excepthook = name ? PyCFunction_NewEx(def, nullptr, name) : nullptr;
    // The function holds its own reference to the name, so this one is released whether or not the
    // function was made.
    Py_XDECREF(name);
    // Either failure is printed and cleared, and the host carries on with the excepthook sys had
    // before.
    if (!g_excepthook || PySys_SetObject(const_cast<char*>("excepthook"), g_excepthook) != 0)
        PyErr_Print();
}
