#pragma once
// Where qorhost finds its scripts, how it lays out sys.path, and how it shows
// the library's log to the developer.

#include <string>

// The folder that holds script/gameclient/gui and samples/layouts:
// $QORHOST_SCRIPT_ROOT when set; else ../share/QorGUIPyProxy beside the
// folder of the running qorhost, when it is there (an installed host); else
// the source tree the host was built from.
std::string HostScriptRoot();

// Before Py_Initialize: an interpreter of a prefix of its own
// (QOR_PYTHON_ROOT) is told to find its library there, unless PYTHONHOME
// says otherwise, as it would to python.
void HostFindInterpreter();

// The folder that holds the kit's package qortest: ../share/QorGUIPyProxy/python
// beside an installed host, else host/python of the source tree.
std::string HostKitDir();
// The folder of the running program (from /proc/self/exe).
std::string HostExeDir();

// The game tree a script file lies in: the nearest folder above it that
// holds script/gameclient/__init__.py, or empty. A game puts its tree on the
// path as it starts; a test in the tree's tests/ folder needs it too.
std::string HostGameTree(const std::string& script);

// After PySys_SetArgv (which put the script's folder, or the current one,
// first on sys.path): puts the script root, the kit folder and the game tree
// (when not empty; its own framework, if it has one, comes second to the
// script root's) on sys.path behind the user's own entries (the script's
// folder and $PYTHONPATH), and lets the packages "script" and
// "script.gameclient" span every tree on the path, then and whenever one of
// their modules is imported, so that a user's script/gameclient/ui sits
// beside our script/gameclient/gui.
void HostSetUpPath(const std::string& gameTree, const std::string& root, const std::string& kit);

// Log lines shown to the developer name the innermost script frame
// ("file:line") before the library's text; the GUI's own failure reports
// are shown apart, as "QorGUI: ...". qorsim.log() keeps the texts as they are.
// Lines below $QORHOST_LOG_LEVEL (default 3) stay off standard error.
void HostShowLog();
// The least level HostShowLog lets onto standard error.
unsigned char HostEchoLevel();

// "file:line" of the innermost script frame, or empty outside any script.
std::string HostScriptOrigin();
