#include "PyHandleTable.h"

#include "InProgress.h"
#include "PyWndRegistry.h"

namespace qorapi {

int32_t HandleMap::Give(const void* p) {
    if (!p) return 0;
    if (int32_t h = Known(p)) return h;
    const int32_t v = m_values.Pick(LowBits(p), [&](int32_t x) { return m_objects.count(x) != 0; });
    m_objects[v] = p;
    m_handles[p] = v;
    return v;
}

void HandleMap::Drop(int32_t h) {
    const void* const* p = m_objects.find(h);
    if (!p) return;
    m_handles.erase(*p);
    m_objects.erase(h);
}

void HandleMap::Retire(int32_t h) {
    if (!m_objects.count(h)) return;
    Drop(h);
    m_values.Retire(h);
}

void HandleValues::Retire(int32_t h) {
    if (m_retiredOrder.size() < kRetiredKept) {
        m_retiredOrder.push_back(h);
    } else {
        // Full: the oldest is forgotten, and the newest takes its place.
        m_retired.erase(m_retiredOrder[m_oldest]);
        m_retiredOrder[m_oldest] = h;
        m_oldest = (m_oldest + 1) % kRetiredKept;
    }
    m_retired.insert(h);
}

// ---- tree nodes ----

uint32_t NodeHandles::NewEntry() {
    if (!m_free.empty()) {
        const uint32_t i = m_free.back();
        m_free.pop_back();
        return i;
    }
    return m_slab.Add();
}

void NodeHandles::Append(uint32_t& first, uint32_t i) {
    Entry& e = m_slab[i];
    e.next = kNoEntry;
    if (first == kNoEntry) {
        first = i;
        e.prev = i;
        return;
    }
    Entry& head = m_slab[first];
    m_slab[head.prev].next = i;
    e.prev = head.prev;
    head.prev = i;
}

void NodeHandles::Unlink(uint32_t& first, uint32_t i) {
    Entry& e = m_slab[i];
    if (i == first) {
        first = e.next;
        if (first != kNoEntry) m_slab[first].prev = e.prev;  // the last
    } else {
        m_slab[e.prev].next = e.next;
        (e.next == kNoEntry ? m_slab[first] : m_slab[e.next]).prev = e.prev;
    }
    e.prev = e.next = kNoEntry;
}

// The last child takes the place of the one that goes, so that the children
// keep the order that retiring a subtree follows.
void NodeHandles::RemoveChild(uint32_t& first, uint32_t i) {
    const uint32_t last = m_slab[first].prev;
    Unlink(first, last);
    if (last == i) return;
    Entry& gone = m_slab[i];
    Entry& moved = m_slab[last];
    const bool wasFirst = i == first, wasLast = gone.next == kNoEntry;
    moved.next = gone.next;
    moved.prev = wasFirst && wasLast ? last : gone.prev;
    if (wasFirst)
        first = last;
    else
        m_slab[gone.prev].next = last;
    if (!wasLast)
        m_slab[gone.next].prev = last;
    else if (!wasFirst)
        m_slab[first].prev = last;
    gone.prev = gone.next = kNoEntry;
}

NodeHandles::Placed NodeHandles::Place(const CQorWnd* tree, int treeId, const TreeNode* node,
                                       const TreeNode* parentNode, uint32_t parentEntry) {
    // The usual case, a node handed out before: under its low bits, or
    // under the value it got when those were taken. The entry the low bits
    // lead to is read once: it also tells whether they are held (by this
    // node in another tree, or by another node), which the rest asks.
    const int32_t low = LowBits(node);
    uint32_t atLow = m_index.get_or_default(low);
    bool lowHeld = atLow < m_slab.size() && m_slab[atLow].handle == low;
    if (lowHeld && m_slab[atLow].node == node && m_slab[atLow].tree == tree &&
        m_slab[atLow].treeId == treeId)
        return {low, atLow};
    if (!m_moved.empty()) {
        if (const int32_t* moved = m_moved.find(low)) {
            if (const uint32_t i = EntryOf(tree, treeId, *moved);
                i != kNoEntry && m_slab[i].node == node)
                return {*moved, i};
        }
    }
    const int32_t* movedNode = m_movedNodes.empty() ? nullptr : m_movedNodes.find(node);
    if (int32_t known = lowHeld && m_slab[atLow].node == node ? low : movedNode ? *movedNode : 0) {
        if (const uint32_t i = EntryOf(tree, treeId, known); i != kNoEntry) return {known, i};
        // The address held a node of a tree that is gone: that node is dead.
        DropSubtree(known);
        atLow = m_index.get_or_default(low);
        lowHeld = atLow < m_slab.size() && m_slab[atLow].handle == low;
    }
    int32_t parent = 0;
    uint32_t up = kNoEntry;
    if (parentNode) {
        if (Holds(parentEntry, tree, treeId, parentNode)) {
            up = parentEntry;
            parent = m_slab[up].handle;
        } else if ((parent = Known(parentNode))) {
            up = EntryOf(tree, treeId, parent);
            if (up == kNoEntry) parent = 0;
        }
    }
    const int32_t h =
        m_values.Pick(low, [&](int32_t v) { return v == low ? lowHeld : m_index.count(v) != 0; });
    const uint32_t i = NewEntry();
    Entry& e = m_slab[i];
    e.node = node;
    e.tree = tree;
    e.treeId = treeId;
    e.handle = h;
    e.parent = parent;
    m_index[h] = i;
    // A walk gives handles to one tree's nodes one after another: the record
    // of the last tree asked is kept, until the records change.
    if (tree != m_recordOf || !m_record) {
        m_record = &m_perTree[tree];
        m_recordOf = tree;
    }
    TreeRecord& record = *m_record;
    ++record.held;
    Append(parent ? m_slab[up].children : record.tops, i);
    if (h != low) {
        m_moved[low] = h;
        m_movedNodes[node] = h;
    }
    return {h, i};
}

TreeNode* NodeHandles::Find(const CQorWnd* tree, int treeId, int32_t h) const {
    const uint32_t i = EntryOf(tree, treeId, h);
    return i != kNoEntry ? const_cast<TreeNode*>(m_slab[i].node) : nullptr;
}

void NodeHandles::DropSubtree(int32_t h) {
    const uint32_t top = h ? m_index.get_or_default(h) : kNoEntry;
    if (top >= m_slab.size() || m_slab[top].handle != h) return;
    {
        const Entry& t = m_slab[top];
        if (t.parent) {
            if (const uint32_t* up = m_index.find(t.parent)) RemoveChild(m_slab[*up].children, top);
        } else if (TreeRecord* record = m_perTree.find(t.tree)) {
            Unlink(record->tops, top);
        }
    }
    std::vector<uint32_t> pending;
    pending.swap(m_pending);
    pending.clear();
    pending.push_back(top);
    while (!pending.empty()) {
        const uint32_t cur = pending.back();
        pending.pop_back();
        Entry& e = m_slab[cur];
        if (!e.node) continue;
        for (uint32_t c = e.children; c != kNoEntry; c = m_slab[c].next) pending.push_back(c);
        const int32_t hc = e.handle;
        if (hc != LowBits(e.node)) {
            m_moved.erase(LowBits(e.node));
            m_movedNodes.erase(e.node);
        }
        m_values.Retire(hc);
        TreeRecord* record = m_perTree.find(e.tree);
        if (record && --record->held == 0) {
            m_perTree.erase(e.tree);
            m_record = nullptr;  // the records moved
        }
        m_index.erase(hc);
        m_slab[cur] = Entry{};
        m_free.push_back(cur);
    }
    m_pending.swap(pending);
    if (m_index.empty()) {  // all gone: the next nodes fill the array from its start
        m_slab.clear();
        m_free.clear();
    }
}

void NodeHandles::DropTree(const CQorWnd* tree) {
    // Every entry hangs from the tree's top chain or from its parent's (a
    // node whose parent was never handed out is at the top): dropping the
    // top nodes one by one, in the tree's order, drops the tree, and the
    // record goes with its last handle.
    for (const TreeRecord* record = m_perTree.find(tree); record;) {
        const uint32_t first = record->tops;
        if (first == kNoEntry) break;
        DropSubtree(m_slab[first].handle);
        record = m_perTree.find(tree);
        if (record && record->tops == first) break;  // not dropped: the scan below
    }
    if (!m_perTree.count(tree)) return;
    // What no chain reaches (nothing, while the chains are whole) goes too.
    std::vector<int32_t> gathered;
    gathered.swap(m_gathered);
    gathered.clear();
    m_index.for_each([&](int32_t h, uint32_t i) {
        if (m_slab[i].tree == tree) gathered.push_back(h);
    });
    for (int32_t h : gathered) DropSubtree(h);
    m_gathered.swap(gathered);
}

int32_t NodeHandles::EventValue(const CQorWnd* tree, int treeId, int32_t gui, int32_t moved) const {
    // A node of this tree holding the low bits themselves is the one meant.
    if (const uint32_t i = EntryOf(tree, treeId, gui);
        i != kNoEntry && LowBits(m_slab[i].node) == gui)
        return gui;
    if (EntryOf(tree, treeId, moved) != kNoEntry) return moved;
    return gui;
}

void NodeHandles::Clear() {
    m_values.Clear();
    m_movedNodes.clear();
    m_index.clear();
    m_slab.clear();
    m_free.clear();
    m_perTree.clear();
    m_record = nullptr;
    m_moved.clear();
}

// ---- child-message senders ----

int32_t SenderHandles::Give(const CQorWnd* sender) {
    if (!sender) return 0;
    if (m_map.Size() >= m_sweepAt && !m_map.Known(sender)) {
        // Only a registered window or one delivering now can be handed back.
        const PyWndRegistry* registry = PyWndRegistry::Existing();
        m_map.RetireIf([&](const void* p) {
            const auto* w = static_cast<const CQorWnd*>(p);
            return !(registry && registry->HoldsWindow(w)) &&
                   !ChildMsgDelivery::IsDeliveringSender(w);
        });
        m_sweepAt = 2 * m_map.Size() + 1024;
    }
    return m_map.Give(sender);
}

CQorWnd* SenderHandles::Find(int32_t h) const {
    return static_cast<CQorWnd*>(const_cast<void*>(m_map.Find(h)));
}

// ---- senders as the rest of the library asks ----

bool VouchForSender(int32_t h, CQorWnd*& sender) {
    if constexpr (kAddressIsHandle)
        sender = reinterpret_cast<CQorWnd*>(intptr_t(h));
    else
        sender = SenderHandles::Instance().Find(h);
    if (!sender) return h == 0;
    // A sender deleted during its delivery: a window made since may have
    // its address, and is not the one that sent.
    if (ChildMsgDelivery::IsGoneSender(sender)) return false;
    const PyWndRegistry* registry = PyWndRegistry::Existing();
    return (registry && registry->HoldsWindow(sender)) ||
           ChildMsgDelivery::IsDeliveringSender(sender);
}

void ForgetSender(const CQorWnd* sender) {
    ChildMsgDelivery::ForgetSender(sender);
    if constexpr (!kAddressIsHandle) SenderHandles::Instance().Retire(sender);
}

}  // namespace qorapi
