// The GUI's controls as the script layer relies on them: tree handles that
// scripts forge or keep too long, deep trees, item lists and their
// selection, list cells that are windows, and the events setters raise.

#include "QuietHandler.h"
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QorGUI/QorControls.h"
#include "QorGUI/QorSim.h"
#include "qortest.h"

namespace {

// A script handler that remembers which events reached it.
class RecordingHandler : public QuietHandler {
public:
    // Note pushes to both vectors together, so events[i] is always the event that window wids[i]
    // raised.
    std::vector<std::string> events;
    std::vector<int> wids;

    void OnPosChanged(int wid) override { Note("OnPosChanged", wid); }
    void OnMatchMaxTextLength(int wid) override { Note("OnMatchMaxTextLength", wid); }

private:
    void Note(const char* event, int wid) {
        events.push_back(event);
        wids.push_back(wid);
    }
};

using qortest::RunOnSmallStack;

// A journal argument as text: 3, 7u, true, "abc", null.
std::string Show(const QorSim::JVal& v) {
    // Bool is kept in the integer field v.i, and unsigned values get a trailing "u", so expected
    // notes tell SetSel(3, true) from SetItemColor(1, 2u, ...). The return after the switch covers
    // a kind outside the enumerators.
    switch (v.kind) {
        case QorSim::JVal::Int:
            return std::to_string(v.i);
        case QorSim::JVal::UInt:
            return std::to_string(v.u) + "u";
        case QorSim::JVal::Real:
            return std::to_string(v.d);
        case QorSim::JVal::Bool:
            return v.i ? "true" : "false";
        case QorSim::JVal::Text:
            return "\"" + v.s + "\"";
        case QorSim::JVal::Null:
            return "null";
    }
    return "?";
}

// Formats only the newest journal entry of the window, for example AddItem("x", 1, 2, 3, 4). An
// operation that notes several entries therefore shows just its last one, and an empty journal
// gives "(none)".
std::string LastNote(const CQorWnd& wnd) {
    const auto& journal = QorSim::Journal(wnd.GetWndID());
    if (journal.empty()) return "(none)";
    const QorSim::JournalEntry& e = journal.back();
    std::string out = e.op + "(";
    for (size_t i = 0; i < e.args.size(); ++i) out += (i ? ", " : "") + Show(e.args[i]);
    return out + ")";
}

// ---------------------------------------------------------------- tree

// Lists the nodes below `node` the way the script layer walks a tree:
// first child, then next sibling, each node after its own subtree.
void Collect(CQorTreeCtrl& tree, TreeNode* node, std::vector<TreeNode*>& out) {
    // The nested call walks all of c's children before the loop asks for c's next sibling, so
    // GetNextChildNode has to answer from c itself and not from where the previous call stopped.
    // Recursion goes as deep as the tree, which rules this helper out for the very deep chains
    // below.
    for (TreeNode* c = tree.GetFirstChildNode(node); c; c = tree.GetNextChildNode(c)) {
        Collect(tree, c, out);
        out.push_back(c);
    }
}

// A null parent means the top level, and a new node goes after its existing siblings. The two
// trailing zeros end up in the node's ascendData and param.
TreeNode* Insert(CQorTreeCtrl& tree, TreeNode* parent, const char* text) {
    return tree.InsertNode(parent, text, nullptr, nullptr, 0, 0);
}

TEST(TreeCtrl, WalksFirstChildThenSiblingsInInsertOrder) {
    CQorTreeCtrl tree;
    TreeNode* n = Insert(tree, nullptr, "N");
    TreeNode* a = Insert(tree, n, "A");
    TreeNode* b = Insert(tree, n, "B");
    TreeNode* a1 = Insert(tree, a, "A1");
    TreeNode* a2 = Insert(tree, a, "A2");
    TreeNode* top2 = Insert(tree, nullptr, "top2");

    std::vector<TreeNode*> below;
    Collect(tree, n, below);
    // A's children come before A, and A's whole subtree before B: A1, A2, A, B. N itself is not
    // listed, and neither is its sibling top2.
    EXPECT_EQ((std::vector<TreeNode*>{a1, a2, a, b}), below);

    // Null walks the top level.
    EXPECT_EQ(n, tree.GetFirstChildNode(nullptr));
    EXPECT_EQ(top2, tree.GetNextChildNode(n));
    EXPECT_EQ(nullptr, tree.GetNextChildNode(top2));
    EXPECT_EQ(nullptr, tree.GetFirstChildNode(b));
    EXPECT_STREQ("A2", tree.GetNodeText(a2));
}

TEST(TreeCtrl, WalkStaysRightAfterDeletingAndAddingSiblingsMidWalk) {
    CQorTreeCtrl tree;
    std::vector<TreeNode*> kids;
    for (const char* t : {"k0", "k1", "k2", "k3"}) kids.push_back(Insert(tree, nullptr, t));

    EXPECT_EQ(kids[0], tree.GetFirstChildNode(nullptr));
    EXPECT_EQ(kids[1], tree.GetNextChildNode(kids[0]));
    // Removing k0 moves k1 from index 1 to 0. A walk that had remembered index 1 would step to
    // index 2, now k3, and skip k2; the next check expects k2.
    tree.DeleteNode(kids[0]);  // the walk's place moves under it
    EXPECT_EQ(kids[2], tree.GetNextChildNode(kids[1]));
    // Added while the walk stands on k2, k4 must still be reached, after k3.
    TreeNode* k4 = Insert(tree, nullptr, "k4");
    EXPECT_EQ(kids[3], tree.GetNextChildNode(kids[2]));
    EXPECT_EQ(k4, tree.GetNextChildNode(kids[3]));
    EXPECT_EQ(nullptr, tree.GetNextChildNode(k4));
}

TEST(TreeCtrl, DeletingANodeForgetsItsWholeSubtree) {
    CQorTreeCtrl tree;
    TreeNode* keep = Insert(tree, nullptr, "keep");
    TreeNode* gone = Insert(tree, nullptr, "gone");
    TreeNode* child = Insert(tree, gone, "child");
    TreeNode* grandchild = Insert(tree, child, "grandchild");

    tree.DeleteNode(gone);
    // The three handles now dangle, so IsNode has to decide by looking the address up and not by
    // reading the node.
    for (TreeNode* dead : {gone, child, grandchild}) EXPECT_FALSE(tree.IsNode(dead));
    EXPECT_TRUE(tree.IsNode(keep));
    // Only "keep" is counted, which shows that the tree's own m_root is not among m_nodes.
    EXPECT_EQ(1u, tree.m_nodes.size());
    EXPECT_EQ(nullptr, tree.GetNextChildNode(keep));

    tree.DeleteAll();
    EXPECT_TRUE(tree.m_nodes.empty());
    EXPECT_EQ(nullptr, tree.GetFirstChildNode(nullptr));
}

// Handles come back from scripts as integers. Whatever they hold, the tree
// must behave as for a null node and never read through them.
class ForgedNode : public ::testing::TestWithParam<const char*> {
protected:
    CQorTreeCtrl tree;
    CQorTreeCtrl other;
    TreeNode decoy;  // a node the tree did not make
    TreeNode* first = nullptr;
    TreeNode* child = nullptr;

