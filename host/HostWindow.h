#pragma once
// qorhost --window: the live windows of the GUI on a desktop window, the
// person's mouse and keyboard fed to the GUI's input, and with --watch a
// run of the script again whenever a file it rests on changes.
//
// The window lives in a module of its own (qorhost_window.so, HostWindow.cpp)
// that qorhost loads for --window only: SDL2, librsvg, cairo and the eighty
// libraries they bring, linked into qorhost, doubled the start-up of every
// run. The module finds the keyboard's keys and the snapshot in qorhost.

#include <string>

// The module's entry points (HostWindow.cpp).
extern "C" {
// Opens the display before the interpreter starts; 0 with the reason.
int qorhost_window_open_display(std::string* why);
// Runs the script, then shows the windows and takes input until the window
// is closed; with a record file ("" for none) writes the session there as a
// test. The interpreter and the library are up. Answers the exit status.
int qorhost_window_run(const char* script, int watch, const char* record);
}

#ifdef QOR_WITH_WINDOW

// Whether this qorhost was built with the window (SDL2 and librsvg found).
inline bool HostWindowBuiltIn() {
    return true;
}

// Loads the module (beside qorhost in a build, in lib/QorGUIPyProxy when
// installed); false with the reason. HostWindowLoader.cpp.
bool HostWindowLoad(std::string& why);
bool HostWindowOpenDisplay(std::string& why);
int HostWindowRun(const std::string& script, bool watch, const std::string& record);

#else  // built without SDL2 and librsvg

inline bool HostWindowBuiltIn() {
    return false;
}
inline bool HostWindowLoad(std::string& why) {
    why = "not built in";
    return false;
}
inline bool HostWindowOpenDisplay(std::string& why) {
    why = "not built in";
    return false;
}
inline int HostWindowRun(const std::string&, bool, const std::string&) {
    return 2;
}

#endif
