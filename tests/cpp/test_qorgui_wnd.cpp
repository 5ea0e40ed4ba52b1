// The GUI's window base as the proxy and the scripts rely on it: ids,
// layouts and the windows they make, coordinates, events that reach an
// installed handler or the window's own handling, scroll bars, and the log.

#include "QuietHandler.h"
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <filesystem>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QorCommon/QorLog.h"
#include "QorGUI/QorControls.h"
#include "QorGUI/QorSim.h"
#include "qortest.h"

namespace {

// A script handler that lists the events it receives as "Name(wid)" and can
// act on one of them, the way a script might.
class Handler : public QuietHandler {
public:
    std::vector<std::string> events;
    // Holds copies, since the handler is given only a reference. The index counts OnChildmsg
    // events alone and does not match positions in events.
    std::vector<CTRL_MSG> childMsgs;
    // Actions are keyed by the bare event name, without id or extra text, so one action serves
    // that event for whichever window sent it.
    std::map<std::string, std::function<void(int)>> on;

    int OnCommand(int w, int, int) override { return Note("OnCommand", w), 0; }
    void OnChildmsg(int w, const CTRL_MSG& cm) override {
        childMsgs.push_back(cm);
        Note("OnChildmsg", w);
    }
    void OnHeld(int w, int, int) override { Note("OnHeld", w); }
    TPos OnDrag(int w, const TPos&, const TPos& to) override { return Note("OnDrag", w), to; }
    void OnActive(int w, bool) override { Note("OnActive", w); }
    void OnCreate(int w) override { Note("OnCreate", w); }
    // A null resource name is written as "null", because building a std::string from a null
    // pointer is undefined.
    void OnResCreate(int w, const char* res) override {
        Note("OnResCreate", w, std::string(",") + (res ? res : "null"));
    }
    void OnChildCreate(int w) override { Note("OnChildCreate", w); }
    void OnParentWndMoved(int w, int, int) override { Note("OnParentWndMoved", w); }
    void OnWndMoved(int w, int, int) override { Note("OnWndMoved", w); }
    void OnWndShow(int w, bool show) override { Note("OnWndShow", w, show ? ",1" : ",0"); }
    int OnPreShowtMouseDesc(int w) override { return Note("OnPreShowtMouseDesc", w), 0; }
    void OnPreDestroy(int w) override { Note("OnPreDestroy", w); }
    void OnDestroyed(int w) override { Note("OnDestroyed", w); }
    void OnSetWindowRect(int w) override { Note("OnSetWindowRect", w); }
    void OnMouseEnter(int w) override { Note("OnMouseEnter", w); }
    void OnMouseLeave(int w) override { Note("OnMouseLeave", w); }
    void OnChar(int w, unsigned int, unsigned int) override { Note("OnChar", w); }
    void OnImeChar(int w, unsigned int, unsigned int) override { Note("OnImeChar", w); }
    void OnKeyDown(int w, int, int) override { Note("OnKeyDown", w); }
    void OnKeyUp(int w, int, int) override { Note("OnKeyUp", w); }
    void OnMButtonDBClick(int w, unsigned int, int, int) override { Note("OnMButtonDBClick", w); }
    void OnMButtonDown(int w, unsigned int, int, int) override { Note("OnMButtonDown", w); }
    void OnMButtonUp(int w, unsigned int, int, int) override { Note("OnMButtonUp", w); }
    void OnMouseWheel(int w, unsigned int, short, int, int) override { Note("OnMouseWheel", w); }
    bool OnSetCursor(int w) override { return Note("OnSetCursor", w), false; }
    void OnMouseMove(int w, int, int) override { Note("OnMouseMove", w); }
    void OnLButtonDBClick(int w, int, int) override { Note("OnLButtonDBClick", w); }
    void OnLButtonDown(int w, int, int) override { Note("OnLButtonDown", w); }
    void OnLButtonUp(int w, int, int) override { Note("OnLButtonUp", w); }
    void OnRButtonDBClick(int w, int, int) override { Note("OnRButtonDBClick", w); }
    void OnRButtonDown(int w, int, int) override { Note("OnRButtonDown", w); }
    void OnRButtonUp(int w, int, int) override { Note("OnRButtonUp", w); }
    void OnPosChanged(int w) override { Note("OnPosChanged", w); }
    void OnCheck(int w, int) override { Note("OnCheck", w); }
    void OnMatchMaxTextLength(int w) override { Note("OnMatchMaxTextLength", w); }
    void OnNodeExpand(int w, int) override { Note("OnNodeExpand", w); }
    void OnLClickNode(int w, int) override { Note("OnLClickNode", w); }
    void OnLDBClickNode(int w, int) override { Note("OnLDBClickNode", w); }
    void OnRClickNode(int w, int) override { Note("OnRClickNode", w); }
    void OnRDBClickNode(int w, int) override { Note("OnRDBClickNode", w); }

private:
    // The event is recorded before its action runs, so it is in the list even when the action
    // deletes the window. For example, OnWndShow for window 5 with show false is stored as
    // "OnWndShow(5,0)", while the action is looked up under "OnWndShow".
    void Note(const std::string& name, int wid, const std::string& extra = "") {
        events.push_back(name + "(" + std::to_string(wid) + extra + ")");
        const auto it = on.find(name);
        if (it != on.end()) it->second(wid);
    }
};

// Builds the text Note would store for this window, so the two formats have to change together.
std::string Ev(const char* name, const CQorWnd& w, const std::string& extra = "") {
    return std::string(name) + "(" + std::to_string(w.GetWndID()) + extra + ")";
}

// The operations noted in a window's journal, without their arguments.
std::vector<std::string> Ops(int wid) {
    // The journal is asked by id and not by pointer.
    std::vector<std::string> ops;
    for (const QorSim::JournalEntry& e : QorSim::Journal(wid)) ops.push_back(e.op);
    return ops;
}

bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

tagRECT Rect(int l, int t, int r, int b) {
    return tagRECT{l, t, r, b};
}

void ExpectRect(const tagRECT& want, const tagRECT& got) {
    EXPECT_EQ(want.left, got.left);
    EXPECT_EQ(want.top, got.top);
    EXPECT_EQ(want.right, got.right);
    EXPECT_EQ(want.bottom, got.bottom);
}

// The caller owns the window. Attaching it to a parent does not change that, so a parent can go
// first and leave it alive. An unknown class name gives an empty pointer, which the factory test
// relies on.
std::unique_ptr<CQorWnd> New(const char* cls = "CQorWnd") {
    return std::unique_ptr<CQorWnd>(CQorWndClass::CreateQorWndobject(cls));
}

// Layouts written to a scratch folder that is the GUI's layout root, with
// the journal recording and the log captured, so a test can tell that the
// GUI logged nothing.
class Gui : public ::testing::Test {
protected:
    // One folder per process: ctest runs the tests side by side.
    std::string dir = ::testing::TempDir() + "qorgui_wnd_" + std::to_string(qortest::ProcessId());
    // Full paths of the files to delete in TearDown. A name written twice is listed twice, and the
    // second removal fails without effect.
    std::vector<std::string> written;

