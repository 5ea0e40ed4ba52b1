// The module's method table, one entry a declaration, in registration order.

#include "PythonWndRegFun.h"
#include "ScriptObjects.h"

namespace {

PyMethodDef kMethods[] = {
#define QOR_ROW(NAME, DOC, ...) {#NAME, NAME, METH_VARARGS, DOC},
#include "PyWindowProxyMethods.def"
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

namespace qorapi {

PyMethodDef* PyWindowProxyMethods() {
    // The module is registered once per interpreter.
    ForgetAttrNames();
    return kMethods;
}

}  // namespace qorapi
