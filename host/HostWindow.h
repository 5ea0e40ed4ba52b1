#pragma once
// qorhost --window: the live windows of the GUI on a desktop window, the
// person's mouse and keyboard fed to the gesture core, and with --watch a
// run of the script again whenever a file it rests on changes.

#include <string>

#ifdef QOR_WITH_WINDOW

// Whether this qorhost was built with the window (SDL2 and librsvg found).
bool HostWindowBuiltIn();

// Opens the display before the interpreter starts; false with the reason.
bool HostWindowOpenDisplay(std::string& why);

// Runs the script, then shows the windows and takes input until the window
// is closed. The interpreter and the library are up. Answers the exit status.
int HostWindowRun(const std::string& script, bool watch);

#else  // built without SDL2 and librsvg

inline bool HostWindowBuiltIn() {
    return false;
}
inline bool HostWindowOpenDisplay(std::string& why) {
    why = "not built in";
    return false;
}
inline int HostWindowRun(const std::string&, bool) {
    return 2;
}

#endif