    void SetUp() override {
        std::filesystem::create_directory(dir);
        QorSim::SetLayoutRoot(dir);
        QorSim::ClearJournal();
        QorSim::g_recording = true;
        QorCommon::QorLogSetCapture(true);
        QorCommon::QorLogClearCaptured();
    }
    // The log is checked while capture is still on. The written files must be deleted before the
    // folder, since std::filesystem::remove refuses a directory that still has entries.
    void TearDown() override {
        EXPECT_TRUE(QorCommon::QorLogCaptured().empty()) << "the GUI logs nothing";
        QorCommon::QorLogSetCapture(false);
        QorSim::g_recording = false;
        QorSim::ClearJournal();
        QorSim::SetLayoutRoot("");
        for (const std::string& f : written) std::remove(f.c_str());
        std::filesystem::remove(dir);
    }

    // Returns the bare name and not the path, so a test that passes it on also exercises the
    // lookup under the layout root. Binary mode keeps the bytes as given on platforms that
    // translate line ends.
    std::string Write(const std::string& name, const std::string& content) {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        written.push_back(path);
        return name;
    }

    // Samples are read where they lie and are not added to the written list, so TearDown leaves
    // them in place.
    static std::string Sample(const char* name) {
        return std::string(QOR_TEST_DATA) + "/../samples/layouts/" + name;
    }
};

// ------------------------------------------------------------------ ids

TEST_F(Gui, IdsAreUniqueAmongLiveWindowsAndFreedWithTheWindow) {
    std::vector<std::unique_ptr<CQorWnd>> wnds;
    std::map<int, CQorWnd*> seen;
    // All fifty windows stay alive in the vector, so their ids must differ at the same time. The
    // classes alternate to show that ids are shared out across classes and not counted per class.
    for (int i = 0; i < 50; ++i) {
        wnds.push_back(New(i % 2 ? "CQorListBox" : "CQorWnd"));
        const int id = wnds.back()->GetWndID();
        EXPECT_NE(0, id);
        // emplace reports false in second when the key is already there, which here means a live
        // window has the same id.
        EXPECT_TRUE(seen.emplace(id, wnds.back().get()).second) << "id " << id << " twice";
        EXPECT_EQ(wnds.back().get(), QorSim::FindWnd(id));
    }
    const int gone = wnds[7]->GetWndID();
    // Index 7 is odd, so this is a list box. Its place is later filled by a tree that asks for the
    // same id.
    wnds[7].reset();
    EXPECT_EQ(nullptr, QorSim::FindWnd(gone));
    for (const CQorWnd* w : QorSim::LiveWindows()) EXPECT_NE(gone, w->GetWndID());

    // The freed id can be given again, to a window of any class.
    QorSim::SetNextWndID(gone);
    wnds[7] = New("CQorTreeCtrl");
    EXPECT_EQ(gone, wnds[7]->GetWndID());
    EXPECT_EQ(wnds[7].get(), QorSim::FindWnd(gone));
}

TEST_F(Gui, SetNextWndIdGivesFixedIdsOnceAndNeverOneInUse) {
    // A requested id may be zero, negative or at either end of the int range. Zero is special only
    // for ids the GUI picks itself: a window made without a request must not get it. w is still
    // alive when next is made, so the request has to be used up by then.
    for (int id : {0, -1, INT_MIN, INT_MAX, 77777}) {
        QorSim::SetNextWndID(id);
        auto w = New();
        EXPECT_EQ(id, w->GetWndID());
        EXPECT_EQ(w.get(), QorSim::FindWnd(id));
        auto next = New();  // only the next window
        EXPECT_NE(id, next->GetWndID());
        EXPECT_NE(0, next->GetWndID());
    }
    auto holder = New();
    // A request for an id in use is passed over: the new window gets another id, and a lookup
    // still finds the first holder.
    QorSim::SetNextWndID(holder->GetWndID());
    auto other = New();
    EXPECT_NE(holder->GetWndID(), other->GetWndID());
    EXPECT_EQ(holder.get(), QorSim::FindWnd(holder->GetWndID()));
}

TEST_F(Gui, TheFactoryKnowsEveryClassByItsName) {
    for (const char* cls :
         {"CQorWnd", "CQorListBox", "CQorComboBox", "CQorListCtrl", "CQorListCtrl2", "CQorTreeCtrl",
          "CQorProgress", "CQorScrollBar", "CQorRichWnd", "CQorItemWnd", "CQorCheckButton",
          "CQorEditBox", "CQorFlashWnd"}) {
        auto w = New(cls);
        ASSERT_NE(nullptr, w) << cls;
        EXPECT_STREQ(cls, w->GetWndClassName());
    }
    // Names are compared exactly, so a different case or a trailing space is enough to miss. The
    // cast gives the null entry the type const char*, without which the list's element type could
    // not be deduced.
    for (const char* cls :
         {"", "cqorwnd", "CQorWnd ", "CQorButton", static_cast<const char*>(nullptr)})
        EXPECT_EQ(nullptr, New(cls)) << (cls ? cls : "null");
}

// -------------------------------------------------------------- layouts

TEST_F(Gui, TheSampleDialogBuildsItsNamedChildrenUnderTheWindow) {
    auto dlg = New();
    auto parent = New();
    ASSERT_EQ(1, dlg->Create(Sample("dialog.json").c_str(), parent.get()));
    EXPECT_TRUE(dlg->IsCreated());
    EXPECT_EQ(parent.get(), dlg->GetParent());
    EXPECT_EQ("dialog", dlg->GetWndName());
    EXPECT_EQ("Sample dialog", dlg->GetQorWndText());
    EXPECT_EQ(400, dlg->GetQorWndWidth());
    EXPECT_EQ(320, dlg->GetQorWndHeight());

    const std::map<std::string, std::string> classes = {
        {"title", "CQorWnd"},
        {"name_edit", "CQorEditBox"},
        {"items", "CQorListBox"},
        {"table", "CQorListCtrl"},
        {"tree", "CQorTreeCtrl"},
        {"progress", "CQorProgress"},
        {"remember", "CQorCheckButton"},
        {"ok", "CQorCheckButton"},
        {"cancel", "CQorWnd"},
    };
    for (const auto& c : classes) {
        CQorWnd* child = dlg->GetDlgChild(c.first);
        ASSERT_NE(nullptr, child) << c.first;
        EXPECT_STREQ(c.second.c_str(), child->GetWndClassName()) << c.first;
        EXPECT_TRUE(child->IsCreated());
        EXPECT_EQ(nullptr, child->GetPyHandler());
        // The module window is the one whose layout made the child, while the root is the topmost
        // ancestor. They differ here because dlg itself sits under parent.
        EXPECT_EQ(dlg.get(), child->GetModuleWnd());
        EXPECT_EQ(parent.get(), child->GetRootWnd());
    }
    // The ok button is nested one level deeper than a direct child, so this also shows that lookup
    // by name searches below the first level.
    EXPECT_EQ(dlg.get(), dlg->GetDlgChild("ok")->GetParent()->GetParent());
    EXPECT_EQ(nullptr, dlg->GetDlgChild("dialog"));  // not itself
    EXPECT_EQ(nullptr, dlg->GetDlgChild("missing"));
    EXPECT_EQ(nullptr, dlg->GetDlgChild(""));
    EXPECT_EQ(nullptr, parent->GetModuleWnd());
}

TEST_F(Gui, ResourceWindowsAreTheLayoutsWindowsDepthFirstAndOwnedByIt) {
    // The style is the largest unsigned 32-bit value and would not fit a signed int. The show key
    // is given once as a boolean and once as the number 1, and both forms are accepted.
    const std::string small = Write("small.json", R"({"name": "panel", "rect": [10, 20, 210, 120],
        "style": 4294967295, "children": [
          {"name": "label", "text": "Label", "rect": [5, 5, 105, 25]},
          {"name": "box", "show": false, "children": [
             {"class": "CQorEditBox", "name": "inner", "text": "Inner"}]},
          {"name": "last", "show": 1}]})");
    auto w = New();
    ASSERT_EQ(1, w->Create(small.c_str(), nullptr));
    EXPECT_EQ(0xFFFFFFFFu, w->GetStyle());