    void SetUp() override {
        first = Insert(tree, nullptr, "first");
        child = Insert(tree, first, "child");
        decoy.text = "decoy";
        decoy.expanded = decoy.selected = true;
        // If GetFirstChildNode followed the decoy it would return child, while a null node gives
        // first. The two answers differ, so reading through the handle shows up as a failure.
        decoy.children.push_back(child);  // read through, it would answer this
    }

    // Makes the handle named by the test parameter. The "stale" kind inserts into the tree under
    // test and deletes again, so any node count to compare against must be taken after this call.
    TreeNode* Forged() {
        const std::string kind = GetParam();
        if (kind == "stale") {
            TreeNode* dead = Insert(tree, first, "dead");
            tree.DeleteNode(dead);
            return dead;
        }
        if (kind == "decoy") return &decoy;
        // The root is a real node of this very tree, yet it is not a handle scripts may hold, so
        // it must be refused like the others.
        if (kind == "root") return &tree.m_root;
        if (kind == "other tree") return Insert(other, nullptr, "elsewhere");
        if (kind == "small integer") return reinterpret_cast<TreeNode*>(std::uintptr_t{0x10});
        // All ones less 7 ends in binary 000, so the address is aligned to 8 as a real node could
        // be, and alignment alone cannot give it away. The same holds for 0x10 above.
        return reinterpret_cast<TreeNode*>(~std::uintptr_t{0} - 7);  // "high integer"
    }
};

TEST_P(ForgedNode, IsTreatedAsNull) {
    TreeNode* forged = Forged();
    // Two nodes for each kind, first and child: the stale node is already gone again, and the
    // "other tree" node lives in a different control.
    const size_t nodes = tree.m_nodes.size();

    EXPECT_FALSE(tree.IsNode(forged));
    EXPECT_FALSE(tree.IsExpand(forged));
    EXPECT_FALSE(tree.IsSelect(forged));
    EXPECT_STREQ("", tree.GetNodeText(forged));
    EXPECT_EQ(nullptr, tree.GetNextChildNode(forged));
    EXPECT_EQ(first, tree.GetFirstChildNode(forged));  // as null: the top level

    // The flags are set to false on purpose: the decoy starts with both true, so a write through
    // the handle would be visible at the end.
    tree.ExpandNode(forged, false);
    tree.SelectNode(forged, false);
    tree.SetNodeText(forged, "changed");
    tree.SetNodeAscendData(forged, 7);
    tree.SetNodeParam(forged, 7);
    // Treated as null, the handle must delete nothing. In particular the root must not take the
    // whole tree with it.
    tree.DeleteNode(forged);
    EXPECT_EQ(nodes, tree.m_nodes.size());
    EXPECT_EQ(child, tree.GetFirstChildNode(first));

    // A forged parent puts the new node at the top level.
    TreeNode* added = Insert(tree, forged, "added");
    ASSERT_TRUE(tree.IsNode(added));
    // Being first's next sibling proves the top level. Whether the forged handle is still unknown
    // is not asked again here, because the new node may have been given the freed address of the
    // stale one.
    EXPECT_EQ(added, tree.GetNextChildNode(first));

    // The decoy was never written through.
    EXPECT_EQ("decoy", decoy.text);
    EXPECT_TRUE(decoy.expanded && decoy.selected);
}

INSTANTIATE_TEST_SUITE_P(Handles, ForgedNode,
                         ::testing::Values("stale", "decoy", "root", "other tree", "small integer",
                                           "high integer"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "small integer" becomes "small_integer".
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(TreeCtrl, NodeStateFollowsSettersAndNullTextIsEmpty) {
    CQorTreeCtrl tree;
    // Null text is accepted and stored as empty, and the last two arguments, 5 and 6, arrive in
    // ascendData and param in that order.
    TreeNode* node = tree.InsertNode(nullptr, nullptr, nullptr, nullptr, 5, 6);
    ASSERT_NE(nullptr, node);
    EXPECT_STREQ("", tree.GetNodeText(node));
    EXPECT_EQ(5u, node->ascendData);
    EXPECT_EQ(6u, node->param);

    tree.ExpandNode(node, true);
    tree.SelectNode(node, true);
    tree.SetNodeText(node, "text");
    EXPECT_TRUE(tree.IsExpand(node));
    EXPECT_TRUE(tree.IsSelect(node));
    EXPECT_STREQ("text", tree.GetNodeText(node));
    tree.SetNodeText(node, nullptr);
    EXPECT_STREQ("", tree.GetNodeText(node));
}

// Code that recursed once per level would need 100000 nested frames to free such a chain, which is
// what the small stack is there to expose.
constexpr int kDeep = 100000;

// Makes each node the only child of the one before and returns the top, so deleting the result
// removes the whole chain. The loop starts at 1 because the top already counts: depth 100000 is 1
// + 99999 nodes.
TreeNode* BuildChain(CQorTreeCtrl& tree, int depth) {
    TreeNode* top = Insert(tree, nullptr, "level");
    TreeNode* at = top;
    for (int i = 1; i < depth; ++i) at = Insert(tree, at, "level");
    return top;
}

TEST(TreeCtrl, DeepTreeIsFreedWithoutRecursion) {
    // Building, deleting and destroying all happen inside the lambda, so each way of freeing a
    // tree runs on the small stack: DeleteNode, DeleteAll and the destructor.
    RunOnSmallStack([] {
        CQorTreeCtrl tree;
        TreeNode* top = BuildChain(tree, kDeep);
        EXPECT_EQ(static_cast<size_t>(kDeep), tree.m_nodes.size());
        tree.DeleteNode(top);
        EXPECT_TRUE(tree.m_nodes.empty());

        BuildChain(tree, kDeep);
        tree.DeleteAll();
        EXPECT_TRUE(tree.m_nodes.empty());

        // And the destructor, with a deep tree still in it.
        auto doomed = std::make_unique<CQorTreeCtrl>();
        BuildChain(*doomed, kDeep);
        doomed.reset();
    });
}

// ------------------------------------------------ combo box and list box

// The combo box and the list box keep their items alike.
template <class Box>
class ItemList : public ::testing::Test {
protected:
    Box box;

    void Fill(std::initializer_list<const char*> texts) {
        for (const char* t : texts) box.AddItem(t, 0, 0, 0, 0);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const QorListItem& item : box.m_items) out.push_back(item.text);
        return out;
    }
    // GetSelText leaves its argument alone when nothing is selected. Starting from "untouched"
    // tells that case apart from a selected item whose text is empty.
    std::string SelText() {
        std::string out = "untouched";
        box.GetSelText(out);
        return out;
    }
};

using ItemListKinds = ::testing::Types<CQorComboBox, CQorListBox>;
TYPED_TEST_SUITE(ItemList, ItemListKinds);

TYPED_TEST(ItemList, AddAnswersTheNewIndexAndInsertRefusesIndexesOutOfRange) {
    // The fixture is a template, so its members are found only through this->; a bare "box" would
    // not compile here.
    EXPECT_EQ(0, this->box.AddItem("a", 1, 2, 3, 4));
    EXPECT_EQ(1, this->box.AddItem("c", 0, 0, 0, 0));
    EXPECT_EQ(1, this->box.InsertItem(1, "b", 0, 0, 0, 0));
    EXPECT_EQ(3, this->box.InsertItem(3, "d", 0, 0, 0, 0));  // at the end
    // With four items, index 4 would still append, so 5 is the first one out of range. A refused
    // insert answers -1 and leaves the list as it was.
    for (int bad : {-1, 5, INT_MAX, INT_MIN}) {
        EXPECT_EQ(-1, this->box.InsertItem(bad, "x", 0, 0, 0, 0)) << bad;
    }
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), this->Texts());
    EXPECT_EQ(4, this->box.m_items[0].n4);
}

