#pragma once
// Windows a script reaches through other windows (a dialog's child, a list's
// cell, a scroll bar) made scriptable, as the rows that answer them need.

#include <Python.h>

#include "QorGUI/QorWnd.h"

namespace qorapi {

enum class Adopt { HandlerFirst, OnlyWhenNew };
// Makes the window scriptable: the handler installed and an entry with
// ownedByScript false; answers its id, or 0 for no window. While the end of
// a going window is being reported, a window not registered yet answers 0.
PyObject* AdoptedId(CQorWnd* wnd, Adopt order);

}  // namespace qorapi
