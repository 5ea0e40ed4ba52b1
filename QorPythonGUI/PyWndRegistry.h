#pragma once
// Window ids to GUI windows, for every window the scripts may name.

#include <cstddef>
#include <map>
#include <unordered_map>

class CQorWnd;

struct ProxyWndEntry {
    CQorWnd* wnd;
    bool ownedByScript;  // made by PyNewWnd: PyDeleteWnd frees it
};

class PyWndRegistry {
public:
    static PyWndRegistry* Instance();  // creates an empty registry on first use
    static PyWndRegistry* Existing();  // null when there is none
    // Frees every entry (never a window), the map and the registry itself,
    // and forgets the singleton.
    static void Destroy(PyWndRegistry* registry);

    // Takes the entry in any case: stores it under a new id, frees it otherwise.
    bool AddWnd(int wid, ProxyWndEntry* entry);
    CQorWnd* GetWnd(int wid) const {
        auto it = m_entries.find(wid);
        return it == m_entries.end() ? nullptr : it->second->wnd;
    }
    ProxyWndEntry* GetEntry(int wid) const {
        auto it = m_entries.find(wid);
        return it == m_entries.end() ? nullptr : it->second;
    }
    bool HasWnd(int wid) const { return m_entries.count(wid) != 0; }
    // Takes the id out; the caller fetched the entry before and frees it.
    void RemoveWnd(int wid);
    size_t Count() const { return m_entries.size(); }
    // Whether some id is registered for this window object.
    bool HoldsWindow(const CQorWnd* wnd) const { return m_windows.count(wnd) != 0; }

    CQorWnd* rootWnd = nullptr;

private:
    PyWndRegistry() = default;
    ~PyWndRegistry();

    std::map<int, ProxyWndEntry*> m_entries;
    std::unordered_map<const CQorWnd*, int> m_windows;  // window -> number of ids
};
