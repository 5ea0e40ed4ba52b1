#!/bin/sh
# The library exports exactly its host interface.
set -eu
lib=$1
actual=$(nm -DC --defined-only "$lib" | awk '{ $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort -u)
expected=$(sort <<'LIST'
CQorGUIPyProxy::CQorGUIPyProxy()
CQorGUIPyProxy::operator=(CQorGUIPyProxy const&)
PyInintMoudleClass::CheckWindowInfo()
PyInintMoudleClass::Finit()
PyInintMoudleClass::GetQorWndByPyWndID(unsigned int)
PyInintMoudleClass::Init()
PyInintMoudleClass::InitGlobalPyWindowMoudle()
PyInintMoudleClass::InitIOHook()
PyInintMoudleClass::PrintWndNum()
PyInintMoudleClass::RegisterProxyWnd(CQorWnd*)
PyInintMoudleClass::SetRootWnd(CQorWnd*)
PyInintMoudleClass::UnRegisterProxyWnd(unsigned int)
PyInintMoudleClass::bInit
PyInintMoudleClass::operator=(PyInintMoudleClass const&)
fnQorGUIPyProxy()
nQorGUIPyProxy
LIST
)
if [ "$actual" != "$expected" ]; then
    echo "exports differ:"
    printf '%s\n' "$actual" > /tmp/qor_exports_actual.$$
    printf '%s\n' "$expected" | diff - /tmp/qor_exports_actual.$$ || true
    rm -f /tmp/qor_exports_actual.$$
    exit 1
fi
echo "exports: exactly the host interface"
