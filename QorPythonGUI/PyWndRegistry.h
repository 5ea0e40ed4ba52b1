#pragma once
// Window ids to GUI windows, for every window the scripts may name.

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

class CQorWnd;

struct ProxyWndEntry {
    CQorWnd* wnd;
    bool ownedByScript;  // made by PyNewWnd: PyDeleteWnd frees it
};

class PyWndRegistry {
public:
    // Creates an empty registry on first use.
    static PyWndRegistry* Instance() { return s_registry ? s_registry : Create(); }
    static PyWndRegistry* Existing() { return s_registry; }  // null when there is none
    // Frees every entry (never a window), the map and the registry itself,
    // and forgets the singleton.
    static void Destroy(PyWndRegistry* registry);

    // Takes the entry in any case: stores it under a new id, frees it otherwise.
    bool AddWnd(int wid, ProxyWndEntry* entry);
    CQorWnd* GetWnd(int wid) const {
        const ProxyWndEntry* entry = Find(wid);
        return entry ? entry->wnd : nullptr;
    }
    ProxyWndEntry* GetEntry(int wid) const { return Find(wid); }
    bool HasWnd(int wid) const { return Find(wid) != nullptr; }
    // Takes the id out; the caller fetched the entry before and frees it.
    void RemoveWnd(int wid);
    size_t Count() const { return m_entries.size(); }
    // Whether some id is registered for this window object.
    bool HoldsWindow(const CQorWnd* wnd) const { return m_windows.count(wnd) != 0; }

    CQorWnd* rootWnd = nullptr;

private:
    PyWndRegistry();
    ~PyWndRegistry();
    static PyWndRegistry* Create();

    // Every script call and every event looks an id up. The ordered map owns
    // the entries; this open-addressed table over the same entries answers a
    // lookup with one probe where the map walks a path of nodes spread over
    // the heap, a cache miss a level once windows are many. Linear probing,
    // at most half full, so a free slot always ends a search.
    struct Slot {
        int wid;
        ProxyWndEntry* entry;  // null: a free slot
    };
    size_t Home(int wid) const {
        return size_t(uint32_t(uint32_t(wid) * 2654435769u) >> m_shift);
    }
    ProxyWndEntry* Find(int wid) const {
        for (size_t i = Home(wid);; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (!s.entry || s.wid == wid) return s.entry;
        }
    }
    void IndexInsert(int wid, ProxyWndEntry* entry);
    void IndexErase(int wid);
    void IndexRebuild(unsigned bits);

    static PyWndRegistry* s_registry;

    std::map<int, ProxyWndEntry*> m_entries;
    std::unordered_map<const CQorWnd*, int> m_windows;  // window -> number of ids
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    unsigned m_shift = 32;
};
