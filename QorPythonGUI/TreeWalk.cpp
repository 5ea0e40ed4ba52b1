// The walk of a tree's nodes, each step asked of the handle table.

#include "TreeWalk.h"

#include "PyHandleTable.h"
#include "QorGUI/QorControls.h"

namespace qorapi {

void ListSubtree(CQorTreeCtrl& tree, TreeNode* start, std::vector<ListedNode>& listed) {
    SpareVector<NodeWalk::Step> buffer;
    std::vector<NodeWalk::Step>& path = *buffer;
    NodeWalk walk(tree, start);
    TreeNode* next = tree.GetFirstChildNode(start);
    for (;;) {
        if (next) {
            path.push_back(walk.Meet(next, path.empty() ? nullptr : &path.back()));
            next = tree.GetFirstChildNode(next);
            continue;
        }
        if (path.empty()) return;
        const NodeWalk::Step done = path.back();  // its subtree is listed: now the node itself
        path.pop_back();
        listed.push_back({done.handle, walk.Leave(done, listed.size())});
        next = tree.GetNextChildNode(done.node);
    }
}

}  // namespace qorapi
