#pragma once
// Handles of GUI objects as scripts see them: signed 32-bit integers, as on
// the platform the library was made for, where a handle is the object's
// address. Where pointers are wider, a table hands the values out and maps
// back only what it handed out: a forged or stale value names nothing.
//
// A value is the low 32 bits of the object's address whenever those are
// free, so that what the GUI reports of an object in 32 bits (the node of a
// node event) is the very handle the scripts were given for it. Values
// picked instead, when the low bits are taken, are odd and so never the low
// bits of a GUI object's address.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FlatMap.h"
#include "PyWndRegistry.h"
#include "QorGUI/QorWnd.h"

struct TreeNode;

namespace qorapi {

// Whether handles are the addresses themselves (32-bit pointers).
constexpr bool kAddressIsHandle = sizeof(void*) == 4;

// The low 32 bits of an address, as a signed value.
inline int32_t LowBits(const void* p) {
    return int32_t(uint32_t(reinterpret_cast<uintptr_t>(p)));
}

// The values handed out, as the tables below share them: a value is an
// object's low bits when those are free, else one picked, and a value given
// back is retired (not handed out again until many more have been).
class HandleValues {
public:
    // The value for an object whose low bits are `low`: those, unless
    // inUse(v) or retired, else the next free value picked.
    template <class InUse>
    int32_t Pick(int32_t low, InUse inUse);
    bool Retired(int32_t v) const { return m_retired.count(v) != 0; }
    void Retire(int32_t h);
    void Clear() {
        m_retired.clear();
        m_retiredOrder.clear();
        m_oldest = 0;
        m_nextPick = kFirstPick;
    }

private:
    static constexpr size_t kRetiredKept = size_t(1) << 16;
    // Steps between the values picked when the low bits are taken: even, so
    // that from an odd start every value is odd, and twice an odd number, so
    // that the steps visit every odd value before one comes back.
    static constexpr uint32_t kStep = 0x9E3779BAu;
    // Values scripts write by hand (ids, counts, flags, -1) are never handed
    // out: a slip of a script must not name a live object. An address's low
    // bits are never this small on the heap either.
    static bool Small(uint32_t v) { return v + 0x10000u < 0x20000u; }

    FlatSet<int32_t> m_retired;
    // The retired values in the order they went, a ring once full: its oldest
    // at m_oldest. One array for good, where a queue takes a block now and then.
    std::vector<int32_t> m_retiredOrder;
    size_t m_oldest = 0;
    // Where the search for a value starts when an object's low bits are taken.
    static constexpr uint32_t kFirstPick = 0x9E3779B9u;  // odd
    uint32_t m_nextPick = kFirstPick;
};

template <class InUse>
int32_t HandleValues::Pick(int32_t low, InUse inUse) {
    const auto taken = [&](uint32_t v) {
        return v == 0 || inUse(int32_t(v)) || Retired(int32_t(v));
    };
    uint32_t v = uint32_t(low);
    if (!taken(v)) return low;
    // From where the last pick ended, not from the address: an address the
    // GUI uses again and again (a tree emptied and filled) would otherwise
    // step past every value it was given before.
    v = m_nextPick;
    while (Small(v) || taken(v)) v += kStep;
    m_nextPick = v + kStep;
    return int32_t(v);
}

// Values and the objects they were handed out for.
class HandleMap {
public:
    // The object's handle, made on first use; 0 for null.
    int32_t Give(const void* p);
    // What the value was handed out for; null for 0 and for any other value.
    const void* Find(int32_t h) const {
        const void* const* p = m_objects.find(h);
        return p ? *p : nullptr;
    }
    // The object's handle, or 0 when it has none.
    int32_t Known(const void* p) const {
        const int32_t* h = m_handles.find(p);
        return h ? *h : 0;
    }
    void Drop(int32_t h);
    // Like Drop, and the value is not handed out again (until many more
    // have been retired): a script that kept it finds nothing.
    void Retire(int32_t h);
    size_t Size() const { return m_objects.size(); }
    // Retires the handles of the objects `pred` picks.
    template <class Pred>
    void RetireIf(Pred pred) {
        std::vector<int32_t> gone;
        m_objects.for_each([&](int32_t h, const void* p) {
            if (pred(p)) gone.push_back(h);
        });
        for (int32_t h : gone) Retire(h);
    }
    void Clear() {
        m_objects.clear();
        m_handles.clear();
        m_values.Clear();
    }

private:
    FlatMap<int32_t, const void*> m_objects;
    FlatMap<const void*, int32_t> m_handles;
    HandleValues m_values;
};

// Tree nodes. Each handle belongs to one tree (its window object and id) and
// knows its parent, so that deleting a node through the library retires the
// handles of its whole subtree: a deleted node is never reached again, even
// when its memory holds a new node.
//
// The entries lie in one array, each linked to its parent's first child and
// its siblings, the top nodes of a tree linked from the tree's record: no
// allocation of its own per node, and a walk in the tree's order steps from
// entry to entry instead of hashing every node.
class NodeHandles {
public:
    // Inline: every node event and tree row asks for it.
    static NodeHandles& Instance() {
        static NodeHandles table;
        return table;
    }

