// The handle table: 32-bit values for GUI objects, mapped back only while
// what they were handed out for lives.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "PyHandleTable.h"
#include "QorGUI/QorControls.h"

namespace {

using qorhandle::HandleMap;
using qorhandle::LowBits;
using qorhandle::NodeHandles;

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

TEST(Senders, HandlesOfWindowsNoLongerHeldGoOnceTheTableHasGrown) {
    qorhandle::SenderHandles& table = qorhandle::SenderHandles::Instance();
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

}  // namespace