TYPED_TEST(ItemList, SelectionFollowsItsItemAndGoesWithIt) {
    this->Fill({"a", "b", "c"});
    EXPECT_EQ(-1, this->box.GetCurrentSel());
    EXPECT_EQ("untouched", this->SelText());

    this->box.SetSel(1, true);
    EXPECT_EQ("b", this->SelText());
    // Inserting before the selected item moves the selection from 1 to 2, so it stays on "b".
    // Removing index 0 afterwards brings it back to 1.
    this->box.InsertItem(0, "z", 0, 0, 0, 0);
    EXPECT_EQ(2, this->box.GetCurrentSel());
    EXPECT_EQ("b", this->SelText());
    this->box.RemoveItem(0);
    EXPECT_EQ(1, this->box.GetCurrentSel());
    // The selected item itself goes, so the selection becomes -1. It must not pass to "c", which
    // now stands at index 1.
    this->box.RemoveItemByText("b");
    EXPECT_EQ(-1, this->box.GetCurrentSel());
    EXPECT_EQ("untouched", this->SelText());

    this->box.SetSel(1, false);
    this->box.RemoveAllItem();
    EXPECT_EQ(-1, this->box.GetCurrentSel());
    EXPECT_TRUE(this->box.m_items.empty());
}

TYPED_TEST(ItemList, IndexesOutOfRangeAreRefusedQuietly) {
    this->Fill({"a", "b"});
    this->box.SetSel(0, true);
    // With two items, 2 is the first index past the end. A bad SetSel keeps the old selection at 0
    // instead of clearing it, and GetItemText leaves its output string unchanged.
    for (int bad : {-1, 2, INT_MAX, INT_MIN}) {
        this->box.SetSel(bad, true);
        EXPECT_EQ(0, this->box.GetCurrentSel()) << bad;
        EXPECT_EQ(-1, this->box.RemoveItem(bad)) << bad;
        std::string text = "untouched";
        this->box.GetItemText(bad, text);
        EXPECT_EQ("untouched", text) << bad;
    }
    this->box.RemoveItemByText("no such text");
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), this->Texts());
}

