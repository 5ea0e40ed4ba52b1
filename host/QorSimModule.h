#pragma once
// The built-in module "qorsim": the host plays the GUI's part for scripts
// and tests — making host windows, raising events, reading the log.

#include <string>

class CQorWnd;

// Before Py_Initialize: "qorsim" is built on its first import.
void RegisterQorSimModule();

// After Py_Initialize: the root window, the log's listener, sys.excepthook.
void InitQorSimModule(CQorWnd* root);

// After Finit: the GUI takes its handlers back and deletes every window.
void ShutDownGui();

// A failure report of the GUI's own, for the reports that strict tests read.
// Answers whether the report's text `shown` is held for the test's end
// rather than shown now.
bool QorSimNoteGuiFault(const std::string& text, const std::string& shown);