    // The node's handle, made on first use as a child of `parent` (null for
    // the top level).
    int32_t Give(const CQorWnd* tree, int treeId, const TreeNode* node, const TreeNode* parent) {
        return node ? Place(tree, treeId, node, parent, kNoEntry).handle : 0;
    }
    // The node the value names in this tree; null for 0, for a value never
    // handed out, for a node of another tree and for a retired handle.
    TreeNode* Find(const CQorWnd* tree, int treeId, int32_t h) const;
    // Before the tree deletes the node: its handle and its subtree's retire.
    void DropSubtree(int32_t h);
    // Before the tree deletes every node, or the window object goes.
    void DropTree(const CQorWnd* tree);
    // The value a node event delivers for the GUI's 32-bit value of a node:
    // the node's handle when it has one in this tree, the GUI's value as it
    // came otherwise.
    // Inline: the usual case, no node of those low bits given another
    // handle, answers the GUI's value whatever the tree, with no lookup of
    // the node.
    int32_t EventValue(const CQorWnd* tree, int treeId, int32_t gui) const {
        const int32_t* moved = m_moved.empty() ? nullptr : m_moved.find(gui);
        return moved ? EventValue(tree, treeId, gui, *moved) : gui;
    }
    size_t Size() const { return m_index.size(); }
    void Clear();

    // ---- walks ----
    // Where a node's handle lies in the table: a walk keeps it for the
    // node's children and next sibling, which lie next to it in the table.
    static constexpr uint32_t kNoEntry = ~uint32_t(0);
    struct Placed {
        int32_t handle;
        uint32_t entry;
    };
    // Give, for a walk: `guess` is the entry where the walk expects the node
    // (the first child of the parent's, the next sibling of the sibling's),
    // `parentEntry` the parent's; either may be wrong or kNoEntry.
    Placed GiveInWalk(const CQorWnd* tree, int treeId, const TreeNode* node, const TreeNode* parent,
                      uint32_t parentEntry, uint32_t guess) {
        if (Holds(guess, tree, treeId, node)) return {m_slab[guess].handle, guess};
        return Place(tree, treeId, node, parent, parentEntry);
    }
    uint32_t FirstChildEntry(uint32_t entry) const {
        return entry < m_slab.size() ? m_slab[entry].children : kNoEntry;
    }
    uint32_t NextSiblingEntry(uint32_t entry) const {
        return entry < m_slab.size() ? m_slab[entry].next : kNoEntry;
    }
    // The first of the tree's top nodes that has a handle, or kNoEntry.
    uint32_t FirstTopEntry(const CQorWnd* tree) const {
        const TreeRecord* r = m_perTree.find(tree);
        return r ? r->tops : kNoEntry;
    }

private:
    struct Entry {
        const TreeNode* node = nullptr;  // null: a free entry
        const CQorWnd* tree = nullptr;
        int treeId = 0;
        int32_t handle = 0;
        int32_t parent = 0;  // its handle; 0 at the top
        // Children in the order they came, except that the last takes the
        // place of one that goes: the first child here, siblings through
        // next (kNoEntry after the last) and prev, the first's prev being
        // the last, so that one field links a node's children both ways.
        uint32_t children = kNoEntry;
        uint32_t prev = kNoEntry, next = kNoEntry;  // siblings, or the tree's top nodes
    };
    struct TreeRecord {
        size_t held = 0;           // handles held
        uint32_t tops = kNoEntry;  // the first entry without a parent
    };
    // The entries, in blocks of a fixed size where a vector doubles: the
    // table's memory follows the nodes held, growing copies nothing, and
    // an entry stays where it is while others are added.
    class Slab {
    public:
        uint32_t size() const { return m_size; }
        Entry& operator[](uint32_t i) { return m_blocks[i >> kBits][i & kMask]; }
        const Entry& operator[](uint32_t i) const { return m_blocks[i >> kBits][i & kMask]; }
        uint32_t Add() {
            if ((m_size >> kBits) == m_blocks.size()) m_blocks.emplace_back(new Entry[kMask + 1]);
            (*this)[m_size] = Entry{};
            return m_size++;
        }
        // Forgets every entry; the blocks are kept for the next ones.
        void clear() { m_size = 0; }

