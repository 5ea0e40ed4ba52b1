#pragma once
// The walk of a tree's nodes that the tree rows answer: every node below
// one, each after its whole subtree, with the handles the handle table
// gives them. Beside the table, below the rows; it runs no script code, so
// the tree stays as it is throughout a walk.

#include <cstdint>
#include <vector>

class CQorTreeCtrl;
struct TreeNode;

namespace qorapi {

// A vector of the last walk, kept with its capacity: walking a tree as big
// or as deep as one walked before allocates nothing. A walk takes it for its
// own while it runs, so that a walk within a walk makes one of its own.
template <class T>
class SpareVector {
public:
    SpareVector() { m_items.swap(Spare()); }
    ~SpareVector() {
        m_items.clear();
        if (m_items.capacity() > Spare().capacity()) m_items.swap(Spare());
    }
    SpareVector(const SpareVector&) = delete;
    SpareVector& operator=(const SpareVector&) = delete;
    std::vector<T>& operator*() { return m_items; }

private:
    static std::vector<T>& Spare() {
        static std::vector<T> spare;
        return spare;
    }
    std::vector<T> m_items;
};

// A node as a walk lists it: its handle, and its place, the same for the
// same node when the tree is walked again (where the long answered for it
// may be kept: HandleLong).
struct ListedNode {
    int32_t handle;
    uint32_t place;
};

// Appends every node below `start` (null: the whole tree) to `listed`, each
// node after its whole subtree, siblings in the tree's order. The path down
// is kept on a stack of our own: trees deeper than the C stack allows are
// walked too.
void ListSubtree(CQorTreeCtrl& tree, TreeNode* start, std::vector<ListedNode>& listed);

}  // namespace qorapi
