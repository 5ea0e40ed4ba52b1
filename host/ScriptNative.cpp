// "_qorscript": what the framework's event functions and factories do, done
// without a Python frame.
//
// Every event of a window costs its script a call of a PyGUIProxy function
// that looks the window up and calls its method, and every rectangle the
// library answers a call of CreateNewRECT: as Python functions, that frame
// cost more than the script's own handler or than the library's whole row.
// The framework wraps each such function here:
//
//   _qorscript.event(fn, answer)   fn's shape is
//       def OnX(wid, a, b):                          answer "none"
//           if wid in _wndList:
//               _wndList[wid].OnX(a, b)
//       (or "int": 0 unlisted, the method's answer through _AsInt; "flag":
//       1 when listed and the method's answer is true, else 0)
//   _qorscript.factory(fn, name, shipped, attrs)   fn's shape is
//       def CreateNew():
//           cls = <the global name>
//           if cls is not shipped: return cls()
//           made = object.__new__(cls); <each of attrs> = 0; return made
//
// A wrapper stands for its function: attributes are read and set on the
// function (a test swapping func_code swaps what runs), repr is the
// function's. It runs the Python definition instead whenever that could be
// told apart: another code or defaults on the function, a trace or profile
// function set, a call of another shape, a window list that is no plain
// dict, an id that is no int. An error on the native path carries a
// traceback entry for the function's line, as the Python frame would.

#include "ScriptNative.h"

#include <Python.h>
#include <frameobject.h>
#include <structmember.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

enum Kind : int { kEventNone, kEventInt, kEventFlag, kFactory };

constexpr int kMaxAttrs = 4;

struct NativeFn {
    PyObject head;                  // what PyObject_HEAD would lay out
    PyObject* fn;                   // the Python definition
    PyObject* code;                 // the code the wrapper was made for
    PyObject* globals;              // fn's globals
    PyObject* name;                 // events: the method; factories: the class's global name
    PyObject* shipped;              // factories: the class made here
    PyObject* attrs;                // factories: the names set to 0
    PyObject* asInt;                // kEventInt: the conversion the wrapper knows
    Py_ssize_t offsets[kMaxAttrs];  // factories: where `shipped` keeps attrs
    unsigned int version;           // factories: `shipped`'s version tag for them
    bool byOffset;
    Py_ssize_t arity;
    int kind;
    int lasti;  // the address of fn's last line: what its traceback entry names
};

PyObject* g_wndList;  // "_wndList"
PyObject* g_asInt;    // "_AsInt"
PyObject* g_zero;

int LastLineAddress(PyCodeObject* code) {
    const unsigned char* p =
        reinterpret_cast<const unsigned char*>(PyString_AS_STRING(code->co_lnotab));
    const Py_ssize_t pairs = PyString_GET_SIZE(code->co_lnotab) / 2;
    int addr = 0, line = code->co_firstlineno, best = line, bestAddr = 0;
    for (Py_ssize_t k = 0; k < pairs; ++k) {
        addr += p[2 * k];
        line += p[2 * k + 1];
        if (line > best) {
            best = line;
            bestAddr = addr;
        }
    }
    return bestAddr;
}

// The traceback entry the Python frame would have left, on the error set.
PyObject* Failed(NativeFn* self) {
    PyFrameObject* frame = PyFrame_New(
        PyThreadState_GET(), reinterpret_cast<PyCodeObject*>(self->code), self->globals, nullptr);
    if (frame) {
        frame->f_lasti = self->lasti;
        PyTraceBack_Here(frame);
        Py_DECREF(frame);
    }
    return nullptr;
}

bool Untouched(NativeFn* self) {
    return PyFunction_GET_CODE(self->fn) == self->code && !PyFunction_GET_DEFAULTS(self->fn) &&
           !PyThreadState_GET()->use_tracing;
}

PyObject* RunDefinition(NativeFn* self, PyObject* args, PyObject* kw) {
    return PyObject_Call(self->fn, args, kw);
}

