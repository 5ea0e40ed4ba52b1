#pragma once
// The functions of the module "PyWindowProxy" and its method table.

#include <Python.h>

#define QOR_METHOD(NAME, DOC) PyObject* NAME(PyObject* self, PyObject* args);
#include "PyWindowProxyMethods.def"
#undef QOR_METHOD

// The static method table, in registration order, ending with a zero entry.
PyMethodDef* PyWindowProxyMethods();
