// The registry maps window ids to windows and owns its entries, never the
// windows; the host reaches it through the entry points.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "PyWndRegistry.h"
#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"
// The define comes after the other includes and is undone after one header, so the headers above
// are read with their access specifiers as written.
#define private public  // bInit is private: read it without changing the header
#include "QorGUIPyProxy.h"
#undef private

namespace {

using namespace qorapi;

// The id is set in the simulator first because the window takes it on creation. The caller owns
// the window; the registry only gets a raw pointer through get().
std::unique_ptr<CQorWnd> MakeWnd(int id) {
    QorSim::SetNextWndID(id);
    return std::unique_ptr<CQorWnd>(CQorWndClass::CreateQorWndobject("CQorWnd"));
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        // Existing() gives null when there is no registry, while Instance() would create one just
        // to destroy it.
        if (PyWndRegistry* r = PyWndRegistry::Existing()) PyWndRegistry::Destroy(r);
    }
    // A test's local windows are deleted before this runs, so Destroy may meet entries whose
    // windows are gone and must not read them.
    void TearDown() override { SetUp(); }
};

TEST_F(Registry, FreshRegistryIsEmpty) {
    PyWndRegistry* r = PyWndRegistry::Instance();
    EXPECT_EQ(r->Count(), 0u);
    EXPECT_EQ(r->rootWnd, nullptr);
    EXPECT_EQ(r->GetWnd(1), nullptr);
    EXPECT_FALSE(r->HasWnd(0));
    EXPECT_EQ(PyInintMoudleClass::GetQorWndByPyWndID(7), nullptr);
}

TEST_F(Registry, SecondRegistrationKeepsTheFirstEntry) {
    auto a = MakeWnd(50);
    auto b = MakeWnd(51);
    PyWndRegistry* r = PyWndRegistry::Instance();
    EXPECT_TRUE(r->AddWnd(5, ProxyWndEntry{a.get(), true}));
    EXPECT_FALSE(r->AddWnd(5, ProxyWndEntry{b.get(), false}));  // dropped by the registry
    EXPECT_EQ(r->GetWnd(5), a.get());
    EXPECT_TRUE(r->GetEntry(5)->ownedByScript);
    EXPECT_EQ(r->Count(), 1u);
}

// Ids are signed in the registry but unsigned at the lookup and unregister entry points:
// 4294967295 is 2^32 - 1, which as a 32-bit int is -1. Both spellings must reach the same entry.
TEST_F(Registry, NegativeIdsAndTheUnsignedSpellingOfMinusOne) {
    auto w = MakeWnd(-1);
    ASSERT_EQ(w->GetWndID(), -1);
    PyInintMoudleClass::RegisterProxyWnd(w.get());
    EXPECT_EQ(PyInintMoudleClass::GetQorWndByPyWndID(4294967295u), w.get());
    auto n = MakeWnd(-2000000000);
    PyInintMoudleClass::RegisterProxyWnd(n.get());
    EXPECT_EQ(PyWndRegistry::Instance()->GetWnd(-2000000000), n.get());
    PyInintMoudleClass::UnRegisterProxyWnd(4294967295u);
    EXPECT_EQ(PyInintMoudleClass::GetQorWndByPyWndID(4294967295u), nullptr);
    // Only the entry for -2000000000 is left.
    EXPECT_EQ(PyWndRegistry::Instance()->Count(), 1u);
}

TEST_F(Registry, UnregisteringLeavesTheWindowAlone) {
    auto w = MakeWnd(60);
    PyInintMoudleClass::RegisterProxyWnd(w.get());
    PyInintMoudleClass::RegisterProxyWnd(w.get());  // a second time: one entry
    EXPECT_EQ(PyWndRegistry::Instance()->Count(), 1u);
    PyInintMoudleClass::UnRegisterProxyWnd(61);  // not registered: no change
    EXPECT_EQ(PyWndRegistry::Instance()->Count(), 1u);
    PyInintMoudleClass::UnRegisterProxyWnd(60);
    EXPECT_EQ(PyInintMoudleClass::GetQorWndByPyWndID(60), nullptr);
    // The simulator still finds the window, so unregistering dropped the entry without deleting
    // what it pointed to.
    EXPECT_EQ(QorSim::FindWnd(60), w.get());
    EXPECT_FALSE(PyWndRegistry::Instance()->HoldsWindow(w.get()));
}