    std::vector<std::string> names;
    std::vector<int> ids;
    // The loop stops at the first null, so it collects windows up to the first gap. Ids are kept
    // because the pointers dangle once the layout is rebuilt, whereas an id can still be looked
    // up.
    for (int i = 0; CQorWnd* r = w->GetResWnd(i); ++i) {
        names.push_back(r->GetWndName());
        ids.push_back(r->GetWndID());
    }
    // A window is followed by its own children before its next sibling, so inner, which lies in
    // box, comes before last. That makes four windows at indexes 0 to 3, and 4 is the first index
    // out of range.
    EXPECT_EQ((std::vector<std::string>{"label", "box", "inner", "last"}), names);
    EXPECT_FALSE(w->GetDlgChild("box")->IsShow());
    EXPECT_TRUE(w->GetDlgChild("last")->IsShow());
    for (int bad : {-1, 4, INT_MAX, INT_MIN}) EXPECT_EQ(nullptr, w->GetResWnd(bad)) << bad;

    // A resource window deleted by someone else is no longer answered.
    delete w->GetDlgChild("label");
    EXPECT_EQ(nullptr, w->GetResWnd(0));
    EXPECT_EQ(nullptr, w->GetDlgChild("label"));

    // Rebuilding replaces the layout's windows; deleting the window takes them.
    ASSERT_EQ(1, w->ReCreateRes(small.c_str()));
    for (int id : ids) EXPECT_EQ(nullptr, QorSim::FindWnd(id)) << id;
    std::vector<int> rebuilt;
    for (int i = 0; CQorWnd* r = w->GetResWnd(i); ++i) rebuilt.push_back(r->GetWndID());
    ASSERT_EQ(4u, rebuilt.size());
    w.reset();
    for (int id : rebuilt) EXPECT_EQ(nullptr, QorSim::FindWnd(id)) << id;
}

