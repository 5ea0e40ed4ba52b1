#pragma once
// What a player does, as the GUI would report it: clicks, hovering, drags,
// the wheel and the keyboard, sent to the window under the pointer.

#include <Python.h>

// Adds click, double_click, right_click, hover, drag, wheel, type_text and
// key to the module "qorsim".
void AddGestures(PyObject* module);
