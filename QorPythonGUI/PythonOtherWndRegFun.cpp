// The control functions of "PyWindowProxy" (lists, tree, rich and item
// windows, progress and scroll bars) and the default-handler forwarders.

#include "PyApiFrame.h"
#include "PythonWndRegFun.h"

using namespace qorapi;

// ==== List control ====

// ==== Second list control ====

// ==== List box ====

// ==== Tree control ====

// ==== Item window and rich window ====

// ==== Progress bar ====

// ==== Scroll bar ====

// ==== Default-handler forwarding ====
