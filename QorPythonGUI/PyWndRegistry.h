#pragma once
// Window ids to GUI windows, for every window the scripts may name. The
// registry owns its entries, held by value; it never owns a window.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class CQorWnd;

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
    CQorWnd* GetWnd(int wid) const { return Find(wid).entry.wnd; }
    // The entry of the id, or null; valid until the registry next changes.
    const ProxyWndEntry* GetEntry(int wid) const {
        const Slot& s = Find(wid);
        return s.used ? &s.entry : nullptr;
    }
    bool HasWnd(int wid) const { return Find(wid).used; }
    // Takes the id out and answers its entry (nothing for an unknown id).
    std::optional<ProxyWndEntry> Take(int wid);
    void RemoveWnd(int wid) { Take(wid); }
    size_t Count() const { return m_count; }
    // Whether some id is registered for this window object.
    bool HoldsWindow(const CQorWnd* wnd) const { return m_windows.count(wnd) != 0; }

    CQorWnd* rootWnd = nullptr;

private:
    PyWndRegistry();
    ~PyWndRegistry() = default;
    static PyWndRegistry* Create();

    // Every script call and every event looks an id up: the entries live in
    // an open-addressed table, so that a lookup is one probe where a map
    // walks a path of nodes spread over the heap, a cache miss a step once
    // windows are many. Linear probing, at most half full, so a free slot
    // always ends a search; a free slot reads as no window.
    struct Slot {
        int wid;
        bool used;
        ProxyWndEntry entry;
    };
    size_t Home(int wid) const { return size_t(uint32_t(uint32_t(wid) * 2654435769u) >> m_shift); }
    const Slot& Find(int wid) const {
        for (size_t i = Home(wid);; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (!s.used || s.wid == wid) return s;
        }
    }
    void Place(int wid, const ProxyWndEntry& entry);
    void Rebuild(unsigned bits);

    static PyWndRegistry* s_registry;

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    size_t m_mask = 0;
    unsigned m_shift = 32;
    std::unordered_map<const CQorWnd*, int> m_windows;  // window -> number of ids
};
