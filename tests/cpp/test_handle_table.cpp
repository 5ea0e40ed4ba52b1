// The handle table: 32-bit values for GUI objects, mapped back only while
// what they were handed out for lives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "InProgress.h"
#include "PyHandleTable.h"
#include "PyWndRegistry.h"
#include "QorGUI/QorControls.h"
#include "QorGUI/QorSim.h"
#include "TreeWalk.h"

namespace {

using qorapi::HandleMap;
using qorapi::LowBits;
using qorapi::NodeHandles;
using qorapi::PyWndRegistry;

// Two objects whose addresses share their low 32 bits, as far apart as a
// 64-bit address space puts them; on 32 bits, the same address.
const void* Fake(uintptr_t bits) {
    return reinterpret_cast<const void*>(bits);
}

TEST(HandleMap, ValuesAreTheLowBitsWhenFreeAndMapBackOnlyWhatWasHandedOut) {
    HandleMap map;
    int a = 0, b = 0;
    const int32_t ha = map.Give(&a);
    EXPECT_EQ(ha, LowBits(&a));
    EXPECT_EQ(map.Give(&a), ha);  // one handle per object
    const int32_t hb = map.Give(&b);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(map.Find(ha), &a);
    EXPECT_EQ(map.Find(hb), &b);
    EXPECT_EQ(map.Give(nullptr), 0);
    for (int32_t forged : {0, 1, -1, ha ^ 8, hb ^ 16, INT32_MIN, INT32_MAX}) {
        if (forged != ha && forged != hb) {
            EXPECT_EQ(map.Find(forged), nullptr) << forged;
        }
    }
}

TEST(HandleMap, TakenLowBitsGiveAnOddValueAndRetiredValuesStayUnused) {
    HandleMap map;
    const int32_t first = map.Give(Fake(0x1000));
    EXPECT_EQ(first, 0x1000);
    if constexpr (sizeof(void*) > 4) {
        // Another object with the same low bits.
        const int32_t other = map.Give(Fake(uintptr_t(0x1000) + (uintptr_t(1) << 32)));
        EXPECT_NE(other, first);
        EXPECT_NE(other & 1, 0);
        EXPECT_EQ(map.Find(other), Fake(uintptr_t(0x1000) + (uintptr_t(1) << 32)));
    }
    // A retired value names nothing, even for a new object at the old address.
    map.Retire(first);
    EXPECT_EQ(map.Find(first), nullptr);
    const int32_t again = map.Give(Fake(0x1000));
    EXPECT_NE(again, first);
    EXPECT_NE(again, 0);
    // Only dropped, a value may come back.
    map.Drop(again);
    EXPECT_NE(map.Give(Fake(0x2000)), again);
}

// A tree emptied and filled again puts its nodes where the last ones were:
// each round the address's low bits and every value it had are retired.
TEST(HandleMap, AnAddressUsedAgainAndAgainGetsANewOddValueEachTime) {
    HandleMap map;
    std::set<int32_t> given;
    for (int round = 0; round < 60000; ++round) {  // fewer than the values kept retired
        const int32_t h = map.Give(Fake(0x1000));
        EXPECT_TRUE(given.insert(h).second) << round;
        if (round > 0) {
            EXPECT_NE(h & 1, 0) << round;
            // Never a value a script writes by hand, as 1 or -1.
            EXPECT_GE(h < 0 ? -int64_t(h) : int64_t(h), 0x10000) << round;
        }
        map.Retire(h);
    }
}

TEST(HandleMap, ManyObjectsGetDistinctNonZeroValues) {
    HandleMap map;
    std::set<int32_t> seen;
    std::vector<std::unique_ptr<int>> objects;
    for (int k = 0; k < 5000; ++k) {
        objects.push_back(std::make_unique<int>(k));
        const int32_t h = map.Give(objects.back().get());
        EXPECT_NE(h, 0);
        EXPECT_TRUE(seen.insert(h).second) << h;
    }
    for (size_t k = 0; k < objects.size(); ++k)
        EXPECT_EQ(map.Find(map.Known(objects[k].get())), objects[k].get());
}

class Nodes : public ::testing::Test {
protected:
    void SetUp() override { table.Clear(); }
    void TearDown() override { table.Clear(); }
    NodeHandles& table = NodeHandles::Instance();
    CQorTreeCtrl tree, other;
    TreeNode top, mid, low, side;
};

TEST_F(Nodes, AHandleNamesItsNodeInItsTreeOnly) {
    const int32_t h = table.Give(&tree, 5, &top, nullptr);
    EXPECT_EQ(table.Find(&tree, 5, h), &top);
    EXPECT_EQ(table.Find(&other, 6, h), nullptr);  // another tree
    EXPECT_EQ(table.Find(&tree, 7, h), nullptr);   // the tree's id changed hands
    EXPECT_EQ(table.Find(&tree, 5, 0), nullptr);
    EXPECT_EQ(table.Find(&tree, 5, h ^ 16), nullptr);
    EXPECT_EQ(table.Give(&tree, 5, &top, nullptr), h);
}

TEST_F(Nodes, DeletingANodeRetiresItsWholeSubtree) {
    const int32_t ht = table.Give(&tree, 5, &top, nullptr);
    const int32_t hm = table.Give(&tree, 5, &mid, &top);
    const int32_t hl = table.Give(&tree, 5, &low, &mid);
    const int32_t hs = table.Give(&tree, 5, &side, &top);
    table.DropSubtree(hm);
    EXPECT_EQ(table.Find(&tree, 5, hm), nullptr);
    EXPECT_EQ(table.Find(&tree, 5, hl), nullptr);
    EXPECT_EQ(table.Find(&tree, 5, ht), &top);
    EXPECT_EQ(table.Find(&tree, 5, hs), &side);
    // A new node where the deleted one was gets a new handle.
    const int32_t fresh = table.Give(&tree, 5, &mid, &top);
    EXPECT_NE(fresh, hm);
    EXPECT_EQ(table.Find(&tree, 5, hm), nullptr);
    table.Give(&other, 6, &low, nullptr);
    table.DropTree(&tree);
    EXPECT_EQ(table.Size(), 1u);  // the other tree's
    table.DropTree(&other);
    EXPECT_EQ(table.Size(), 0u);
}

TEST_F(Nodes, NodeEventsDeliverTheHandleOfTheNodeTheGuiNames) {
    const int32_t h = table.Give(&tree, 5, &top, nullptr);
    table.DropSubtree(h);
    const int32_t moved = table.Give(&tree, 5, &top, nullptr);  // low bits retired
    ASSERT_NE(moved, LowBits(&top));
    EXPECT_EQ(table.EventValue(&tree, 5, CQorTreeCtrl::EventValue(&top)), moved);
    const int32_t hm = table.Give(&tree, 5, &mid, nullptr);
    EXPECT_EQ(table.EventValue(&tree, 5, CQorTreeCtrl::EventValue(&mid)), hm);
    // A value that names no node of this tree goes on as it came.
    EXPECT_EQ(table.EventValue(&other, 6, CQorTreeCtrl::EventValue(&mid)),
              CQorTreeCtrl::EventValue(&mid));
    EXPECT_EQ(table.EventValue(&tree, 5, 12345), 12345);
}

TEST(HandleMap, ARetiredValueComesBackOnlyOnceManyMoreHaveRetiredAfterIt) {
    HandleMap map;
    constexpr uintptr_t kStep = 16;
    constexpr int kKept = 1 << 16;  // values that stay retired
    const auto at = [](int lap, int k) {
        return uintptr_t(0x1000000) * uintptr_t(lap + 1) + kStep * uintptr_t(k);
    };
    const auto retireAt = [&](uintptr_t bits) { map.Retire(map.Give(Fake(bits))); };
    // Laps round the values kept, each starting where the last left off.
    for (int lap = 0; lap < 3; ++lap) {
        for (int k = 0; k < kKept; ++k) retireAt(at(lap, k));
        // All still kept: a new object at the first address gets an odd value.
        const int32_t moved = map.Give(Fake(at(lap, 0)));
        EXPECT_NE(moved, int32_t(at(lap, 0))) << lap;
        EXPECT_NE(moved & 1, 0) << lap;
        map.Drop(moved);
        // One more retired: the oldest goes, and only the oldest.
        retireAt(at(lap, kKept));
        EXPECT_EQ(map.Give(Fake(at(lap, 0))), int32_t(at(lap, 0))) << lap;
        EXPECT_NE(map.Give(Fake(at(lap, 1))), int32_t(at(lap, 1))) << lap;
        map.Drop(map.Known(Fake(at(lap, 0))));
        map.Drop(map.Known(Fake(at(lap, 1))));
    }
}

// A walk gives handles along the table's chains: the guess never changes
// the handle, only how fast it is found.
TEST_F(Nodes, AWalkGivesTheSameHandlesWhateverTheTableIsAskedAtFirst) {
    TreeNode kids[4];
    const int32_t ht = table.Give(&tree, 5, &top, nullptr);
    const int32_t hs = table.Give(&tree, 5, &side, nullptr);
    std::vector<int32_t> hk;
    for (TreeNode& k : kids) hk.push_back(table.Give(&tree, 5, &k, &top));
    table.Give(&other, 6, &mid, nullptr);  // another tree's, in between

    // The entries a chain links, from its first on.
    const auto chain = [&](uint32_t first) {
        std::vector<uint32_t> seen;
        for (uint32_t e = first; e != NodeHandles::kNoEntry; e = table.NextSiblingEntry(e))
            seen.push_back(e);
        return seen;
    };
    const auto entryOf = [&](const TreeNode* node, const TreeNode* parent) {
        return table
            .GiveInWalk(&tree, 5, node, parent, NodeHandles::kNoEntry, NodeHandles::kNoEntry)
            .entry;
    };
    const uint32_t topEntry = table.FirstTopEntry(&tree);
    const NodeHandles::Placed placedTop =
        table.GiveInWalk(&tree, 5, &top, nullptr, NodeHandles::kNoEntry, topEntry);
    EXPECT_EQ(placedTop.handle, ht);
    EXPECT_EQ(placedTop.entry, topEntry);
    EXPECT_EQ(table
                  .GiveInWalk(&tree, 5, &side, nullptr, NodeHandles::kNoEntry,
                              table.NextSiblingEntry(topEntry))
                  .handle,
              hs);
    EXPECT_EQ(chain(topEntry),
              (std::vector<uint32_t>{entryOf(&top, nullptr), entryOf(&side, nullptr)}));

    const uint32_t sideEntry = table.NextSiblingEntry(topEntry);
    const uint32_t kid0 = table.FirstChildEntry(placedTop.entry);
    struct Case {
        const char* what;
        TreeNode* node;
        uint32_t guess;
        int32_t want;
    };
    const Case cases[] = {
        {"right", &kids[0], kid0, hk[0]},
        {"none", &kids[1], NodeHandles::kNoEntry, hk[1]},
        {"another node's", &kids[2], kid0, hk[2]},
        {"past the end", &kids[3], 1u << 30, hk[3]},
        {"a top node's", &kids[3], sideEntry, hk[3]},
        {"the parent's", &mid, placedTop.entry, 0},  // new: a child of top
    };
    for (const Case& c : cases) {
        const NodeHandles::Placed p =
            table.GiveInWalk(&tree, 5, c.node, &top, placedTop.entry, c.guess);
        if (c.want) {
            EXPECT_EQ(p.handle, c.want) << c.what;
        }
        EXPECT_EQ(table.Find(&tree, 5, p.handle), c.node) << c.what;
        EXPECT_EQ(table.GiveInWalk(&tree, 5, c.node, &top, NodeHandles::kNoEntry, p.entry).entry,
                  p.entry)
            << c.what;
    }
    // The same address in another tree (or under another id) is another node.
    EXPECT_NE(table.GiveInWalk(&other, 6, &kids[0], nullptr, NodeHandles::kNoEntry, kid0).handle,
              hk[0]);
    EXPECT_EQ(table.Find(&tree, 5, hk[0]), nullptr);  // its address went to the other tree
    EXPECT_EQ(table.Find(&tree, 7, ht), nullptr);

    // The new child came last, and the one that went left its place to it;
    // so it goes on.
    const int32_t hmid = table.Give(&tree, 5, &mid, &top);
    const uint32_t children = table.FirstChildEntry(placedTop.entry);
    EXPECT_EQ(chain(children),
              (std::vector<uint32_t>{entryOf(&mid, &top), entryOf(&kids[1], &top),
                                     entryOf(&kids[2], &top), entryOf(&kids[3], &top)}));
    table.DropSubtree(hk[2]);
    EXPECT_EQ(chain(table.FirstChildEntry(placedTop.entry)),
              (std::vector<uint32_t>{entryOf(&mid, &top), entryOf(&kids[1], &top),
                                     entryOf(&kids[3], &top)}));
    table.DropSubtree(hk[3]);
    table.DropSubtree(hmid);
    EXPECT_EQ(chain(table.FirstChildEntry(placedTop.entry)),
              (std::vector<uint32_t>{entryOf(&kids[1], &top)}));
    table.DropSubtree(ht);
    EXPECT_EQ(chain(table.FirstTopEntry(&tree)), (std::vector<uint32_t>{entryOf(&side, nullptr)}));
    EXPECT_EQ(table.Find(&tree, 5, hk[1]), nullptr);
    EXPECT_EQ(table.Find(&tree, 5, hs), &side);
}

// Children added and deleted in every position (first, last, between, the
// only one), the chain read after each step against a list kept beside it:
// the last child takes the place of the one that goes, and a link left
// wrong one way shows at a later step.
TEST_F(Nodes, ChildChainsStayInOrderWhateverGoes) {
    constexpr int kNodes = 48;
    std::vector<TreeNode> kids(kNodes);
    std::vector<int> model;  // the children, by index, in the chain's order
    std::vector<int32_t> handle(kNodes, 0);
    table.Give(&tree, 5, &top, nullptr);
    uint32_t seed = 7;
    const auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    const auto children = [&] {
        std::vector<int> seen;
        const uint32_t topEntry = table.FirstTopEntry(&tree);
        for (uint32_t e = table.FirstChildEntry(topEntry); e != NodeHandles::kNoEntry;
             e = table.NextSiblingEntry(e)) {
            for (int k = 0; k < kNodes; ++k)
                if (handle[k] && table.GiveInWalk(&tree, 5, &kids[k], &top, topEntry, e).entry == e)
                    seen.push_back(k);
        }
        return seen;
    };
    for (int step = 0; step < 400; ++step) {
        const int k = int(next() % kNodes);
        if (!handle[k]) {
            handle[k] = table.Give(&tree, 5, &kids[k], &top);
            model.push_back(k);
        } else {
            table.DropSubtree(handle[k]);
            handle[k] = 0;
            const auto at = std::find(model.begin(), model.end(), k);
            *at = model.back();  // the last takes its place
            model.pop_back();
        }
        ASSERT_EQ(children(), model) << "step " << step;
    }
}

TEST(Senders, HandlesOfWindowsNoLongerHeldGoOnceTheTableHasGrown) {
    qorapi::SenderHandles& table = qorapi::SenderHandles::Instance();
    table.Clear();
    std::vector<std::unique_ptr<char>> windows;  // stand for windows nobody registered
    int32_t first = 0;
    for (int k = 0; k < 3000; ++k) {
        windows.push_back(std::make_unique<char>());
        const int32_t h = table.Give(reinterpret_cast<const CQorWnd*>(windows.back().get()));
        if (k == 0) first = h;
        EXPECT_NE(h, 0);
    }
    EXPECT_LT(table.Size(), 3000u);
    // A handle swept away names nothing, and its value is not given again.
    EXPECT_EQ(table.Find(first), nullptr);
    EXPECT_EQ(table.Give(nullptr), 0);
    table.Clear();
}

// ---- what the rest of the library asks, on either data model ----

class Asked : public ::testing::Test {
protected:
    void SetUp() override {
        NodeHandles::Instance().Clear();
        qorapi::SenderHandles::Instance().Clear();
        if (PyWndRegistry* r = PyWndRegistry::Existing()) PyWndRegistry::Destroy(r);
    }
    void TearDown() override { SetUp(); }
    static std::unique_ptr<CQorWnd> MakeWnd(int id) {
        QorSim::SetNextWndID(id);
        return std::unique_ptr<CQorWnd>(CQorWndClass::CreateQorWndobject("CQorWnd"));
    }
};

TEST_F(Asked, ANodesValueNamesItAndItsEventDeliversTheSameValue) {
    CQorTreeCtrl tree;
    TreeNode* top = tree.InsertNode(nullptr, "top", nullptr, nullptr, 0, 0);
    TreeNode* kid = tree.InsertNode(top, "kid", nullptr, nullptr, 0, 0);
    const int32_t ht = qorapi::NodeValue(tree, top, nullptr);
    const int32_t hk = qorapi::NodeValue(tree, kid, top);
    EXPECT_NE(ht, 0);
    EXPECT_NE(ht, hk);
    EXPECT_EQ(qorapi::NodeValue(tree, top, nullptr), ht);  // one value a node
    EXPECT_EQ(qorapi::NodeOf(tree, ht), top);
    EXPECT_EQ(qorapi::NodeOf(tree, hk), kid);
    EXPECT_EQ(qorapi::NodeOf(tree, 0), nullptr);
    EXPECT_EQ(qorapi::NodeValue(tree, nullptr, nullptr), 0);
    // An event of the registered tree names the node by the GUI's value.
    PyWndRegistry::Instance()->AddWnd(tree.GetWndID(), qorapi::ProxyWndEntry{&tree, false});
    EXPECT_EQ(qorapi::NodeEventValue(&tree, tree.GetWndID(), CQorTreeCtrl::EventValue(kid)), hk);
    // Retired, a node's value names nothing where the table hands values
    // out (where it is the address, the address is all there is).
    qorapi::RetireSubtree(ht);
    if constexpr (!qorapi::kAddressIsHandle) {
        EXPECT_EQ(qorapi::NodeOf(tree, ht), nullptr);
        EXPECT_EQ(qorapi::NodeOf(tree, hk), nullptr);
        EXPECT_NE(qorapi::NodeValue(tree, top, nullptr), ht);
    }
    qorapi::RetireTree(&tree);
    EXPECT_EQ(NodeHandles::Instance().Size(), 0u);
}

TEST_F(Asked, OnlyASenderThatCanBeVouchedForComesBackAsAWindow) {
    auto registered = MakeWnd(61);
    auto stranger = MakeWnd(62);
    auto delivering = MakeWnd(63);
    PyWndRegistry::Instance()->AddWnd(61, qorapi::ProxyWndEntry{registered.get(), false});
    const auto vouched = [](int32_t h, CQorWnd* want) {
        CQorWnd* sender = reinterpret_cast<CQorWnd*>(1);
        const bool ok = qorapi::VouchForSender(h, sender);
        if (ok) {
            EXPECT_EQ(sender, want) << h;
        }
        return ok;
    };
    EXPECT_TRUE(vouched(0, nullptr));
    EXPECT_TRUE(vouched(qorapi::SenderValue(registered.get()), registered.get()));
    EXPECT_FALSE(vouched(qorapi::SenderValue(stranger.get()), nullptr));
    EXPECT_FALSE(vouched(12345, nullptr));  // forged
    {
        const qorapi::ChildMsgDelivery delivery(delivering.get(), 63);
        const int32_t h = qorapi::SenderValue(delivering.get());
        EXPECT_TRUE(vouched(h, delivering.get()));
        // Deleted during its delivery: its address may be a new window's.
        qorapi::ForgetSender(delivering.get());
        EXPECT_FALSE(vouched(h, nullptr));
        // So is it once a window registered since has that address (the
        // same object stands for it here).
        PyWndRegistry::Instance()->AddWnd(64, qorapi::ProxyWndEntry{delivering.get(), false});
        EXPECT_FALSE(vouched(h, nullptr));
        if constexpr (!qorapi::kAddressIsHandle) {
            EXPECT_EQ(qorapi::SenderHandles::Instance().Find(h), nullptr);
        }
    }
    // Its delivery over, the window registered since is vouched for.
    EXPECT_TRUE(vouched(qorapi::SenderValue(delivering.get()), delivering.get()));
}

// A walk lists every node after its subtree, with the values the tree's
// rows answer, and at the same places when the tree is walked again.
TEST_F(Asked, AWalkListsEachNodeAfterItsSubtreeAtPlacesThatStay) {
    CQorTreeCtrl tree;
    TreeNode* a = tree.InsertNode(nullptr, "a", nullptr, nullptr, 0, 0);
    TreeNode* a1 = tree.InsertNode(a, "a1", nullptr, nullptr, 0, 0);
    TreeNode* a1x = tree.InsertNode(a1, "a1x", nullptr, nullptr, 0, 0);
    TreeNode* a2 = tree.InsertNode(a, "a2", nullptr, nullptr, 0, 0);
    TreeNode* b = tree.InsertNode(nullptr, "b", nullptr, nullptr, 0, 0);
    const int32_t ha1 = qorapi::NodeValue(tree, a1, a);  // one handed out before the walk
    const auto walk = [&](TreeNode* start) {
        std::vector<qorapi::ListedNode> listed;
        qorapi::ListSubtree(tree, start, listed);
        return listed;
    };
    const std::vector<qorapi::ListedNode> first = walk(nullptr);
    const TreeNode* const order[] = {a1x, a1, a2, a, b};
    ASSERT_EQ(first.size(), 5u);
    std::set<uint32_t> places;
    for (size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(qorapi::NodeOf(tree, first[k].handle), order[k]) << k;
        places.insert(first[k].place);
    }
    EXPECT_EQ(first[1].handle, ha1);
    EXPECT_EQ(first[0].handle, qorapi::NodeValue(tree, a1x, a1));
    EXPECT_EQ(places.size(), 5u);
    const std::vector<qorapi::ListedNode> again = walk(nullptr);
    ASSERT_EQ(again.size(), first.size());
    for (size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(again[k].handle, first[k].handle) << k;
        EXPECT_EQ(again[k].place, first[k].place) << k;
    }
    // Below one node: its subtree alone, with the same handles.
    const std::vector<qorapi::ListedNode> below = walk(a);
    ASSERT_EQ(below.size(), 3u);
    EXPECT_EQ(below[0].handle, first[0].handle);
    EXPECT_EQ(below[2].handle, first[2].handle);
    EXPECT_TRUE(walk(a1x).empty());
}

}  // namespace