TYPED_TEST(ItemList, RemoveAnswersTheItemsLeftAndByTextTakesTheFirstMatch) {
    this->Fill({"x", "y", "x"});
    this->box.RemoveItemByText("x");
    EXPECT_EQ((std::vector<std::string>{"y", "x"}), this->Texts());
    // The answer is the number of items left, here 1 of 2. Removing the last item would thus give
    // 0, which stays distinct from the -1 of a refused index.
    EXPECT_EQ(1, this->box.RemoveItem(0));
    std::string text;
    this->box.GetItemText(0, text);
    EXPECT_EQ("x", text);
}

TEST(ListBox, ColourSettersReachNewItemsAndWithAllTheExistingOnes) {
    CQorListBox box;
    box.AddItem("old", 0, 0, 0, 0);
    // The flag says whether existing items are changed too. With false "old" keeps text colour 0
    // and only "new" gets the colour; with true, as for the background below, both have it.
    box.SetItemTextColor(0xFF0000FFu, false);
    box.SetItemBkColor(0x11u, true);
    box.AddItem("new", 0, 0, 0, 0);

    EXPECT_EQ(0u, box.m_items[0].textColor);
    EXPECT_EQ(0xFF0000FFu, box.m_items[1].textColor);
    EXPECT_EQ(0x11u, box.m_items[0].bkColor);
    EXPECT_EQ(0x11u, box.m_items[1].bkColor);

    box.SetItemColor(0, 1, 2, 3, 4);
    box.SetItemColor(2, 9, 9, 9, 9);  // no such item
    EXPECT_EQ(4u, box.m_items[0].selColor);
    EXPECT_EQ(0u, box.m_items[1].selColor);

    // Null for the image or the select effect is stored as an empty string.
    box.SetItemImage(nullptr, true);
    box.SetItemSelectFx(nullptr);
    EXPECT_EQ("", box.m_strImage);
    EXPECT_EQ("", box.m_strSelectFx);
}

