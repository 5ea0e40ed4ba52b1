#pragma once
// Instrumentation of the GUI: which windows live, and a journal of the
// operations called on each window while recording is on.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "QorGUI/QorWnd.h"

namespace QorSim {

struct JVal {
    enum Kind { Int, UInt, Real, Bool, Text, Null } kind;
    long long i = 0;
    unsigned long long u = 0;
    double d = 0;
    std::string s;

    JVal(int v) : kind(Int), i(v) {}
    JVal(long v) : kind(Int), i(v) {}
    JVal(long long v) : kind(Int), i(v) {}
    JVal(short v) : kind(Int), i(v) {}
    JVal(unsigned char v) : kind(UInt), u(v) {}
    JVal(unsigned int v) : kind(UInt), u(v) {}
    JVal(unsigned long v) : kind(UInt), u(v) {}
    JVal(float v) : kind(Real), d(v) {}
    JVal(double v) : kind(Real), d(v) {}
    JVal(bool v) : kind(Bool), i(v) {}
    JVal(const char* v) : kind(v ? Text : Null), s(v ? v : "") {}
    JVal(const std::string& v) : kind(Text), s(v) {}
    JVal(std::nullptr_t) : kind(Null) {}
    JVal(const CQorWnd* w)
        : kind(w ? Int : Null), i(w ? w->GetWndID() : 0) {}  // a window by its id
    JVal(const tagRECT& r);                                  // a text "(l, t, r, b)"
};

struct JournalEntry {
    std::string op;
    std::vector<JVal> args;
};

QORGUI_API extern bool g_recording;
QORGUI_API void Record(int wid, const char* op, std::initializer_list<JVal> args);
QORGUI_API const std::vector<JournalEntry>& Journal(int wid);  // empty when none
QORGUI_API void ClearJournal();

// Live windows by id, as the GUI keeps them.
QORGUI_API CQorWnd* FindWnd(int wid);
// The first window called `name` below `top` (not `top` itself), as
// GetDlgChild finds it, without its journal entry; null for an empty name.
QORGUI_API CQorWnd* FindNamedBelow(const CQorWnd& top, const std::string& name);
QORGUI_API std::vector<CQorWnd*> LiveWindows();

// The next window made gets this id when no live window has it; else the
// usual next one. Lets tests make windows with ids such as 0 or -1.
QORGUI_API void SetNextWndID(int wid);
// The screen cursor, in screen coordinates.
QORGUI_API void SetCursorPos(int x, int y);
// Folder in which relative layout file names are found. Empty: the folder
// named by QORGUI_LAYOUT_DIR, else the current one.
QORGUI_API void SetLayoutRoot(const std::string& dir);
// The layout files read so far, by the path opened, each once, in the order
// first read: what a host that reloads on a change watches.
QORGUI_API std::vector<std::string> LayoutsRead();

// The GUI's own failure reports: a layout file that is missing or malformed,
// a window class nobody knows. They are the GUI's, not the log's: they never
// reach QorCommon::QorLog. The last kMaxFaults are kept; a listener (the
// host) sees each as it comes.
constexpr size_t kMaxFaults = 256;
using FaultListener = void (*)(const std::string& text);
QORGUI_API void SetFaultListener(FaultListener listener);  // null: none
QORGUI_API std::vector<std::string> Faults();              // oldest first
QORGUI_API void ClearFaults();
QORGUI_API void ReportFault(const std::string& text);

}  // namespace QorSim

// Inside a CQorWnd member: note an operation and its arguments.
#define QOR_NOTE(op, ...)                                                      \
    do {                                                                       \
        if (::QorSim::g_recording) ::QorSim::Record(m_nID, op, {__VA_ARGS__}); \
    } while (0)