TEST_F(Gui, AnUnreadableLayoutAnswersZeroAndLeavesTheWindowAsItWas) {
    // Seventy opened lists are matched by seventy closing pairs and a last brace, so the text is
    // well-formed JSON and its depth is the one reason to refuse it.
    std::string deep = R"({"name": "d0")";
    for (int i = 1; i <= 70; ++i)
        deep += R"(, "children": [{"name": "d)" + std::to_string(i) + "\"";
    for (int i = 1; i <= 70; ++i) deep += "}]";
    deep += "}";
    // Each entry pairs a label for failure messages with the layout text. The two large numbers
    // are 4294967296, one more than an unsigned 32-bit value can hold, so a reader that cut them
    // to 32 bits would see 0 and accept them.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "{\"name\": \"x\", "},
        {"empty file", ""},
        {"a list", "[]"},
        {"unknown class", R"({"children": [{"class": "CQorButton"}]})"},
        {"short rect", R"({"rect": [1, 2, 3]})"},
        {"real in rect", R"({"rect": [1, 2, 3.5, 4]})"},
        {"rect out of range", R"({"rect": [1, 2, 3, 4294967296]})"},
        {"text not a string", R"({"text": 5})"},
        {"children not a list", R"({"children": {"name": "x"}})"},
        {"style too big", R"({"style": 4294967296})"},
        {"show a string", R"({"show": "yes"})"},
        {"too deep", deep},
        {"bad escape before a high byte", "{\"text\": \"\\\xB0\xA1\"}"},
    };
    // The window starts with values the failing calls would visibly change: text "keep" against
    // "t", group 6 against 0, and holder as parent against none. The holder is left uncreated so
    // that a Create that fails halfway would also show.
    auto w = New();
    ASSERT_EQ(1, w->CreateWnd("keep", 1, 2, 3, 4, 5, nullptr, "", 6, 0));
    auto holder = New();
    holder->AttachChild(w.get(), false);
    for (const auto& c : cases) {
        // The same file is overwritten for each case and then tried through all three ways in:
        // rebuilding, creating from a layout, and creating from parameters with a layout.
        const std::string file = Write("bad.json", c.second);
        EXPECT_EQ(0, w->ReCreateRes(file.c_str())) << c.first;
        EXPECT_EQ(0, holder->Create(file.c_str(), nullptr)) << c.first;
        EXPECT_EQ(0, w->CreateWnd("t", 0, 0, 1, 1, 0, nullptr, file.c_str(), 0, 0)) << c.first;
    }
    // An absent file, an empty name, a directory and null all count as unreadable. CreateWnd is
    // left out of this loop because it takes an empty or null layout name to mean no children, and
    // succeeds.
    for (const char* name : {"no/such/file.json", "", ".", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(0, w->ReCreateRes(name)) << (name ? name : "null");
        EXPECT_EQ(0, w->Create(name, nullptr)) << (name ? name : "null");
    }
    EXPECT_EQ("keep", w->GetQorWndText());
    EXPECT_EQ(6, w->GetGroupID());
    EXPECT_TRUE(w->IsCreated());
    EXPECT_TRUE(w->GetChildren().empty());
    EXPECT_EQ(holder.get(), w->GetParent());
    EXPECT_EQ(1u, holder->GetChildren().size());
    EXPECT_FALSE(holder->IsCreated());
}

TEST_F(Gui, LayoutTextsKeepTheirBytesAndRelativeNamesUseTheRoot) {
    // GBK "中文" as raw bytes, an escaped Latin-1 byte, and a UTF-8 escape.
    const std::string file =
        Write("gbk.json",
              "\xEF\xBB\xBF{\"text\": \"\xD6\xD0\xCE\xC4\", \"children\": [{\"name\": "
              "\"\\u00e9\\u4e2d\\\\\"}]}");
    auto w = New();
    ASSERT_EQ(1, w->Create(file.c_str(), nullptr));
    EXPECT_EQ("\xD6\xD0\xCE\xC4", w->GetQorWndText());
    ASSERT_NE(nullptr, w->GetResWnd(0));
    EXPECT_EQ("\xE9\xE4\xB8\xAD\\", w->GetResWnd(0)->GetWndName());

    // The same name in another root is another file.
    QorSim::SetLayoutRoot(dir + "/nowhere");
    EXPECT_EQ(0, w->ReCreateRes(file.c_str()));
    EXPECT_EQ(1, w->ReCreateRes((dir + "/" + file).c_str()));  // absolute names need no root
}

TEST_F(Gui, CreateWndPlacesTheWindowFromItsParameters) {
    const std::string kids = Write("kids.json", R"({"name": "ignored", "text": "ignored",
        "children": [{"name": "a"}, {"name": "b"}]})");
    auto parent = New();
    auto w = New();
    // The numbers are left, top, width and height, so the rectangle ends at 10 + 30 = 40 and 20 +
    // 40 = 60. With a layout given here, only its children are used: the window's text stays
    // "hello". The last argument 3 leaves the window hidden and disabled, and 0 below leaves it
    // shown and enabled.
    ASSERT_EQ(1, w->CreateWnd("hello", 10, 20, 30, 40, 0x11, parent.get(), kids.c_str(), 9, 3));
    EXPECT_EQ(parent.get(), w->GetParent());
    EXPECT_EQ("hello", w->GetQorWndText());
    tagRECT rc{};
    w->GetWindowRect(rc);
    ExpectRect(Rect(10, 20, 40, 60), rc);
    EXPECT_EQ(0x11u, w->GetStyle());
    EXPECT_EQ(9, w->GetGroupID());
    EXPECT_FALSE(w->IsShow());
    EXPECT_FALSE(w->IsEnable());
    EXPECT_NE(nullptr, w->GetDlgChild("b"));
    EXPECT_EQ(w.get(), w->GetDlgChild("a")->GetModuleWnd());

    // Created again without a layout and at the top level: the old children go.
    const int a = w->GetDlgChild("a")->GetWndID();
    // Creating again starts over. The parent is dropped on both sides, null text becomes empty, a
    // width of -5 is kept as 0, and the children of the earlier layout are deleted.
    ASSERT_EQ(1, w->CreateWnd(nullptr, 0, 0, -5, -5, 0, nullptr, nullptr, 0, 0));
    EXPECT_EQ(nullptr, QorSim::FindWnd(a));
    EXPECT_EQ(nullptr, w->GetParent());
    EXPECT_TRUE(parent->GetChildren().empty());
    EXPECT_EQ("", w->GetQorWndText());
    EXPECT_EQ(0, w->GetQorWndWidth());
    EXPECT_TRUE(w->IsShow() && w->IsEnable());
    EXPECT_EQ(nullptr, w->GetModuleWnd());
}

// ------------------------------------------------------------- hierarchy

TEST_F(Gui, NoWindowBecomesItsOwnAncestor) {
    auto top = New();
    auto mid = New();
    auto low = New();
    ASSERT_EQ(1, mid->CreateWnd("", 0, 0, 9, 9, 0, top.get(), "", 0, 0));
    ASSERT_EQ(1, low->CreateWnd("", 0, 0, 9, 9, 0, mid.get(), "", 0, 0));
    const std::string file = Write("one.json", R"({"name": "one"})");

    // Low is below top, so making it top's parent would close a loop, and walks up to the root
    // would not end. Create and CreateWnd answer 0. AttachChild is judged by its effect, so the
    // unchanged parent and root are the check. The refusal must also come before top is marked as
    // created.
    EXPECT_EQ(0, top->Create(file.c_str(), low.get()));
    EXPECT_EQ(0, top->CreateWnd("", 0, 0, 1, 1, 0, top.get(), "", 0, 0));
    top->AttachChild(top.get(), false);
    low->AttachChild(top.get(), true);
    EXPECT_EQ(nullptr, top->GetParent());
    EXPECT_EQ(top.get(), low->GetRootWnd());
    EXPECT_FALSE(top->IsCreated());

    // Deleting a parent leaves the windows it does not own at the top level.
    mid.reset();
    EXPECT_EQ(nullptr, low->GetParent());
    EXPECT_TRUE(top->GetChildren().empty());
}