// ---------------------------------------------------------- list control

TEST(ListCtrl, CellsFollowColumnsAndMissingCellsReadEmpty) {
    CQorListCtrl list;
    EXPECT_EQ(0, list.InsertColumn(0, "name", 80));
    EXPECT_EQ(0, list.InsertItem(0, 10));
    EXPECT_EQ(1, list.InsertItem(1, 11));
    EXPECT_EQ(0, list.SetSubItem(1, 0, "bob"));
    // Inserting at column 0 moves "bob" from column 0 to column 1 in its row, and the new column 0
    // reads empty.
    EXPECT_EQ(0, list.InsertColumn(0, "id", 20));  // cells shift right
    EXPECT_EQ("bob", list.GetSubItemText(1, 1));
    EXPECT_EQ("", list.GetSubItemText(1, 0));

    // GetSubItemText returns a reference, so a missing cell needs a string that outlives the call.
    // The address comparison below checks that the bad cells all share this same one.
    const std::string& none = list.GetSubItemText(5, 0);
    for (auto cell : {std::pair<int, int>{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT_MAX, INT_MIN}}) {
        EXPECT_EQ(-1, list.SetSubItem(cell.first, cell.second, "x"));
        EXPECT_EQ(&none, &list.GetSubItemText(cell.first, cell.second));
    }
    EXPECT_EQ("", none);

    list.SelectItem(1);
    // Row 1 becomes row 0. The selection moves along with it, and so does the row's data value 11.
    list.DeleteItem(0);
    EXPECT_EQ(0, list.GetSelectItem());
    EXPECT_EQ(11, list.m_rowData[0]);
    list.DeleteAllItem();
    EXPECT_EQ(0, list.GetItemCount());
    EXPECT_EQ(-1, list.GetSelectItem());
}

// --------------------------------------------- second list control

class ListCtrl2 : public ::testing::Test {
protected:
    // Held by pointer so that a test can destroy the control midway and then check what became of
    // its cells.
    std::unique_ptr<CQorListCtrl2> list = std::make_unique<CQorListCtrl2>();

    // Collects ids and not pointers, because an id can still be looked up after its window is
    // gone. The order is row by row, so the first id belongs to cell (0, 0) as long as that cell
    // exists; null cells are skipped.
    std::vector<int> CellIds() {
        std::vector<int> ids;
        for (int r = 0; r < list->GetItemCount(); ++r) {
            for (int c = 0; c < list->GetSubItemCount(); ++c) {
                if (CQorWnd* cell = list->GetSubItem(r, c)) ids.push_back(cell->GetWndID());
            }
        }
        return ids;
    }

    static std::string WriteLayout(const char* name, const std::string& json) {
        const std::string path = ::testing::TempDir() + name;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // completely written before a caller loads it. Removing the file is left to the caller.
        std::ofstream(path) << json;
        return path;
    }
};

TEST_F(ListCtrl2, InsertItemMakesOnePlainWindowPerColumnOwnedByTheControl) {
    list->InsertColumn(0, 50);
    list->InsertColumn(1, 70);
    EXPECT_EQ(0, list->InsertItem(0, 20));
    EXPECT_EQ(1, list->InsertItem(1, 20));

    const std::vector<int> ids = CellIds();
    ASSERT_EQ(4u, ids.size());
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            CQorWnd* cell = list->GetSubItem(r, c);
            ASSERT_NE(nullptr, cell);
            EXPECT_STREQ("CQorWnd", cell->GetWndClassName());
            EXPECT_EQ(list.get(), cell->GetParent());
            EXPECT_EQ(cell, list->GetSubItem(r, c));  // the same window each time
        }
    }
    EXPECT_NE(list->GetSubItem(0, 0), list->GetSubItem(1, 0));
    for (auto cell : {std::pair<int, int>{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT_MIN, INT_MAX}}) {
        EXPECT_EQ(nullptr, list->GetSubItem(cell.first, cell.second));
    }

    // A column added later gives every row a cell.
    list->InsertColumn(1, 30);
    EXPECT_NE(nullptr, list->GetSubItem(1, 1));

    const int firstCell = ids[0];
    list->DeleteItem(0);
    EXPECT_EQ(nullptr, QorSim::FindWnd(firstCell));
    EXPECT_EQ(1, list->GetItemCount());

    // The ids have to be taken before the control is destroyed. Afterwards none of them may be
    // found, since the cells belong to the control.
    const std::vector<int> left = CellIds();
    list.reset();
    for (int id : left) EXPECT_EQ(nullptr, QorSim::FindWnd(id)) << id;
}