// window.NAME(*args[1:]) as the bound method's call makes it: a plain
// function found on the class, and not shadowed by the instance, gets the
// window and the values in one tuple, with no bound method made.
PyObject* CallMethod(PyObject* wnd, PyObject* name, PyObject* args) {
    const Py_ssize_t n = PyTuple_GET_SIZE(args);
    PyTypeObject* type = Py_TYPE(wnd);
    if (type->tp_getattro == PyObject_GenericGetAttr) {
        PyObject* found = _PyType_Lookup(type, name);  // borrowed
        if (found && PyFunction_Check(found)) {
            PyObject** dict = _PyObject_GetDictPtr(wnd);
            if (!dict || !*dict || !PyDict_GetItem(*dict, name)) {
                PyObject* call = PyTuple_New(n);
                if (!call) return nullptr;
                for (Py_ssize_t k = 0; k < n; ++k) {
                    PyObject* v = k ? PyTuple_GET_ITEM(args, k) : wnd;
                    Py_INCREF(v);
                    PyTuple_SET_ITEM(call, k, v);
                }
                Py_INCREF(found);  // the class may let go of it while it runs
                PyObject* r = PyObject_Call(found, call, nullptr);
                Py_DECREF(found);
                Py_DECREF(call);
                return r;
            }
        }
    }
    PyObject* method = PyObject_GetAttr(wnd, name);
    if (!method) return nullptr;
    PyObject* rest = PyTuple_GetSlice(args, 1, n);
    PyObject* r = rest ? PyObject_Call(method, rest, nullptr) : nullptr;
    Py_XDECREF(rest);
    Py_DECREF(method);
    return r;
}

PyObject* Event(NativeFn* self, PyObject* args, PyObject* kw) {
    if ((kw && PyDict_Size(kw)) || PyTuple_GET_SIZE(args) != self->arity || !Untouched(self))
        return RunDefinition(self, args, kw);
    PyObject* list = PyDict_GetItem(self->globals, g_wndList);
    PyObject* wid = PyTuple_GET_ITEM(args, 0);
    if (!list || !PyDict_CheckExact(list) || !PyInt_CheckExact(wid))
        return RunDefinition(self, args, kw);
    PyObject* wnd = PyDict_GetItem(list, wid);
    if (!wnd) {
        if (self->kind == kEventNone) Py_RETURN_NONE;
        return PyInt_FromLong(0);
    }
    Py_INCREF(wnd);
    PyObject* r = CallMethod(wnd, self->name, args);
    Py_DECREF(wnd);
    if (!r) return Failed(self);
    switch (self->kind) {
        case kEventNone:
            Py_DECREF(r);
            Py_RETURN_NONE;
        case kEventFlag: {
            const int truth = PyObject_IsTrue(r);
            Py_DECREF(r);
            if (truth < 0) return Failed(self);
            return PyInt_FromLong(truth ? 1 : 0);
        }
        default: {
            PyObject* convert = PyDict_GetItem(self->globals, g_asInt);
            if (convert == self->asInt && (r == Py_None || PyInt_CheckExact(r))) {
                if (r != Py_None) return r;
                Py_DECREF(r);
                return PyInt_FromLong(0);
            }
            if (!convert) convert = PyDict_GetItem(PyEval_GetBuiltins(), g_asInt);
            if (!convert) {
                Py_DECREF(r);
                PyErr_Format(PyExc_NameError, "global name '%.200s' is not defined", "_AsInt");
                return Failed(self);
            }
            Py_INCREF(convert);
            PyObject* answer = PyObject_CallFunctionObjArgs(convert, r, nullptr);
            Py_DECREF(convert);
            Py_DECREF(r);
            return answer ? answer : Failed(self);
        }
    }
}

PyObject* Factory(NativeFn* self, PyObject* args, PyObject* kw) {
    if ((kw && PyDict_Size(kw)) || PyTuple_GET_SIZE(args) != 0 || !Untouched(self))
        return RunDefinition(self, args, kw);
    PyObject* cls = PyDict_GetItem(self->globals, self->name);
    if (!cls || cls != self->shipped) return RunDefinition(self, args, kw);
    PyTypeObject* type = reinterpret_cast<PyTypeObject*>(cls);
    PyObject* made = type->tp_alloc(type, 0);  // object.__new__(cls)
    if (!made) return Failed(self);
    const Py_ssize_t n = PyTuple_GET_SIZE(self->attrs);
    // The slots are filled in place while the class is as it was when
    // wrapped; once it changed, each 0 goes through setattr as in Python.
    if (self->byOffset && PyType_HasFeature(type, Py_TPFLAGS_VALID_VERSION_TAG) &&
        type->tp_version_tag == self->version) {
        for (Py_ssize_t k = 0; k < n; ++k) {
            PyObject** slot =
                reinterpret_cast<PyObject**>(reinterpret_cast<char*>(made) + self->offsets[k]);
            Py_INCREF(g_zero);
            *slot = g_zero;  // the new object's slots are all null
        }
        return made;
    }
    for (Py_ssize_t k = 0; k < n; ++k) {
        if (PyObject_SetAttr(made, PyTuple_GET_ITEM(self->attrs, k), g_zero) != 0) {
            Py_DECREF(made);
            return Failed(self);
        }
    }
    return made;
}