TEST_F(Gui, BindingByNameTakesTheNamedChildsPlace) {
    const std::string file = Write("bind.json", R"({"children": [
        {"name": "first"}, {"name": "slot", "text": "Slot", "rect": [1, 2, 3, 4]}, {"name": "after"}]})");
    auto dlg = New();
    ASSERT_EQ(1, dlg->Create(file.c_str(), nullptr));
    // The pointer is good only until the binding below deletes this window, so the id is taken now
    // for the later lookup.
    CQorWnd* slot = dlg->GetDlgChild("slot");
    const int slotId = slot->GetWndID();
    auto mine = New("CQorEditBox");

    // The bound window takes over the old one's name, text, rectangle and parent. It also takes
    // its position among the children and among the layout's windows, index 1 in both, so code
    // that goes by index keeps working.
    ASSERT_TRUE(dlg->GetDlgChild(*mine, "slot"));
    EXPECT_EQ(nullptr, QorSim::FindWnd(slotId));  // the layout's window is gone
    EXPECT_EQ(mine.get(), dlg->GetDlgChild("slot"));
    EXPECT_EQ(mine.get(), dlg->GetResWnd(1));
    EXPECT_EQ(dlg.get(), mine->GetParent());
    EXPECT_EQ("Slot", mine->GetQorWndText());
    tagRECT rc{};
    mine->GetWindowRect(rc);
    ExpectRect(Rect(1, 2, 3, 4), rc);
    ASSERT_EQ(3u, dlg->GetChildren().size());
    EXPECT_EQ(mine.get(), dlg->GetChildren()[1]);
    EXPECT_TRUE(dlg->GetDlgChild(*mine, "slot"));  // already there

    // A binding is refused when no child has the name, when the window would be put inside itself,
    // and when it is another window's scroll bar, which has to stay where it is.
    EXPECT_FALSE(dlg->GetDlgChild(*mine, "nothing"));
    EXPECT_FALSE(dlg->GetDlgChild(*dlg, "first"));  // not into itself
    EXPECT_FALSE(dlg->GetDlgChild(*mine->GetVScrollBar(), "first"));

    // The bound window is still the script's: deleting the dialog leaves it.
    dlg.reset();
    EXPECT_EQ(nullptr, mine->GetParent());
}

TEST_F(Gui, StyleBitsReachEveryDescendantButNotTheWindow) {
    auto w = New();
    ASSERT_EQ(1, w->Create(Sample("small.json").c_str(), nullptr));
    // SetStyle replaces the whole value and AddStyle adds bits to it, which gives 0x100 | 0x1 =
    // 0x101. The children show exactly 0x80000000, so neither of these two calls passes anything
    // down. The window called inner lies inside box, so the last call has to go deeper than direct
    // children.
    w->SetStyle(0x100);
    w->AddStyle(0x1);
    w->AddStyle2AllChild(0x80000000u);
    EXPECT_EQ(0x101u, w->GetStyle());
    EXPECT_EQ(0x80000000u, w->GetDlgChild("inner")->GetStyle());
    EXPECT_EQ(0x80000000u, w->GetDlgChild("label")->GetStyle());
}

TEST_F(Gui, CopyingTakesAttributesAndADeepCopyTheChildren) {
    auto src = New();
    ASSERT_EQ(1, src->Create(Sample("small.json").c_str(), nullptr));
    src->SetMouseOverDesc("tip");
    src->SetWndTextColor(TEXT_COLOR_SEL{1, 2}, 0xFF00FF00u);
    src->SetFont("KaiTi", 20);

    auto flat = New();
    // The name is set first to show that a copy leaves the target's own name alone.
    flat->SetWndName("flat");
    ASSERT_EQ(1, flat->CopyFromWnd(src.get(), false));
    EXPECT_EQ("flat", flat->GetWndName());
    EXPECT_EQ("Panel", flat->GetQorWndText());
    EXPECT_STREQ("tip", flat->GetMouseOverDesc());
    EXPECT_EQ(0xFF00FF00u, flat->GetWndTextColor(TEXT_COLOR_SEL{1, 2}));
    EXPECT_STREQ("KaiTi", flat->GetFontName());
    EXPECT_EQ(nullptr, flat->GetDlgChild("label"));

    auto deep = New();
    ASSERT_EQ(1, deep->CopyFromWnd(src.get(), true));
    CQorWnd* inner = deep->GetDlgChild("inner");
    ASSERT_NE(nullptr, inner);
    // A deep copy makes new windows of the same classes. They belong to the target, which becomes
    // their module window.
    EXPECT_NE(src->GetDlgChild("inner"), inner);
    EXPECT_STREQ("CQorEditBox", inner->GetWndClassName());
    EXPECT_EQ("Inner", inner->GetQorWndText());
    EXPECT_EQ(deep.get(), inner->GetModuleWnd());

    // From itself, from nothing, and from one of the windows the copy drops.
    EXPECT_EQ(0, deep->CopyFromWnd(deep.get(), true));
    EXPECT_EQ(0, deep->CopyFromWnd(nullptr, true));
    // The source is one of the target's own children, which the copy throws away. Its attributes
    // and children must therefore be read before the old ones are deleted. Afterwards the target
    // stands in for box: it has no text, holds inner directly, and has no box below it.
    ASSERT_EQ(1, deep->CopyFromWnd(deep->GetDlgChild("box"), true));
    EXPECT_EQ("", deep->GetQorWndText());
    EXPECT_NE(nullptr, deep->GetDlgChild("inner"));
    EXPECT_EQ(nullptr, deep->GetDlgChild("box"));
}

// ------------------------------------------------------------ coordinates

