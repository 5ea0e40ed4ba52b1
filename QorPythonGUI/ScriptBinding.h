#pragma once
// The script functions the library calls and the modules they come from,
// bound once and kept: a reference of our own to each, from Bind to Unbind.
// The handler calls the event functions through it, the entry points the
// others, and the script road's rectangle code its two factories. Above the
// registry and what is in progress; below every caller.

#include <Python.h>

#include <cstddef>

namespace qorapi {

class ScriptBinding {
public:
    // The functions of script.gameclient.gui.PyGUIProxy (ScriptEvents.def),
    // by their place in the order they are fetched.
    enum class Fn {
#define QOR_EVENT(OP, SCRIPT, ...) SCRIPT,
#define QOR_SCRIPT_FN(SCRIPT, ...) SCRIPT,
#include "ScriptEvents.def"
        kCount
    };
    static constexpr size_t kFnCount = size_t(Fn::kCount);  // 43
    // The format each is called with, by its place (null: OnNodeExpand's, never called).
    static constexpr const char* kFormat[kFnCount] = {
#define QOR_EVENT(OP, SCRIPT, SIGNATURE, FORMAT, ...) FORMAT,
#define QOR_SCRIPT_FN(SCRIPT, FORMAT, CALLER) FORMAT,
#include "ScriptEvents.def"
    };

    // Imports script.gameclient.gui.PyGUIProxy and ...PyWndBaseClass and
    // fetches the functions and the two factories; the first module that
    // cannot be imported or name that is missing stops the process. Answers
    // whether it bound now: false while already bound, and nothing changes.
    static bool Bind();
    // Gives every reference back; nothing while unbound.
    static void Unbind();
    static bool IsBound() {
        return s_bound;
    }

    // The bound function, or null while unbound. The reference is the
    // binding's: hold one of your own (ScopedRef) across a call, since the
    // script may unbind meanwhile. Inline: every event reads one.
    static PyObject* Bound(Fn fn) {
        return s_fns[size_t(fn)];
    }
    static PyObject* GUIProxyModule() {
        return s_guiProxyModule;
    }
    // The module's own dictionary, borrowed while its module is bound.
    static PyObject* GUIProxyDict() {
        return s_guiProxyDict;
    }
    // "CreateNewPos" and "CreateNewRECT" of ...PyWndBaseClass.
    static PyObject* PosFactory() {
        return s_createNewPos;
    }
    static PyObject* RectFactory() {
        return s_createNewRECT;
    }

private:
    static inline bool s_bound = false;
    static inline PyObject* s_guiProxyModule = nullptr;
    static inline PyObject* s_guiProxyDict = nullptr;
    static inline PyObject* s_fns[kFnCount] = {};
    static inline PyObject* s_wndBaseClassModule = nullptr;
    static inline PyObject* s_wndBaseClassDict = nullptr;
    static inline PyObject* s_createNewPos = nullptr;
    static inline PyObject* s_createNewRECT = nullptr;
};

// A new script-side position ("CreateNewPos") or rectangle ("CreateNewRECT"),
// called with no arguments: a new reference, or null after the Python error
// is printed and the failure logged (also while unbound).
PyObject* NewScriptPos();
PyObject* NewScriptRect();

PyObject* ImportScriptModule(const char* name);  // new reference, or null (logged)

// A reference of its own to a script function for the length of one call
// expression: the script may unbind, and so let the binding's go, meanwhile.
class ScopedRef {
public:
    explicit ScopedRef(PyObject* fn) : m_fn(fn) { Py_XINCREF(m_fn); }
    ~ScopedRef() { Py_XDECREF(m_fn); }
    ScopedRef(const ScopedRef&) = delete;
    ScopedRef& operator=(const ScopedRef&) = delete;
    operator PyObject*() const { return m_fn; }

private:
    PyObject* m_fn;
};

// Prints the pending error of a script call, as PyErr_Print does (through
// sys.excepthook, sys.last_* set), and clears it. A SystemExit is printed as
// any other error: PyErr_Print would end the process with its code from
// inside the GUI's call.
void PrintScriptError();

// ---- reading script-side values ----

// The 32-bit reading of an integer result: an int or long within the signed
// 32-bit range gives its value, anything else -1. Leaves no error pending.
int PyResultToInt32(PyObject* value);
// The attribute `name` of `obj` read as PyResultToInt32 reads it; -1 when it
// is missing. `name` must be a literal: the interned name is kept by its
// address. Leaves no error pending.
int AttrInt32(PyObject* obj, const char* name);

}  // namespace qorapi
