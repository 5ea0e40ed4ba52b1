// The tree control. Scripts hold nodes as plain integers and hand them
// back, so every node pointer that comes in is checked against the nodes
// this tree made before it is touched; an unknown one counts as null.

#include <algorithm>
#include <cstdint>

#include "QorGUI/QorControls.h"
#include "QorGUI/QorSim.h"

namespace {

// A node as the journal shows it: as its events carry it.
long long Handle(const TreeNode* node) {
    return CQorTreeCtrl::EventValue(node);
}

// Static storage, so the pointer GetNodeText returns for an unknown node stays valid after the
// call.
const char kNoText[] = "";

}  // namespace

CQorTreeCtrl::~CQorTreeCtrl() {
    // FreeSubtree never edits the parent's child list, so this loop's iterators stay valid; the
    // pointers left behind dangle until the clear below.
    for (TreeNode* top : m_root.children) FreeSubtree(top);
    m_root.children.clear();
}

// Preorder search that returns the first exact match, or null. Children are pushed in reverse so
// the first child is popped first: with tops A and B, and A1 under A, the order is A, A1, B. The
// root itself is not compared.
TreeNode* CQorTreeCtrl::FindNode(const std::string& text) const {
    std::vector<TreeNode*> pending(m_root.children.rbegin(), m_root.children.rend());
    while (!pending.empty()) {
        TreeNode* n = pending.back();
        pending.pop_back();
        if (n->text == text) return n;
        pending.insert(pending.end(), n->children.rbegin(), n->children.rend());
    }
    return nullptr;
}

const char* CQorTreeCtrl::GetWndClassName() {
    return "CQorTreeCtrl";
}

TreeNode* CQorTreeCtrl::Resolve(TreeNode* node) {
    return IsNode(node) ? node : nullptr;
}

// Without recursion: a tree may be far deeper than the C stack allows.
void CQorTreeCtrl::FreeSubtree(TreeNode* node) {
    // The caller must take the node out of its parent's child list, since only the nodes and their
    // m_nodes entries go here.
    std::vector<TreeNode*> pending{node};
    while (!pending.empty()) {
        TreeNode* n = pending.back();
        pending.pop_back();
        // The children must be copied out before the delete destroys the list that holds them.
        pending.insert(pending.end(), n->children.begin(), n->children.end());
        m_nodes.erase(n);
        delete n;
    }
}

TreeNode* CQorTreeCtrl::InsertNode(TreeNode* parent, const char* text, WND_IMAGE_LIST* img1,
                                   WND_IMAGE_LIST* img2, unsigned int ascendData,
                                   unsigned int param) {
    QOR_NOTE("InsertNode", Handle(parent), text, img1 != nullptr, img2 != nullptr, ascendData,
             param);
    TreeNode* owner = Resolve(parent);
    // A null or unknown parent makes a top-level node.
    if (!owner) owner = &m_root;
    TreeNode* node = new TreeNode;
    node->parent = owner;
    node->text = text ? text : "";
    node->ascendData = ascendData;
    node->param = param;
    // The index the node is about to get: a third child stores 2. GetNextChildNode starts from it.
    node->siblingHint = owner->children.size();
    owner->children.push_back(node);
    m_nodes.insert(node);
    return node;
}

void CQorTreeCtrl::DeleteNode(TreeNode* node) {
    QOR_NOTE("DeleteNode", Handle(node));
    node = Resolve(node);
    if (!node) return;
    // Top-level nodes have m_root as their parent, so parent is not null for a known node.
    std::vector<TreeNode*>& siblings = node->parent->children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (*it == node) {
            // Later siblings move down one and their hints go stale; GetNextChildNode corrects
            // them when it meets them.
            siblings.erase(it);
            break;
        }
    }
    FreeSubtree(node);
}

void CQorTreeCtrl::DeleteAll() {
    QOR_NOTE("DeleteAll");
    std::vector<TreeNode*> tops;
    // The swap empties the root's list before anything is freed, so it holds no dangling pointers.
    tops.swap(m_root.children);
    for (TreeNode* top : tops) FreeSubtree(top);
}

void CQorTreeCtrl::ExpandNode(TreeNode* node, bool expand) {
    QOR_NOTE("ExpandNode", Handle(node), expand);
    if ((node = Resolve(node))) node->expanded = expand;
}

bool CQorTreeCtrl::IsExpand(TreeNode* node) {
    QOR_NOTE("IsExpand", Handle(node));
    node = Resolve(node);
    return node && node->expanded;
}

// Each node keeps its own selected flag, so several may be selected at once.
void CQorTreeCtrl::SelectNode(TreeNode* node, bool select) {
    QOR_NOTE("SelectNode", Handle(node), select);
    if ((node = Resolve(node))) node->selected = select;
}

bool CQorTreeCtrl::IsSelect(TreeNode* node) {
    QOR_NOTE("IsSelect", Handle(node));
    node = Resolve(node);
    return node && node->selected;
}

void CQorTreeCtrl::SetNodeText(TreeNode* node, const char* text) {
    QOR_NOTE("SetNodeText", Handle(node), text);
    if ((node = Resolve(node))) node->text = text ? text : "";
}

void CQorTreeCtrl::SetNodeAscendData(TreeNode* node, unsigned int data) {
    QOR_NOTE("SetNodeAscendData", Handle(node), data);
    if ((node = Resolve(node))) node->ascendData = data;
}

void CQorTreeCtrl::SetNodeParam(TreeNode* node, unsigned int param) {
    QOR_NOTE("SetNodeParam", Handle(node), param);
    if ((node = Resolve(node))) node->param = param;
}