TEST_F(Gui, ScreenAndWindowCoordinatesGoThroughEveryAncestor) {
    auto top = New();
    auto mid = New();
    auto low = New();
    top->SetWindowRect(Rect(100, 200, 900, 800));
    // A window's place is relative to its parent, so mid starts on the screen at 100 + 10, 200 +
    // 20 = (110, 220) and low at 110 + 1, 220 + 2 = (111, 222). The local left edge -5 in low is
    // thus 106 on the screen.
    ASSERT_EQ(1, mid->CreateWnd("", 10, 20, 300, 300, 0, top.get(), "", 0, 0));
    ASSERT_EQ(1, low->CreateWnd("", 1, 2, 50, 50, 0, mid.get(), "", 0, 0));

    struct Case {
        CQorWnd* wnd;
        tagRECT local, screen;
    };
    const std::vector<Case> cases = {
        {top.get(), Rect(0, 0, 10, 10), Rect(100, 200, 110, 210)},
        {mid.get(), Rect(0, 0, 10, 10), Rect(110, 220, 120, 230)},
        {low.get(), Rect(-5, 3, 7, 9), Rect(106, 225, 118, 231)},
    };
    for (const Case& c : cases) {
        tagRECT rc = c.local;
        c.wnd->WndToScreen(rc);
        ExpectRect(c.screen, rc);
        c.wnd->ScreenToWnd(rc);
        ExpectRect(c.local, rc);
    }

    QorSim::SetCursorPos(150, 260);
    const TPos at = low->GetCursorPos();
    // The cursor is at 150, 260 on the screen, so low sees it at 39, 38.
    EXPECT_EQ(150 - 111, at.x);
    EXPECT_EQ(260 - 222, at.y);

    // Far-off values wrap instead of overflowing.
    tagRECT far = Rect(INT_MAX, INT_MIN, INT_MAX, INT_MIN);
    low->WndToScreen(far);
    low->ScreenToWnd(far);
    ExpectRect(Rect(INT_MAX, INT_MIN, INT_MAX, INT_MIN), far);
    // The true width is 4294967295, which as a wrapped 32-bit int is -1. CreateWnd turns a
    // negative size into 0, but a rectangle set directly is kept as it is.
    top->SetWindowRect(Rect(INT_MIN, 0, INT_MAX, 1));
    EXPECT_EQ(-1, top->GetQorWndWidth());
}

// ----------------------------------------------------------------- events

TEST_F(Gui, EventsReachAnInstalledHandlerElseTheWindowsOwnHandling) {
    const std::string file = Write("ev.json", R"({"name": "ev", "children": [{"name": "kid"}]})");
    // The handler is declared before the windows that use it, so it is destroyed after them and
    // can still take an event from their deletion.
    Handler h;
    auto hooked = New();
    auto plain = New();
    hooked->RegisterPyHandler(&h);

    for (CQorWnd* w : {hooked.get(), plain.get()}) {
        ASSERT_EQ(1, w->Create(file.c_str(), nullptr));
        w->ShowQorWnd(true);  // no change, no event
        w->ShowQorWnd(false);
        w->SetWindowRect(Rect(1, 2, 3, 4));
        // Fading in shows the window, which was hidden two lines above, so it accounts for the
        // second OnWndShow, the one ending in 1.
        w->FadeQorWnd(true, 100);
        ASSERT_EQ(1, w->DestroyWnd());
        EXPECT_EQ(0, w->DestroyWnd());  // nothing left to destroy
    }
    // DestroyWnd ends the created state but keeps the object and its id, so one string serves for
    // all events, including those after the window is created again.
    const std::string id = std::to_string(hooked->GetWndID());
    // The order is part of the contract: OnCreate comes before OnResCreate, and OnPreDestroy
    // before OnDestroyed. The resource name is passed as the caller gave it, without the layout
    // root. The second DestroyWnd adds no event.
    EXPECT_EQ((std::vector<std::string>{"OnCreate(" + id + ")", "OnResCreate(" + id + ",ev.json)",
                                        "OnWndShow(" + id + ",0)", "OnSetWindowRect(" + id + ")",
                                        "OnWndShow(" + id + ",1)", "OnPreDestroy(" + id + ")",
                                        "OnDestroyed(" + id + ")"}),
              h.events);
    // The window's own handling leaves a note in the journal. The note is missing for the hooked
    // window and present for the plain one, so a handler replaces that handling and does not run
    // beside it.
    for (const char* own :
         {"OnCreate", "OnResCreate", "OnWndShow", "OnSetWindowRect", "OnPreDestroy"}) {
        EXPECT_FALSE(Has(Ops(hooked->GetWndID()), own)) << own;
        EXPECT_TRUE(Has(Ops(plain->GetWndID()), own)) << own;
    }
    EXPECT_FALSE(hooked->IsCreated());
    EXPECT_EQ(nullptr, hooked->GetDlgChild("kid"));

    // Deleting a created window tells its handler; an uncreated one says nothing.
    ASSERT_EQ(1, hooked->Create(file.c_str(), nullptr));
    h.events.clear();
    hooked.reset();
    // Deletion sends OnPreDestroy alone. OnDestroyed belongs to DestroyWnd, after which the object
    // still exists.
    EXPECT_EQ((std::vector<std::string>{"OnPreDestroy(" + id + ")"}), h.events);
    auto never = New();
    never->RegisterPyHandler(&h);
    h.events.clear();
    never.reset();
    EXPECT_TRUE(h.events.empty());
}

