// Deleting a window takes down what it owns: the end of each window is told
// in the order the hierarchy gives (a window, then what it owns, child by
// child; a list's cells before the list; the scroll bars last), each window
// still in its place while it is told, and however deep the owned windows
// nest: owned windows keep their ownership when moved under one another, so
// a chain of them can be as long as memory allows.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QorGUI/QorControls.h"
#include "QorGUI/QorSim.h"
#include "QuietHandler.h"
#include "qortest.h"

namespace {

using qortest::RunOnSmallStack;

// Hears each window's end as "name<parent" (the parent the window still
// has while told), and can act on the end of a window, as a script might.
class Ends : public QuietHandler {
public:
    std::vector<std::string> heard;
    std::map<int, std::string> names;
    std::map<std::string, std::function<void()>> on;
    long count = 0;
    bool quiet = false;  // only count: for the long chains

    void OnPreDestroy(int wid) override {
        ++count;
        if (quiet) return;
        CQorWnd* w = QorSim::FindWnd(wid);
        CQorWnd* parent = w ? w->GetParentWnd() : nullptr;
        const std::string name = Name(wid);
        heard.push_back(name + "<" + (parent ? Name(parent->GetWndID()) : "-"));
        const auto it = on.find(name);
        if (it != on.end()) it->second();
    }
    std::string Name(int wid) const {
        const auto it = names.find(wid);
        return it == names.end() ? "?" : it->second;
    }
};

class Teardown : public ::testing::Test {
protected:
    void SetUp() override { QorSim::g_recording = false; }
    void TearDown() override {
        for (CQorWnd* w : QorSim::LiveWindows())
            if (!w->GetParentWnd()) delete w;
    }

    // A created window (so that it has an end to tell) with the handler.
    CQorWnd* Make(const std::string& name, CQorWnd* owner = nullptr, bool owned = true,
                  const char* cls = "CQorWnd") {
        CQorWnd* w = CQorWndClass::CreateQorWndobject(cls);
        w->CreateWnd("", 0, 0, 10, 10, 0, nullptr, "", 0, 0);
        Hear(w, name);
        if (owner) owner->AttachChild(w, owned);
        return w;
    }
    void Hear(CQorWnd* w, const std::string& name) {
        w->RegisterPyHandler(&ends);
        ends.names[w->GetWndID()] = name;
    }
    // A chain of owned windows below `top`, each under the one before, the
    // deepest last; built from the bottom up, as a climb to the top for each
    // window would cost the square of the length.
    std::vector<CQorWnd*> Chain(CQorWnd* top, int length) {
        std::vector<CQorWnd*> chain(size_t(length), nullptr);
        for (int k = length; k-- > 0;) {
            CQorWnd* w = new CQorWnd;
            w->CreateWnd("", 0, 0, 1, 1, 0, nullptr, "", 0, 0);
            w->RegisterPyHandler(&ends);
            if (k + 1 < length) w->AttachChild(chain[size_t(k) + 1], true);
            chain[size_t(k)] = w;
        }
        top->AttachChild(chain[0], true);
        return chain;
    }

