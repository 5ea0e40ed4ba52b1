#include "ScriptBinding.h"

#include <climits>
#include <cstdio>

#include "FatalCheck.h"
#include "QorCommon/QorLog.h"
#include "ScriptObjects.h"

namespace qorapi {

namespace {

// The names fetched from script.gameclient.gui.PyGUIProxy, by their place.
constexpr const char* kContractName[ScriptBinding::kFnCount] = {
#define QOR_EVENT(OP, SCRIPT, ...) #SCRIPT,
#define QOR_SCRIPT_FN(SCRIPT, ...) #SCRIPT,
#include "ScriptEvents.def"
};
static_assert(ScriptBinding::kFnCount == 43, "43 contract names");

PyObject* CallFactory(PyObject* factory, const char* failedText) {
    // Called with no arguments, as the empty format calls it, without
    // reading a format; no factory (unbound) fails as that call fails.
    PyObject* r = nullptr;
    if (factory)
        r = PyObject_CallObject(ScopedRef(factory), nullptr);
    else
        PyErr_SetString(PyExc_SystemError, "null argument to internal routine");
    if (!r) {
        PrintScriptError();
        QorCommon::QorLog(3, failedText);  // a fixed text, without conversions
    }
    return r;
}

}  // namespace

bool ScriptBinding::Bind() {
    if (s_bound) return false;
    // A stop here prints what Python has to say; a missing name raises
    // nothing, so then nothing is printed.
    auto check = [](const void* value) {
        if (!value) {
            PrintScriptError();
            FatalStop();
        }
    };
    // The imports are the only steps that may run script code (a module's
    // first import), and that code may bind or unbind meanwhile: everything
    // is gathered first and taken up only at the end.
    PyObject* guiProxy = ImportScriptModule("script.gameclient.gui.PyGUIProxy");
    check(guiProxy);
    PyObject* wndBase = ImportScriptModule("script.gameclient.gui.PyWndBaseClass");
    check(wndBase);
    PyObject* guiProxyDict = PyModule_GetDict(guiProxy);
    check(guiProxyDict);
    PyObject* wndBaseDict = PyModule_GetDict(wndBase);
    check(wndBaseDict);
    // References of our own, kept until Unbind: a script that rebinds,
    // deletes or reloads these names must not free what an event calls.
    PyObject* fns[kFnCount];
    for (size_t k = 0; k < kFnCount; ++k) {
        fns[k] = PyDict_GetItemString(guiProxyDict, kContractName[k]);
        check(fns[k]);
    }
    PyObject* pos = PyDict_GetItemString(wndBaseDict, "CreateNewPos");
    check(pos);
    PyObject* rect = PyDict_GetItemString(wndBaseDict, "CreateNewRECT");
    check(rect);
    if (s_bound) {  // bound by the imports' own code: that binding stands
        Py_DECREF(guiProxy);
        Py_DECREF(wndBase);
        return false;
    }
    for (size_t k = 0; k < kFnCount; ++k) {
        Py_INCREF(fns[k]);
        s_fns[k] = fns[k];
    }
    Py_INCREF(pos);
    Py_INCREF(rect);
    s_guiProxyModule = guiProxy;
    s_guiProxyDict = guiProxyDict;
    s_wndBaseClassModule = wndBase;
    s_wndBaseClassDict = wndBaseDict;
    s_createNewPos = pos;
    s_createNewRECT = rect;
    s_bound = true;
    return true;
}

void ScriptBinding::Unbind() {
    if (!s_bound) return;
    s_bound = false;
    // All of it let go before any is released: a last reference may run
    // script code (a finaliser) that binds or unbinds again, and finds the
    // binding empty.
    PyObject* held[kFnCount + 4];
    size_t n = 0;
    for (PyObject*& fn : s_fns) {
        held[n++] = fn;
        fn = nullptr;
    }
    for (PyObject** p :
         {&s_createNewPos, &s_createNewRECT, &s_guiProxyModule, &s_wndBaseClassModule}) {
        held[n++] = *p;
        *p = nullptr;
    }
    s_guiProxyDict = nullptr;
    s_wndBaseClassDict = nullptr;
    for (size_t k = 0; k < n; ++k) Py_XDECREF(held[k]);
}

// The log texts name the factories of the original's handler: hosts read
// their logs for them.
PyObject* NewScriptPos() {
    return CallFactory(ScriptBinding::PosFactory(), " CWndPyHandler::GetPyPosObject NULL == ret");
}

PyObject* NewScriptRect() {
    return CallFactory(ScriptBinding::RectFactory(), " CWndPyHandler::GetPyRectObject NULL == ret");
}

// As PyErr_Print prints, but never ends the process: it obeys a SystemExit,
// whether the script raised it or the script's sys.excepthook did, and the
// error of a script function the GUI called is only ever shown.
void PrintScriptError() {
    PyObject *type, *value, *tb;
    PyErr_Fetch(&type, &value, &tb);
    PyErr_NormalizeException(&type, &value, &tb);
    if (!type) return;
    PyObject* shownValue = value ? value : Py_None;
    PyObject* shownTb = tb ? tb : Py_None;
    PySys_SetObject(const_cast<char*>("last_type"), type);
    PySys_SetObject(const_cast<char*>("last_value"), shownValue);
    PySys_SetObject(const_cast<char*>("last_traceback"), shownTb);
    PyObject* hook = PySys_GetObject(const_cast<char*>("excepthook"));  // borrowed
    if (hook && hook != Py_None) {
        Py_INCREF(hook);  // the hook may replace itself
        PyObject* r = PyObject_CallFunctionObjArgs(hook, type, shownValue, shownTb, nullptr);
        Py_DECREF(hook);
        if (r) {
            Py_DECREF(r);
        } else {
            // The hook failed (SystemExit included): both errors are shown.
            PyObject *type2, *value2, *tb2;
            PyErr_Fetch(&type2, &value2, &tb2);
            PyErr_NormalizeException(&type2, &value2, &tb2);
            if (Py_FlushLine()) PyErr_Clear();
            fflush(stdout);
            PySys_WriteStderr("Error in sys.excepthook:\n");
            PyErr_Display(type2 ? type2 : Py_None, value2 ? value2 : Py_None, tb2);
            PySys_WriteStderr("\nOriginal exception was:\n");
            PyErr_Display(type, shownValue, tb);
            Py_XDECREF(type2);
            Py_XDECREF(value2);
            Py_XDECREF(tb2);
        }
    } else {
        PySys_WriteStderr("sys.excepthook is missing\n");
        PyErr_Display(type, shownValue, tb);
    }
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(tb);
    PyErr_Clear();
}

PyObject* ImportScriptModule(const char* name) {
    PyObject* module = PyImport_ImportModule(const_cast<char*>(name));
    if (!module) QorCommon::QorLog(3, "Script| [E] pModule == NULL : file_name = %s", name);
    if (PyErr_Occurred()) PrintScriptError();
    return module;
}

int PyResultToInt32(PyObject* value) {
    long n;
    if (PyInt_Check(value)) {
        n = PyInt_AS_LONG(value);
    } else if (PyLong_Check(value)) {
        n = PyLong_AsLong(value);
        if (n == -1 && PyErr_Occurred()) {
            PyErr_Clear();
            return -1;
        }
    } else {
        return -1;
    }
    return (n < INT_MIN || n > INT_MAX) ? -1 : int(n);
}

int AttrInt32(PyObject* obj, const char* name) {
    PyObject* v = ReadAttr(obj, name);
    if (!v) {
        PyErr_Clear();
        return -1;
    }
    int n = PyResultToInt32(v);
    Py_DECREF(v);
    return n;
}

}  // namespace qorapi
