#include "HostEnv.h"

#include <Python.h>
#include <frameobject.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "QorCommon/QorLog.h"
#include "QorGUI/QorSim.h"
#include "QorSimModule.h"

namespace {

bool IsDir(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder of the running program, from the kernel rather than argv[0],
// which a shell or a symbolic link may have shaped.
std::string ExeDir() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    std::string path(buf, size_t(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// ../share/QorGUIPyProxy beside bin/, when this is an installed host.
std::string InstalledShare() {
    const std::string dir = ExeDir();
    if (dir.empty()) return std::string();
    const std::string share = dir + "/../share/QorGUIPyProxy";
    if (!IsDir(share + "/script/gameclient/gui")) return std::string();
    char* real = ::realpath(share.c_str(), nullptr);  // names without "bin/.." read better
    const std::string out = real ? real : share;
    std::free(real);
    return out;
}

// Run with the two folders as `root` and `kit`; the names it defines go with
// its dictionary.
const char kPathSetUp[] = R"PY(
import os, sys

def _place(root, kit, script_dir_first):
    user = set(os.path.abspath(p) for p in os.environ.get('PYTHONPATH', '').split(os.pathsep) if p)
    at = 1 if script_dir_first and sys.path else 0
    while at < len(sys.path) and os.path.abspath(sys.path[at]) in user:
        at += 1
    seen = set(os.path.abspath(p) for p in sys.path[:at] if isinstance(p, basestring))
    for folder in (root, kit):
        if os.path.abspath(folder) not in seen:
            sys.path.insert(at, folder)
            seen.add(os.path.abspath(folder))
            at += 1

def _span(name):
    # A package of that name in every tree on the path, whichever comes first.
    try:
        __import__(name)
    except Exception:
        return  # the binding reports it, with the error
    path = getattr(sys.modules.get(name), '__path__', None)
    if path is None:
        return
    have = set(os.path.abspath(p) for p in path)
    for d in sys.path:
        if not isinstance(d, basestring):
            continue
        sub = os.path.join(d or os.curdir, *name.split('.'))
        if os.path.isfile(os.path.join(sub, '__init__.py')) and os.path.abspath(sub) not in have:
            path.append(sub)
            have.add(os.path.abspath(sub))

_place(root, kit, script_dir_first)
_span('script')
_span('script.gameclient')
)PY";

void ShowGuiFault(const std::string& text) {
    QorSimNoteGuiFault(text);
    if (!QorCommon::QorLogEchoing()) return;
    const std::string where = HostScriptOrigin();
    std::string line = "QorGUI: ";
    if (!where.empty()) line += where + ": ";
    line += text + "\n";
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

std::string HostScriptRoot() {
    const char* env = std::getenv("QORHOST_SCRIPT_ROOT");
    if (env && *env) return env;
    const std::string share = InstalledShare();
    return share.empty() ? std::string(QOR_SCRIPT_ROOT) : share;
}

std::string HostExeDir() {
    return ExeDir();
}

std::string HostKitDir() {
    const std::string share = InstalledShare();
    if (!share.empty() && IsFile(share + "/python/qortest.py")) return share + "/python";
    return QOR_KIT_DIR;
}

void HostSetUpPath(const std::string& root, const std::string& kit, bool scriptDirFirst) {
    PyObject* globals = PyDict_New();
    if (!globals) {
        PyErr_Print();
        return;
    }
    PyObject* r = nullptr;
    PyObject* vRoot = PyString_FromString(root.c_str());
    PyObject* vKit = PyString_FromString(kit.c_str());
    if (vRoot && vKit && PyDict_SetItemString(globals, "root", vRoot) == 0 &&
        PyDict_SetItemString(globals, "kit", vKit) == 0 &&
        PyDict_SetItemString(globals, "script_dir_first", scriptDirFirst ? Py_True : Py_False) ==
            0 &&
        PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins()) == 0) {
        r = PyRun_String(kPathSetUp, Py_file_input, globals, globals);
    }
    if (!r) PyErr_Print();
    Py_XDECREF(r);
    Py_XDECREF(vRoot);
    Py_XDECREF(vKit);
    Py_DECREF(globals);
}

std::string HostScriptOrigin() {
    if (!Py_IsInitialized()) return std::string();
    PyThreadState* ts = PyThreadState_GET();
    PyFrameObject* f = ts ? ts->frame : nullptr;
    if (!f || !f->f_code || !PyString_Check(f->f_code->co_filename)) return std::string();
    return std::string(PyString_AS_STRING(f->f_code->co_filename)) + ":" +
           std::to_string(PyFrame_GetLineNumber(f));
}

void HostShowLog() {
    QorCommon::QorLogSetOrigin(HostScriptOrigin);
    QorSim::SetFaultListener(ShowGuiFault);
}
