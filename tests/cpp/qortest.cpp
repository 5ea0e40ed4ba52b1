/*
 * Runs an embedded Python interpreter for the tests, reads results, errors and log messages back
 * as C++ values, and hides what differs between platforms. StartPython has to run before the
 * helpers that evaluate code or fetch errors; UseScriptRoot calls it itself. Source runs in
 * __main__, so a name set through RunPy is visible to a later Eval. The interpreter, the captured
 * log and the environment belong to the process, so what one test changes stays for the next.
 */
#include "qortest.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <regex>
#if defined(_WIN32)
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

#include "QorGUIPyProxy.h"

namespace qortest {

void StartPython() {
    if (Py_IsInitialized()) return;
    // Capture starts before the interpreter, so that messages logged during start-up are kept too.
    QorCommon::QorLogSetCapture(true);
    QorCommon::QorLogSetEcho(false);
    // Not overwriting lets a layout folder already set in the environment win.
    SetEnv("QORGUI_LAYOUT_DIR", QOR_SCRIPT_ROOT "/samples/layouts", false);
#ifdef QOR_PYTHON_HOME
    // The library of the interpreter's prefix (QOR_PYTHON_ROOT), as qorhost finds it.
    Py_SetPythonHome(const_cast<char*>(QOR_PYTHON_HOME));
#endif
    // A Python home only counts when set before this call, which derives the module search path
    // from it.
    Py_Initialize();
    RunPy("import sys; sys.path.insert(0, '" QOR_SCRIPT_ROOT "')");
    PyInintMoudleClass::InitGlobalPyWindowMoudle();
    PyInintMoudleClass::InitIOHook();
}

bool RunPy(const std::string& code) {
    // A raised exception is printed and cleared in here, so TakeError finds nothing afterwards.
    return PyRun_SimpleString(code.c_str()) == 0;
}

std::vector<std::string> LogMessages() {
    std::vector<std::string> out;
    for (const auto& l : QorCommon::QorLogCaptured()) out.push_back(l.message);
    return out;
}

std::vector<QorCommon::LogLine> LogLines() {
    return QorCommon::QorLogCaptured();
}

void ClearLog() {
    QorCommon::QorLogClearCaptured();
}

void UseScriptRoot(const std::string& root) {
    StartPython();
    // The folder as a string object, not in the source: a Windows path's
    // backslashes would read as escapes.
    PyObject* folder = PyString_FromString(root.c_str());
    PyObject* main = PyImport_AddModule("__main__");  // borrowed
    // The attribute holds its own reference, so the local one can be dropped right after.
    if (!folder || !main || PyObject_SetAttrString(main, "_qor_root", folder) < 0) PyErr_Print();
    Py_XDECREF(folder);
    // The names are gathered into a list first, because deleting from sys.modules while iterating
    // over it would raise. "script" and "script.ui" go, "scripts" stays.
    RunPy(
        "import sys\n"
        "sys.path.insert(0, _qor_root)\n"
        "for _k in [k for k in sys.modules if k == 'script' or k.startswith('script.')]:\n"
        "    del sys.modules[_k]\n");
}

std::string Fixture(const std::string& name) {
    return QOR_TEST_DATA "/fixtures/" + name;
}

std::string Eval(const std::string& expr) {
    PyObject* main = PyImport_AddModule("__main__");
    PyObject* globals = PyModule_GetDict(main);
    // Py_eval_input accepts a single expression: "1 + 1" gives "2", while the statement "x = 1" is
    // a syntax error and gives "<error>".
    PyObject* v = PyRun_String(expr.c_str(), Py_eval_input, globals, globals);
    if (!v) {
        PyErr_Print();
        return "<error>";
    }
    PyObject* r = PyObject_Repr(v);
    // The characters belong to r, so they are copied out before r is released.
    std::string out = r ? PyString_AsString(r) : "<error>";
    Py_XDECREF(r);
    Py_DECREF(v);
    return out;
}

::testing::AssertionResult RefCountStaysFlat(const std::function<void()>& body) {
    body();
    body();
    const long before = TotalRefCount();
    for (int k = 0; k < 100; ++k) body();
    const long after = TotalRefCount();
    // One reference leaked per run moves the total by 100 and fails; a few objects cached once
    // stay under 50.
    if (std::labs(after - before) < 50) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "moved by " << (after - before);
}

long TotalRefCount() {
#if defined(Py_DEBUG)
    return long(_Py_GetRefTotal());
#else
    return -1;
#endif
}

void ResetProxy() {
    PyInintMoudleClass::Finit();
}

void RunOnSmallStack(const std::function<void()>& body) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer pthread_create wants; the
    // body travels through the void pointer instead.
    auto trampoline = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    // A failed start returns from the function here, so the join never sees an unset thread.
    ASSERT_EQ(
        0, pthread_create(&thread, &attr, trampoline, const_cast<std::function<void()>*>(&body)));
    // The thread uses the caller's body by address, so it has to finish before this function
    // returns.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

std::string TakeError() {
    if (!PyErr_Occurred()) return "";
    PyObject *type, *value, *tb;
    PyErr_Fetch(&type, &value, &tb);
    // A fetched value may still be null or a bare argument; normalizing makes it an instance of
    // the type, whose str() is the message.
    PyErr_NormalizeException(&type, &value, &tb);
    PyObject* name = PyObject_GetAttrString(type, "__name__");
    PyObject* text = value ? PyObject_Str(value) : nullptr;
    std::string out = std::string(name ? PyString_AsString(name) : "?") + ": " +
                      (text ? PyString_AsString(text) : "");
    Py_XDECREF(name);
    Py_XDECREF(text);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(tb);
    // The fetch already cleared the original error; this drops one raised by the name or text
    // lookup above.
    PyErr_Clear();
    return out;
}

void SetEnv(const char* name, const std::string& value, bool overwrite) {
    if (!overwrite && std::getenv(name)) return;
#if defined(_WIN32)
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

void UnsetEnv(const char* name) {
#if defined(_WIN32)
    // On Windows an empty value removes the variable.
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

std::string MakeTempDir(const std::string& prefix, const std::string& parent) {
    namespace fs = std::filesystem;
    std::random_device seed;
    // The process id keeps test processes apart even where random_device yields the same sequence
    // each time.
    std::mt19937 pick(seed() ^ unsigned(ProcessId()));
    for (int tries = 0; tries < 100; ++tries) {
        const fs::path dir = (parent.empty() ? fs::temp_directory_path() : fs::path(parent)) /
                             (prefix + std::to_string(pick()));
        std::error_code ec;
        // False for a name already in use as well as for an error, so an existing folder is never
        // handed out. A missing parent fails all 100 tries and ends in the exception.
        if (fs::create_directory(dir, ec)) return dir.string();
    }
    throw std::runtime_error("no temporary folder for " + prefix);
}

int ProcessId() {
#if defined(_WIN32)
    return _getpid();
#else
    return int(getpid());
#endif
}

void StdoutToStderr() {
#if defined(_WIN32)
    _dup2(2, 1);
#else
    dup2(STDERR_FILENO, STDOUT_FILENO);
#endif
    // StartPython switches the echo off; a death test can only match what the process prints.
    QorCommon::QorLogSetEcho(true);
}

namespace {

class SaysMatcher : public ::testing::MatcherInterface<const std::string&> {
public:
    // pattern_ is declared before re_ and so initialized first. The regex has to read the member,
    // since the parameter has been moved from.
    explicit SaysMatcher(std::string pattern) : pattern_(std::move(pattern)), re_(pattern_) {}
    bool MatchAndExplain(const std::string& text, ::testing::MatchResultListener*) const override {
        // A match anywhere in the text is enough; the pattern need not cover all of it.
        return std::regex_search(text, re_);
    }
    void DescribeTo(std::ostream* os) const override {
        *os << "contains regular expression \"" << pattern_ << "\"";
    }

private:
    std::string pattern_;
    std::regex re_;
};

}  // namespace

::testing::Matcher<const std::string&> Says(const std::string& pattern) {
    return ::testing::MakeMatcher(new SaysMatcher(pattern));
}

std::function<bool(int)> Aborted() {
#if defined(_WIN32)
    return ::testing::ExitedWithCode(3);
#else
    return ::testing::KilledBySignal(SIGABRT);
#endif
}

}  // namespace qortest
