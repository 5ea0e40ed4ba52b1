// Lookups go through an open-addressed table. Whatever the order of
// registrations and removals, every id must answer as an ordered map says: a
// table that loses an id after a removal, or finds one it should not, hands a
// script the wrong window or none.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "PyWndRegistry.h"
#include "QorGUI/QorWnd.h"

namespace {

using namespace qorapi;

class RegistryIndex : public ::testing::Test {
protected:
    void SetUp() override {
        if (PyWndRegistry* r = PyWndRegistry::Existing()) PyWndRegistry::Destroy(r);
        // The registry never reads a window: any distinct addresses serve.
        windows_.resize(kWindows);
        for (auto& w : windows_) w = std::make_unique<char>();
    }
    void TearDown() override {
        if (PyWndRegistry* r = PyWndRegistry::Existing()) PyWndRegistry::Destroy(r);
    }
    CQorWnd* Window(size_t k) { return reinterpret_cast<CQorWnd*>(windows_[k % kWindows].get()); }

    // Every id ever used, and a few never used, answer as the model does.
    void ExpectAgrees(const std::map<int, CQorWnd*>& model, const std::vector<int>& ids,
                      const char* pattern, size_t step) {
        PyWndRegistry* r = PyWndRegistry::Instance();
        ASSERT_EQ(r->Count(), model.size()) << pattern << " step " << step;
        for (int id : ids) {
            auto it = model.find(id);
            const bool known = it != model.end();
            ASSERT_EQ(r->HasWnd(id), known) << pattern << " id " << id << " step " << step;
            ASSERT_EQ(r->GetWnd(id), known ? it->second : nullptr)
                << pattern << " id " << id << " step " << step;
            ASSERT_EQ(r->GetEntry(id) != nullptr, known) << pattern << " id " << id;
        }
    }

    static constexpr size_t kWindows = 64;
    std::vector<std::unique_ptr<char>> windows_;
};

struct Pattern {
    const char* name;
    int (*id)(int k);
};

// Ids as games make them, and ids that crowd the same slots.
const Pattern kPatterns[] = {
    {"sequential", [](int k) { return 1000 + k; }},
    {"negative and zero", [](int k) { return -k; }},
    {"stride 2^16", [](int k) { return k * 65536; }},
    {"stride 2^20 around -1", [](int k) { return (k - 100) * 1048576 - 1; }},
    {"extremes", [](int k) { return k % 2 ? INT32_MAX - k : INT32_MIN + k; }},
};

TEST_F(RegistryIndex, AgreesWithTheMapThroughGrowthAndRemovals) {
    for (const Pattern& p : kPatterns) {
        SetUp();
        std::mt19937 rng(7);
        std::map<int, CQorWnd*> model;
        std::vector<int> ids;
        for (int k = 0; k < 600; ++k) ids.push_back(p.id(k));
        PyWndRegistry* r = PyWndRegistry::Instance();
        size_t step = 0;
        // Grow through several rebuilds, then churn: removals make holes the
        // table must close without losing the ids probed past them.
        for (int round = 0; round < 3; ++round) {
            for (int k = 0; k < 600; ++k, ++step) {
                const int id = ids[size_t(k)];
                CQorWnd* w = Window(size_t(k + round));
                const bool added = r->AddWnd(id, ProxyWndEntry{w, false});
                EXPECT_EQ(added, model.emplace(id, w).second) << p.name << " id " << id;
                if (k % 97 == 0) ExpectAgrees(model, ids, p.name, step);
            }
            ExpectAgrees(model, ids, p.name, step);
            std::vector<int> order(ids);
            std::shuffle(order.begin(), order.end(), rng);
            for (size_t k = 0; k < order.size() * 2 / 3; ++k, ++step) {
                r->Take(order[k]);
                model.erase(order[k]);
                if (k % 53 == 0) ExpectAgrees(model, ids, p.name, step);
            }
            ExpectAgrees(model, ids, p.name, step);
        }
        while (!model.empty()) {
            const int id = model.begin()->first;
            r->Take(id);
            model.erase(model.begin());
        }
        ExpectAgrees(model, ids, p.name, step);
    }
}

}  // namespace
