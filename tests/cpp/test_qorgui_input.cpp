// The GUI's input routing: which window each raw input reaches (hit order,
// hidden and disabled windows passed through), the capture while a button is
// held, the keyboard focus, and windows deleted by their scripts mid-event.

#include "QuietHandler.h"
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QorGUI/QorInput.h"
#include "QorGUI/QorWnd.h"

namespace {

using QorInput::Button;

// One handler for every window: the input events it hears, in order, as
// "Name window x,y", and a window to delete when it hears a given event.
class Log : public QuietHandler {
public:
    std::vector<std::string> lines;
    std::map<int, std::string> names;
    std::string deleteOn;                        // an event name
    std::unique_ptr<CQorWnd>* victim = nullptr;  // deleted on it, when the window told

    TPos OnDrag(int w, const TPos& from, const TPos& to) override {
        Note("Drag", w, Xy(from.x, from.y) + ">" + Xy(to.x, to.y));
        return TPos{to.x, 0};  // where the drag got to: the next one starts there
    }
    void OnMouseEnter(int w) override { Note("Enter", w); }
    void OnMouseLeave(int w) override { Note("Leave", w); }
    void OnChar(int w, unsigned int ch, unsigned int) override {
        Note("Char", w, std::to_string(ch));
    }
    void OnImeChar(int w, unsigned int ch, unsigned int) override {
        Note("ImeChar", w, std::to_string(ch));
    }
    void OnKeyDown(int w, int vk, int) override { Note("KeyDown", w, std::to_string(vk)); }
    void OnKeyUp(int w, int vk, int) override { Note("KeyUp", w, std::to_string(vk)); }
    void OnMouseWheel(int w, unsigned int, short delta, int x, int y) override {
        Note("Wheel", w, std::to_string(delta) + " " + Xy(x, y));
    }
    void OnMouseMove(int w, int x, int y) override { Note("Move", w, Xy(x, y)); }
    void OnLButtonDBClick(int w, int x, int y) override { Note("DBClick", w, Xy(x, y)); }
    void OnLButtonDown(int w, int x, int y) override { Note("Down", w, Xy(x, y)); }
    void OnLButtonUp(int w, int x, int y) override { Note("Up", w, Xy(x, y)); }
    void OnRButtonDown(int w, int x, int y) override { Note("RDown", w, Xy(x, y)); }
    void OnRButtonUp(int w, int x, int y) override { Note("RUp", w, Xy(x, y)); }

private:
    static std::string Xy(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    void Note(const char* event, int wid, const std::string& args = "") {
        lines.push_back(std::string(event) + " " + names[wid] + (args.empty() ? "" : " " + args));
        if (victim && *victim && (*victim)->GetWndID() == wid && deleteOn == event) victim->reset();
    }
};

// On the screen:
//   a   (0,0)-(100,100), top level
//   c1  (10,10)-(60,60), a's first child
//   g   (5,70)-(30,95), c1's child, outside its parent
//   c2  (40,40)-(90,90), a's second child, over part of c1
//   b   (80,80)-(150,150), a later top level, over a's corner
//   u   (200,0)-(300,50), top level; v (200,0)-(250,50) above it
class Input : public ::testing::Test {
protected:
    Log log;
    std::map<std::string, std::unique_ptr<CQorWnd>> w;

    void SetUp() override {
        // Whatever earlier tests left held or hovered is gone with their windows.
        QorInput::ButtonUp(Button::Left);
        QorInput::PointerLeft();
        Make("a", 0, 0, 100, 100, nullptr);
        Make("c1", 10, 10, 50, 50, "a");
        Make("g", -5, 60, 25, 25, "c1");
        Make("c2", 40, 40, 50, 50, "a");
        Make("b", 80, 80, 70, 70, nullptr);
        Make("u", 200, 0, 100, 50, nullptr);
        Make("v", 200, 0, 50, 50, nullptr);
        log.victim = &w["v"];
    }

    void Make(const char* name, int x, int y, int width, int height, const char* parent) {
        auto& wnd = w[name];
        wnd.reset(CQorWndClass::CreateQorWndobject("CQorWnd"));
        ASSERT_EQ(1, wnd->CreateWnd("", x, y, width, height, 0, parent ? w[parent].get() : nullptr,
                                    "", 0, 0));
        wnd->RegisterPyHandler(&log);
        log.names[wnd->GetWndID()] = name;
    }

