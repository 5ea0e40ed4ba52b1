#include "PyHandleTable.h"

#include "InProgress.h"
#include "PyWndRegistry.h"

namespace qorhandle {

namespace {
// Steps to the next value when the low bits are taken: odd, so that every
// value tried after the first is odd.
constexpr uint32_t kStep = 0x9E3779B9u;
}  // namespace

int32_t HandleMap::Give(const void* p) {
    if (!p) return 0;
    if (int32_t h = Known(p)) return h;
    uint32_t v = uint32_t(LowBits(p));
    if (Taken(int32_t(v))) {
        v |= 1u;
        while (Taken(int32_t(v))) v += kStep;
    }
    m_objects[int32_t(v)] = p;
    m_handles[p] = int32_t(v);
    return int32_t(v);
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
    if (m_retiredOrder.size() == kRetiredKept) {
        m_retired.erase(m_retiredOrder.front());
        m_retiredOrder.pop_front();
    }
    m_retired.insert(h);
    m_retiredOrder.push_back(h);
}

// ---- tree nodes ----

const NodeHandles::Entry* NodeHandles::EntryOf(const CQorWnd* tree, int treeId, int32_t h) const {
    const Entry* e = m_entries.find(h);
    return e && e->tree == tree && e->treeId == treeId ? e : nullptr;
}

int32_t NodeHandles::Give(const CQorWnd* tree, int treeId, const TreeNode* node,
                          const TreeNode* parentNode) {
    if (!node) return 0;
    // The usual case, a node handed out before: under its low bits, or
    // under the value it got when those were taken.
    const int32_t low = LowBits(node);
    if (const Entry* e = EntryOf(tree, treeId, low); e && e->node == node) return low;
    if (const int32_t* moved = m_moved.find(low)) {
        if (const Entry* e = EntryOf(tree, treeId, *moved); e && e->node == node) return *moved;
    }
    if (int32_t known = m_map.Known(node)) {
        if (EntryOf(tree, treeId, known)) return known;
        // The address held a node of a tree that is gone: that node is dead.
        DropSubtree(known);
    }
    int32_t parent = parentNode ? m_map.Known(parentNode) : 0;
    if (parent && !EntryOf(tree, treeId, parent)) parent = 0;
    const int32_t h = m_map.Give(node);
    m_entries[h] = Entry{node, tree, treeId, parent, {}};
    ++m_perTree[tree];
    if (parent) m_entries[parent].children.push_back(h);
    if (h != LowBits(node)) m_moved[LowBits(node)] = h;
    return h;
}

TreeNode* NodeHandles::Find(const CQorWnd* tree, int treeId, int32_t h) const {
    const Entry* e = EntryOf(tree, treeId, h);
    return e ? const_cast<TreeNode*>(e->node) : nullptr;
}

void NodeHandles::DropSubtree(int32_t h) {
    const Entry* top = m_entries.find(h);
    if (!top) return;
    if (int32_t parent = top->parent) {
        if (Entry* p = m_entries.find(parent)) {
            std::vector<int32_t>& siblings = p->children;
            for (size_t k = 0; k < siblings.size(); ++k) {
                if (siblings[k] == h) {
                    siblings[k] = siblings.back();
                    siblings.pop_back();
                    break;
                }
            }
        }
    }
    std::vector<int32_t> pending{h};
    while (!pending.empty()) {
        const int32_t cur = pending.back();
        pending.pop_back();
        Entry* e = m_entries.find(cur);
        if (!e) continue;
        pending.insert(pending.end(), e->children.begin(), e->children.end());
        const void* node = m_map.Find(cur);
        if (cur != LowBits(node)) m_moved.erase(LowBits(node));
        m_map.Retire(cur);
        size_t* held = m_perTree.find(e->tree);
        if (held && --*held == 0) m_perTree.erase(e->tree);
        m_entries.erase(cur);
    }
}

void NodeHandles::DropTree(const CQorWnd* tree) {
    if (!m_perTree.count(tree)) return;  // the usual case: a window without nodes
    std::vector<int32_t> tops;
    m_entries.for_each([&](int32_t h, const Entry& e) {
        if (e.tree == tree && !e.parent) tops.push_back(h);
    });
    for (int32_t h : tops) DropSubtree(h);
    // Children whose parent was never handed out hang at the top as well.
    std::vector<int32_t> rest;
    m_entries.for_each([&](int32_t h, const Entry& e) {
        if (e.tree == tree) rest.push_back(h);
    });
    for (int32_t h : rest) DropSubtree(h);
}

int32_t NodeHandles::EventValue(const CQorWnd* tree, int treeId, int32_t gui) const {
    if (const Entry* e = EntryOf(tree, treeId, gui); e && LowBits(e->node) == gui) return gui;
    if (m_moved.empty()) return gui;  // the usual case: no node was given another value
    const int32_t* moved = m_moved.find(gui);
    if (moved && EntryOf(tree, treeId, *moved)) return *moved;
    return gui;
}

void NodeHandles::Clear() {
    m_map.Clear();
    m_entries.clear();
    m_perTree.clear();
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

}  // namespace qorhandle
