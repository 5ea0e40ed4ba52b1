#pragma once
// A picture of the live window tree: every window a rectangle at its screen
// place, with its class, id, name and text; hidden windows dashed and grey.

#include <Python.h>

#include <string>

// The live screen as the host's window shows it: its size in points, and
// what lies over the windows (the mouse-over description at the pointer,
// the traceback of a script that raised; GBK and UTF-8 texts).
struct SnapshotView {
    int width = 640, height = 480;
    std::string tip;  // GBK
    int tipX = 0, tipY = 0;
    std::string error;  // UTF-8, or GBK where a line is no UTF-8
};

// The picture as SVG text: of all windows (view null), or of the screen.
std::string SnapshotSvg(const std::string& title, const SnapshotView* view, int* drawn);

// Writes the SVG file; the number of windows drawn, or -1 with `error` set.
int WriteSnapshot(const std::string& path, const std::string& title, std::string& error);

// qorsim.snapshot(path[, title]): the number of windows drawn.
PyObject* SimSnapshot(PyObject* self, PyObject* args);
