#pragma once
// Private to the GUI's sources: the live-window bookkeeping behind QorSim,
// and the description of a window tree that layouts and copies build from.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"

namespace QorGuiPriv {

// Ids: unique among live windows, from 1 up, 0 only when forced.
int TakeWndID(CQorWnd* wnd);
void DropWndID(int wid, const CQorWnd* wnd);
// Whether the pointer is a live window, without reading through it.
bool IsLiveWnd(const CQorWnd* wnd);
bool IsLiveWnd(const CQorWnd* wnd, int wid);  // and still under that id
TPos ScreenCursor();
bool IsKnownClass(const std::string& cls);  // one CQorWndClass can make
std::string LayoutRoot();
void NoteLayoutRead(const std::string& path);

// A window argument for the journal: its id, or null when it is no window.
inline QorSim::JVal WndArg(const CQorWnd* wnd) {
    return IsLiveWnd(wnd) ? QorSim::JVal(wnd) : QorSim::JVal(nullptr);
}

// Sums that scripts can push past the int range wrap instead of overflowing.
inline int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Layouts nest at most this deep; deeper files are refused, so building
// and deleting a layout never recurses without bound.
constexpr int kMaxLayoutDepth = 64;

}  // namespace QorGuiPriv

// One window of a tree to build: what a layout file says of it, or, for a
// copy, everything a window carries.
struct QorWndDesc {
    std::string cls = "CQorWnd";
    std::string name;
    std::string text;
    tagRECT rc{0, 0, 0, 0};
    bool hasStyle = false;
    unsigned int style = 0;
    bool show = true;

    bool full = false;  // a copy: the fields below count too
    bool enable = true;
    bool created = false;
    std::string fontName;
    int fontSize = 0;
    int groupID = 0;
    std::string mouseOverDesc;
    std::map<int, std::string> msgFx;
    std::map<uint32_t, unsigned int> textColor;
    std::map<uint32_t, unsigned int> textBcColor;
    float transparent = 1.0f;
    unsigned int lockFlag = 0;
    std::string resFile;

    std::vector<QorWndDesc> children;
};

// Reads a layout file; false for a missing file, bad JSON, an unknown class
// or a tree nested too deep, each reported on the GUI's own channel
// (QorSim::ReportFault). Never throws.
bool ReadLayout(const char* resFile, QorWndDesc& out);

class QorWndBuilder {
public:
    // Everything of the window, and of its children down to the depth cap.
    static QorWndDesc Describe(CQorWnd& wnd, bool withChildren);
    // The described attributes onto an existing window, without events; a
    // copy's top window keeps its own name.
    static void Apply(CQorWnd& wnd, const QorWndDesc& desc, bool withName);
    // New windows for the described children, owned by `parent`, each noted
    // in `made` (with its id) in the order of creation.
    static void BuildChildren(CQorWnd& parent, const QorWndDesc& desc, std::vector<CQorWnd*>& made,
                              std::vector<int>& ids);
};