TEST_F(ListCtrl2, ACellDeletedElsewhereIsForgottenNotFreedTwice) {
    list->InsertColumn(0, 50);
    list->InsertItem(0, 20);
    // The control must notice that its cell is gone and empty the slot. If it kept the pointer,
    // DeleteAllItem below would free the window a second time.
    delete list->GetSubItem(0, 0);
    EXPECT_EQ(nullptr, list->GetSubItem(0, 0));
    list->DeleteAllItem();
    EXPECT_EQ(0, list->GetItemCount());
}

TEST_F(ListCtrl2, ItemFromResBuildsEachCellFromTheLayoutAndNullWhereItCannot) {
    const std::string layout = WriteLayout("qor_controls_cell.json", R"({
        "class": "CQorWnd", "name": "cell", "text": "", "rect": [0, 0, 100, 24],
        "children": [{"class": "CQorCheckButton", "name": "tick", "text": "", "rect": [2, 2, 20, 20]}]
    })");
    list->InsertColumn(0, 100);
    list->InsertColumn(1, 100);

    // The layout is built once per column, so the two cells are separate windows, each with its
    // own "tick". The row takes its height, 24, from the layout's rect.
    ASSERT_EQ(0, list->InsertItemFromRes(0, layout.c_str()));
    for (int c = 0; c < 2; ++c) {
        CQorWnd* cell = list->GetSubItem(0, c);
        ASSERT_NE(nullptr, cell) << c;
        EXPECT_EQ(list.get(), cell->GetParent());
        CQorWnd* tick = cell->GetDlgChild("tick");
        ASSERT_NE(nullptr, tick);
        EXPECT_STREQ("CQorCheckButton", tick->GetWndClassName());
    }
    EXPECT_NE(list->GetSubItem(0, 0), list->GetSubItem(0, 1));
    EXPECT_EQ(24, list->m_rows[0].height);

    // A layout that cannot be loaded still adds a row, with null cells, and answers 0. The cast is
    // needed because the braced list must deduce a single element type, and a bare nullptr has
    // another.
    for (const char* res : {"no/such/layout.json", "", static_cast<const char*>(nullptr)}) {
        ASSERT_EQ(0, list->InsertItemFromRes(0, res));
        EXPECT_EQ(nullptr, list->GetSubItem(0, 0));
        EXPECT_EQ(nullptr, list->GetSubItem(0, 1));
    }
    // One good row plus three with null cells. Index 9 lies beyond these four rows, so the insert
    // after this is refused with -1.
    EXPECT_EQ(4, list->GetItemCount());
    EXPECT_EQ(-1, list->InsertItemFromRes(9, layout.c_str()));
    std::remove(layout.c_str());
}

TEST_F(ListCtrl2, SelectionFollowsItsItem) {
    list->InsertColumn(0, 50);
    list->InsertColumn(1, 50);
    for (int i = 0; i < 3; ++i) list->InsertItem(i, 10);

    // Selects the row together with the cell: row 2 is reported as selected, and column 1 as the
    // selected cell within it. Other rows have no selected cell and answer -1.
    list->SelectSubItem(2, 1);
    EXPECT_EQ(2, list->GetSelectItem(0));
    EXPECT_EQ(-1, list->GetSelectItem(3));
    EXPECT_EQ(1, list->GetSelectSubItem(2, 0));
    EXPECT_EQ(-1, list->GetSelectSubItem(1, 0));

    // Rows 1 and 2 move down to 0 and 1, so the selection is now row 1, still with column 1.
    list->DeleteItem(0);
    EXPECT_EQ(1, list->GetSelectItem(0));
    EXPECT_EQ(1, list->GetSelectSubItem(1, 0));
    list->SelectItem(7);  // no such item
    EXPECT_EQ(1, list->GetSelectItem(0));
    // Selecting a whole row leaves no selected cell in it, hence the -1.
    list->SelectItem(0);
    EXPECT_EQ(-1, list->GetSelectSubItem(0, 0));
    list->DeleteItem(0);
    EXPECT_EQ(-1, list->GetSelectItem(0));

    // One row of the three is left. Selecting it gives DeleteAllItemAndWidth a selection to clear,
    // along with the rows and the columns.
    list->SelectItem(0);
    list->DeleteAllItemAndWidth();
    EXPECT_EQ(-1, list->GetSelectItem(0));
    EXPECT_EQ(0, list->GetSubItemCount());
}

// ------------------------------------------------------------ edit box

class CountingEditBox : public CQorEditBox {
public:
    int matchMax = 0;
    void OnMatchMaxTextLength() override { ++matchMax; }
};

