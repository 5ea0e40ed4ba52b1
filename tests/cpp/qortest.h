#pragma once
// Shared set-up of the native tests: an interpreter with the proxy's modules
// registered, the project's scripts on its path, and the log captured.

#include <Python.h>

#include <string>
#include <vector>

#include "QorCommon/QorLog.h"

namespace qortest {

// Starts Python once per process and registers "PyWindowProxy" and "game".
void StartPython();
// Runs Python source in __main__; false (and the error printed) when it raised.
bool RunPy(const std::string& code);
// The captured log messages since the last ClearLog.
std::vector<std::string> LogMessages();
std::vector<QorCommon::LogLine> LogLines();
void ClearLog();

}  // namespace qortest
