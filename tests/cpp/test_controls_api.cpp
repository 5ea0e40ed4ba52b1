// The control functions where what they read or write sits in the GUI's own
// members, out of the scripts' sight: rectangles stored side by side, the
// scroll bar's fractional position, the entry an adopted cell gets.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PyHandleTable.h"
#include "PyWndRegistry.h"
#include "QorGUI/QorControls.h"
#include "QorGUIPyProxy.h"
#include "qortest.h"

namespace {

using namespace qorapi;

using qortest::Eval;

// Left, top, right, bottom: the same order as the arguments of the scripts' PyRect, so both can be
// compared by eye.
std::string Sides(const tagRECT& rc) {
    return std::to_string(rc.left) + " " + std::to_string(rc.top) + " " + std::to_string(rc.right) +
           " " + std::to_string(rc.bottom);
}

// One binding serves the whole suite, while the windows belong to a single test: Make registers
// them and TearDown takes them away again.
class ControlsApi : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qortest::StartPython();
        PyInintMoudleClass::Init();  // rectangles come from the scripts' factory
        // NoBottom lacks one of the four sides and serves as the rectangle that cannot be read.
        qortest::RunPy(
            "import PyWindowProxy as P\n"
            "from script.gameclient.gui.PyWndBaseClass import PyRect\n"
            "class NoBottom(object):\n"
            "    _left, _top, _right = 9, 9, 9\n");
    }
    static void TearDownTestSuite() { qortest::ResetProxy(); }

    void TearDown() override {
        // Unregistering needs the id from a living window, and the registry must not keep pointers
        // to deleted ones, so this loop runs before the vector is cleared.
        for (const auto& w : windows_) PyInintMoudleClass::UnRegisterProxyWnd(w->GetWndID());
        windows_.clear();
        EXPECT_FALSE(PyErr_Occurred());
    }

    template <class T>
    T* Make() {
        // The vector owns the window from here on. The pointer returned is borrowed and ends with
        // the test.
        auto* w = new T;
        windows_.emplace_back(w);
        PyInintMoudleClass::RegisterProxyWnd(w);
        return w;
    }

    // The id is always the first argument, so rest must begin with its own comma. The answer is a
    // repr, in which a Python long ends in L.
    static std::string Call(const std::string& fn, const CQorWnd* w, const std::string& rest = "") {
        return Eval("P." + fn + "(" + std::to_string(w->GetWndID()) + rest + ")");
    }

    std::vector<std::unique_ptr<CQorWnd>> windows_;
};

TEST_F(ControlsApi, ScrollBarPositionIsTruncatedTowardZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The negative cases tell truncation from rounding down, which would give -3 for -2.75 and -1
    // for -0.5. 2147483520 is the largest float below 2 to the 31st, as floats there lie 128
    // apart.
    const struct {
        float pos;
        const char* answer;
    } cases[] = {
        {2.75f, "2L"},
        {-2.75f, "-2L"},
        {0.5f, "0L"},
        {-0.5f, "0L"},
        {2147483520.0f, "2147483520L"},
        {-2147483648.0f, "-2147483648L"},
        // No int holds these: the smallest int, as the x86 conversion gives.
        {2147483648.0f, "-2147483648L"},
        {-3e9f, "-2147483648L"},
        {inf, "-2147483648L"},
        {nan, "-2147483648L"},
    };
    auto* bar = Make<CQorScrollBar>();
    for (const auto& c : cases) {
        bar->m_fPos = c.pos;
        EXPECT_EQ(Call("PyScrollBarGetPos", bar), c.answer) << c.pos;
    }
}

TEST_F(ControlsApi, RectanglesAreStoredSideBySide) {
    auto* box = Make<CQorListBox>();
    auto* bar = Make<CQorProgress>();
    // stored points into the window, so each check reads what the call just before it left there.
    const struct {
        const char* fn;
        CQorWnd* wnd;
        const tagRECT* stored;
    } cases[] = {
        {"PyQorListBoxSetClient", box, &box->m_rcClient},
        {"PyProgressSetFillArea", bar, &bar->m_rcFillArea},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Call(c.fn, c.wnd, ", PyRect(1, 2, 3, 4)"), "0L") << c.fn;
        EXPECT_EQ(Sides(*c.stored), "1 2 3 4") << c.fn;
        // The call is refused with -18, and the sides that could be read are not stored either:
        // the old rectangle stays whole.
        EXPECT_EQ(Call(c.fn, c.wnd, ", NoBottom()"), "-18L") << c.fn;
        EXPECT_EQ(Sides(*c.stored), "1 2 3 4") << c.fn;
        // Ints and longs are both taken, up to the limits of a 32-bit int. The right side ends up
        // far left of the left one, and is stored as given, not put in order.
        EXPECT_EQ(Call(c.fn, c.wnd, ", PyRect(-1L, 2 ** 31 - 1, -2 ** 31, 0L)"), "0L") << c.fn;
        EXPECT_EQ(Sides(*c.stored), "-1 2147483647 -2147483648 0") << c.fn;
    }
}