TEST(EditBox, TypingStopsAtTheLimitAndRaisesMatchMaxOnce) {
    CountingEditBox edit;
    edit.SetMaxTextLenght(5);
    edit.InsertStr("abc");
    EXPECT_EQ(0, edit.matchMax);
    // Only two of the five characters fit behind "abc". The event is raised once for the call, not
    // once per dropped character.
    edit.InsertStr("defgh");
    EXPECT_EQ("abcde", edit.GetQorWndText());
    EXPECT_EQ(1, edit.matchMax);

    // Cutting never splits a two-byte character.
    edit.SetMaxTextLenght(6);
    // Five of six bytes are used, and the first character needs two, so nothing is inserted.
    // Hitting the limit this way still raises the event.
    edit.InsertStr("\xC4\xE3\xBA\xC3");
    EXPECT_EQ("abcde", edit.GetQorWndText());
    EXPECT_EQ(2, edit.matchMax);

    // Lowering the limit cuts the text already there, and setting text cuts it as well; neither
    // raises the event.
    edit.SetMaxTextLenght(3);
    EXPECT_EQ("abc", edit.GetQorWndText());
    edit.SetQorWndText("longer than three");
    EXPECT_EQ("lon", edit.GetQorWndText());
    EXPECT_EQ(2, edit.matchMax);  // setting the text is not typing
}

TEST(EditBox, MatchMaxGoesToTheInstalledHandlerInstead) {
    CountingEditBox edit;
    RecordingHandler handler;
    // Once a handler is installed, the event goes to it and the control's own override is no
    // longer called, so matchMax stays 0.
    edit.RegisterPyHandler(&handler);
    edit.SetMaxTextLenght(2);
    edit.InsertStr("xyz");
    EXPECT_EQ(0, edit.matchMax);
    EXPECT_EQ(std::vector<std::string>{"OnMatchMaxTextLength"}, handler.events);
    EXPECT_EQ(std::vector<int>{edit.GetWndID()}, handler.wids);
}

TEST(EditBox, InsertReplacesTheSelectionAtTheCaret) {
    CQorEditBox edit;
    edit.SetQorWndText("hello world");
    // The end of the range is exclusive: 0 to 5 covers "hello" and leaves the space.
    edit.Select(0, 5);
    edit.InsertStr("HELLO");
    EXPECT_EQ("HELLO world", edit.GetQorWndText());
    edit.Select(6, -1);  // to the end
    // Null counts as empty text, so the selected "world" is simply removed.
    edit.InsertStr(nullptr);
    EXPECT_EQ("HELLO ", edit.GetQorWndText());
    // Both ends are clamped to the text, so the extreme values select everything.
    edit.Select(INT_MIN, INT_MAX);
    edit.InsertStr("all");
    EXPECT_EQ("all", edit.GetQorWndText());
}

TEST(EditBox, LineCountFromALine) {
    struct Case {
        const char* text;
        int from;
        int lines;
    };
    // The answer is the number of newlines plus one, less the starting line: "a\nb\nc" from 1
    // gives 3 - 1 = 2. A negative start counts as 0, a start past the end gives 0, and a final
    // newline opens one more, empty line.
    for (const Case& c : std::vector<Case>{{"", 0, 1},
                                           {"one", 0, 1},
                                           {"a\nb\nc", 0, 3},
                                           {"a\nb\nc", 1, 2},
                                           {"a\nb\nc", 3, 0},
                                           {"a\nb\nc", INT_MAX, 0},
                                           {"a\nb\nc", -4, 3},
                                           {"trailing\n", 0, 2}}) {
        CQorEditBox edit;
        edit.SetQorWndText(c.text);
        EXPECT_EQ(c.lines, edit.GetLineCount(c.from)) << c.text << " from " << c.from;
    }
}

// ---------------------------------------------- scroll bar and progress

class CountingScrollBar : public CQorScrollBar {
public:
    int posChanged = 0;
    void OnPosChanged() override { ++posChanged; }
};

TEST(ScrollBar, SettersWriteTheMembersAndEachRaisesPositionChanged) {
    CountingScrollBar bar;
    bar.SetRange(200);
    bar.SetPage(20);
    // The position is not clamped to the range of 200: -7 is stored as given, converted to float.
    bar.SetPos(-7);
    EXPECT_EQ(200, bar.m_nRange);
    EXPECT_EQ(20, bar.m_nPage);
    EXPECT_EQ(-7.0f, bar.m_fPos);
    EXPECT_EQ(3, bar.posChanged);

    RecordingHandler handler;
    bar.RegisterPyHandler(&handler);
    bar.SetPos(50);
    EXPECT_EQ(50.0f, bar.m_fPos);
    // Still 3 from the setters before: with a handler installed, the event reaches the handler
    // instead of the override.
    EXPECT_EQ(3, bar.posChanged);
    EXPECT_EQ(std::vector<std::string>{"OnPosChanged"}, handler.events);
    EXPECT_EQ(std::vector<int>{bar.GetWndID()}, handler.wids);
}

