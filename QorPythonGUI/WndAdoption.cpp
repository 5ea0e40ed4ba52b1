// Windows a script reaches through other windows, made scriptable.

#include "WndAdoption.h"

#include "RowFrame.h"

namespace qorapi {

// One registry lookup decides whether the window is refused untouched, given the handler, or also
// entered.
PyObject* AdoptedId(CQorWnd* wnd, Adopt order) {
    if (!wnd) return Zero();
    const int wid = wnd->GetWndID();
    PyWndRegistry* registry = PyWndRegistry::Instance();
    const bool known = registry->HasWnd(wid);
    if (!known && GoingWindowReport::InProgress()) return Zero();
    // A known window gets the handler again under HandlerFirst; OnlyWhenNew leaves it as it is.
    if (order == Adopt::HandlerFirst || !known) wnd->RegisterPyHandler(GetPyHandler());
    if (!known) registry->AddWnd(wid, ProxyWndEntry{wnd, false, true});
    return Long(wid);
}

}  // namespace qorapi
