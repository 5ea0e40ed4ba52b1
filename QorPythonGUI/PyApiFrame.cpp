// The frame every "PyWindowProxy" function shares, out of line: the
// answers for a failure, the 32-bit reading of integer units, the parse
// failure's report, adopting windows reached through others, the script's
// rectangles and positions, and the module's method table.

#include <cstdio>

#include "PyApiFrame.h"
#include "PythonWndRegFun.h"

namespace qorapi {

PyObject* Answer(Ans a) {
    switch (a) {
        case Ans::BadArgs:
            return Long(PYRET_BAD_ARGS);
        case Ans::NotFound:
            return Long(PYRET_WND_NOT_FOUND);
        case Ans::Zero:
            return Zero();
        case Ans::None:
        case Ans::InBody:  // never asked for: such a body answers for itself
            break;
    }
    return None();
}

bool ReadInt32Unit(PyObject* o, char unit, long& out) {
    if (PyFloat_Check(o)) {
        PyErr_SetString(PyExc_TypeError, "integer argument expected, got float");
        return false;
    }
    const long v = PyInt_AsLong(o);
    if (v == -1 && PyErr_Occurred()) return false;
    const char* range = nullptr;
    if (v < INT32_MIN || v > INT32_MAX)
        range = "Python int too large to convert to C long";
    else if (unit == 'b' && v < 0)
        range = "unsigned byte integer is less than minimum";
    else if (unit == 'b' && v > UCHAR_MAX)
        range = "unsigned byte integer is greater than maximum";
    else if (unit == 'h' && v < SHRT_MIN)
        range = "signed short integer is less than minimum";
    else if (unit == 'h' && v > SHRT_MAX)
        range = "signed short integer is greater than maximum";
    if (range) {
        PyErr_SetString(PyExc_OverflowError, range);
        return false;
    }
    out = v;
    return true;
}

void TypeNamedAsOn32Bits(PyObject* args) {
    if (!PyTuple_Check(args) || !PyErr_ExceptionMatches(PyExc_TypeError)) return;
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    // "argument N must be string, not int", as the parser words it.
    static const char kTail[] = ", not int";
    const size_t tail = sizeof(kTail) - 1;
    int n = 0;
    if (value && PyString_Check(value)) {
        const std::string text = PyString_AS_STRING(value);
        if (text.size() > tail && text.compare(text.size() - tail, tail, kTail) == 0 &&
            std::sscanf(text.c_str(), "argument %d ", &n) == 1 && n >= 1 &&
            n <= PyTuple_GET_SIZE(args)) {
            PyObject* arg = PyTuple_GET_ITEM(args, n - 1);
            const long v = PyInt_CheckExact(arg) ? PyInt_AS_LONG(arg) : 0;
            if (v < INT32_MIN || v > INT32_MAX) {
                if (PyObject* fixed =
                        PyString_FromString((text.substr(0, text.size() - 3) + "long").c_str())) {
                    Py_DECREF(value);
                    value = fixed;
                }
            }
        }
    }
    PyErr_Restore(type, value, traceback);
}

void FetchPyErrorText(std::string& text) {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    if (value && PyString_Check(value)) text = PyString_AsString(value);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
}

PyObject* RefuseThread(const RowText& text, Ans answer) {
    QorCommon::QorLog(3, " %s  ERROR  not the GUI thread", text.name);
    return Answer(answer);
}

void ReportParseFailure(const RowText& text, const char* file, int line) {
    std::string error;
    FetchPyErrorText(error);
    if (text.parseOwn)
        QorCommon::QorLog(3, text.parseOwn, error.c_str());
    else
        QorCommon::QorLog(3, " %s  %d Line PyArg_ParseTuple ERROR is %s", file, line,
                          error.c_str());
    PyErr_Clear();
}

bool QuickLong(PyObject* o, long& v) {
    int overflow = 0;
    v = PyLong_AsLongAndOverflow(o, &overflow);
    return overflow == 0;
}

PyObject* AdoptedId(CQorWnd* wnd, Adopt order) {
    if (!wnd) return Zero();
    const int wid = wnd->GetWndID();
    PyWndRegistry* registry = PyWndRegistry::Instance();
    const bool known = registry->HasWnd(wid);
    if (!known && GoingWindowReport::InProgress()) return Zero();
    if (order == Adopt::HandlerFirst || !known) wnd->RegisterPyHandler(GetPyHandler());
    if (!known) registry->AddWnd(wid, ProxyWndEntry{wnd, false, true});
    return Long(wid);
}

namespace {

// Attribute names as interned strings, made once: setting an attribute by
// its C string makes and interns a new string object on every call, which
// costs a rectangle answer more than its four longs. Keyed by the literal's
// address; a name that finds no slot goes by its C string.
struct AttrNameSlot {
    const char* text;
    PyObject* name;  // one reference of ours
};
AttrNameSlot g_attrNames[16];

PyObject* AttrName(const char* text) {
    for (AttrNameSlot& slot : g_attrNames) {
        if (slot.text == text) return slot.name;
        if (slot.text) continue;
        PyObject* name = PyString_InternFromString(text);
        if (!name) {
            PyErr_Clear();
            return nullptr;
        }
        slot = AttrNameSlot{text, name};
        return name;
    }
    return nullptr;
}

// Longs for the values sides mostly hold, made at Init and shared until
// Finit: making a side's long was the largest part of a rectangle answer.
// Longs are immutable, so a shared one reads as a new one (only `is` tells).
constexpr long kSharedLow = -64, kSharedHigh = 2048;
PyObject* g_sharedLongs[kSharedHigh - kSharedLow];
bool g_sharing = false;

PyObject* SideLong(long v) {
    if (g_sharing && v >= kSharedLow && v < kSharedHigh) {
        PyObject* o = g_sharedLongs[v - kSharedLow];
        Py_INCREF(o);
        return o;
    }
    return PyLong_FromLong(v);
}

// The name each position of a filled object had last: rectangles and
// positions set the same names in the same order, so this is found first.
AttrNameSlot g_lastNames[4];

}  // namespace

PyObject* FilledObject(PyObject* obj, std::initializer_list<Attr> attrs) {
    if (!obj) return None();
    size_t k = 0;
    for (const Attr& a : attrs) {
        PyObject* v = SideLong(a.value);
        if (!v) {
            Py_DECREF(obj);
            return nullptr;
        }
        PyObject* name = nullptr;
        if (k < 4 && g_lastNames[k].text == a.name) {
            name = g_lastNames[k].name;
        } else {
            name = AttrName(a.name);
            if (name && k < 4) g_lastNames[k] = AttrNameSlot{a.name, name};
        }
        ++k;
        // An interned name goes to the type's setter as PyObject_SetAttr
        // would hand it on, without its checks and interning on the way.
        setattrofunc setter = Py_TYPE(obj)->tp_setattro;
        const int set = !name    ? PyObject_SetAttrString(obj, a.name, v)
                        : setter ? setter(obj, name, v)
                                 : PyObject_SetAttr(obj, name, v);
        if (set != 0) PyErr_Clear();  // a side refused: the next setter starts clean
        Py_DECREF(v);
    }
    return obj;
}

void ShareSideLongs(bool share) {
    if (share == g_sharing) return;
    if (share) {
        for (long v = kSharedLow; v < kSharedHigh; ++v) {
            PyObject* o = PyLong_FromLong(v);
            if (!o) {  // no memory: the sides are made one by one as before
                PyErr_Clear();
                for (long u = kSharedLow; u < v; ++u) Py_CLEAR(g_sharedLongs[u - kSharedLow]);
                return;
            }
            g_sharedLongs[v - kSharedLow] = o;
        }
        g_sharing = true;
        return;
    }
    g_sharing = false;
    for (PyObject*& o : g_sharedLongs) Py_CLEAR(o);
}

PyObject* RectObject(std::initializer_list<Attr> attrs) {
    return FilledObject(NewScriptRect(), attrs);
}

PyObject* PosObject(TPos pos) {
    return FilledObject(NewScriptPos(), {{"_x", pos.x}, {"_y", pos.y}});
}

bool ReadRectAttrs(PyObject* obj, tagRECT& out) {
    static const char* const kNames[4] = {"_left", "_right", "_top", "_bottom"};
    PyObject* v[4];
    for (int k = 0; k < 4; ++k) {
        v[k] = PyObject_GetAttrString(obj, kNames[k]);
        if (!v[k]) PyErr_Clear();  // the next getter runs with no error behind it
    }
    const bool all = v[0] && v[1] && v[2] && v[3];
    if (all) {
        out.left = PyResultToInt32(v[0]);
        out.right = PyResultToInt32(v[1]);
        out.top = PyResultToInt32(v[2]);
        out.bottom = PyResultToInt32(v[3]);
    }
    for (PyObject* x : v) Py_XDECREF(x);
    return all;
}

}  // namespace qorapi

using namespace qorapi;

namespace {

PyMethodDef kMethods[] = {
#define QOR_ROW(NAME, DOC, ...) {#NAME, NAME, METH_VARARGS, DOC},
#include "PyWindowProxyMethods.def"
#undef QOR_ROW
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyMethodDef* PyWindowProxyMethods() {
    // The module is registered once per interpreter: names interned in an
    // earlier one are not this one's (those of this one stay alive anyway).
    for (AttrNameSlot& slot : g_attrNames) slot = AttrNameSlot{nullptr, nullptr};
    return kMethods;
}