// The shipped classes the factories make: the library sets every side of
// every object it answers, and through the generic setattr each store
// looks the name up along the class's bases first. While a class is as it
// was when its factory was made (its version tag), a side is stored into
// its slot directly; anything else (a subclass, another name, a deletion, a
// class changed since) goes the generic way. Classes stay registered for
// the process: an old class from before a reload may still have objects.
struct FastClass {
    PyTypeObject* type;  // one reference, kept
    unsigned int version;
    Py_ssize_t count;
    PyObject* names[kMaxAttrs];  // interned
    Py_ssize_t offsets[kMaxAttrs];
};
FastClass g_fast[8];
int g_fastCount = 0;

const FastClass* g_lastFast = nullptr;  // the class the last store found

const FastClass* FastClassOf(PyTypeObject* type) {
    if (g_lastFast && g_lastFast->type == type) return g_lastFast;
    for (int c = g_fastCount - 1; c >= 0; --c) {  // the newest (after a reload) first
        if (g_fast[c].type == type) return g_lastFast = &g_fast[c];
    }
    return nullptr;
}

int FastSetAttr(PyObject* obj, PyObject* name, PyObject* value) {
    PyTypeObject* type = Py_TYPE(obj);
    const FastClass* f = value ? FastClassOf(type) : nullptr;
    if (f && f->version == type->tp_version_tag &&
        PyType_HasFeature(type, Py_TPFLAGS_VALID_VERSION_TAG)) {
        for (Py_ssize_t k = 0; k < f->count; ++k) {
            if (f->names[k] != name) continue;
            PyObject** slot =
                reinterpret_cast<PyObject**>(reinterpret_cast<char*>(obj) + f->offsets[k]);
            PyObject* old = *slot;
            Py_INCREF(value);
            *slot = value;
            Py_XDECREF(old);
            return 0;
        }
    }
    return PyObject_GenericSetAttr(obj, name, value);
}

// Registers `self`'s class for FastSetAttr where its stores are the generic
// ones and its names interned strings.
void RegisterFastClass(NativeFn* self) {
    PyTypeObject* type = reinterpret_cast<PyTypeObject*>(self->shipped);
    if (!(type->tp_flags & Py_TPFLAGS_HEAPTYPE) || g_fastCount == int(std::size(g_fast)) ||
        (type->tp_setattro != PyObject_GenericSetAttr && type->tp_setattro != FastSetAttr))
        return;
    FastClass f{type, self->version, PyTuple_GET_SIZE(self->attrs), {}, {}};
    for (Py_ssize_t k = 0; k < f.count; ++k) {
        PyObject* name = PyTuple_GET_ITEM(self->attrs, k);
        if (!PyString_CheckExact(name) || !PyString_CHECK_INTERNED(name)) return;
        f.names[k] = name;
        f.offsets[k] = self->offsets[k];
    }
    for (Py_ssize_t k = 0; k < f.count; ++k) Py_INCREF(f.names[k]);
    Py_INCREF(type);
    g_fast[g_fastCount++] = f;
    type->tp_setattro = FastSetAttr;
}

PyObject* Gone();

PyObject* NativeCall(PyObject* o, PyObject* args, PyObject* kw) {
    NativeFn* self = reinterpret_cast<NativeFn*>(o);
    if (!self->fn) return Gone();  // cleared with a cycle, and reached from its teardown
    return self->kind == kFactory ? Factory(self, args, kw) : Event(self, args, kw);
}

// The references a wrapper holds, for the collector.
PyObject* NativeFn::*const kHeld[] = {&NativeFn::fn,   &NativeFn::code,    &NativeFn::globals,
                                      &NativeFn::name, &NativeFn::shipped, &NativeFn::attrs,
                                      &NativeFn::asInt};

int NativeTraverse(PyObject* o, visitproc visit, void* arg) {
    NativeFn* self = reinterpret_cast<NativeFn*>(o);
    for (PyObject* NativeFn::*member : kHeld) Py_VISIT(self->*member);
    return 0;
}

int NativeClear(PyObject* o) {
    NativeFn* self = reinterpret_cast<NativeFn*>(o);
    for (PyObject* NativeFn::*member : kHeld) Py_CLEAR(self->*member);
    return 0;
}

void NativeDealloc(PyObject* o) {
    PyObject_GC_UnTrack(o);
    NativeClear(o);
    PyObject_GC_Del(o);
}

