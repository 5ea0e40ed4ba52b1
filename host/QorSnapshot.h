#pragma once
// A picture of the live window tree: every window a rectangle at its screen
// place, with its class, id, name and text; hidden windows dashed and grey.

#include <Python.h>

#include <string>

// Writes the SVG file; the number of windows drawn, or -1 with `error` set.
int WriteSnapshot(const std::string& path, const std::string& title, std::string& error);

// qorsim.snapshot(path[, title]): the number of windows drawn.
PyObject* SimSnapshot(PyObject* self, PyObject* args);
