// What the GUI keeps of all its windows: the live windows by id, the screen
// cursor, where layouts are found, and the journal of operations.

#include "QorGUI/QorSim.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "QorLayout.h"

namespace {

// The maps byId and windows hold the same live windows, one looked up by id and the other by
// address. TakeWndID fills both and DropWndID empties both, so a change to one must be made to the
// other.
struct Gui {
    std::map<int, CQorWnd*> byId;  // ordered: LiveWindows answers ascending ids
    std::unordered_set<const CQorWnd*> windows;
    int nextId = 1;
    bool forceNext = false;
    int forcedId = 0;
    TPos cursor{0, 0};
    std::string layoutRoot;
    std::vector<std::string> layoutsRead;
    // Keyed by id and untouched by DropWndID: a window's entries outlive it until ClearJournal,
    // and a later window forced to the same id adds to them.
    std::unordered_map<int, std::vector<QorSim::JournalEntry>> journal;
    std::deque<std::string> faults;
    QorSim::FaultListener faultListener = nullptr;
};

// Never destroyed: windows held in statics of hosts and tests die after
// this file's statics would.
Gui& TheGui() {
    static Gui* gui = new Gui;
    return *gui;
}

}  // namespace

namespace QorSim {

bool g_recording = false;

JVal::JVal(const tagRECT& r) : kind(Text) {
    s = "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
        std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

void Record(int wid, const char* op, std::initializer_list<JVal> args) {
    TheGui().journal[wid].push_back(JournalEntry{op ? op : "", std::vector<JVal>(args)});
}

// An id with no entries gets one shared empty list, and asking adds nothing to the journal. The
// reference does not survive ClearJournal.
const std::vector<JournalEntry>& Journal(int wid) {
    static const std::vector<JournalEntry> kNone;
    const auto& journal = TheGui().journal;
    const auto it = journal.find(wid);
    return it == journal.end() ? kNone : it->second;
}

void ClearJournal() {
    TheGui().journal.clear();
}

CQorWnd* FindWnd(int wid) {
    const auto& byId = TheGui().byId;
    const auto it = byId.find(wid);
    return it == byId.end() ? nullptr : it->second;
}

// A copy, so the caller may make or delete windows while walking it, but must then check that a
// pointer is still live.
std::vector<CQorWnd*> LiveWindows() {
    std::vector<CQorWnd*> out;
    out.reserve(TheGui().byId.size());
    for (const auto& entry : TheGui().byId) out.push_back(entry.second);
    return out;
}

// Good for one window: the next TakeWndID uses up the request, even when the id turns out to be
// taken.
void SetNextWndID(int wid) {
    TheGui().forceNext = true;
    TheGui().forcedId = wid;
}

void SetCursorPos(int x, int y) {
    TheGui().cursor = TPos{x, y};
}

void SetLayoutRoot(const std::string& dir) {
    TheGui().layoutRoot = dir;
}

std::vector<std::string> LayoutsRead() {
    return TheGui().layoutsRead;
}

void SetFaultListener(FaultListener listener) {
    TheGui().faultListener = listener;
}

std::vector<std::string> Faults() {
    return std::vector<std::string>(TheGui().faults.begin(), TheGui().faults.end());
}

void ClearFaults() {
    TheGui().faults.clear();
}

void ReportFault(const std::string& text) {
    Gui& gui = TheGui();
    if (gui.faults.size() == kMaxFaults) gui.faults.pop_front();
    gui.faults.push_back(text);
    // Called after the fault is stored, so a listener that asks for Faults() finds it there as the
    // last one.
    if (gui.faultListener) gui.faultListener(text);
}

}  // namespace QorSim

namespace QorGuiPriv {

int TakeWndID(CQorWnd* wnd) {
    Gui& gui = TheGui();
    int id = 0;
    // A forced id that is still live is passed over and the counter chooses instead. Forcing 5
    // while nextId is 2 gives 5 and leaves nextId at 2; the counter later steps from 4 to 6 if 5
    // is still live.
    const bool forced = gui.forceNext && !gui.byId.count(gui.forcedId);
    gui.forceNext = false;
    if (forced) {
        id = gui.forcedId;
    } else {
        // Counting on past the top wraps to 1; live ids and 0 are skipped.
        do {
            id = gui.nextId;
            gui.nextId = gui.nextId == INT_MAX ? 1 : gui.nextId + 1;
        } while (id == 0 || gui.byId.count(id));
    }
    gui.byId[id] = wnd;
    gui.windows.insert(wnd);
    return id;
}

void DropWndID(int wid, const CQorWnd* wnd) {
    Gui& gui = TheGui();
    const auto it = gui.byId.find(wid);
    // The entry goes only if it still names this window, so another window under that id keeps its
    // place.
    if (it != gui.byId.end() && it->second == wnd) gui.byId.erase(it);
    gui.windows.erase(wnd);
}

// Compares addresses only: a new window at a deleted one's address passes too. The overload with
// an id tells them apart, unless the id was reused as well.
bool IsLiveWnd(const CQorWnd* wnd) {
    return wnd && TheGui().windows.count(wnd);
}

bool IsLiveWnd(const CQorWnd* wnd, int wid) {
    // The null test matters: FindWnd answers null for an unknown id, which a null wnd would
    // otherwise equal.
    return wnd && QorSim::FindWnd(wid) == wnd;
}

void NoteLayoutRead(const std::string& path) {
    std::vector<std::string>& read = TheGui().layoutsRead;
    if (std::find(read.begin(), read.end(), path) == read.end()) read.push_back(path);
}

TPos ScreenCursor() {
    return TheGui().cursor;
}

// SetLayoutRoot wins, then the environment variable, then the current directory. Setting an empty
// root brings the environment back into play, as it is read on each call.
std::string LayoutRoot() {
    if (!TheGui().layoutRoot.empty()) return TheGui().layoutRoot;
    const char* env = std::getenv("QORGUI_LAYOUT_DIR");
    return env && *env ? env : ".";
}

}  // namespace QorGuiPriv
