#pragma once
// What a player does, as the GUI would report it: clicks, hovering, drags,
// the wheel and the keyboard, sent to the window under the pointer.
//
// The core below is the one way input becomes events: the gestures of
// "qorsim" play it for tests, the live window feeds it a person's mouse and
// keyboard.

#include <Python.h>

#include <string>

class CQorWnd;

// Adds click, double_click, right_click, hover, drag, wheel, type_text and
// key to the module "qorsim".
void AddGestures(PyObject* module);

namespace gesture {

enum class Button { Left, Right };

// Moves the pointer to the screen point (leave, enter, move; OnDrag to the
// window holding the left button). Answers the window that has the mouse,
// or null.
CQorWnd* MoveTo(int x, int y);
// The pointer leaves every window.
void LeaveAll();
// A button goes down at the pointer: the window under it takes the capture
// and the keyboard focus. Answers that window, or null.
CQorWnd* Press(Button b);
// The second press of a double click: the window under the pointer takes
// the capture and hears of the double click.
CQorWnd* DoubleClick();
// The button comes up: the captured window hears of it; a left click
// completes on a window released over itself.
void Release(Button b);
// The wheel turns over the window under the pointer.
CQorWnd* Wheel(short delta);
// Keys and characters go to the focused window, when it takes input. A
// character above 0xFF is a GBK character of two bytes, composed by the IME.
void KeyDown(int vk);
void KeyUp(int vk);
void Char(unsigned int code);
// The virtual key that types a character on a US keyboard (shift aside).
int VirtualKey(unsigned char c);

// The window the mouse is over, the one holding it, the one with the keyboard.
CQorWnd* Over();
CQorWnd* Captured();
CQorWnd* Focus();
// Asks the window under the pointer whether it sets the cursor (OnSetCursor).
bool AskCursor();
// Asks the window under the pointer whether it shows its mouse-over
// description (OnPreShowtMouseDesc); answers the text to show, or "".
std::string AskDescription();

}  // namespace gesture
