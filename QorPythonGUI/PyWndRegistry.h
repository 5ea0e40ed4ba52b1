#pragma once
// Window ids to GUI windows, for every window the scripts may name. The
// registry owns its entries, held by value; it never owns a window.

#include <cstddef>
#include <optional>

#include "FlatMap.h"

class CQorWnd;

namespace qorapi {

struct ProxyWndEntry {
    CQorWnd* wnd = nullptr;      // fixed while the entry is registered
    bool ownedByScript = false;  // made by PyNewWnd: PyDeleteWnd frees it
    bool adopted = false;        // reached through another window, not the host's
};

class PyWndRegistry {
public:
    // Creates an empty registry on first use.
    static PyWndRegistry* Instance() { return s_registry ? s_registry : Create(); }
    static PyWndRegistry* Existing() { return s_registry; }  // null when there is none
    // Drops every entry (never a window) and the registry itself, and
    // forgets the singleton.
    static void Destroy(PyWndRegistry* registry);

    PyWndRegistry(const PyWndRegistry&) = delete;
    PyWndRegistry& operator=(const PyWndRegistry&) = delete;

    // Stores the entry under a new id; an id known already keeps its entry
    // and the offered one is dropped.
    bool AddWnd(int wid, const ProxyWndEntry& entry);
    CQorWnd* GetWnd(int wid) const { return m_entries.get_or_default(wid).wnd; }
    // The entry of the id, or null; valid until the registry next changes.
    const ProxyWndEntry* GetEntry(int wid) const { return m_entries.find(wid); }
    bool HasWnd(int wid) const { return m_entries.contains(wid); }
    // Takes the id out and answers its entry (nothing for an unknown id).
    std::optional<ProxyWndEntry> Take(int wid);
    size_t Count() const { return m_entries.size(); }
    // Whether some id is registered for this window object.
    bool HoldsWindow(const CQorWnd* wnd) const { return m_windows.contains(wnd); }

    CQorWnd* rootWnd = nullptr;

private:
    PyWndRegistry() = default;
    ~PyWndRegistry() = default;
    static PyWndRegistry* Create();

    // Every script call and every event looks an id up. A free slot holds an
    // empty entry, so that GetWnd reads no window for an unknown id without
    // a test of its own.
    FlatMap<int, ProxyWndEntry, kIds> m_entries;
    FlatMap<const CQorWnd*, int> m_windows;  // window -> number of ids

    static PyWndRegistry* s_registry;
};

}  // namespace qorapi