// A cleared wrapper (a cycle being collected) has no function to stand for.
PyObject* Gone() {
    PyErr_SetString(PyExc_ReferenceError, "the wrapped function is gone");
    return nullptr;
}

PyObject* NativeGetAttr(PyObject* o, PyObject* name) {
    NativeFn* self = reinterpret_cast<NativeFn*>(o);
    return self->fn ? PyObject_GetAttr(self->fn, name) : Gone();
}

int NativeSetAttr(PyObject* o, PyObject* name, PyObject* value) {
    NativeFn* self = reinterpret_cast<NativeFn*>(o);
    if (!self->fn) return Gone(), -1;
    return PyObject_SetAttr(self->fn, name, value);
}

PyObject* NativeRepr(PyObject* o) {
    NativeFn* self = reinterpret_cast<NativeFn*>(o);
    return self->fn ? PyObject_Repr(self->fn) : PyString_FromString("<_qorscript.native, cleared>");
}

PyTypeObject g_nativeType{};  // filled in by InitScriptNativeModule

NativeFn* NewNative(PyObject* fn, int kind, PyObject* name) {
    NativeFn* self = PyObject_GC_New(NativeFn, &g_nativeType);
    if (!self) return nullptr;
    PyObject* code = PyFunction_GET_CODE(fn);
    PyObject* globals = PyFunction_GET_GLOBALS(fn);
    Py_INCREF(fn);
    Py_INCREF(code);
    Py_INCREF(globals);
    Py_INCREF(name);
    self->fn = fn;
    self->code = code;
    self->globals = globals;
    self->name = name;
    self->shipped = self->attrs = self->asInt = nullptr;
    self->byOffset = false;
    self->version = 0;
    self->arity = reinterpret_cast<PyCodeObject*>(code)->co_argcount;
    self->kind = kind;
    self->lasti = LastLineAddress(reinterpret_cast<PyCodeObject*>(code));
    PyObject_GC_Track(reinterpret_cast<PyObject*>(self));
    return self;
}

// A function the wrapper can stand for: plain arguments, no defaults, no
// closure.
bool Wrappable(PyObject* fn) {
    if (!PyFunction_Check(fn)) {
        PyErr_SetString(PyExc_TypeError, "a Python function is wrapped");
        return false;
    }
    PyCodeObject* code = reinterpret_cast<PyCodeObject*>(PyFunction_GET_CODE(fn));
    if ((code->co_flags & (CO_VARARGS | CO_VARKEYWORDS)) || PyFunction_GET_DEFAULTS(fn) ||
        PyFunction_GET_CLOSURE(fn)) {
        PyErr_SetString(PyExc_TypeError, "the function takes plain arguments, with no defaults");
        return false;
    }
    return true;
}

PyObject* MakeEvent(PyObject*, PyObject* args) {
    PyObject* fn;
    const char* answer;
    if (!PyArg_ParseTuple(args, "Os:event", &fn, &answer) || !Wrappable(fn)) return nullptr;
    int kind;
    if (std::strcmp(answer, "none") == 0)
        kind = kEventNone;
    else if (std::strcmp(answer, "int") == 0)
        kind = kEventInt;
    else if (std::strcmp(answer, "flag") == 0)
        kind = kEventFlag;
    else
        return PyErr_Format(PyExc_ValueError, "answer is 'none', 'int' or 'flag', not '%s'",
                            answer);
    if (reinterpret_cast<PyCodeObject*>(PyFunction_GET_CODE(fn))->co_argcount < 1)
        return PyErr_Format(PyExc_TypeError, "an event function takes the window id first");
    PyObject* name = PyObject_GetAttrString(fn, "__name__");
    if (!name) return nullptr;
    PyString_InternInPlace(&name);
    NativeFn* self = NewNative(fn, kind, name);
    Py_DECREF(name);
    if (self && kind == kEventInt) {
        self->asInt = PyDict_GetItem(self->globals, g_asInt);
        Py_XINCREF(self->asInt);
    }
    return reinterpret_cast<PyObject*>(self);
}

// A name as an interned str (a script run with -U passes unicode), or null.
PyObject* InternedName(PyObject* text) {
    PyObject* name = nullptr;
    if (PyString_Check(text)) {
        name = PyString_FromString(PyString_AS_STRING(text));
    } else if (PyUnicode_Check(text)) {
        name = PyUnicode_AsASCIIString(text);
    } else {
        PyErr_SetString(PyExc_TypeError, "names are strings");
        return nullptr;
    }
    if (name) PyString_InternInPlace(&name);
    return name;
}

