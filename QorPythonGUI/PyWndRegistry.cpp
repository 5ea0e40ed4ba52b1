#include "PyWndRegistry.h"

namespace qorapi {

PyWndRegistry* PyWndRegistry::s_registry = nullptr;

PyWndRegistry* PyWndRegistry::Create() {
    s_registry = new PyWndRegistry();
    return s_registry;
}

void PyWndRegistry::Destroy(PyWndRegistry* registry) {
    if (registry == s_registry) s_registry = nullptr;
    delete registry;
}

bool PyWndRegistry::AddWnd(int wid, const ProxyWndEntry& entry) {
    if (!m_entries.insert(wid, entry)) return false;
    ++m_windows[entry.wnd];
    return true;
}

std::optional<ProxyWndEntry> PyWndRegistry::Take(int wid) {
    std::optional<ProxyWndEntry> taken = m_entries.take(wid);
    if (!taken) return taken;
    int* ids = m_windows.find(taken->wnd);
    // With two ids the first take leaves 1 and the window held; the second reaches 0 and erases
    // it.
    if (ids && --*ids == 0) m_windows.erase(taken->wnd);
    return taken;
}

}  // namespace qorapi