    // The log since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> lines;
        lines.swap(log.lines);
        return lines;
    }
};

using Lines = std::vector<std::string>;

TEST_F(Input, ThePointerReachesTheTopmostWindowTakingInput) {
    enum Change { None, Hide, Disable };
    const struct Case {
        const char* what;
        const char* changed;
        Change change;
        int x, y;
        const char* hit;  // null: no window
        const char* local;
    } cases[] = {
        {"a child lies above its parent", nullptr, None, 20, 20, "c1", "10,10"},
        {"a later sibling above an earlier one", nullptr, None, 45, 45, "c2", "5,5"},
        {"a child is not clipped to its parent", nullptr, None, 10, 80, "g", "5,10"},
        {"a later top level above an earlier one", nullptr, None, 85, 85, "b", "5,5"},
        {"the parent where no child is", nullptr, None, 95, 5, "a", "95,5"},
        {"right and bottom edges are outside", nullptr, None, 150, 100, nullptr, nullptr},
        {"a hidden window is passed through", "c2", Hide, 45, 45, "c1", "35,35"},
        {"a disabled window is passed through", "b", Disable, 85, 85, "c2", "45,45"},
        {"so are the children of a disabled one", "c1", Disable, 10, 80, "a", "10,80"},
        {"and of a hidden one", "a", Hide, 20, 20, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQorWnd* changed = c.changed ? w[c.changed].get() : nullptr;
        if (c.change == Hide) changed->ShowQorWnd(false);
        if (c.change == Disable) changed->EnableWindow(false);
        Take();

        const QorInput::PointerStep step = QorInput::PointerMoved(c.x, c.y);
        CQorWnd* want = c.hit ? w[c.hit].get() : nullptr;
        EXPECT_EQ(want, QorInput::WindowAt(c.x, c.y));
        EXPECT_EQ(want, step.mouse.Live());
        EXPECT_EQ(want, QorInput::WindowOver());
        EXPECT_FALSE(step.dragged);
        const Lines none;
        const Lines entered{
            std::string("Enter ") + (c.hit ? c.hit : ""),
            std::string("Move ") + (c.hit ? c.hit : "") + " " + (c.local ? c.local : "")};
        EXPECT_EQ(c.hit ? entered : none, Take());

        QorInput::PointerLeft();
        if (c.change == Hide) changed->ShowQorWnd(true);
        if (c.change == Disable) changed->EnableWindow(true);
    }
}

TEST_F(Input, AHeldButtonKeepsTheMouseOnItsWindowUntilItComesUp) {
    QorInput::PointerMoved(20, 20);
    EXPECT_EQ(w["c1"].get(), QorInput::ButtonDown(Button::Left));
    EXPECT_EQ((Lines{"Enter c1", "Move c1 10,10", "Down c1 10,10"}), Take());

    // Over b now, yet c1 hears the moves, is dragged (each drag from where the
    // last one got to) and is not left; the wheel turns on it too.
    EXPECT_TRUE(QorInput::PointerMoved(100, 100).dragged);
    QorInput::PointerMoved(110, 120);
    EXPECT_EQ(w["c1"].get(), QorInput::Wheel(-120));
    EXPECT_EQ(w["c1"].get(), QorInput::Captured());
    EXPECT_EQ(w["c1"].get(), QorInput::WindowOver());
    EXPECT_EQ((Lines{"Move c1 90,90", "Drag c1 20,20>100,100", "Move c1 100,110",
                     "Drag c1 100,0>110,120", "Wheel c1 -120 100,110"}),
              Take());

    // Up: c1 hears of it where the pointer is, then the pointer is over b.
    QorInput::ButtonUp(Button::Left);
    EXPECT_EQ(nullptr, QorInput::Captured());
    EXPECT_EQ(w["b"].get(), QorInput::WindowOver());
    EXPECT_EQ((Lines{"Up c1 100,110", "Leave c1", "Enter b"}), Take());

    // The keyboard stays with the window pressed on; moves are no drags now.
    EXPECT_FALSE(QorInput::PointerMoved(111, 120).dragged);
    QorInput::KeyDown(13);
    QorInput::Char(0xC1FA);  // GBK of two bytes: through the IME
    EXPECT_EQ((Lines{"Move b 31,40", "KeyDown c1 13", "KeyDown c1 229", "ImeChar c1 49658",
                     "KeyUp c1 229"}),
              Take());
}

TEST_F(Input, TheFocusedWindowTakesKeysOnlyWhileItAndItsParentsTakeInput) {
    QorInput::PointerMoved(20, 20);
    QorInput::ButtonDown(Button::Right);
    QorInput::ButtonUp(Button::Right);
    Take();
    CQorWnd* a = w["a"].get();
    CQorWnd* c1 = w["c1"].get();
    const struct Case {
        const char* what;
        void (*change)(CQorWnd* a, CQorWnd* c1, bool undo);
    } cases[] = {
        {"the parent hidden", [](CQorWnd* p, CQorWnd*, bool undo) { p->ShowQorWnd(undo); }},
        {"the parent disabled", [](CQorWnd* p, CQorWnd*, bool undo) { p->EnableWindow(undo); }},
        {"the window hidden", [](CQorWnd*, CQorWnd* k, bool undo) { k->ShowQorWnd(undo); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(a, c1, false);
        EXPECT_EQ(nullptr, QorInput::Focused());
        QorInput::KeyDown(65);
        QorInput::Char(97);
        EXPECT_EQ(Lines{}, Take());
        c.change(a, c1, true);  // the focus was kept
        EXPECT_EQ(c1, QorInput::Focused());
        QorInput::KeyUp(65);
        EXPECT_EQ(Lines{"KeyUp c1 65"}, Take());
    }
}

// v lies over u. A press on v, two moves, the release and a key: v's script
// deletes v on one of the events, and from then on the input goes by what
// is left.
TEST_F(Input, AWindowDeletedDuringAnEventLetsGoOfTheMouseAndTheKeyboard) {
    const struct Case {
        const char* deleteOn;
        Lines heard;
    } cases[] = {
        {"Enter", {"Enter v", "Enter u", "Move u 20,10", "Move u 30,10"}},
        {"Down",
         {"Enter v", "Move v 10,10", "Down v 10,10", "Enter u", "Move u 20,10", "Move u 30,10"}},
        {"Drag",
         {"Enter v", "Move v 10,10", "Down v 10,10", "Move v 20,10", "Drag v 210,10>220,10",
          "Enter u", "Move u 30,10"}},
        {"Up",
         {"Enter v", "Move v 10,10", "Down v 10,10", "Move v 20,10", "Drag v 210,10>220,10",
          "Move v 30,10", "Drag v 220,0>230,10", "Up v 30,10", "Enter u"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleteOn);
        QorInput::PointerLeft();
        Make("v", 200, 0, 50, 50, nullptr);
        log.deleteOn = c.deleteOn;
        Take();

        QorInput::PointerMoved(210, 10);
        QorInput::ButtonDown(Button::Left);
        QorInput::PointerMoved(220, 10);
        QorInput::PointerMoved(230, 10);
        QorInput::ButtonUp(Button::Left);
        QorInput::KeyDown(13);
        EXPECT_FALSE(w["v"]);
        EXPECT_EQ(c.heard, Take());
        EXPECT_EQ(nullptr, QorInput::Captured());
        EXPECT_EQ(nullptr, QorInput::Focused());
    }
}

TEST_F(Input, AWindowMadeAfterTheFocusedOneWentIsNotFocused) {
    QorInput::PointerMoved(210, 10);
    QorInput::ButtonDown(Button::Left);
    w["v"].reset();  // while it holds the capture and the keyboard
    Make("v", 200, 0, 50, 50, nullptr);
    Take();
    EXPECT_EQ(nullptr, QorInput::Captured());
    EXPECT_EQ(nullptr, QorInput::Focused());
    EXPECT_EQ(nullptr, QorInput::WindowOver());
    QorInput::ButtonUp(Button::Left);
    QorInput::KeyDown(13);
    EXPECT_EQ(Lines{}, Take());
}

}  // namespace
