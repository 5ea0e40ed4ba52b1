#include "HostEnv.h"

#include <Python.h>
#include <frameobject.h>

#include "PyCompat.h"
#include "HostEntry.h"
#include "HostPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "QorCommon/QorLog.h"
#include "QorGUI/QorSim.h"
#include "QorSimModule.h"

namespace platform = qorhost::platform;

namespace {

bool IsDir(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// ../share/QorGUIPyProxy beside bin/, when this is an installed host.
std::string InstalledShare() {
    const std::string dir = platform::ProgramDir();
    if (dir.empty()) return std::string();
    const std::string share = dir + "/../share/QorGUIPyProxy";
    if (!IsDir(share + "/script/gameclient/gui")) return std::string();
    const std::string real = platform::RealPath(share);  // names without "bin/.." read better
    return real.empty() ? share : real;
}

std::string AbsPath(const std::string& path) {
    return platform::AbsPath(path);
}

// A path below a folder, written with the platform's separator.
std::string Join(const std::string& dir, const std::string& rest) {
    if (dir.empty()) return rest;
    return dir + (platform::IsSeparator(dir.back()) ? "" : std::string(1, platform::kSeparator)) +
           rest;
}

// Done here rather than in Python: compiling Python code costs every start.
// Puts the folders, in order, behind sys.path[0] and the user's $PYTHONPATH
// entries that follow it, unless they are there already.
void PlaceFolders(PyObject* sysPath, const std::vector<std::string>& folders) {
    std::set<std::string> user;
    const char* env = std::getenv("PYTHONPATH");
    const std::string all = env ? env : "";
    for (size_t at = 0; at <= all.size();) {
        size_t end = all.find(platform::kPathListSeparator, at);
        if (end == std::string::npos) end = all.size();
        if (end > at) user.insert(AbsPath(all.substr(at, end - at)));
        at = end + 1;
    }
    Py_ssize_t at = PyList_GET_SIZE(sysPath) > 0 ? 1 : 0;
    while (at < PyList_GET_SIZE(sysPath)) {
        PyObject* entry = PyList_GET_ITEM(sysPath, at);  // borrowed
        if (!PyString_Check(entry) || !user.count(AbsPath(PyString_AS_STRING(entry)))) break;
        ++at;
    }
    std::set<std::string> seen;
    for (Py_ssize_t i = 0; i < at; ++i) {
        PyObject* entry = PyList_GET_ITEM(sysPath, i);  // borrowed
        if (PyString_Check(entry)) seen.insert(AbsPath(PyString_AS_STRING(entry)));
    }
    for (const std::string& folder : folders) {
        if (folder.empty() || !seen.insert(AbsPath(folder)).second) continue;
        PyObject* name = PyString_FromString(folder.c_str());
        if (!name || PyList_Insert(sysPath, at, name) < 0) PyErr_Print();
        Py_XDECREF(name);
        ++at;
    }
}

// The package of that name, imported already, spans every tree on sys.path
// that holds one, whichever came first.
void Span(const char* name) {
    PyObject* modules = PyImport_GetModuleDict();                                 // borrowed
    PyObject* package = modules ? PyDict_GetItemString(modules, name) : nullptr;  // borrowed
    if (!package || package == Py_None) return;
    PyObject* path = PyObject_GetAttrString(package, "__path__");
    if (!path) {
        PyErr_Clear();
        return;
    }
    std::set<std::string> have;
    const bool list = PyList_Check(path);
    for (Py_ssize_t i = 0; list && i < PyList_GET_SIZE(path); ++i) {
        PyObject* entry = PyList_GET_ITEM(path, i);  // borrowed
        if (PyString_Check(entry)) have.insert(AbsPath(PyString_AS_STRING(entry)));
    }
    std::string rel(name);
    for (char& c : rel)
        if (c == '.') c = platform::kSeparator;
    PyObject* sysPath = PySys_GetObject(const_cast<char*>("path"));  // borrowed
    // Walked on a copy, in case a package's __path__ is sys.path itself.
    PyObject* dirs =
        sysPath && PyList_Check(sysPath) ? PyList_GetSlice(sysPath, 0, PY_SSIZE_T_MAX) : nullptr;
    for (Py_ssize_t i = 0; list && dirs && i < PyList_GET_SIZE(dirs); ++i) {
        PyObject* entry = PyList_GET_ITEM(dirs, i);  // borrowed
        if (!PyString_Check(entry)) continue;
        std::string dir = PyString_AS_STRING(entry);
        if (dir.empty()) dir = ".";
        const std::string sub = Join(dir, rel);
        if (!IsFile(sub + "/__init__.py") || !have.insert(AbsPath(sub)).second) continue;
        PyObject* value = PyString_FromString(sub.c_str());
        if (!value || PyList_Append(path, value) < 0) PyErr_Print();
        Py_XDECREF(value);
    }
    Py_XDECREF(dirs);
    Py_DECREF(path);
}

// Python reads a package's __path__ when it imports the package's modules,
// and the library imports "script" before any user code runs: entries put
// on sys.path later (unittest's discovery, a test's own sys.path.insert)
// would never reach it, as they would a package imported after them. Asked
// first of every import, this finder spans the package again for a module
// of "script" or "script.gameclient", and leaves the finding to Python.
PyObject* FindModule(PyObject*, PyObject* args) {
    const char* fullname = nullptr;
    PyObject* path = nullptr;
    if (!PyArg_ParseTuple(args, const_cast<char*>("s|O:find_module"), &fullname, &path))
        return nullptr;
    if (const char* dot = std::strrchr(fullname, '.')) {
        const std::string parent(fullname, size_t(dot - fullname));
        if (parent == "script" || parent == "script.gameclient") Span(parent.c_str());
    }
    Py_RETURN_NONE;
}

PyMethodDef kFinderMethods[] = {
    {QORHOST_FN("find_module", FindModule), METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

void InstallFinder() {
    PyObject* finder = Py_InitModule4(const_cast<char*>("_qorhost_path"), kFinderMethods, nullptr,
                                      nullptr, PYTHON_API_VERSION);        // borrowed
    PyObject* metaPath = PySys_GetObject(const_cast<char*>("meta_path"));  // borrowed
    if (!finder || !metaPath || !PyList_Check(metaPath) || PyList_Append(metaPath, finder) < 0)
        PyErr_Print();
}

void ShowGuiFault(const std::string& text) {
    const std::string where = HostScriptOrigin();
    std::string line = "QorGUI: ";
    if (!where.empty()) line += where + ": ";
    line += text + "\n";
    if (QorSimNoteGuiFault(text, line) || !QorCommon::QorLogEchoing()) return;
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

// Until HostShowLog reads it: every line, as the log's own default.
static unsigned char g_echoLevel = 0;

std::string HostScriptRoot() {
    const char* env = std::getenv("QORHOST_SCRIPT_ROOT");
    if (env && *env) return env;
    const std::string share = InstalledShare();
    return share.empty() ? platform::BuiltPath(QOR_SCRIPT_ROOT) : share;
}

void HostFindInterpreter() {
#ifdef QOR_PYTHON_HOME
    // Its own program finds lib/python2.X beside it; this one has none beside
    // it (in the build tree or installed), and the prefix the library was
    // built with may not be where it lies now.
    if (!(Py_IgnoreEnvironmentFlag ? nullptr : std::getenv("PYTHONHOME"))) {
        static std::string home = platform::BuiltPath(QOR_PYTHON_HOME);  // Python keeps the pointer
        Py_SetPythonHome(&home[0]);
    }
#endif
}

std::string HostExeDir() {
    return platform::ProgramDir();
}

std::string HostKitDir() {
    const std::string share = InstalledShare();
    if (!share.empty() && IsFile(share + "/python/qortest/__init__.py")) return share + "/python";
    return platform::BuiltPath(QOR_KIT_DIR);
}

std::string HostGameTree(const std::string& script) {
    std::string dir = AbsPath(script);
    for (;;) {
        const std::string up = platform::DirName(dir);
        if (up.empty() || up == dir) return std::string();
        dir = up;
        if (IsFile(Join(dir, "script/gameclient/__init__.py"))) return dir;
    }
}

void HostSetUpPath(const std::string& gameTree, const std::string& root, const std::string& kit) {
    PyObject* sysPath = PySys_GetObject(const_cast<char*>("path"));  // borrowed
    if (!sysPath || !PyList_Check(sysPath)) return;
    PlaceFolders(sysPath, {root, kit, gameTree});
    InstallFinder();
    // "script" first, then "script.gameclient" along every tree (the finder
    // spans "script" for it). A failure is the binding's to report.
    PyObject* gameclient = PyImport_ImportModule("script.gameclient");
    if (!gameclient) PyErr_Clear();
    Py_XDECREF(gameclient);
    Span("script");
    Span("script.gameclient");
}

std::string HostScriptOrigin() {
    if (!Py_IsInitialized()) return std::string();
    PyThreadState* ts = PyThreadState_GET();
    PyFrameObject* f = ts ? ts->frame : nullptr;
    if (!f || !f->f_code || !PyString_Check(f->f_code->co_filename)) return std::string();
    return std::string(PyString_AS_STRING(f->f_code->co_filename)) + ":" +
           std::to_string(PyFrame_GetLineNumber(f));
}

unsigned char HostEchoLevel() {
    return g_echoLevel;
}

void HostShowLog() {
    // Standard error shows failures (level 3) unless asked for more: the one
    // level-2 line, an event for a window scripts never knew, comes with
    // every window the GUI destroys. QORLOG_FILE takes every line.
    int least = 3;
    const char* asked = std::getenv("QORHOST_LOG_LEVEL");
    char* end = nullptr;
    const long n = asked && *asked ? std::strtol(asked, &end, 10) : -1;
    if (end && *end == '\0' && n >= 0 && n <= 255) least = int(n);
    g_echoLevel = static_cast<unsigned char>(least);
    QorCommon::QorLogSetEchoLevel(g_echoLevel);
    QorCommon::QorLogSetOrigin(HostScriptOrigin);
    QorSim::SetFaultListener(ShowGuiFault);
}