    private:
        static constexpr unsigned kBits = 9;  // 512 entries, 20 KB on 64 bits
        static constexpr uint32_t kMask = (uint32_t(1) << kBits) - 1;
        std::vector<std::unique_ptr<Entry[]>> m_blocks;
        uint32_t m_size = 0;
    };

    // `moved`: the handle a node of the GUI's value's low bits was given.
    int32_t EventValue(const CQorWnd* tree, int treeId, int32_t gui, int32_t moved) const;
    bool Holds(uint32_t i, const CQorWnd* tree, int treeId, const TreeNode* node) const {
        if (i >= m_slab.size()) return false;
        const Entry& e = m_slab[i];
        return e.node == node && e.tree == tree && e.treeId == treeId;
    }
    // The entry of the value in this tree, or kNoEntry.
    uint32_t EntryOf(const CQorWnd* tree, int treeId, int32_t h) const {
        const uint32_t i = m_index.get_or_default(h);
        if (!h || i >= m_slab.size()) return kNoEntry;
        const Entry& e = m_slab[i];
        return e.handle == h && e.tree == tree && e.treeId == treeId ? i : kNoEntry;
    }
    // The node's handle in whatever tree, or 0 when it has none: where the
    // handle is its low bits, the entry of those holds it; else the map of
    // the nodes given another value does.
    int32_t Known(const TreeNode* node) const {
        const int32_t low = LowBits(node);
        const uint32_t i = m_index.get_or_default(low);
        if (i < m_slab.size() && m_slab[i].handle == low && m_slab[i].node == node) return low;
        if (m_movedNodes.empty()) return 0;
        const int32_t* h = m_movedNodes.find(node);
        return h ? *h : 0;
    }
    Placed Place(const CQorWnd* tree, int treeId, const TreeNode* node, const TreeNode* parent,
                 uint32_t parentEntry);
    uint32_t NewEntry();
    // Chains by their first entry.
    void Append(uint32_t& first, uint32_t i);
    void Unlink(uint32_t& first, uint32_t i);
    void RemoveChild(uint32_t& first, uint32_t i);

