#include <Python.h>

#include "CWndPyHandler.h"
#include "FatalCheck.h"
#include "InProgress.h"
#include "ScriptObjects.h"
#include "PyWndRegistry.h"
#include "PythonWndRegFun.h"
#include "QorCommon/QorLog.h"
#include "QorGUI/QorWnd.h"
#include "QorGUIPyProxy.h"
#include "ScriptBinding.h"

using namespace qorapi;

bool PyInintMoudleClass::bInit = false;

int nQorGUIPyProxy = 0;

int fnQorGUIPyProxy(void) {
    return 42;
}

CQorGUIPyProxy::CQorGUIPyProxy() {}

CQorGUIPyProxy& CQorGUIPyProxy::operator=(const CQorGUIPyProxy&) {
    return *this;
}

PyInintMoudleClass& PyInintMoudleClass::operator=(const PyInintMoudleClass&) {
    return *this;
}

namespace {

void RegisterUnowned(CQorWnd* wnd) {
    // An id known already keeps its entry.
    PyWndRegistry::Instance()->AddWnd(wnd->GetWndID(), ProxyWndEntry{wnd, false});
}

}  // namespace

int PyInintMoudleClass::InitGlobalPyWindowMoudle() {
    PyObject* module = Py_InitModule4(const_cast<char*>("PyWindowProxy"), PyWindowProxyMethods(),
                                      nullptr, nullptr, PYTHON_API_VERSION);
    QOR_FATAL_CHECK(module);
    SetGuiThread();
    return 0;
}

void PyInintMoudleClass::Init() {
    SetGuiThread();
    // Binding first: its imports may run script code, which may Init or
    // Finit meanwhile; nothing after it does.
    const bool bound = ScriptBinding::Bind();
    GetPyHandler();
    // The rectangles' shared longs live as long as the binding.
    if (bound) ShareSideLongs(true);
    PyWndRegistry::Instance();
}

void PyInintMoudleClass::SetRootWnd(CQorWnd* pRootWnd) {
    if (!pRootWnd) {
        QorCommon::QorLog(3, " SetRootWnd RootWnd is NULL ");
        FatalStop();
    }
    PyWndRegistry::Instance()->rootWnd = pRootWnd;
    RegisterUnowned(pRootWnd);
    PyObject* r = PyObject_CallFunction(
        ScopedRef(ScriptBinding::Bound(ScriptBinding::Fn::SetPyRootWnd)),
        const_cast<char*>(ScriptBinding::kFormat[size_t(ScriptBinding::Fn::SetPyRootWnd)]),
        pRootWnd->GetWndID());
    if (!r) {
        PrintScriptError();
        FatalStop();
    }
    Py_DECREF(r);
}

void PyInintMoudleClass::RegisterProxyWnd(CQorWnd* pWnd) {
    if (!pWnd) {
        QorCommon::QorLog(3, " RegisterProxyWnd pWnd is NULL ");
        FatalStop();
    }
    RegisterUnowned(pWnd);
}

void PyInintMoudleClass::UnRegisterProxyWnd(unsigned int nWndID) {
    PyWndRegistry* registry = PyWndRegistry::Instance();
    const int wid = int(nWndID);
    registry->Take(wid);  // the window stays with its owner
}

CQorWnd* PyInintMoudleClass::GetQorWndByPyWndID(unsigned int nWndID) {
    return PyWndRegistry::Instance()->GetWnd(int(nWndID));
}

void PyInintMoudleClass::Finit() {
    // The handler, the registry and the shared longs go first; the binding's
    // references last, since a last reference may run script code (a
    // finaliser) that calls Finit or Init again: it then finds the library
    // down, and an Init there builds a whole new one that stands.
    if (CWndPyHandler* handler = ExistingPyHandler()) {
        ForgetPyHandler();
        handler->Release();
    }
    if (PyWndRegistry* registry = PyWndRegistry::Existing()) PyWndRegistry::Destroy(registry);
    ShareSideLongs(false);
    ScriptBinding::Unbind();
}
