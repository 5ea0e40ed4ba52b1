#pragma once
// What a player does, composed of the raw input the GUI takes
// (QorGUI/QorInput.h): a click is a move, a press and a release; typing is
// a key and a character for each letter; a drag is a press, moves and a
// release. The GUI decides which window each reaches.

#include <Python.h>

#include <string>

// Adds click, double_click, right_click, hover, drag, wheel, type_text and
// key to the module "qorsim".
void AddGestures(PyObject* module);

namespace gesture {

// The virtual key that types a character on a US keyboard (shift aside).
int VirtualKey(unsigned char c);
// A value as an error message shows it: "float 20.5", "str 'a'" (an int
// and a long are both "int": which holds a number depends on the build).
std::string Shown(PyObject* v);

}  // namespace gesture