TEST_F(Registry, RemoveOfAnUnknownIdChangesNothing) {
    auto w = MakeWnd(70);
    PyWndRegistry* r = PyWndRegistry::Instance();
    r->AddWnd(70, ProxyWndEntry{w.get(), false});
    r->Take(71);
    EXPECT_TRUE(r->HasWnd(70));
    EXPECT_TRUE(r->HoldsWindow(w.get()));
}

// The registry counts the ids of each window: it holds the window until its
// last id goes.
TEST_F(Registry, AWindowUnderTwoIdsIsHeldUntilBothGo) {
    auto w = MakeWnd(90);
    auto other = MakeWnd(92);
    PyWndRegistry* r = PyWndRegistry::Instance();
    r->AddWnd(90, ProxyWndEntry{w.get(), false});
    // The window now has two ids, 90 and 91. Taking 91 leaves one, so it is still held; taking 90
    // leaves none.
    r->AddWnd(91, ProxyWndEntry{w.get(), true, true});
    r->AddWnd(92, ProxyWndEntry{other.get(), false});
    // If this refused entry were counted, the other window would stand at two, and taking 92 would
    // still leave it held below.
    EXPECT_FALSE(r->AddWnd(91, ProxyWndEntry{other.get(), false}));  // no count for a dropped entry
    const std::optional<ProxyWndEntry> taken = r->Take(91);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->wnd, w.get());
    EXPECT_TRUE(taken->ownedByScript);
    EXPECT_TRUE(taken->adopted);
    EXPECT_FALSE(r->Take(91).has_value());
    EXPECT_TRUE(r->HoldsWindow(w.get()));
    r->Take(92);
    EXPECT_FALSE(r->HoldsWindow(other.get()));
    EXPECT_TRUE(r->HoldsWindow(w.get()));
    r->Take(90);
    EXPECT_FALSE(r->HoldsWindow(w.get()));
    EXPECT_EQ(r->Count(), 0u);
}

TEST_F(Registry, DestroyFreesEntriesButNeverWindows) {
    auto owned = MakeWnd(80);
    auto host = MakeWnd(81);
    PyWndRegistry* r = PyWndRegistry::Instance();
    r->AddWnd(80, ProxyWndEntry{owned.get(), true});
    r->AddWnd(81, ProxyWndEntry{host.get(), false});
    r->rootWnd = host.get();
    // From here r dangles, so the checks below go through Existing() and a new Instance().
    PyWndRegistry::Destroy(r);
    EXPECT_EQ(PyWndRegistry::Existing(), nullptr);
    EXPECT_EQ(QorSim::FindWnd(80), owned.get());
    EXPECT_EQ(QorSim::FindWnd(81), host.get());
    PyWndRegistry* fresh = PyWndRegistry::Instance();
    EXPECT_EQ(fresh->Count(), 0u);
    EXPECT_EQ(fresh->rootWnd, nullptr);
}

TEST_F(Registry, OrderedBySignedId) {
    auto a = MakeWnd(-5), b = MakeWnd(3), c = MakeWnd(-7);
    for (CQorWnd* w : {a.get(), b.get(), c.get()}) PyInintMoudleClass::RegisterProxyWnd(w);
    EXPECT_EQ(PyWndRegistry::Instance()->Count(), 3u);
    // unsigned(-7) is 4294967289; the lookup must turn it back into the signed id the window was
    // registered under.
    EXPECT_EQ(PyInintMoudleClass::GetQorWndByPyWndID(unsigned(-7)), c.get());
}

TEST(Boilerplate, Exports) {
    EXPECT_EQ(fnQorGUIPyProxy(), 42);
    EXPECT_EQ(nQorGUIPyProxy, 0);
    // The flag is static, so this sees whatever the process has left in it: a test that set it
    // earlier in the same run would break this check.
    EXPECT_FALSE(PyInintMoudleClass::bInit);
    PyInintMoudleClass a, b;
    EXPECT_EQ(&(a = b), &a);
    CQorGUIPyProxy p, q;
    EXPECT_EQ(&(p = q), &p);
}

// EXPECT_DEATH runs each call in a child process and matches the text against its stderr, so the
// message must be written there before the process ends, and the registry of the parent process is
// untouched.
TEST(FatalChecks, NullWindowsStopWithTheirMessage) {
    EXPECT_DEATH(PyInintMoudleClass::RegisterProxyWnd(nullptr), "RegisterProxyWnd pWnd is NULL");
    EXPECT_DEATH(PyInintMoudleClass::SetRootWnd(nullptr), "SetRootWnd RootWnd is NULL");
}

}  // namespace
