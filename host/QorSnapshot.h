#pragma once
// A picture of the live window tree: every window drawn at its screen place
// as the control it is (a button raised, an edit box sunken with its caret,
// a check box ticked or not...), in the state the pointer and the keyboard
// left it in (hover, pressed, focus).

#include <Python.h>

#include <string>
#include <vector>

#include "QorGUI/QorSim.h"

// The live screen as the host's window shows it: its size in points, and
// what lies over the windows (the mouse-over description at the pointer,
// the traceback of a script that raised; GBK and UTF-8 texts).
struct SnapshotView {
    int width = 640, height = 480;
    std::string tip;  // GBK
    int tipX = 0, tipY = 0;
    std::string error;  // UTF-8, or GBK where a line is no UTF-8
};

// How the windows are drawn. By default as a player sees them; with the
// captions each box also names its class, id and name, and hidden windows
// show dashed and pale (QORHOST_CAPTIONS=1 asks for them).
struct SnapshotLook {
    bool captions = false;
    bool ids = true;  // window ids in the file; a reference picture leaves them out
    int only = 0;     // the id of the one window drawn, with what it holds; 0: all
    // The windows whose scripts take their clicks (sorted ids), which a
    // plain window without children is drawn as a button for; null: those
    // a script listed at all.
    const std::vector<int>* clickable = nullptr;
};

// A text for the SVG the host draws: UTF-8 as it is, else read as GBK;
// markup escaped, control characters (which XML does not allow) blanks.
std::string SvgText(const std::string& bytes);

// The ids of the windows whose scripts take their clicks, asked of the kit
// (qorhost_window.clickable); false when it could not say. Runs script code:
// call it before drawing, never during.
bool AskClickable(std::vector<int>& ids);

// Whether QORHOST_CAPTIONS asks for the captions.
bool CaptionsAsked();

// The picture as SVG text: of all windows (view null), or of the screen;
// the look asked for, or the default one (look null).
std::string SnapshotSvg(const std::string& title, const SnapshotView* view, int* drawn,
                        const SnapshotLook* look = nullptr);

// Writes the SVG file; the number of windows drawn, or -1 with `error` set.
int WriteSnapshot(const std::string& path, const std::string& title, std::string& error,
                  const SnapshotLook* look = nullptr);

// The journal shows what scripts did; drawing or reading what the windows
// show is not one of their deeds: off while one lives.
class QuietJournal {
public:
    QuietJournal() : was_(QorSim::g_recording) { QorSim::g_recording = false; }
    ~QuietJournal() { QorSim::g_recording = was_; }
    QuietJournal(const QuietJournal&) = delete;
    QuietJournal& operator=(const QuietJournal&) = delete;

private:
    bool was_;
};
