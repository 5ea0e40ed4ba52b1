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

// The folder that holds qortest.py: ../share/QorGUIPyProxy/python beside an
// installed host, else host/python of the source tree.
std::string HostKitDir();
// The folder of the running program (from /proc/self/exe).
std::string HostExeDir();

// After PySys_SetArgvEx (scriptDirFirst: it put the script's folder, or the
// current one, first on sys.path): puts the script root and the kit folder on
// sys.path behind the user's own entries (the script's folder and
// $PYTHONPATH), and lets the packages "script" and "script.gameclient" span
// every tree on the path, so that a user's script/gameclient/ui sits beside
// our script/gameclient/gui.
void HostSetUpPath(const std::string& root, const std::string& kit, bool scriptDirFirst);

// Log lines shown to the developer name the innermost script frame
// ("file:line") before the library's text; the GUI's own failure reports
// are shown apart, as "QorGUI: ...". qorsim.log() keeps the texts as they are.
void HostShowLog();

// "file:line" of the innermost script frame, or empty outside any script.
std::string HostScriptOrigin();
