#pragma once
// Keys by name for the keyboard's gestures (QorKeys.cpp).

#include <Python.h>

#include <vector>

namespace gesture {

// The codes a key argument names: a code, a chord's text ("ctrl+a": each
// part a key's name or a character) or a tuple of codes; false with a
// TypeError or ValueError set otherwise.
bool KeyCodes(PyObject* keys, std::vector<int>& codes);
// The codes as a tuple of ints.
PyObject* CodesTuple(const std::vector<int>& codes);
// The module qorsim.keys (borrowed, as sys.modules holds it), or null.
PyObject* KeysModule();

}  // namespace gesture
