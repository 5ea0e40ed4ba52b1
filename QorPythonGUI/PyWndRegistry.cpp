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
    Rebuild(kFirstIndexBits);
}

bool PyWndRegistry::AddWnd(int wid, const ProxyWndEntry& entry) {
    if (HasWnd(wid)) return false;
    // The table grows first while the new entry would leave it more than half full.
    if ((m_count + 1) * 2 > m_slots.size()) Rebuild(32 - m_shift + 1);
    Place(wid, entry);
    ++m_count;
    ++m_windows[entry.wnd];
    return true;
}

// Backward-shift deletion: the entries after the freed slot that may move
// into it do, so that no search stops short at the hole and no marker is left.
std::optional<ProxyWndEntry> PyWndRegistry::Take(int wid) {
    size_t hole = Home(wid);
    while (m_slots[hole].used && m_slots[hole].wid != wid) hole = (hole + 1) & m_mask;
    if (!m_slots[hole].used) return std::nullopt;
    const ProxyWndEntry taken = m_slots[hole].entry;
    for (size_t j = (hole + 1) & m_mask; m_slots[j].used; j = (j + 1) & m_mask) {
        // It stays unless the hole lies between its home slot and j.
        const size_t fromHome = (j - Home(m_slots[j].wid)) & m_mask;
        if (fromHome >= ((j - hole) & m_mask)) {
            m_slots[hole] = m_slots[j];
            hole = j;
        }
    }
    m_slots[hole] = Slot{0, false, {}};
    --m_count;
    auto w = m_windows.find(taken.wnd);
    if (w != m_windows.end() && --w->second == 0) m_windows.erase(w);
    return taken;
}

void PyWndRegistry::Place(int wid, const ProxyWndEntry& entry) {
    size_t i = Home(wid);
    while (m_slots[i].used) i = (i + 1) & m_mask;
    m_slots[i] = Slot{wid, true, entry};
}

void PyWndRegistry::Rebuild(unsigned bits) {
    std::vector<Slot> old(size_t(1) << bits, Slot{0, false, {}});
    old.swap(m_slots);
    m_mask = m_slots.size() - 1;
    m_shift = 32 - bits;
    for (const Slot& s : old)
        if (s.used) Place(s.wid, s.entry);
}
