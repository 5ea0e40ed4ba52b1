#include "PyWndRegistry.h"

namespace {
PyWndRegistry* g_registry = nullptr;
}

PyWndRegistry* PyWndRegistry::Instance() {
    if (!g_registry) g_registry = new PyWndRegistry();
    return g_registry;
}

PyWndRegistry* PyWndRegistry::Existing() { return g_registry; }

void PyWndRegistry::Destroy(PyWndRegistry* registry) {
    if (registry == g_registry) g_registry = nullptr;
    delete registry;
}

PyWndRegistry::~PyWndRegistry() {
    for (auto& kv : m_entries) delete kv.second;
}

bool PyWndRegistry::AddWnd(int wid, ProxyWndEntry* entry) {
    auto [it, added] = m_entries.emplace(wid, entry);
    if (!added) {
        delete entry;
        return false;
    }
    ++m_windows[it->second->wnd];
    return true;
}

void PyWndRegistry::RemoveWnd(int wid) {
    auto it = m_entries.find(wid);
    if (it == m_entries.end()) return;
    auto w = m_windows.find(it->second->wnd);
    if (w != m_windows.end() && --w->second == 0) m_windows.erase(w);
    m_entries.erase(it);
}
