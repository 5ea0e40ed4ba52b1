#include "PyWndRegistry.h"

namespace {
constexpr unsigned kFirstIndexBits = 4;  // 16 slots: a few windows never rebuild
}

PyWndRegistry* PyWndRegistry::s_registry = nullptr;

PyWndRegistry* PyWndRegistry::Create() {
    s_registry = new PyWndRegistry();
    return s_registry;
}

void PyWndRegistry::Destroy(PyWndRegistry* registry) {
    if (registry == s_registry) s_registry = nullptr;
    delete registry;
}

PyWndRegistry::PyWndRegistry() {
    IndexRebuild(kFirstIndexBits);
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
    IndexInsert(wid, entry->wnd);
    ++m_windows[it->second->wnd];
    return true;
}

void PyWndRegistry::RemoveWnd(int wid) {
    auto it = m_entries.find(wid);
    if (it == m_entries.end()) return;
    auto w = m_windows.find(it->second->wnd);
    if (w != m_windows.end() && --w->second == 0) m_windows.erase(w);
    m_entries.erase(it);
    IndexErase(wid);
}

// After the map took the entry: the table grows first while that would leave
// it more than half full.
void PyWndRegistry::IndexInsert(int wid, CQorWnd* wnd) {
    if (m_entries.size() * 2 > m_slots.size()) {
        IndexRebuild(32 - m_shift + 1);  // from the map, which holds the new entry
        return;
    }
    size_t i = Home(wid);
    while (m_slots[i].used) i = (i + 1) & m_mask;
    m_slots[i] = Slot{wid, true, wnd};
}

// Backward-shift deletion: the entries after the freed slot that may move
// into it do, so that no search stops short at the hole and no marker is left.
void PyWndRegistry::IndexErase(int wid) {
    size_t hole = Home(wid);
    while (m_slots[hole].used && m_slots[hole].wid != wid) hole = (hole + 1) & m_mask;
    if (!m_slots[hole].used) return;
    for (size_t j = (hole + 1) & m_mask; m_slots[j].used; j = (j + 1) & m_mask) {
        // It stays unless the hole lies between its home slot and j.
        const size_t fromHome = (j - Home(m_slots[j].wid)) & m_mask;
        if (fromHome >= ((j - hole) & m_mask)) {
            m_slots[hole] = m_slots[j];
            hole = j;
        }
    }
    m_slots[hole] = Slot{0, false, nullptr};
}

void PyWndRegistry::IndexRebuild(unsigned bits) {
    m_slots.assign(size_t(1) << bits, Slot{0, false, nullptr});
    m_mask = m_slots.size() - 1;
    m_shift = 32 - bits;
    for (const auto& kv : m_entries) {
        size_t i = Home(kv.first);
        while (m_slots[i].used) i = (i + 1) & m_mask;
        m_slots[i] = Slot{kv.first, true, kv.second->wnd};
    }
}