TEST_F(ControlsApi, FillAreaIsReadSideBySide) {
    auto* bar = Make<CQorProgress>();
    // Filled in directly rather than through the setter, so that a setter and a getter mixing up
    // the same two sides cannot cancel out.
    bar->m_rcFillArea = tagRECT{1, 2, 3, 4};
    EXPECT_EQ(Call("PyProgressGetFillArea", bar), "PyRect(1, 2, 3, 4)");
}

TEST_F(ControlsApi, ClickItemRectSpansTheWindowWidth) {
    auto* rich = Make<CQorRichWnd>();
    rich->SetWindowRect(tagRECT{0, 0, 100, 200});
    rich->AddWndText("first\nsecond");
    // The point at height 20 falls on the second line, which runs from 16 to 32. The sides are the
    // window's, 0 and 100, not those of the short text.
    EXPECT_EQ(Call("PyQorRichWndGetClickItemRect", rich, ", 10, 20"), "PyRect(0, 16, 100, 32)");
}

TEST_F(ControlsApi, AdoptedCellIsNotTheScriptsToDelete) {
    auto* grid = Make<CQorListCtrl2>();
    grid->InsertColumn(0, 40);
    grid->InsertItem(0, 18);
    CQorWnd* cell = grid->GetSubItem(0, 0);
    ASSERT_NE(cell, nullptr);
    // The grid made this cell, and no script has seen it yet. Asking for it here is what gives it
    // a registry entry and a handler.
    EXPECT_EQ(Call("PyQorListCtrl2GetSubItem", grid, ", 0, 0"),
              std::to_string(cell->GetWndID()) + "L");
    const ProxyWndEntry* entry = PyWndRegistry::Instance()->GetEntry(cell->GetWndID());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->wnd, cell);
    EXPECT_FALSE(entry->ownedByScript);
    EXPECT_NE(cell->GetPyHandler(), nullptr);
    // The cell is not in windows_, so TearDown would not unregister it, and its entry would
    // outlast the grid.
    PyInintMoudleClass::UnRegisterProxyWnd(cell->GetWndID());
}

}  // namespace

// Nodes the GUI made itself get their handles from the walk, parents first,
// so that deleting a node through the library retires its whole subtree.
TEST_F(ControlsApi, WalkedNodesOfTheGuiRetireWithTheirParent) {
    auto* tree = Make<CQorTreeCtrl>();
    TreeNode* top = tree->InsertNode(nullptr, "top", nullptr, nullptr, 0, 0);
    TreeNode* mid = tree->InsertNode(top, "mid", nullptr, nullptr, 0, 0);
    tree->InsertNode(mid, "low", nullptr, nullptr, 0, 0);
    // The walk lists children before their parents: walked[0] is low, walked[1] mid and walked[2]
    // top. The list stays in __main__ for the calls below.
    qortest::RunPy("walked = P.PyGetTreeNodeAllChildNode(" + std::to_string(tree->GetWndID()) +
                   ", 0)\n");
    EXPECT_EQ(Eval("[P.PyQorTreeCtrlGetNodeText(" + std::to_string(tree->GetWndID()) +
                   ", h) for h in walked]"),
              "['low', 'mid', 'top']");
    // Only mid is named, but low goes with it. Both old handles then read as an empty text, while
    // top keeps its own.
    EXPECT_EQ(Call("PyQorTreeCtrlDeleteNode", tree, ", walked[1]"), "0L");
    EXPECT_EQ(Eval("[P.PyQorTreeCtrlGetNodeText(" + std::to_string(tree->GetWndID()) +
                   ", h) for h in walked]"),
              "['', '', 'top']");
    // Where handles are the table's, the table holds the deleted ones no more.
    if constexpr (!qorapi::kAddressIsHandle) {
        // Eval gives the handle as text, perhaps with an L at its end, where stoi stops reading.
        for (const char* h : {"walked[0]", "walked[1]"})
            EXPECT_EQ(
                qorapi::NodeHandles::Instance().Find(tree, tree->GetWndID(), std::stoi(Eval(h))),
                nullptr)
                << h;
    }
}
