#pragma once
// Window ids to GUI windows, for every window the scripts may name.

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

class CQorWnd;

struct ProxyWndEntry {
    CQorWnd* wnd;          // fixed while the entry is registered: lookups keep a copy
    bool ownedByScript;    // made by PyNewWnd: PyDeleteWnd frees it
    bool adopted = false;  // reached through another window, not the host's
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
    CQorWnd* GetWnd(int wid) const { return Find(wid).wnd; }
    // Only the removal paths ask for the entry itself: the ordered map serves them.
    ProxyWndEntry* GetEntry(int wid) const {
        auto it = m_entries.find(wid);
        return it == m_entries.end() ? nullptr : it->second;
    }
    bool HasWnd(int wid) const { return Find(wid).used; }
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
    // the entries; this open-addressed table of ids and their windows answers
    // a lookup with one probe, where the map walks a path of nodes spread
    // over the heap and then reads the entry, a cache miss a step once
    // windows are many. Linear probing, at most half full, so a free slot
    // always ends a search; a free slot reads as no window.
    struct Slot {
        int wid;
        bool used;
        CQorWnd* wnd;
    };
    size_t Home(int wid) const { return size_t(uint32_t(uint32_t(wid) * 2654435769u) >> m_shift); }
    const Slot& Find(int wid) const {
        for (size_t i = Home(wid);; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (!s.used || s.wid == wid) return s;
        }
    }
    void IndexInsert(int wid, CQorWnd* wnd);
    void IndexErase(int wid);
    void IndexRebuild(unsigned bits);

    static PyWndRegistry* s_registry;

    std::map<int, ProxyWndEntry*> m_entries;
    std::unordered_map<const CQorWnd*, int> m_windows;  // window -> number of ids
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    unsigned m_shift = 32;
};
