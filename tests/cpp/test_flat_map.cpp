// The open-addressed map under the window registry and the handle tables. A
// map that loses a key after a deletion, or finds one it should not, hands a
// script the wrong window or node, or none.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "FlatMap.h"

namespace {

using qorapi::FlatMap;
using qorapi::FlatSet;
using Map = FlatMap<int, std::string>;

std::string ValueOf(int key) {
    return "value of " + std::to_string(key);  // long enough to live on the heap
}

// Keys whose search starts at the slot; the test knows the table's layout
// only through bucket().
std::vector<int> KeysAt(const Map& m, size_t slot, size_t n, int& next) {
    std::vector<int> keys;
    for (; keys.size() < n; ++next)
        if (m.bucket(next) == slot) keys.push_back(next);
    return keys;
}

void ExpectHolds(const Map& m, const std::vector<int>& keys, const std::string& where) {
    for (int k : keys) {
        const std::string* v = m.find(k);
        ASSERT_NE(v, nullptr) << where << ": key " << k;
        EXPECT_EQ(*v, ValueOf(k)) << where;
        EXPECT_EQ(m.get_or_default(k), ValueOf(k)) << where;
    }
}

void ExpectAbsent(const Map& m, int key, const std::string& where) {
    EXPECT_FALSE(m.contains(key)) << where << ": key " << key;
    EXPECT_EQ(m.find(key), nullptr) << where;
    EXPECT_EQ(m.get_or_default(key), "") << where;  // a free slot holds an empty value
}

// One probe chain of five entries: three keys of one home slot, with keys of
// the next two slots between them, so that a deletion must move some later
// entries back and leave others where they are. Where the chain starts at
// the table's last slots it wraps around to the first.
TEST(FlatMap, DeletingFromAProbeChainKeepsEveryOtherKeyFindable) {
    for (size_t start : {size_t(5), size_t(14), size_t(15)}) {
        for (size_t gone = 0; gone < 5; ++gone) {
            Map m;
            const size_t slots = m.bucket_count();
            int next = 1;
            const std::vector<int> same = KeysAt(m, start, 3, next);
            const int second = KeysAt(m, (start + 1) % slots, 1, next)[0];
            const int third = KeysAt(m, (start + 2) % slots, 1, next)[0];
            const std::vector<int> chain{same[0], second, same[1], third, same[2]};
            for (int k : chain) ASSERT_TRUE(m.insert(k, ValueOf(k)));
            ASSERT_EQ(m.bucket_count(), slots);  // no growth: the layout is as above

            const std::string where =
                "chain at " + std::to_string(start) + ", without entry " + std::to_string(gone);
            std::vector<int> rest(chain);
            rest.erase(rest.begin() + long(gone));
            EXPECT_TRUE(m.erase(chain[gone])) << where;
            EXPECT_FALSE(m.erase(chain[gone])) << where;
            EXPECT_EQ(m.size(), 4u);
            ExpectAbsent(m, chain[gone], where);
            ExpectHolds(m, rest, where);
            // The rest go one by one, each leaving the others findable.
            for (size_t k = 0; k < rest.size(); ++k) {
                EXPECT_TRUE(m.erase(rest[k])) << where;
                ExpectAbsent(m, rest[k], where);
                ExpectHolds(m, std::vector<int>(rest.begin() + long(k) + 1, rest.end()), where);
            }
            EXPECT_TRUE(m.empty());
        }
    }
}

struct KeyPattern {
    const char* name;
    int (*key)(int k);
};

// Keys as ids and handles come, and keys in steps that crowd few slots under
// a poor hash.
const KeyPattern kKeyPatterns[] = {
    {"sequential", [](int k) { return 1000 + k; }},
    {"negative and zero", [](int k) { return -k; }},
    {"stride 2^16", [](int k) { return k * 65536; }},
    {"stride 2^20 around -1", [](int k) { return (k - 100) * 1048576 - 1; }},
    {"extremes", [](int k) { return k % 2 ? INT32_MAX - k : INT32_MIN + k; }},
};

void ExpectAgrees(const Map& m, const std::map<int, std::string>& model,
                  const std::vector<int>& universe, const std::string& where) {
    ASSERT_EQ(m.size(), model.size()) << where;
    // At most half full, in a power of two of slots.
    EXPECT_LE(m.size() * 2, m.bucket_count()) << where;
    EXPECT_EQ(m.bucket_count() & (m.bucket_count() - 1), 0u) << where;
    for (int k : universe) {
        auto it = model.find(k);
        if (it == model.end()) {
            ExpectAbsent(m, k, where);
        } else {
            const std::string* v = m.find(k);
            ASSERT_NE(v, nullptr) << where << ": key " << k;
            EXPECT_EQ(*v, it->second) << where;
        }
    }
    std::map<int, std::string> seen;
    m.for_each([&](int k, const std::string& v) { EXPECT_TRUE(seen.emplace(k, v).second); });
    EXPECT_EQ(seen, model) << where;
}

TEST(FlatMap, AgreesWithAnOrderedMapThroughGrowthAndChurn) {
    for (const KeyPattern& p : kKeyPatterns) {
        std::mt19937 rng(11);
        std::vector<int> universe;
        for (int k = 0; k < 700; ++k) universe.push_back(p.key(k));
        Map m;
        std::map<int, std::string> model;
        // Fill through several rebuilds, then churn: insertions, replaced
        // values, deletions and takes of present and absent keys.
        for (int k = 0; k < 500; ++k) {
            const int key = universe[size_t(k)];
            EXPECT_TRUE(m.insert(key, ValueOf(key)));
            model[key] = ValueOf(key);
        }
        EXPECT_GE(m.bucket_count(), 1024u) << p.name;
        ExpectAgrees(m, model, universe, std::string(p.name) + " filled");
        std::uniform_int_distribution<size_t> pick(0, universe.size() - 1);
        for (int step = 0; step < 6000; ++step) {
            const int key = universe[pick(rng)];
            const bool present = model.count(key) != 0;
            switch (step % 4) {
                case 0:
                    EXPECT_EQ(m.insert(key, "other"), !present);  // a present key keeps its value
                    model.emplace(key, "other");
                    break;
                case 1:
                    m[key] += "!";
                    model[key] += "!";
                    break;
                case 2:
                    EXPECT_EQ(m.erase(key), present);
                    model.erase(key);
                    break;
                case 3: {
                    const std::optional<std::string> taken = m.take(key);
                    ASSERT_EQ(taken.has_value(), present);
                    if (present) {
                        EXPECT_EQ(*taken, model[key]);
                    }
                    model.erase(key);
                    break;
                }
            }
            if (step % 499 == 0)
                ExpectAgrees(m, model, universe,
                             std::string(p.name) + " step " + std::to_string(step));
        }
        ExpectAgrees(m, model, universe, std::string(p.name) + " churned");
        m.clear();
        model.clear();
        EXPECT_EQ(m.bucket_count(), 16u);
        ExpectAgrees(m, model, universe, std::string(p.name) + " cleared");
    }
}

// Addresses of objects as the handle tables and the registry's window count
// see them (never read): aligned, in steps of an object, a page, and on 64
// bits 4 GiB, where the low 32 bits are the same.
TEST(FlatMap, PointerKeysSpreadOverTheTable) {
    std::vector<uintptr_t> strides{16, 4096};
    if constexpr (sizeof(void*) > 4) strides.push_back(uintptr_t(1) << 32);
    for (uintptr_t stride : strides) {
        FlatMap<const void*, int> m;
        std::vector<const void*> keys;
        for (int k = 0; k < 256; ++k)
            keys.push_back(reinterpret_cast<const void*>(stride * (k + 1)));
        for (size_t k = 0; k < keys.size(); ++k) m[keys[k]] = int(k);
        // A hash of the address bits alone would put page-aligned keys in a
        // few slots, and the 4 GiB steps in one: every search a long walk.
        std::set<size_t> homes;
        for (const void* p : keys) homes.insert(m.bucket(p));
        EXPECT_GT(homes.size(), keys.size() / 2) << "stride " << stride;
        for (size_t k = 0; k < keys.size(); k += 2) EXPECT_TRUE(m.erase(keys[k]));
        for (size_t k = 0; k < keys.size(); ++k) {
            const int* v = m.find(keys[k]);
            if (k % 2) {
                ASSERT_NE(v, nullptr) << "stride " << stride << " key " << k;
                EXPECT_EQ(*v, int(k));
            } else {
                EXPECT_EQ(v, nullptr) << "stride " << stride << " key " << k;
            }
        }
        // Null is a key like any other, not a mark of a free slot.
        EXPECT_FALSE(m.contains(nullptr));
        m[nullptr] = 7;
        EXPECT_EQ(m.get_or_default(nullptr), 7);
        EXPECT_EQ(m.size(), keys.size() / 2 + 1);
    }
}

// A big table's keys in its own order are sorted by home slot: poured into
// a small table with the same homes they would all start at its first slots.
TEST(FlatMap, AMapFilledInAnotherMapsOrderSpreadsItsKeys) {
    FlatMap<int32_t, int> big;
    for (int32_t k = 0; k < 8192; ++k) big[0x33c00000 + 16 * k] = k;
    std::vector<int32_t> order;
    big.for_each([&](int32_t key, int) { order.push_back(key); });
    FlatMap<int32_t, int> small;
    for (size_t k = 0; k < 64; ++k) small[order[k]] = 0;
    std::set<size_t> homes;
    for (size_t k = 0; k < 64; ++k) homes.insert(small.bucket(order[k]));
    EXPECT_GT(homes.size(), 32u) << "of " << small.bucket_count() << " slots";
}

TEST(FlatSet, HoldsEachKeyOnce) {
    FlatSet<int32_t> set;
    EXPECT_TRUE(set.empty());
    for (int32_t k : {0, -1, 5, INT32_MIN}) EXPECT_TRUE(set.insert(k));
    EXPECT_FALSE(set.insert(5));
    EXPECT_EQ(set.size(), 4u);
    EXPECT_TRUE(set.erase(-1));
    EXPECT_FALSE(set.erase(-1));
    EXPECT_EQ(set.count(-1), 0u);
    EXPECT_EQ(set.count(INT32_MIN), 1u);
    set.clear();
    EXPECT_FALSE(set.contains(0));
}

}  // namespace
