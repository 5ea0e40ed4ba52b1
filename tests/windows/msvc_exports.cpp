// The host interface compiled for the MSVC ABI as the library's own sources
// are (QORGUIPYPROXY_EXPORTS), with empty bodies: the object's /EXPORT
// directives are the names a DLL built by MSVC from this header exports,
// which the mingw DLL's aliases must equal. A definition that no longer
// matches the header does not compile.
#define QORGUIPYPROXY_EXPORTS
#include "QorGUIPyProxy.h"

PyInintMoudleClass& PyInintMoudleClass::operator=(const PyInintMoudleClass&) {
    return *this;
}
int PyInintMoudleClass::InitGlobalPyWindowMoudle() {
    return 0;
}
int PyInintMoudleClass::InitIOHook() {
    return 0;
}
void PyInintMoudleClass::Init() {}
void PyInintMoudleClass::SetRootWnd(CQorWnd*) {}
void PyInintMoudleClass::RegisterProxyWnd(CQorWnd*) {}
void PyInintMoudleClass::UnRegisterProxyWnd(unsigned int) {}
CQorWnd* PyInintMoudleClass::GetQorWndByPyWndID(unsigned int) {
    return nullptr;
}
void PyInintMoudleClass::CheckWindowInfo() {}
void PyInintMoudleClass::PrintWndNum() {}
void PyInintMoudleClass::Finit() {}
bool PyInintMoudleClass::bInit = false;

CQorGUIPyProxy::CQorGUIPyProxy() {}
CQorGUIPyProxy& CQorGUIPyProxy::operator=(const CQorGUIPyProxy&) {
    return *this;
}

int nQorGUIPyProxy = 0;
int fnQorGUIPyProxy(void) {
    return 42;
}
