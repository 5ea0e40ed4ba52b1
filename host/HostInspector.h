#pragma once
// The live window's inspector (F12): while it is on, the control under the
// pointer is boxed and a panel tells what a test needs of it (its layout
// path, class, id, rectangle, text and state); a click copies the line a
// test finds it by. The dialog takes no input meanwhile, so inspecting
// changes nothing a recorded session would hold.

#include <Python.h>
#include <SDL.h>

#include <climits>
#include <string>
#include <vector>

#include "QorGUI/QorWnd.h"

namespace inspector {

// What the panel tells of one control, read from the GUI without calling
// the library, and what the window helper adds (it runs script code).
struct Facts {
    int id = 0;
    std::string path;    // as the recorder names it: the nearest named window holding it
    bool named = false;  // the path names the control itself
    std::string cls;     // the GUI's class
    std::string script;  // the script window's class, "" for none
    std::string text;    // UTF-8
    tagRECT rect{};      // on the screen
    tagRECT anchor{};    // the window the path names, when not the control itself
    bool enabled = false, shown = false;
    std::string disabledBy, hiddenBy;  // the ancestor that is, or ""
    int checked = -1;                  // a check button's
    int selected = -2;                 // an item's (0, 1) or a list's index; -2: none
    bool item = false;
    std::string locator;  // the line a test finds it by, "" for none
    std::string note;     // why the locator may not lead to it, or ""
};

// The panel's lines (UTF-8), as drawn and as printed.
std::vector<std::string> PanelLines(const Facts& facts);

// What became of an event of the window's.
enum class Took {
    No,       // it goes to the GUI (and the recorder) as ever
    Yes,      // the inspector's: the dialog never hears of it
    Toggled,  // F12: the inspector went on or off
};

class Inspector {
public:
    explicit Inspector(PyObject* helper) : helper_(helper) {}

    bool On() const { return on_; }
    // Where the pointer last was (INT_MIN when it left the window).
    int X() const { return x_; }
    int Y() const { return y_; }

    // Sees every event first. F12 turns it on or off (said on the console);
    // while on, the mouse, the wheel and the keys are its own, and a left
    // click copies the locator. A press the GUI took before stays the GUI's
    // until it is released.
    Took Take(const SDL_Event& ev);

    // Once a frame, after the events: keeps the GUI's pointer off the
    // dialog while inspecting, reads the control under the pointer again
    // (the scripts change it as they please), and answers what is drawn over
    // the picture: an SVG document of the screen's size, "" when off.
    std::string Frame(int width, int height);

    // A run of the script again: what was asked of the last run's windows goes.
    void Forget() { asked_ = Asked{}; }

private:
    // What the helper answered for one control, asked again when another
    // control (or the same one by another path) is under the pointer.
    struct Asked {
        int id = 0;
        std::string path;
        bool named = false;
        std::string locator, note, script;
    };
    bool Read(Facts& facts);
    void Ask(Facts& facts);
    void Toggle();
    void Click();

    PyObject* helper_;
    bool on_ = false;
    int x_ = INT_MIN, y_ = INT_MIN;
    unsigned guiButtons_ = 0;               // the buttons whose press went to the GUI
    bool guiKeys_[SDL_NUM_SCANCODES] = {};  // the keys', by scancode
    Asked asked_;
};

}  // namespace inspector
