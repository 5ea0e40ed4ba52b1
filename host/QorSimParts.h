#pragma once
// The functions of the module "qorsim", by the file that holds them. The
// module's one method table (QorSimModule.cpp) enters them in the module's
// order; the gestures keep a table of their own (QorGestures.cpp).

#include <Python.h>

#include <string>

class CQorWnd;
namespace QorCommon {
struct LogLine;
}

namespace qorsim {

// ---- QorSimWindows.cpp: host windows, the root, the library's entry points ----

// The live window of that id, or null with ValueError set.
CQorWnd* LiveWnd(int wid);
// The root window, by its address and id (a script may delete it).
void HoldRoot(CQorWnd* w);
// The root window while it lives, else null.
CQorWnd* Root();
// The window's layout path below the root ("shop/confirm/yes"), as find
// takes it; false when the window or an ancestor below the root has no name,
// or the window is the root or not below it.
bool LayoutPath(CQorWnd* w, std::string& path);
// How messages name a control: '"shop/confirm/yes"' by its layout path, or
// 'CQorButton #77' when it has none (as qortest.control_name does).
std::string ControlName(CQorWnd* w);

PyObject* SimHostWindow(PyObject*, PyObject* args);
PyObject* SimDeleteWindow(PyObject*, PyObject* args);
PyObject* SimRegister(PyObject*, PyObject* args);
PyObject* SimUnregister(PyObject*, PyObject* args);
PyObject* SimLookup(PyObject*, PyObject* args);
PyObject* SimRoot(PyObject*, PyObject*);
PyObject* SimSetRoot(PyObject*, PyObject* args);
PyObject* SimInit(PyObject*, PyObject*);
PyObject* SimFinit(PyObject*, PyObject*);
PyObject* SimCheckWindowInfo(PyObject*, PyObject*);
PyObject* SimPrintWndNum(PyObject*, PyObject*);
PyObject* SimRows(PyObject*, PyObject*);
PyObject* SimFind(PyObject*, PyObject* args);
PyObject* SimPath(PyObject*, PyObject* args);
PyObject* SimPendingError(PyObject*, PyObject*);
PyObject* SimSetNextId(PyObject*, PyObject* args);
PyObject* SimSetCursor(PyObject*, PyObject* args);

// ---- QorSimEvents.cpp: raising the GUI's events ----

PyObject* SimFire(PyObject*, PyObject* args);
PyObject* SimEvents(PyObject*, PyObject*);
PyObject* SimEventsTable(PyObject*, PyObject*);
PyObject* SimTreeNode(PyObject*, PyObject* args);

// ---- QorSimRecords.cpp: the log, the journal, the GUI's faults, the reports ----

// The log's listener: a line for the reports while a test watches.
void NoteLogLine(const QorCommon::LogLine& line);

PyObject* SimLog(PyObject*, PyObject*);
PyObject* SimClearLog(PyObject*, PyObject*);
PyObject* SimEcho(PyObject*, PyObject* args);
PyObject* SimHoldEcho(PyObject*, PyObject* args);
PyObject* SimShowHeld(PyObject*, PyObject* args);
PyObject* SimRecord(PyObject*, PyObject* args);
PyObject* SimJournal(PyObject*, PyObject* args);
PyObject* SimClearJournal(PyObject*, PyObject*);
PyObject* SimWatch(PyObject*, PyObject* args);
PyObject* SimTakeReports(PyObject*, PyObject*);
PyObject* SimGuiFaults(PyObject*, PyObject*);
PyObject* SimClearGuiFaults(PyObject*, PyObject*);
PyObject* SimExceptHook(PyObject*, PyObject* args);

// ---- QorSimPictures.cpp: what the windows show ----

PyObject* SimShows(PyObject*, PyObject* args);
PyObject* SimSnapshot(PyObject*, PyObject* args);
PyObject* SimPicture(PyObject*, PyObject* args);
PyObject* SimSvgToPng(PyObject*, PyObject* args);

// ---- QorSimLocators.cpp: rows and nodes by their texts, the keyboard's window ----

PyObject* SimRow(PyObject*, PyObject* args);
PyObject* SimNode(PyObject*, PyObject* args);
PyObject* SimFocused(PyObject*, PyObject*);

}  // namespace qorsim
