#pragma once
// The floors of the row benchmarks (floors.cpp): one built-in per row of
// "PyWindowProxy", named as the row, running the row's body on a held window.

#include <Python.h>

#include <vector>

class CQorWnd;

namespace qorfloor {
extern CQorWnd* g_held;             // the window every non-raw floor works on
std::vector<PyMethodDef>& Table();  // no end entry
// Switches the caches the library's frame switches on at Init (the shared
// longs of side values) on or off in the floors' copy of that frame, so that
// both sides answer rectangles alike.
void ShareCaches(bool on);
}  // namespace qorfloor