TEST_F(Gui, AWindowDeletedByItsHandlerDuringAnEventIsLeftAlone) {
    const std::string file = Write("gone.json", R"({"children": [{"name": "kid"}]})");
    // Each case pairs an event with the call that raises it. The handler deletes the window inside
    // that call, so when the event returns the call must not touch the window again.
    const std::vector<std::pair<std::string, std::function<void(CQorWnd*)>>> cases = {
        {"OnCreate", [&](CQorWnd* w) { w->Create(file.c_str(), nullptr); }},
        {"OnResCreate", [&](CQorWnd* w) { w->ReCreateRes(file.c_str()); }},
        {"OnWndShow", [](CQorWnd* w) { w->ShowQorWnd(false); }},
        {"OnSetWindowRect", [](CQorWnd* w) { w->SetWindowRect(Rect(0, 0, 5, 5)); }},
        {"OnPreDestroy", [](CQorWnd* w) { w->DestroyWnd(); }},
    };
    for (const auto& c : cases) {
        Handler h;
        CQorWnd* w = CQorWndClass::CreateQorWndobject("CQorListCtrl2");
        const int id = w->GetWndID();
        // The first two events come from loading a layout, so their windows start uncreated. The
        // others need a created window. That is done before the handler is registered, so h.events
        // holds nothing from the setup.
        if (c.first != "OnCreate" && c.first != "OnResCreate") {
            ASSERT_EQ(1, w->Create(file.c_str(), nullptr));
        }
        w->RegisterPyHandler(&h);
        h.on[c.first] = [&](int) {
            // Taking the handler off first keeps the deletion from sending OnPreDestroy to it.
            // Otherwise that event, and not the one under test, would be last in the list.
            w->RegisterPyHandler(nullptr);  // as a script that deletes its window
            delete w;
        };
        c.second(w);
        // The pointer w is dangling here, so the check goes by id.
        EXPECT_EQ(nullptr, QorSim::FindWnd(id)) << c.first;
        ASSERT_FALSE(h.events.empty()) << c.first;
        // The tested event must be the last one, which shows that nothing was sent after the
        // deletion. Only the start is compared because some events carry extra text after the id.
        EXPECT_EQ(0u, h.events.back().find(c.first + "(" + std::to_string(id))) << h.events.back();
    }
}

using qortest::RunOnSmallStack;

TEST_F(Gui, ChildMessagesClimbToTheFirstAncestorWithAHandler) {
    QorSim::g_recording = false;  // thousands of notes are of no interest here
    Handler h;
    auto top = New();
    top->RegisterPyHandler(&h);
    // Built from the bottom up; chain[0] is the deepest window.
    std::vector<std::unique_ptr<CQorWnd>> chain;
    chain.push_back(New());
    for (int i = 1; i < 20000; ++i) {
        chain.push_back(New());
        // Each new window becomes the parent of the one before it, and top goes above the last. A
        // message from chain[0] thus passes 20000 windows before it meets a handler. Ownership
        // stays with the vector, not with the parents.
        chain[i]->AttachChild(chain[i - 1].get(), false);
    }
    top->AttachChild(chain.back().get(), false);
    CQorWnd* sender = chain.front().get();
    // The climb runs on a small stack, so it has to be a loop. A call per ancestor would need
    // stack for 20000 levels.
    RunOnSmallStack([&] { sender->SendMsgToParent(CTRL_MSG{sender, 1, 0xFFFFFFFFu, 3}); });
    ASSERT_EQ((std::vector<std::string>{Ev("OnChildmsg", *top)}), h.events);
    EXPECT_EQ(sender, h.childMsgs[0].pSender);
    EXPECT_EQ(0xFFFFFFFFu, h.childMsgs[0].nParam2);

    // The nearest handler takes it; the window's own handling passes it on,
    // and a sender that is no window arrives as none.
    QorSim::g_recording = true;
    Handler near;
    CQorWnd* mid = chain[2].get();
    mid->RegisterPyHandler(&near);
    // The message starts at chain[1], which has no handler and passes it to its parent chain[2],
    // where near takes it. Top's handler gets nothing more. The sender 0x1234 points to no object,
    // so it must be compared with the live windows and not dereferenced.
    chain[1]->OnChildMsg(CTRL_MSG{reinterpret_cast<CQorWnd*>(0x1234), 7, 8, 9});
    ASSERT_EQ((std::vector<std::string>{Ev("OnChildmsg", *mid)}), near.events);
    EXPECT_EQ(nullptr, near.childMsgs[0].pSender);
    EXPECT_EQ(1u, h.events.size());

    // Without a parent the message goes nowhere.
    top->SendMsgToParent(CTRL_MSG{top.get(), 0, 0, 0});
    EXPECT_EQ(1u, h.events.size());
}

TEST_F(Gui, TheWindowsOwnHandlingAnswersForItself) {
    auto w = New();
    EXPECT_EQ(0, w->OnPreShowtMouseDesc());
    w->SetMouseOverDesc("tip");
    EXPECT_EQ(1, w->OnPreShowtMouseDesc());
    w->SetMouseOverDesc(nullptr);
    EXPECT_EQ(0, w->OnPreShowtMouseDesc());
    // Without a handler the drag target is returned unchanged, negative values included.
    const TPos to = w->OnDrag(TPos{1, 2}, TPos{-3, 4});
    EXPECT_EQ(-3, to.x);
    EXPECT_EQ(4, to.y);
    EXPECT_EQ(1, w->OnCommand(5, 6));
    EXPECT_FALSE(w->OnSetCursor());
    w->OnMouseWheel(1, -120, 3, 4);
    const QorSim::JournalEntry& wheel = QorSim::Journal(w->GetWndID()).back();
    EXPECT_EQ("OnMouseWheel", wheel.op);
    ASSERT_EQ(4u, wheel.args.size());
    // The second argument is the wheel's movement, and it must keep its sign in the journal.
    EXPECT_EQ(-120, wheel.args[1].i);

    w->SetQorWndText("abc\xB0\xA1");
    // The answer is the text's length in bytes: three letters and two high bytes make 5.
    EXPECT_EQ(5, w->SendMessageA(0x000E, 0, 0));
    EXPECT_EQ(0, w->SendMessageA(0x0010, 1, -1));

    w->RegisterAccelKey(true, false, false, 'K', 65535, false, false);
    EXPECT_TRUE(w->IsHookShortcut('K', 0, 0));
    // 'K' + 256 has the same low byte as 'K', so a key cut down to eight bits would match wrongly.
    EXPECT_FALSE(w->IsHookShortcut('K' + 256, 0, 0));
    // The key is taken off with the same modifier flags it was registered with.
    w->UnRegisterAccelKey(true, false, false, 'K', false);
    EXPECT_FALSE(w->IsHookShortcut('K', 0, 0));
}