const char* CQorTreeCtrl::GetNodeText(TreeNode* node) {
    QOR_NOTE("GetNodeText", Handle(node));
    node = Resolve(node);
    // Points into the node's own string, so it holds only until the text is changed or the node is
    // deleted.
    return node ? node->text.c_str() : kNoText;
}

TreeNode* CQorTreeCtrl::GetFirstChildNode(TreeNode* node) {
    QOR_NOTE("GetFirstChildNode", Handle(node));
    TreeNode* owner = Resolve(node);
    // Null or an unknown node asks for the first top-level node, which starts a walk over the
    // tops.
    if (!owner) owner = &m_root;
    if (owner->children.empty()) return nullptr;
    owner->children.front()->siblingHint = 0;
    return owner->children.front();
}

// Returns the sibling after the given node, or null after the last one.
TreeNode* CQorTreeCtrl::GetNextChildNode(TreeNode* node) {
    QOR_NOTE("GetNextChildNode", Handle(node));
    node = Resolve(node);
    if (!node) return nullptr;
    const std::vector<TreeNode*>& siblings = node->parent->children;
    size_t at = node->siblingHint;
    // With A, B, C at hints 0, 1, 2, deleting A leaves B at 0 with hint 1. Slot 1 now holds C, so
    // the scan finds B at 0 and stores that.
    if (at >= siblings.size() || siblings[at] != node) {  // siblings came or went
        at = 0;
        while (at < siblings.size() && siblings[at] != node) ++at;
        node->siblingHint = at;
    }
    if (at + 1 >= siblings.size()) return nullptr;
    TreeNode* next = siblings[at + 1];
    // Passing the index on lets the next call skip the scan, so a full walk stays linear even
    // after a deletion.
    next->siblingHint = at + 1;
    return next;
}

// An explicit stack: a tree may be far deeper than the C stack allows.
std::vector<CQorTreeCtrl::ShownNode> CQorTreeCtrl::ShownNodes() const {
    std::vector<ShownNode> shown;
    std::vector<ShownNode> pending;
    for (auto it = m_root.children.rbegin(); it != m_root.children.rend(); ++it)
        pending.push_back(ShownNode{*it, 0});
    while (!pending.empty()) {
        const ShownNode at = pending.back();
        pending.pop_back();
        shown.push_back(at);
        if (!at.node->expanded || at.level >= kMaxShownLevel) continue;
        const std::vector<TreeNode*>& kids = at.node->children;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            pending.push_back(ShownNode{*it, at.level + 1});
    }
    return shown;
}

namespace {

// The node a player sees at y in a tree this high, or null.
const CQorTreeCtrl::ShownNode* NodeAt(const std::vector<CQorTreeCtrl::ShownNode>& shown,
                                      const CQorWnd& tree, unsigned int y) {
    const int row = QorRows::At(int(y));
    const tagRECT& rc = tree.GetRect();
    const long long height = std::min<long long>((long long)rc.bottom - rc.top, INT32_MAX);
    if (row < 0 || size_t(row) >= shown.size() || !QorRows::Shown(row, int(height))) return nullptr;
    return &shown[size_t(row)];
}

bool OnExpander(const CQorTreeCtrl::ShownNode& at, unsigned int x) {
    const long long left = QorRows::kTextLeft + (long long)QorRows::kIndent * at.level;
    return !at.node->children.empty() && x >= left && x < left + QorRows::kMarkWidth;
}

}  // namespace

void CQorTreeCtrl::OnLButtonDown(unsigned int x, unsigned int y) {
    CQorWnd::OnLButtonDown(x, y);
    const std::vector<ShownNode> shown = ShownNodes();
    const ShownNode* at = NodeAt(shown, *this, y);
    if (!at) return;
    TreeNode* node = at->node;
    const int value = EventValue(node);
    if (OnExpander(*at, x)) {
        node->expanded = !node->expanded;
        if (m_pPyHandler) m_pPyHandler->OnNodeExpand(m_nID, value);
        return;
    }
    for (const TreeNode* n : m_nodes) const_cast<TreeNode*>(n)->selected = false;
    node->selected = true;
    // Last: the handler is script code, which may delete the tree.
    if (m_pPyHandler) m_pPyHandler->OnLClickNode(m_nID, value);
}

void CQorTreeCtrl::OnLButtonDBClick(unsigned int x, unsigned int y) {
    CQorWnd::OnLButtonDBClick(x, y);
    const std::vector<ShownNode> shown = ShownNodes();
    const ShownNode* at = NodeAt(shown, *this, y);
    if (!at) return;
    TreeNode* node = at->node;
    const int value = EventValue(node);
    const int id = m_nID;
    IQorGUIScriptHandler* handler = m_pPyHandler;
    // On the expander, the press before it already opened or closed it.
    if (!OnExpander(*at, x) && !node->children.empty()) {
        node->expanded = !node->expanded;
        if (handler) handler->OnNodeExpand(id, value);
    }
    // The expand's handler may have deleted the tree: its own handler (the
    // script layer's, which outlives windows) is told by id.
    if (handler && QorSim::FindWnd(id) == this) handler->OnLDBClickNode(id, value);
}

void CQorTreeCtrl::OnRButtonDown(unsigned int x, unsigned int y) {
    CQorWnd::OnRButtonDown(x, y);
    const std::vector<ShownNode> shown = ShownNodes();
    if (const ShownNode* at = NodeAt(shown, *this, y))
        if (m_pPyHandler) m_pPyHandler->OnRClickNode(m_nID, EventValue(at->node));
}
