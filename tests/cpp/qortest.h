#pragma once
// Shared set-up of the native tests: an interpreter with the proxy's modules
// registered, the project's scripts on its path, and the log captured.

#include <Python.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QorCommon/QorLog.h"

namespace qortest {

// Starts Python once per process and registers "PyWindowProxy" and "game".
void StartPython();
// Runs Python source in __main__; false (and the error printed) when it raised.
bool RunPy(const std::string& code);
// The pending error as "<type name>: <text>" (empty when none), cleared.
std::string TakeError();
// The captured log messages since the last ClearLog.
std::vector<std::string> LogMessages();
std::vector<QorCommon::LogLine> LogLines();
void ClearLog();

// Puts a fixture's script root first on sys.path and forgets the script
// modules imported so far, so that the next binding imports that root's.
void UseScriptRoot(const std::string& root);
std::string Fixture(const std::string& name);  // tests/fixtures/<name>
// repr() of a Python expression evaluated in __main__ ("<error>" when it raised).
std::string Eval(const std::string& expr);
// The interpreter's total reference count (debug interpreter), else -1.
long TotalRefCount();
// Runs `body` twice (caches fill), then 100 times: the total reference count
// must end less than 50 from where those 100 began. The caller skips off the
// debug interpreter, where there is no count.
::testing::AssertionResult RefCountStaysFlat(const std::function<void()>& body);
// The binding's handler and registry gone, as after a clean start.
void ResetProxy();
// Runs `body` on a thread with a small stack (256 KiB), so that a recursion
// as deep as a tree or a hierarchy fails here instead of passing on a
// generous main stack.
void RunOnSmallStack(const std::function<void()>& body);

// What differs between Linux and Windows for the tests, in one place.
void SetEnv(const char* name, const std::string& value, bool overwrite = true);
void UnsetEnv(const char* name);
// A new empty folder in parent (default: the temporary folder), its name
// starting with prefix.
std::string MakeTempDir(const std::string& prefix, const std::string& parent = "");
int ProcessId();
// Standard output sent where standard error goes (inside a death statement).
void StdoutToStderr();
// The exit of a process the library stopped (std::abort): SIGABRT, or on
// Windows the C runtime's exit code 3.
std::function<bool(int)> Aborted();
// What a stopped process printed matches this ECMAScript expression: the
// same reading on every platform (GoogleTest's own on Windows knows no
// groups or alternatives).
::testing::Matcher<const std::string&> Says(const std::string& pattern);

}  // namespace qortest