TEST(Progress, ColourSettersWriteTheirOwnMember) {
    CQorProgress bar;
    bar.SetFillColor(0xFFFFFFFFu);
    EXPECT_EQ(0xFFFFFFFFu, bar.m_nFillColor);
    EXPECT_EQ(0u, bar.m_nImageColor);
    bar.SetImageColor(0x80u);
    EXPECT_EQ(0x80u, bar.m_nImageColor);
    EXPECT_EQ(0xFFFFFFFFu, bar.m_nFillColor);
}

// ------------------------------------------------------------- journal

// Script tests read what the proxy called, and with what, from the journal.
TEST(Journal, OperationsNoteThemselvesWithTheirArguments) {
    CQorEditBox edit;
    CQorCheckButton check;
    CQorComboBox combo;
    CQorListBox box;
    CQorTreeCtrl tree;
    CQorScrollBar bar;
    CQorRichWnd rich;
    struct Case {
        CQorWnd* wnd;
        std::function<void()> call;
        std::string note;
    };
    // Notes are written even when the call has no effect, as with SetSel(3, true) on an empty
    // combo box. SetRange raises an event after its own work, so the last note is OnPosChanged()
    // and not the setter.
    const std::vector<Case> cases = {
        {&edit, [&] { edit.GetLineCount(0); }, "GetLineCount(0)"},
        {&edit, [&] { edit.InsertStr("hi"); }, "InsertStr(\"hi\")"},
        {&edit, [&] { edit.InsertStr(nullptr); }, "InsertStr(null)"},
        {&edit, [&] { edit.DisableIme(true); }, "DisableIme(true)"},
        {&check, [&] { check.GetCheck(); }, "GetCheck()"},
        {&check, [&] { check.OnCheck(2); }, "OnCheck(2)"},
        {&combo, [&] { combo.SetSel(3, true); }, "SetSel(3, true)"},
        {&combo, [&] { combo.AddItem("x", 1, 2, 3, 4); }, "AddItem(\"x\", 1, 2, 3, 4)"},
        {&box, [&] { box.SetItemColor(1, 2, 3, 4, 5); }, "SetItemColor(1, 2u, 3u, 4u, 5u)"},
        {&tree, [&] { tree.DeleteAll(); }, "DeleteAll()"},
        {&bar, [&] { bar.SetRange(9); }, "OnPosChanged()"},
        {&rich, [&] { rich.AddWndText("line"); }, "AddWndText(\"line\")"},
    };
    // Recording is a global switch, so it is turned off and the journal cleared at the end;
    // otherwise later tests would run with it on.
    QorSim::g_recording = true;
    for (const Case& c : cases) {
        // The edit box appears in several cases. Without clearing, a call that noted nothing would
        // be judged by the entry of an earlier one.
        QorSim::ClearJournal();
        c.call();
        EXPECT_EQ(c.note, LastNote(*c.wnd));
    }
    QorSim::g_recording = false;
    QorSim::ClearJournal();
}

// --------------------------------------------------------- rich window

TEST(RichWnd, PagesStayWithinTheTextAndRollingFollowsTheEnd) {
    CQorRichWnd rich;
    rich.m_nLinesPerPage = 2;
    rich.AddWndText("1\n2\n3");
    rich.AddWndText("4\n5");
    // Text is split at newlines, and each call starts a line of its own, so "3" and "4" are not
    // joined.
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", "5"}), rich.m_lines);

    rich.UpPage();
    EXPECT_EQ(0, rich.m_nPage);
    // Five lines at two per page fill pages 0 to 2, so five steps down stop at page 2.
    for (int i = 0; i < 5; ++i) rich.DownPage();
    EXPECT_EQ(2, rich.m_nPage);

    rich.SetRollText(true);
    rich.UpPage();
    // Now there are seven lines on pages 0 to 3. With rolling on, adding text jumps from page 1 to
    // the last page, 3.
    rich.AddWndText("6\n7");
    EXPECT_EQ(3, rich.m_nPage);

    // Starts with ones so that the zeros written for a point outside are visible. The call after
    // it checks that a null rectangle is accepted.
    tagRECT rc{1, 1, 1, 1};
    rich.GetClickItemRect(-5, -5, &rc);
    EXPECT_EQ(0, rc.left + rc.top + rc.right + rc.bottom);
    rich.GetClickItemRect(0, 0, nullptr);
}

}  // namespace
