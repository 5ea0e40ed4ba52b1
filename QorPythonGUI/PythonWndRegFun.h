#pragma once
// The functions of the module "PyWindowProxy" and its method table.

#include <Python.h>

#define QOR_ROW(NAME, ...) PyObject* NAME(PyObject* self, PyObject* args);
#include "PyWindowProxyMethods.def"

// The static method table, in registration order, ending with a zero entry.
namespace qorapi {
PyMethodDef* PyWindowProxyMethods();
}  // namespace qorapi