    Ends ends;
};

TEST_F(Teardown, EachWindowTellsItsEndInTheHierarchysOrderStillInItsPlace) {
    CQorWnd* top = Make("top");
    CQorWnd* a = Make("a", top);
    Make("a1", a);
    CQorWnd* a2 = Make("a2", a, false);  // a's, but not owned: it outlives a
    Hear(a->GetHScrollBar(), "a.h");
    Hear(a->GetVScrollBar(), "a.v");
    auto* list = static_cast<CQorListCtrl2*>(Make("list", top, true, "CQorListCtrl2"));
    list->InsertColumn(0, 10);
    list->InsertColumn(1, 10);
    list->InsertItem(0, 10);
    Hear(list->GetSubItem(0, 0), "cell0");
    Hear(list->GetSubItem(0, 1), "cell1");
    Make("in-cell", list->GetSubItem(0, 0));
    Make("b", top);
    Hear(top->GetHScrollBar(), "top.h");

    delete top;
    EXPECT_EQ(
        (std::vector<std::string>{"top<-", "a<top", "a1<a", "a.h<a", "a.v<a", "cell0<list",
                                  "in-cell<cell0", "cell1<list", "list<top", "b<top", "top.h<top"}),
        ends.heard);
    ASSERT_EQ(a2, QorSim::FindWnd(a2->GetWndID()));
    EXPECT_EQ(nullptr, a2->GetParentWnd());
    EXPECT_FALSE(a2->IsOwnedByParent());
    EXPECT_EQ(std::vector<CQorWnd*>{a2}, QorSim::LiveWindows());
}

TEST_F(Teardown, WhatAScriptDoesWhileAnEndIsToldIsHeld) {
    // A window deleted, or moved away, by a script while its elder sibling's
    // end is told: the deleted one tells its own end once, the moved one
    // stays where it went.
    CQorWnd* top = Make("top");
    CQorWnd* a = Make("a", top);
    CQorWnd* b = Make("b", top);
    Make("b1", b);
    CQorWnd* c = Make("c", top);
    CQorWnd* d = Make("d", top);
    const int cid = c->GetWndID();
    ends.on["a"] = [&] { delete b; };
    ends.on["b1"] = [&] { c->AttachChild(Make("late"), true); };  // c still goes, and with it late
    ends.on["c"] = [&] { d->DetachFromParent(); };
    delete top;
    EXPECT_EQ((std::vector<std::string>{"top<-", "a<top", "b<top", "b1<b", "c<top", "late<c"}),
              ends.heard);
    EXPECT_EQ(nullptr, QorSim::FindWnd(cid));
    EXPECT_EQ(std::vector<CQorWnd*>{d}, QorSim::LiveWindows());
    (void)a;
}

TEST_F(Teardown, AWindowDeletedWhileWhatItOwnsIsToldIsTakenDownOnce) {
    // The GUI's own callers may delete a window whose teardown has begun
    // (the library refuses to; the GUI must not rely on it): each end is
    // told once, and everything is freed.
    CQorWnd* top = Make("top");
    CQorWnd* a = Make("a", top);
    Make("a1", a);
    Make("a2", a);
    Make("b", top);
    ends.on["a1"] = [&] { delete a; };
    delete top;
    EXPECT_EQ((std::vector<std::string>{"top<-", "a<top", "a1<a", "a2<a", "b<top"}), ends.heard);
    EXPECT_TRUE(QorSim::LiveWindows().empty());
}

TEST_F(Teardown, ALongOwnedChainGoesOnASmallStack) {
    ends.quiet = true;
    CQorWnd* top = Make("top");
    const std::vector<CQorWnd*> chain = Chain(top, 100000);
    const int deepest = chain.back()->GetWndID();
    RunOnSmallStack([&] { delete top; });
    EXPECT_EQ(100001, ends.count);
    EXPECT_EQ(nullptr, QorSim::FindWnd(deepest));
    EXPECT_TRUE(QorSim::LiveWindows().empty());
}

TEST_F(Teardown, AChainThroughCellsAndScrollBarsGoesOnASmallStack) {
    // A list, its cell, the cell's scroll bar, the next list owned by the
    // bar, and so on: each deletes the next from another place than its
    // children (a row, a scroll bar).
    ends.quiet = true;
    const int levels = 20000;
    CQorWnd* below = nullptr;
    for (int k = 0; k < levels; ++k) {
        auto* list = static_cast<CQorListCtrl2*>(CQorWndClass::CreateQorWndobject("CQorListCtrl2"));
        list->CreateWnd("", 0, 0, 1, 1, 0, nullptr, "", 0, 0);
        list->RegisterPyHandler(&ends);
        list->InsertColumn(0, 1);
        list->InsertItem(0, 1);
        CQorWnd* cell = list->GetSubItem(0, 0);
        cell->RegisterPyHandler(&ends);
        if (below) cell->GetHScrollBar()->AttachChild(below, true);
        below = list;
    }
    RunOnSmallStack([&] { delete below; });
    EXPECT_EQ(2 * levels, ends.count);
    EXPECT_TRUE(QorSim::LiveWindows().empty());
}

}  // namespace
