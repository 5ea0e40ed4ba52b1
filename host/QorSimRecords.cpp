// qorsim's records: the library's log lines, the GUI's journal of the
// operations called on each window, the GUI's own failure reports, and the
// reports a watching test takes (log lines, GUI faults and the tracebacks
// sys.excepthook prints, each with the script frames then running).

#include <Python.h>
#include <frameobject.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "QorCommon/QorLog.h"
#include "QorGUI/QorSim.h"
#include "HostEnv.h"
#include "PyCompat.h"
#include "QorSimModule.h"
#include "QorSimParts.h"

namespace {

// What went wrong while a test watched: the library's log lines, the GUI's
// own failure reports and the tracebacks printed through sys.excepthook, in
// the order they came. Kept apart from log() so that clear_log() leaves it.
// Each report keeps the script frames that were running when it came, so
// that a test can name the author's own line rather than the kit's or the
// framework's.
// A frame's module is told by its globals, not by its code's file name: a
// .pyc keeps the name of the file it was compiled from, which may be a
// path relative to another folder, or a Windows path where wine wrote it.
struct Frame {
    std::string file;
    int line;
    std::string function;
    std::string module;  // the globals' __name__, "" when none
    std::string source;  // the globals' __file__, "" when none
    bool operator==(const Frame& o) const {
        return line == o.line && file == o.file && function == o.function && module == o.module &&
               source == o.source;
    }
};
// A loop that logs a line a call reports the same stack again and again:
// consecutive reports share one, so that a test's hundred thousand lines
// hold one stack each, not a copy each (32-bit hosts ran out of room).
using Stack = std::shared_ptr<const std::vector<Frame>>;
struct Report {
    const char* kind;  // "log", "gui", "traceback"
    int level;
    std::string text;
    std::string origin;
    Stack stack;        // innermost first; never null
    std::string shown;  // what its echo would have written, while held
};
bool g_watching = false;
std::vector<Report> g_reports;

// While a test runs, the lines the log would echo to standard error (and
// the GUI's reports shown with them) are kept with their reports instead:
// the test's outcome decides which are shown. A file named by QORLOG_FILE
// takes every line as it comes, held or not.
bool g_holding = false;
// The level below which no line reaches standard error, while none is.
constexpr unsigned char kNoEcho = 255;

bool Holding() {
    const char* file = std::getenv("QORLOG_FILE");
    return g_holding && g_watching && !(file && *file) && QorCommon::QorLogEchoing();
}

void WriteShown(const std::string& text) {
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// The text of a string item of a frame's globals. Walked, not looked up: a
// lookup would make the key's object, and could compare it with a key of
// the script's, which may run script code.
std::string GlobalText(PyObject* globals, const char* key) {
    if (!globals || !PyDict_Check(globals)) return std::string();
    Py_ssize_t pos = 0;
    PyObject *k, *v;
    while (PyDict_Next(globals, &pos, &k, &v)) {
        if (PyString_Check(k) && std::strcmp(PyString_AS_STRING(k), key) == 0)
            return PyString_Check(v)
                       ? std::string(PyString_AS_STRING(v), size_t(PyString_GET_SIZE(v)))
                       : std::string();
    }
    return std::string();
}

// The running script frames, innermost first. Only reads the frames: it
// runs inside the library's log call, where no Python object may be made.
Stack SharedStack(std::vector<Frame>&& frames) {
    static Stack last = std::make_shared<const std::vector<Frame>>();
    if (*last != frames) last = std::make_shared<const std::vector<Frame>>(std::move(frames));
    return last;
}

std::vector<Frame> Frames() {
    std::vector<Frame> stack;
    if (!Py_IsInitialized()) return stack;
    PyThreadState* ts = PyThreadState_GET();
    int depth = 0;
    for (PyFrameObject* f = ts ? ts->frame : nullptr; f && depth < 100; f = f->f_back, ++depth) {
        PyCodeObject* code = f->f_code;
        if (!code || !PyString_Check(code->co_filename) || !PyString_Check(code->co_name)) continue;
        stack.push_back(Frame{PyString_AS_STRING(code->co_filename), PyFrame_GetLineNumber(f),
                              PyString_AS_STRING(code->co_name),
                              GlobalText(f->f_globals, "__name__"),
                              GlobalText(f->f_globals, "__file__")});
    }
    return stack;
}

Stack ScriptStack() {
    return SharedStack(Frames());
}

// A list of one item a record, built from a copy of the records: making an
// item may run script code (a collection runs finalisers), which may log,
// clear the log or record more while the list is made.
template <class T, class Make>
PyObject* ListOf(const std::vector<T>& records, Make make) {
    PyObject* list = PyList_New(Py_ssize_t(records.size()));
    if (!list) return nullptr;
    for (size_t k = 0; k < records.size(); ++k) {
        PyObject* item = make(records[k]);
        if (!item) {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, Py_ssize_t(k), item);
    }
    return list;
}

// Copies whose allocation may fail: Python's MemoryError, not a C++ exception.
template <class T>
bool CopyOf(const std::vector<T>& from, std::vector<T>& to) {
    try {
        to = from;
        return true;
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
        return false;
    }
}

PyObject* FrameTuple(const Frame& f) {
    return Py_BuildValue("(s#is#s#s#)", f.file.data(), int(f.file.size()), f.line,
                         f.function.data(), int(f.function.size()), f.module.data(),
                         int(f.module.size()), f.source.data(), int(f.source.size()));
}

PyObject* StackTuple(const std::vector<Frame>& frames) {
    PyObject* stack = PyTuple_New(Py_ssize_t(frames.size()));
    if (!stack) return nullptr;
    for (size_t k = 0; k < frames.size(); ++k) {
        PyObject* frame = FrameTuple(frames[k]);
        if (!frame) {
            Py_DECREF(stack);
            return nullptr;
        }
        PyTuple_SET_ITEM(stack, Py_ssize_t(k), frame);
    }
    return stack;
}

// The stack tuple of the report before, kept while one take builds its
// list: reports that share a stack share its tuple too.
struct StackTuples {
    const std::vector<Frame>* frames = nullptr;
    PyObject* tuple = nullptr;  // a reference of ours
    ~StackTuples() { Py_XDECREF(tuple); }
    PyObject* Of(const Stack& stack) {
        if (stack.get() != frames) {
            PyObject* made = StackTuple(*stack);
            if (!made) return nullptr;
            Py_XDECREF(tuple);
            tuple = made;
            frames = stack.get();
        }
        Py_INCREF(tuple);
        return tuple;
    }
};

PyObject* ReportTuple(const Report& r, StackTuples& tuples) {
    PyObject* stack = tuples.Of(r.stack);
    if (!stack) return nullptr;
    // "" rather than None where nothing was held: a test counts None's references.
    PyObject* head =
        Py_BuildValue("(sis#s#s#)", r.kind, r.level, r.text.data(), int(r.text.size()),
                      r.origin.data(), int(r.origin.size()), r.shown.data(), int(r.shown.size()));
    if (!head) {
        Py_DECREF(stack);
        return nullptr;
    }
    PyObject* t = PyTuple_New(6);
    if (!t) {
        Py_DECREF(head);
        Py_DECREF(stack);
        return nullptr;
    }
    for (Py_ssize_t k = 0; k < 5; ++k) {
        PyObject* item = PyTuple_GET_ITEM(head, k);
        Py_INCREF(item);
        PyTuple_SET_ITEM(t, k < 4 ? k : 5, item);
    }
    PyTuple_SET_ITEM(t, 4, stack);
    Py_DECREF(head);
    return t;
}

// The display writes an error's text whole, and "game" refuses a text
// holding a NUL, as the game's does: the line would go unshown. While a
// traceback is shown, what goes to sys.stderr is cut at its first NUL.
PyObject* CutWrite(PyObject* stream, PyObject* args) {
    const char* text;
    int size;  // s#: an int without PY_SSIZE_T_CLEAN
    if (!PyArg_ParseTuple(args, "s#:write", &text, &size)) return nullptr;
    const void* nul = std::memchr(text, '\0', size_t(size));
    if (nul) size = int(static_cast<const char*>(nul) - text);
    return PyObject_CallMethod(stream, const_cast<char*>("write"), const_cast<char*>("s#"), text,
                               int(size));
}
PyMethodDef kCutWrite = {"write", CutWrite, METH_VARARGS, nullptr};

class NulCutStderr {
public:
    NulCutStderr() {
        PyObject* real = PySys_GetObject(const_cast<char*>("stderr"));  // borrowed
        PyObject* cut = real ? PyModule_New("qorsim_stderr") : nullptr;
        PyObject* write = cut ? PyCFunction_New(&kCutWrite, real) : nullptr;
        const bool added = write && PyModule_AddObject(cut, "write", write) == 0;
        if (!added) {  // taken only when added
            Py_XDECREF(write);
        }
        if (added && PySys_SetObject(const_cast<char*>("stderr"), cut) == 0) {
            m_real = real;
            Py_INCREF(m_real);
            m_cut = cut;
            return;
        }
        Py_XDECREF(cut);
        PyErr_Clear();
    }
    ~NulCutStderr() {
        if (!m_cut) return;
        PyObject *type, *value, *tb;
        PyErr_Fetch(&type, &value, &tb);
        // Only our stand-in is put back: the display may have set its own.
        if (PySys_GetObject(const_cast<char*>("stderr")) == m_cut &&
            PySys_SetObject(const_cast<char*>("stderr"), m_real) != 0)
            PyErr_Clear();
        PyErr_Restore(type, value, tb);
        Py_DECREF(m_cut);
        Py_DECREF(m_real);
    }
    NulCutStderr(const NulCutStderr&) = delete;
    NulCutStderr& operator=(const NulCutStderr&) = delete;

private:
    PyObject* m_real = nullptr;
    PyObject* m_cut = nullptr;
};

// Whether the error's text holds a NUL. Only then is sys.stderr replaced:
// a test that put its own streams in place tells them by identity.
bool TextHoldsNul(PyObject* value) {
    if (!value || value == Py_None) return false;
    PyObject* text = PyObject_Str(value);
    const bool nul = text && PyString_Check(text) &&
                     std::memchr(PyString_AS_STRING(text), '\0', size_t(PyString_GET_SIZE(text)));
    Py_XDECREF(text);
    if (!text) PyErr_Clear();
    return nul;
}

// A module compiled elsewhere (its .pyc written from another folder, or by
// wine: "Z:\...") keeps that file name in its code, where no file lies now:
// a traceback would show its frames without their lines. linecache is given
// the lines of the module's own source under that name; it checks them
// against the source's own size and time, as it does any file's.
const char kGiveLines[] =
    "import linecache, os\n"
    "def _stem(path):\n"
    "    return os.path.splitext(os.path.normcase(os.path.abspath(path)))[0]\n"
    "def _base(path):\n"
    "    return os.path.normcase(path.replace('\\\\', '/').split('/')[-1])\n"
    "def give_lines(tb):\n"
    "    while tb is not None:\n"
    "        frame, tb = tb.tb_frame, tb.tb_next\n"
    "        name, real = frame.f_code.co_filename, frame.f_globals.get('__file__')\n"
    "        if not isinstance(name, str) or not isinstance(real, str) or name[:1] == '<':\n"
    "            continue\n"
    "        if os.path.splitext(real)[1].lower() in ('.pyc', '.pyo'):\n"
    "            real = real[:-1]\n"
    "        if _stem(name) == _stem(real) or _base(name) != _base(real):\n"
    "            continue\n"
    "        try:\n"
    "            st = os.stat(real)\n"
    "            f = open(real, 'rU')\n"
    "            try:\n"
    "                lines = f.readlines()\n"
    "            finally:\n"
    "                f.close()\n"
    "        except (OSError, IOError):\n"
    "            continue\n"
    "        linecache.cache[name] = (st.st_size, st.st_mtime, lines, real)\n";

// Made once, on the first traceback; a failure leaves the lines as they were.
void GiveSourceLines(PyObject* tb) {
    static PyObject* give = nullptr;
    if (!give) {
        PyObject* globals = PyDict_New();
        PyObject* builtins = PyEval_GetBuiltins();  // borrowed
        PyObject* done =
            globals && builtins && PyDict_SetItemString(globals, "__builtins__", builtins) == 0
                ? PyRun_String(kGiveLines, Py_file_input, globals, globals)
                : nullptr;
        give = done ? PyDict_GetItemString(globals, "give_lines") : nullptr;
        Py_XINCREF(give);
        Py_XDECREF(done);
        Py_XDECREF(globals);
        if (!give) {
            PyErr_Clear();
            return;
        }
    }
    PyObject* r = PyObject_CallFunctionObjArgs(give, tb, nullptr);
    if (!r) PyErr_Clear();
    Py_XDECREF(r);
}

PyObject* JValToPy(const QorSim::JVal& v) {
    switch (v.kind) {
        case QorSim::JVal::Int:
            return PyInt_FromLong(long(v.i));
        case QorSim::JVal::UInt:
            return PyLong_FromUnsignedLongLong(v.u);
        case QorSim::JVal::Real:
            return PyFloat_FromDouble(v.d);
        case QorSim::JVal::Bool:
            return PyBool_FromLong(long(v.i));
        case QorSim::JVal::Text:
            return PyString_FromStringAndSize(v.s.data(), Py_ssize_t(v.s.size()));
        case QorSim::JVal::Null:
            break;
    }
    Py_RETURN_NONE;
}

}  // namespace

namespace qorsim {

// Only a failure line (level 3) needs its frames: the kit names the
// author's line for those, and a warning costs a call no walk.
void NoteLogLine(const QorCommon::LogLine& line) {
    std::string shown;
    const char* file = std::getenv("QORLOG_FILE");
    if (g_holding && QorCommon::QorLogEchoing() && !(file && *file) &&
        line.level >= HostEchoLevel()) {
        shown = "[" + std::to_string(line.level) + "] ";
        if (!line.origin.empty()) shown += line.origin + ": ";
        shown += line.message + "\n";
    }
    if (!g_watching) {
        if (!shown.empty()) WriteShown(shown);  // no report to hold it: shown as it comes
        return;
    }
    g_reports.push_back(Report{"log", int(line.level), line.message, line.origin,
                               line.level == 3 ? ScriptStack() : SharedStack({}), shown});
}

PyObject* SimHoldEcho(PyObject*, PyObject* args) {
    int on;
    if (!PyArg_ParseTuple(args, "i:hold_echo", &on)) return nullptr;
    const bool was = g_holding;
    g_holding = on != 0;
    QorCommon::QorLogSetEchoLevel(g_holding ? kNoEcho : HostEchoLevel());
    return PyBool_FromLong(was);
}

PyObject* SimShowHeld(PyObject*, PyObject* args) {
    const char* text;
    int size;  // s#: an int without PY_SSIZE_T_CLEAN
    if (!PyArg_ParseTuple(args, "s#:show_held", &text, &size)) return nullptr;
    WriteShown(std::string(text, size_t(size)));
    Py_RETURN_NONE;
}

PyObject* SimWatch(PyObject*, PyObject* args) {
    int on;
    if (!PyArg_ParseTuple(args, "i:watch", &on)) return nullptr;
    g_watching = on != 0;
    if (!g_watching) g_reports.clear();
    Py_RETURN_NONE;
}

PyObject* SimTakeReports(PyObject*, PyObject*) {
    std::vector<Report> taken;
    taken.swap(g_reports);
    StackTuples tuples;
    PyObject* list = ListOf(taken, [&](const Report& r) { return ReportTuple(r, tuples); });
    if (!list) {  // kept for the next take, before any that came meanwhile
        taken.insert(taken.end(), g_reports.begin(), g_reports.end());
        taken.swap(g_reports);
    }
    return list;
}

PyObject* SimGuiFaults(PyObject*, PyObject*) {
    std::vector<std::string> faults;
    if (!CopyOf(QorSim::Faults(), faults)) return nullptr;
    return ListOf(faults, [](const std::string& f) {
        return PyString_FromStringAndSize(f.data(), Py_ssize_t(f.size()));
    });
}

PyObject* SimClearGuiFaults(PyObject*, PyObject*) {
    QorSim::ClearFaults();
    Py_RETURN_NONE;
}

// sys.excepthook while qorhost runs: notes the traceback for a watching
// test, then prints it as Python would.
PyObject* SimExceptHook(PyObject*, PyObject* args) {
    PyObject *type, *value, *tb;
    if (!PyArg_UnpackTuple(args, "excepthook", 3, 3, &type, &value, &tb)) return nullptr;
    // Ctrl-C in a script function the GUI called: the library reports it as
    // the call's failure and goes on, as a game must. Here it ends the run
    // as in python: raised again in the script code the event returns to,
    // which prints it if nothing catches it.
    if (PyThreadState_GET()->frame && PyExceptionClass_Check(type) &&
        PyObject_IsSubclass(type, PyExc_KeyboardInterrupt) == 1) {
        PyErr_SetInterrupt();
        Py_RETURN_NONE;
    }
    if (g_watching) {
        std::string text;
        if (tb && tb != Py_None) GiveSourceLines(tb);
        PyObject* mod = PyImport_ImportModule("traceback");
        PyObject* lines = mod ? PyObject_CallMethod(mod, const_cast<char*>("format_exception"),
                                                    const_cast<char*>("OOO"), type, value, tb)
                              : nullptr;
        if (lines && PyList_Check(lines)) {
            for (Py_ssize_t k = 0; k < PyList_GET_SIZE(lines); ++k) {
                PyObject* line = PyList_GET_ITEM(lines, k);
                if (PyString_Check(line))
                    text.append(PyString_AS_STRING(line), PyString_GET_SIZE(line));
            }
        }
        if (!lines) PyErr_Clear();
        Py_XDECREF(lines);
        Py_XDECREF(mod);
        g_reports.push_back(
            Report{"traceback", 0, text, HostScriptOrigin(), ScriptStack(), std::string()});
    }
    PyObject* display = PySys_GetObject(const_cast<char*>("__excepthook__"));  // borrowed
    if (!display) Py_RETURN_NONE;
    Py_INCREF(display);  // the display may replace itself
    std::optional<NulCutStderr> cut;
    if (TextHoldsNul(value)) cut.emplace();
    PyObject* r = PyObject_CallFunctionObjArgs(display, type, value, tb, nullptr);
    Py_DECREF(display);
    return r;
}

PyObject* SimLog(PyObject*, PyObject*) {
    std::vector<QorCommon::LogLine> lines;
    if (!CopyOf(QorCommon::QorLogCaptured(), lines)) return nullptr;
    return ListOf(lines, [](const QorCommon::LogLine& line) {
        return Py_BuildValue("(is#)", int(line.level), line.message.data(),
                             int(line.message.size()));
    });
}

PyObject* SimClearLog(PyObject*, PyObject*) {
    QorCommon::QorLogClearCaptured();
    Py_RETURN_NONE;
}

// The GUI's own failure reports are shown while the log is.
PyObject* SimEcho(PyObject*, PyObject* args) {
    int on = 1;
    if (!PyArg_ParseTuple(args, "i", &on)) return nullptr;
    QorCommon::QorLogSetEcho(on != 0);
    Py_RETURN_NONE;
}

PyObject* SimRecord(PyObject*, PyObject* args) {
    int on;
    if (!PyArg_ParseTuple(args, "i", &on)) return nullptr;
    QorSim::g_recording = on != 0;
    Py_RETURN_NONE;
}

PyObject* SimJournal(PyObject*, PyObject* args) {
    int wid;
    if (!PyArg_ParseTuple(args, "i", &wid)) return nullptr;
    std::vector<QorSim::JournalEntry> entries;
    if (!CopyOf(QorSim::Journal(wid), entries)) return nullptr;
    return ListOf(entries, [](const QorSim::JournalEntry& e) -> PyObject* {
        PyObject* t = PyTuple_New(Py_ssize_t(e.args.size() + 1));
        if (!t) return nullptr;
        for (size_t k = 0; k <= e.args.size(); ++k) {
            PyObject* v = k == 0 ? PyString_FromString(e.op.c_str()) : JValToPy(e.args[k - 1]);
            if (!v) {
                Py_DECREF(t);
                return nullptr;
            }
            PyTuple_SET_ITEM(t, Py_ssize_t(k), v);
        }
        return t;
    });
}

PyObject* SimClearJournal(PyObject*, PyObject*) {
    QorSim::ClearJournal();
    Py_RETURN_NONE;
}

}  // namespace qorsim

bool QorSimNoteGuiFault(const std::string& text, const std::string& shown) {
    if (!g_watching) return false;
    const bool held = Holding();
    g_reports.push_back(
        Report{"gui", 0, text, HostScriptOrigin(), ScriptStack(), held ? shown : std::string()});
    return held;
}
