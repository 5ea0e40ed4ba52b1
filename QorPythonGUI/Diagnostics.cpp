// Compares the scripts' window list with the registry, for the host.

#include <Python.h>

#include <iostream>
#include <set>

#include "CWndPyHandler.h"
#include "PyWndRegistry.h"
#include "QorCommon/QorLog.h"
#include "QorGUI/QorWnd.h"
#include "QorGUIPyProxy.h"
#include "ScriptBinding.h"

using namespace qorapi;

namespace {

// Keys and ids that are not integers read as -1, and leave no error behind.
int IntOrMinus1(PyObject* value) {
    return value ? PyResultToInt32(value) : -1;
}

// A window with no readable _Wid also answers -1, so a second such window counts as a repeat of id
// -1. The error is cleared here because the walk goes on to call more Python code.
int WidOf(PyObject* scriptWnd) {
    PyObject* attr = PyObject_GetAttrString(scriptWnd, "_Wid");
    if (!attr) {
        PyErr_Clear();
        return -1;
    }
    const int wid = IntOrMinus1(attr);
    Py_DECREF(attr);
    return wid;
}

}  // namespace

// Repeats are looked for among the _Wid values, since a dict cannot hold one key twice: if keys 5
// and 9 both lead to windows with _Wid 7, the second one met is logged as a repeat of 7.
void PyInintMoudleClass::CheckWindowInfo() {
    PyObject* list = GetPyHandler()->GetPyWndList();
    if (!list) {
        QorCommon::QorLog(3, "PyInintMoudleClass::CheckWindowInfo Error NULL == pPyWndList");
        return;
    }
    PyWndRegistry::Instance();
    std::set<int> seen;
    // Anything but a dict is passed over without a message, and still released below.
    if (PyDict_Check(list)) {
        Py_ssize_t pos = 0;
        PyObject* key;
        PyObject* value;
        while (PyDict_Next(list, &pos, &key, &value)) {
            // Held while script code (an attribute getter) may change the dict.
            Py_INCREF(key);
            Py_INCREF(value);
            // Used only in the message for a window not found; the lookup goes by _Wid. With key
            // 12 and _Wid 40, the registry is asked for 40 and the log names 12.
            const int keyId = IntOrMinus1(key);
            const int wid = WidOf(value);
            // A repeat is only logged: its lookup below still runs.
            if (!seen.insert(wid).second)
                QorCommon::QorLog(3,
                                  " CheckWindowInfo \xb4\xed\xce\xf3\xa3\xac Key %d "
                                  "\xca\xc7\xd6\xd8\xb8\xb4 ",
                                  wid);
            // Asked afresh each time: a getter may have ended the library.
            const PyWndRegistry* registry = PyWndRegistry::Existing();
            if (CQorWnd* wnd = registry ? registry->GetWnd(wid) : nullptr) {
                std::cout << "\xb4\xb0\xbf\xda ID:" << wid << "    " << wnd->GetWndClassName()
                          << "        " << wnd->GetQorWndText() << std::endl;
            } else {
                QorCommon::QorLog(3,
                                  " CheckWindowInfo \xb4\xed\xce\xf3\xa3\xac Key %d "
                                  "\xd4\xda"
                                  "C++\xb2\xe3\xb4\xb0\xbf\xda\xc1\xd0\xb1\xed"
                                  "\xce\xb4\xd5\xd2\xb5\xbd ",
                                  keyId);
            }
            Py_DECREF(value);
            Py_DECREF(key);
        }
    }
    Py_DECREF(list);
}

void PyInintMoudleClass::PrintWndNum() {
    std::cout << "C++ Window Num is: "
              << static_cast<unsigned long>(PyWndRegistry::Instance()->Count()) << std::endl;
    GetPyHandler()->PrintWndList();
}