    HandleValues m_values;
    // Handles to their entries: every handle held is here, so a value in
    // use is one this map holds. An absent handle reads as entry 0, which
    // then holds another handle or none: the entry's own handle decides.
    FlatMap<int32_t, uint32_t, kStirred, kZeroIsFree> m_index;
    Slab m_slab;
    std::vector<uint32_t> m_free;  // entries to use again
    // Nodes whose handle is not their low bits, by those low bits, and by
    // the node; a node holding its low bits needs neither, its entry tells.
    FlatMap<int32_t, int32_t> m_moved;
    FlatMap<const TreeNode*, int32_t> m_movedNodes;
    FlatMap<const CQorWnd*, TreeRecord> m_perTree;
    // The record Place asked last, and its tree; null once a record goes
    // (an erase moves the others) or a new one is made.
    TreeRecord* m_record = nullptr;
    const CQorWnd* m_recordOf = nullptr;
    // Kept between calls with their capacity: dropping allocates nothing.
    std::vector<uint32_t> m_pending;
    std::vector<int32_t> m_gathered;
};

// Senders of child messages.
class SenderHandles {
public:
    static SenderHandles& Instance() {
        static SenderHandles table;
        return table;
    }
    // The sender's handle, made on first use; 0 for none. Handles of
    // windows no longer registered go once the table has grown.
    int32_t Give(const CQorWnd* sender);
    // The window the value was handed out for, or null.
    CQorWnd* Find(int32_t h) const;
    // The window is gone: a handle kept of it names nothing from now on,
    // even once another window has its address.
    void Retire(const CQorWnd* sender) {
        if (const int32_t h = m_map.Known(sender)) m_map.Retire(h);
    }
    size_t Size() const { return m_map.Size(); }
    void Clear() { m_map.Clear(); }

private:
    HandleMap m_map;
    size_t m_sweepAt = 1024;
};

// ---- handles as the rest of the library asks for them ----
// Each answer holds on either data model: where a handle is the address it
// reads or gives the address, elsewhere it asks the tables above. Nothing
// outside this file tells the two apart. Inline where a row or an event
// asks on every call.

// The node the handle names in this tree: its address where handles are
// addresses, what the table handed out for this tree elsewhere (null for a
// forged or retired handle). Null for 0.
inline TreeNode* NodeOf(const CQorWnd& tree, int32_t h) {
    if constexpr (kAddressIsHandle)
        return reinterpret_cast<TreeNode*>(intptr_t(h));
    else
        return NodeHandles::Instance().Find(&tree, tree.GetWndID(), h);
}
// The handle of a node of this tree, a child of `parent` (null: the top),
// made on first use.
inline int32_t NodeValue(const CQorWnd& tree, const TreeNode* node, const TreeNode* parent) {
    if constexpr (kAddressIsHandle)
        return int32_t(reinterpret_cast<intptr_t>(node));
    else
        return NodeHandles::Instance().Give(&tree, tree.GetWndID(), node, parent);
}
// What a node event of the tree registered under `treeId` (the window
// `tree`) delivers for the GUI's 32-bit value of a node: the handle the
// tree's rows answer for it.
inline int32_t NodeEventValue(const CQorWnd* tree, int treeId, int32_t gui) {
    if constexpr (kAddressIsHandle) {
        return gui;
    } else {
        return NodeHandles::Instance().EventValue(tree, treeId, gui);
    }
}
// Before the tree deletes the node the handle names: the handles of the
// node and its subtree name nothing from then on.
inline void RetireSubtree(int32_t h) {
    if constexpr (!kAddressIsHandle) NodeHandles::Instance().DropSubtree(h);
}
// Before the tree deletes every node, or the window object goes.
inline void RetireTree(const CQorWnd* tree) {
    if constexpr (!kAddressIsHandle) NodeHandles::Instance().DropTree(tree);
}

// The sender of a child message as scripts see it; 0 for none.
inline int32_t SenderValue(const CQorWnd* sender) {
    if constexpr (kAddressIsHandle)
        return int32_t(reinterpret_cast<intptr_t>(sender));
    else
        return SenderHandles::Instance().Give(sender);
}
// The window a script handed back as a sender, when it can be vouched for:
// no window (0, `sender` null), a registered window, or the sender of a
// child message being delivered now. False for any other value: it may be
// stale or forged, and must never reach the GUI as a pointer.
bool VouchForSender(int32_t h, CQorWnd*& sender);
// The window is deleted: a delivery in progress no longer names it, and a
// handle kept of it names nothing, even once a new window has its address.
void ForgetSender(const CQorWnd* sender);

// A walk of a tree's nodes as the table follows it. Where the table hands
// handles out, a tree walked before lies in it in the order of the walk:
// each node is looked for first where the walk expects it (the first child
// of its parent's entry, the next sibling of its sibling's) instead of
// hashed.
class NodeWalk {
public:
    // A node on the walk's path down, with its handle (32 bits on either
    // data model: a step of a deep path stays small) and its entry.
    struct Step {
        TreeNode* node;
        int32_t handle;
        uint32_t entry;
    };
    // A walk of the nodes below `start` (null: the whole tree).
    NodeWalk(const CQorWnd& tree, const TreeNode* start)
        : m_table(NodeHandles::Instance()),
          m_tree(&tree),
          m_treeId(tree.GetWndID()),
          m_start(start),
          m_guess(kAddressIsHandle || start ? NodeHandles::kNoEntry
                                            : m_table.FirstTopEntry(&tree)) {}
    // `node`, met as the next child of `up` (null: of the start); its first
    // child is expected next.
    Step Meet(TreeNode* node, const Step* up) {
        if constexpr (kAddressIsHandle) {
            (void)up;
            return {node, int32_t(reinterpret_cast<intptr_t>(node)), 0};
        } else {
            const NodeHandles::Placed placed =
                m_table.GiveInWalk(m_tree, m_treeId, node, up ? up->node : m_start,
                                   up ? up->entry : NodeHandles::kNoEntry, m_guess);
            m_guess = m_table.FirstChildEntry(placed.entry);
            return {node, placed.handle, placed.entry};
        }
    }
    // `done`, its subtree walked, is the walk's `listed`-th node: answers its
    // place (the same for the same node when the tree is walked again: its
    // entry, or where the address is the handle its rank in this tree's
    // walk); its next sibling is expected next.
    uint32_t Leave(const Step& done, size_t listed) {
        if constexpr (kAddressIsHandle) {
            return static_cast<uint32_t>(m_treeId) * 2654435769u + uint32_t(listed);
        } else {
            m_guess = m_table.NextSiblingEntry(done.entry);
            return done.entry;
        }
    }

private:
    NodeHandles& m_table;
    const CQorWnd* m_tree;
    int m_treeId;
    const TreeNode* m_start;
    uint32_t m_guess;  // the entry where the next node is expected
};

}  // namespace qorapi
