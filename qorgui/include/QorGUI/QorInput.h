#pragma once
// The GUI's input: what the host hands it raw (the pointer moved, a button
// went down or up, the wheel turned, a key, a character) and the window each
// reaches, which the GUI decides.
//
// Hit-testing follows the drawing: a window lies above its parent, a later
// sibling above an earlier one, a later top-level window above an earlier
// one; hidden and disabled windows take no input, nor do their children, so
// a point on them falls through to the window beneath. A window's children
// are not clipped to it. While a button is held, the window it went down on
// has the mouse (the capture) until it comes up; a press also gives that
// window the keyboard. Keys and characters go to the focused window while
// it takes input.
//
// Mouse coordinates reach a window relative to its top left corner; OnDrag's
// two positions are on the screen. A window takes its events through the
// script handler installed on it, or else handles them itself.
//
// Script code runs inside every event and may delete any window, this one
// included: the GUI holds windows as QorWndRef and checks them before use.

#include <string>

#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"

// A window known by pointer and id, so that one deleted (and perhaps replaced
// under the same address) is told apart.
struct QorWndRef {
    CQorWnd* wnd = nullptr;
    int id = 0;
    QorWndRef() = default;
    explicit QorWndRef(CQorWnd* w) : wnd(w), id(w ? w->GetWndID() : 0) {}
    CQorWnd* Live() const { return wnd && QorSim::FindWnd(id) == wnd ? wnd : nullptr; }
};

namespace QorInput {

enum class Button { Left, Right };

// ---- the pointer, in screen coordinates ----

struct PointerStep {
    QorWndRef mouse;       // the window that has the mouse there, or none
    bool dragged = false;  // the left button is held and its window was dragged
};
// The pointer moved: the window left is told, the one entered, then the one
// that has the mouse hears of the move; with the left button held its window
// is dragged (OnDrag) from where its last drag got to.
QORGUI_API PointerStep PointerMoved(int x, int y);
// The pointer left every window (it went off the screen).
QORGUI_API void PointerLeft();
// A button went down: the window that has the mouse takes the capture and
// the keyboard and hears of it. Answers that window, or null.
QORGUI_API CQorWnd* ButtonDown(Button b);
// The second press of a double click, on the window that has the mouse.
QORGUI_API CQorWnd* DoubleClick();
// The second press of a double click aimed at the window the first press
// went to, whatever lies at the pointer now: it takes the capture.
QORGUI_API void DoubleClick(CQorWnd* on);
// The button came up: the captured window hears of it, a left click
// completes on a window released over itself, and the pointer is over
// whatever lies beneath it again.
QORGUI_API void ButtonUp(Button b);
// The wheel turned over the window that has the mouse. Answers it, or null.
QORGUI_API CQorWnd* Wheel(short delta);

// ---- the keyboard ----

// A key or a character for the focused window. A character above 0xFF is a
// GBK character of two bytes that the IME composed.
QORGUI_API void KeyDown(int vk);
QORGUI_API void KeyUp(int vk);
QORGUI_API void Char(unsigned int code);
// The same for a window named by the caller, focused or not (text committed
// to a field); the caller has checked that it takes input.
QORGUI_API void KeyDown(CQorWnd* to, int vk);
QORGUI_API void KeyUp(CQorWnd* to, int vk);
QORGUI_API void Char(CQorWnd* to, unsigned int code);

// Whether a key went down and has not come up yet (Shift, while Tab goes down).
QORGUI_API bool KeyHeld(int vk);
// Tab's own handling in a window: the keyboard goes to the next control of
// its dialog (back: the previous one) that takes it, in the layout's order,
// round past the end. Controls that take the keyboard: edit boxes, check
// buttons, combo boxes, list boxes, list controls, trees and item windows,
// shown and enabled with all above them. Answers the one that has it, or null.
QORGUI_API CQorWnd* TabFrom(CQorWnd* from, bool back);

// The combo box whose list is open (one at a time), or null: its list is
// hit-tested over every other window. A combo box sets it as it opens.
QORGUI_API void SetDropped(CQorWnd* combo);
QORGUI_API CQorWnd* Dropped();

// ---- questions ----

// The topmost window taking input at the screen point, or null.
QORGUI_API CQorWnd* WindowAt(int x, int y);
// Whether the window and every window above it take input.
QORGUI_API bool TakesInput(const CQorWnd* w);
// The window the pointer is over, the one holding the mouse, the one with
// the keyboard (while it takes input); null for none.
QORGUI_API CQorWnd* WindowOver();
QORGUI_API CQorWnd* Captured();
QORGUI_API CQorWnd* Focused();
// Asks the window under the pointer whether it sets the cursor (OnSetCursor).
QORGUI_API bool AskCursor();
// Asks the window under the pointer whether it shows its mouse-over
// description (OnPreShowtMouseDesc); answers the text to show, or "".
QORGUI_API std::string AskDescription();

}  // namespace QorInput