TEST_F(Gui, OneWindowIsActiveAndColoursAreKeptPerSelector) {
    auto a = New();
    auto b = New();
    a->SetActive();
    b->SetActive();
    EXPECT_FALSE(a->IsActive());
    EXPECT_TRUE(b->IsActive());
    // The active window is deleted while active, so the record of it must not be left pointing at
    // freed memory when the next SetActive looks at it.
    b.reset();
    a->SetActive();  // the one that was active is gone
    EXPECT_TRUE(a->IsActive());

    a->SetWndTextColor(TEXT_COLOR_SEL{1, 2}, 0xFF000000u);
    a->SetWndTextBcColor(TEXT_COLOR_SEL{-1, 0}, 7u);
    EXPECT_EQ(0xFF000000u, a->GetWndTextColor(TEXT_COLOR_SEL{1, 2}));
    // Both members of the selector count and so does their order: {1, 2} and {2, 1} are different
    // keys. Text and background colours are kept apart, so the second setter leaves the first
    // colour as it was.
    EXPECT_NE(0xFF000000u, a->GetWndTextColor(TEXT_COLOR_SEL{2, 1}));
    EXPECT_EQ(7u, a->GetWndTextBcColor(TEXT_COLOR_SEL{-1, 0}));
    EXPECT_NE(7u, a->GetWndTextBcColor(TEXT_COLOR_SEL{-1, -1}));
    EXPECT_EQ(0xFF000000u, a->GetWndTextColor(TEXT_COLOR_SEL{1, 2}));

    // Values are clamped to the range 0 to 1: 2.5 becomes 1 and -1 becomes 0. Both ends are exact
    // as floats, so comparing for equality is sound.
    a->SetTransparent(2.5f);
    EXPECT_EQ(1.0f, a->GetTransparent());
    a->SetTransparent(-1.0f);
    EXPECT_EQ(0.0f, a->GetTransparent());
}

// ------------------------------------------------------------ scroll bars

TEST_F(Gui, EveryWindowButAScrollBarHasTwoThatDieWithIt) {
    auto w = New("CQorListBox");
    w->SetWindowRect(Rect(0, 0, 200, 100));
    CQorScrollBar* h = w->GetHScrollBar();
    CQorScrollBar* v = w->GetVScrollBar();
    ASSERT_NE(nullptr, h);
    ASSERT_NE(nullptr, v);
    EXPECT_NE(static_cast<CQorWnd*>(h), v);
    EXPECT_EQ(h, w->GetHScrollBar());
    EXPECT_EQ(v, w->GetVScrollBar());
    for (CQorScrollBar* bar : {h, v}) {
        EXPECT_STREQ("CQorScrollBar", bar->GetWndClassName());
        EXPECT_EQ(w.get(), bar->GetParent());
        EXPECT_EQ(bar, QorSim::FindWnd(bar->GetWndID()));
        // A bar has no bars of its own, which keeps the making of windows and bars from going on
        // without end.
        EXPECT_EQ(nullptr, bar->GetHScrollBar());
        bar->DetachFromParent();  // a bar stays in its window
        EXPECT_EQ(w.get(), bar->GetParent());
    }
    // Bars name the window as their parent but are left out of its child list, so code that walks
    // the children does not meet them.
    EXPECT_TRUE(w->GetChildren().empty());

    auto other = New();
    other->AttachChild(h, true);  // nor can it be handed to another window
    EXPECT_TRUE(other->GetChildren().empty());
    // Creating a bar from a layout succeeds, yet the parent passed in is ignored and the bar stays
    // with its window.
    EXPECT_EQ(1, h->Create(Sample("small.json").c_str(), other.get()));
    EXPECT_EQ(w.get(), h->GetParent());

    auto lone = New("CQorScrollBar");
    EXPECT_EQ(nullptr, lone->GetHScrollBar());
    EXPECT_EQ(nullptr, lone->GetVScrollBar());

    // The ids are read before the window goes, because h and v dangle afterwards.
    const int hid = h->GetWndID(), vid = v->GetWndID();
    w.reset();
    EXPECT_EQ(nullptr, QorSim::FindWnd(hid));
    EXPECT_EQ(nullptr, QorSim::FindWnd(vid));
}

// -------------------------------------------------------------------- log

TEST(Log, OneLinePerCallWithTheMessageKeptExactly) {
    // This test does not use the fixture, so it turns capture on and off and removes its file
    // itself. The process id in the name keeps test processes running side by side apart.
    const std::string path = ::testing::TempDir() + "qorgui_wnd_log_" + std::to_string(qortest::ProcessId());
    std::remove(path.c_str());
    QorCommon::QorLogSetFile(path.c_str());
    QorCommon::QorLogSetCapture(true);
    QorCommon::QorLogClearCaptured();

    const std::string longText(5000, 'x');
    // The result is the length of the formatted message in bytes, without the level prefix or the
    // line end that the file shows.
    EXPECT_EQ(std::strlen(" PyX  ERROR id is -17"),
              QorCommon::QorLog(3, " PyX  ERROR id is %d", -17));
    // The message has 5000 characters plus the exclamation mark, so a fixed buffer smaller than
    // that would cut it.
    EXPECT_EQ(5001u, QorCommon::QorLog(2, "%s!", longText.c_str()));
    EXPECT_EQ(4u, QorCommon::QorLog(3, "\xD6\xD0\xCE\xC4"));
    // An empty message still makes a line, which appears in the file as the level and a space.
    EXPECT_EQ(0u, QorCommon::QorLog(3, "%s", ""));
    // With echo off a line is kept in the capture but not written to the file. That is why the
    // file has four lines and the capture five.
    QorCommon::QorLogSetEcho(false);
    QorCommon::QorLog(1, "kept only");
    QorCommon::QorLogSetEcho(true);
    QorCommon::QorLogSetFile(nullptr);

    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ("[3]  PyX  ERROR id is -17\n[2] " + longText + "!\n[3] \xD6\xD0\xCE\xC4\n[3] \n",
              written);

    const auto& lines = QorCommon::QorLogCaptured();
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ(" PyX  ERROR id is -17", lines[0].message);
    EXPECT_EQ(3, lines[0].level);
    EXPECT_EQ(longText + "!", lines[1].message);
    EXPECT_EQ(2, lines[1].level);
    EXPECT_EQ("kept only", lines[4].message);
    QorCommon::QorLogClearCaptured();
    EXPECT_TRUE(QorCommon::QorLogCaptured().empty());
    QorCommon::QorLogSetCapture(false);
    std::remove(path.c_str());
}

}  // namespace