PyObject* MakeFactory(PyObject*, PyObject* args) {
    PyObject *fn, *given, *shipped, *texts;
    if (!PyArg_ParseTuple(args, "OOOO!:factory", &fn, &given, &shipped, &PyTuple_Type, &texts) ||
        !Wrappable(fn))
        return nullptr;
    if (!PyType_Check(shipped))
        return PyErr_Format(PyExc_TypeError, "the shipped class is a class");
    const Py_ssize_t n = PyTuple_GET_SIZE(texts);
    if (n > kMaxAttrs) return PyErr_Format(PyExc_ValueError, "at most %d attributes", kMaxAttrs);
    PyObject* attrs = PyTuple_New(n);
    PyObject* name = attrs ? InternedName(given) : nullptr;
    for (Py_ssize_t k = 0; name && k < n; ++k) {
        PyObject* a = InternedName(PyTuple_GET_ITEM(texts, k));
        if (!a)
            Py_CLEAR(name);
        else
            PyTuple_SET_ITEM(attrs, k, a);
    }
    NativeFn* self = name ? NewNative(fn, kFactory, name) : nullptr;
    Py_XDECREF(name);
    if (!self) {
        Py_XDECREF(attrs);
        return nullptr;
    }
    Py_INCREF(shipped);
    self->shipped = shipped;
    self->attrs = attrs;
    // In place only where every name is a slot of the class's own making.
    PyTypeObject* type = reinterpret_cast<PyTypeObject*>(shipped);
    bool slots = true;
    for (Py_ssize_t k = 0; k < n && slots; ++k) {
        PyObject* d = _PyType_Lookup(type, PyTuple_GET_ITEM(attrs, k));
        slots = d && Py_TYPE(d) == &PyMemberDescr_Type &&
                reinterpret_cast<PyMemberDescrObject*>(d)->d_member->type == T_OBJECT_EX;
        if (slots) self->offsets[k] = reinterpret_cast<PyMemberDescrObject*>(d)->d_member->offset;
    }
    if (slots && PyType_HasFeature(type, Py_TPFLAGS_VALID_VERSION_TAG)) {
        self->byOffset = true;
        self->version = type->tp_version_tag;
        RegisterFastClass(self);
    }
    return reinterpret_cast<PyObject*>(self);
}

PyMethodDef kMethods[] = {
    {"event", MakeEvent, METH_VARARGS,
     "event(fn, answer) -> fn, dispatched without a Python frame; answer is 'none', 'int' "
     "or 'flag'."},
    {"factory", MakeFactory, METH_VARARGS,
     "factory(fn, name, shipped, attrs) -> fn, making `shipped` without a Python frame."},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

void InitScriptNativeModule() {
    // QORHOST_PURE_SCRIPTS=1: the framework as written, every function a
    // Python frame (what a client without the native half runs).
    const char* pure = std::getenv("QORHOST_PURE_SCRIPTS");
    if (pure && std::strcmp(pure, "1") == 0) return;
    Py_REFCNT(&g_nativeType) = 1;  // a static type, never freed
    g_nativeType.tp_name = "_qorscript.native";
    g_nativeType.tp_basicsize = sizeof(NativeFn);
    g_nativeType.tp_dealloc = NativeDealloc;
    g_nativeType.tp_repr = NativeRepr;
    g_nativeType.tp_call = NativeCall;
    g_nativeType.tp_getattro = NativeGetAttr;
    g_nativeType.tp_setattro = NativeSetAttr;
    g_nativeType.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC;
    g_nativeType.tp_doc = "A framework function, run without a Python frame while untouched.";
    g_nativeType.tp_traverse = NativeTraverse;
    g_nativeType.tp_clear = NativeClear;
    if (PyType_Ready(&g_nativeType) < 0) {
        PyErr_Print();
        return;
    }
    g_wndList = PyString_InternFromString("_wndList");
    g_asInt = PyString_InternFromString("_AsInt");
    g_zero = PyInt_FromLong(0);
    PyObject* m = Py_InitModule4("_qorscript", kMethods,
                                 "The shipped script framework's functions, without their frames.",
                                 nullptr, PYTHON_API_VERSION);
    if (!m || !g_wndList || !g_asInt || !g_zero) {
        PyErr_Print();
        return;
    }
    Py_INCREF(&g_nativeType);
    PyModule_AddObject(m, "native", reinterpret_cast<PyObject*>(&g_nativeType));
}
