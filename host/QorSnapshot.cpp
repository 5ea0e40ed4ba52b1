// qorsim.snapshot: draws the live window tree as an SVG file, so that a run
// of the host can be looked at. Each window is a rectangle at its screen
// place (the window's own rectangle through WndToScreen), children over
// their parents in the GUI's order; hidden windows, and everything under
// them, are dashed and grey. Controls show what they hold: list items, tree
// nodes, the progress bar's fill, a check mark.

#include "QorSnapshot.h"
#include "HostPlatform.h"


#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QorGUI/QorControls.h"
#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"

namespace {

using qorhost::platform::GbkToUtf8;

// Text for XML: markup characters escaped, control characters (which XML
// 1.0 does not allow) shown as blanks.
std::string Xml(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += (c < 0x20 || c == 0x7f) ? ' ' : ch;
        }
    }
    return out;
}

std::string Text(const std::string& gbk) {
    return Xml(GbkToUtf8(gbk));
}

// The width or height of a rectangle, kept in the int range however wild
// the sides a script set.
int32_t Span(int32_t from, int32_t to) {
    return int32_t(std::clamp<long long>((long long)to - from, 0, INT_MAX));
}

struct Box {
    long long left, top, right, bottom;
    long long Width() const { return right - left; }
    long long Height() const { return bottom - top; }
};

// Fill and outline by kind of window, so that controls stand out.
struct Look {
    const char* cls;
    const char* fill;
    const char* stroke;
};
const Look kLooks[] = {
    {"CQorEditBox", "#fffbe6", "#b08900"},  {"CQorListBox", "#eef6ff", "#2a6fb0"},
    {"CQorListCtrl", "#eef6ff", "#2a6fb0"}, {"CQorListCtrl2", "#eef6ff", "#2a6fb0"},
    {"CQorComboBox", "#eef6ff", "#2a6fb0"}, {"CQorTreeCtrl", "#f0fbef", "#2f8a2f"},
    {"CQorProgress", "#f7f0ff", "#6a3fb0"}, {"CQorCheckButton", "#fff0f0", "#b03a3a"},
    {"CQorRichWnd", "#fdf6ee", "#a0622d"},  {"CQorItemWnd", "#f4f4f4", "#777777"},
    {"CQorFlashWnd", "#fff4e0", "#c07000"}, {"CQorScrollBar", "#eeeeee", "#888888"},
};
const Look kPlain{"CQorWnd", "#ffffff", "#404a57"};

const Look& LookOf(const std::string& cls) {
    for (const Look& l : kLooks)
        if (cls == l.cls) return l;
    return kPlain;
}

class Painter {
public:
    explicit Painter(std::ostringstream& out) : out_(out) {}

    void Window(CQorWnd& w, bool parentHidden, int depth) {
        if (depth > 64) return;  // the GUI never nests deeper; a cycle would loop here
        const tagRECT& own = w.GetRect();
        tagRECT rc{0, 0, Span(own.left, own.right), Span(own.top, own.bottom)};
        w.WndToScreen(rc);
        const Box box{rc.left, rc.top, rc.right, rc.bottom};
        const bool shown = w.IsShow();
        const bool hidden = parentHidden || !shown;
        // A window without area (the host's root, say) has nothing to show
        // but its children.
        if (box.Width() <= 0 || box.Height() <= 0) {
            for (CQorWnd* child : std::vector<CQorWnd*>(w.GetChildren()))
                Window(*child, hidden, depth + 1);
            return;
        }
        const std::string cls = w.GetWndClassName();
        const Look& look = LookOf(cls);
        ++drawn_;
        const int clip = drawn_;

        out_ << "<g class=\"wnd" << (hidden ? " hidden" : "") << "\" data-wid=\"" << w.GetWndID()
             << "\" data-class=\"" << Xml(cls) << "\"" << (hidden ? " opacity=\"0.45\"" : "")
             << ">\n";
        out_ << "  <clipPath id=\"c" << clip << "\"><rect x=\"" << box.left << "\" y=\"" << box.top
             << "\" width=\"" << std::max(box.Width(), 0LL) << "\" height=\""
             << std::max(box.Height(), 0LL) << "\"/></clipPath>\n";
        out_ << "  <rect x=\"" << box.left << "\" y=\"" << box.top << "\" width=\""
             << std::max(box.Width(), 0LL) << "\" height=\"" << std::max(box.Height(), 0LL)
             << "\" fill=\"" << (hidden ? "#e4e4e4" : look.fill) << "\" stroke=\""
             << (hidden ? "#9a9a9a" : look.stroke) << "\" stroke-width=\"1\""
             << (shown ? "" : " stroke-dasharray=\"5 3\"") << "/>\n";
        out_ << "  <g clip-path=\"url(#c" << clip << ")\">\n";
        Contents(w, box);
        std::string caption = Xml(cls) + " #" + std::to_string(w.GetWndID());
        if (!w.GetWndName().empty()) caption += " " + Text(w.GetWndName());
        if (!shown) caption += " (hidden)";
        const bool enabled = w.IsEnable();
        if (!enabled) caption += " (disabled)";
        std::string text = Text(w.GetQorWndText());
        if (auto* bar = dynamic_cast<CQorProgress*>(&w))
            caption += " " + std::to_string(bar->m_nPos) + "/" + std::to_string(bar->m_nRangeMax);
        if (auto* check = dynamic_cast<CQorCheckButton*>(&w))
            text = (check->m_nCheck ? "\xe2\x98\x91 " : "\xe2\x98\x90 ") + text;  // ticked or not
        const std::string tip = caption + (text.empty() ? "" : ": " + text);
        if (box.Height() >= 28) {
            // Caption on top, the text beneath it.
            out_ << "    <text x=\"" << box.left + 3 << "\" y=\"" << box.top + 9
                 << "\" class=\"cap\">" << caption << "</text>\n";
            if (!text.empty())
                out_ << "    <text x=\"" << box.left + 3 << "\" y=\"" << box.top + 21
                     << "\" class=\"" << (enabled ? "txt" : "txt off") << "\">" << text
                     << "</text>\n";
        } else {
            // One line: the text on the left, the caption at the right edge,
            // shortened to the id where both would not fit.
            const long long mid = box.top + box.Height() / 2 + 4;
            if (Chars(text) * 7 + Chars(caption) * 5 + 12 > box.Width())
                caption = "#" + std::to_string(w.GetWndID());
            if (!text.empty())
                out_ << "    <text x=\"" << box.left + 3 << "\" y=\"" << mid << "\" class=\""
                     << (enabled ? "txt" : "txt off") << "\">" << text << "</text>\n";
            out_ << "    <text x=\"" << box.right - 3 << "\" y=\"" << mid - 1
                 << "\" class=\"cap\" text-anchor=\"end\">" << caption << "</text>\n";
        }
        out_ << "    <title>" << tip << "</title>\n";
        out_ << "  </g>\n</g>\n";
        for (CQorWnd* child : std::vector<CQorWnd*>(w.GetChildren()))
            Window(*child, hidden, depth + 1);
    }

    int Drawn() const { return drawn_; }

private:
    // Characters of a UTF-8 text, for a guess at its width.
    static long long Chars(const std::string& utf8) {
        return std::count_if(utf8.begin(), utf8.end(),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    }

    void Line(long long x, long long y, const std::string& gbk, const char* cls = "item") {
        out_ << "    <text x=\"" << x << "\" y=\"" << y << "\" class=\"" << cls << "\">"
             << Text(gbk) << "</text>\n";
    }

    void Items(const std::vector<QorListItem>& items, int sel, const Box& box) {
        long long y = box.top + 34;
        for (size_t k = 0; k < items.size() && y < box.bottom + 12; ++k, y += 13) {
            if (int(k) == sel)
                out_ << "    <rect x=\"" << box.left + 2 << "\" y=\"" << y - 10 << "\" width=\""
                     << std::max(box.Width() - 4, 0LL) << "\" height=\"13\" class=\"sel\"/>\n";
            Line(box.left + 6, y, items[k].text);
        }
    }

    void Nodes(const TreeNode& parent, int level, long long& y, const Box& box) {
        for (const TreeNode* n : parent.children) {
            if (y > box.bottom + 12) return;
            const std::string mark =
                n->children.empty() ? "\xa1\xa4 " : (n->expanded ? "- " : "+ ");
            if (n->selected)
                out_ << "    <rect x=\"" << box.left + 2 << "\" y=\"" << y - 10 << "\" width=\""
                     << std::max(box.Width() - 4, 0LL) << "\" height=\"13\" class=\"sel\"/>\n";
            Line(box.left + 6 + 12 * level, y, mark + n->text);
            y += 13;
            if (n->expanded && level < 32) Nodes(*n, level + 1, y, box);
        }
    }

    void Contents(CQorWnd& w, const Box& box) {
        if (auto* list = dynamic_cast<CQorListBox*>(&w)) {
            Items(list->m_items, list->m_nSel, box);
        } else if (auto* combo = dynamic_cast<CQorComboBox*>(&w)) {
            Items(combo->m_items, combo->m_nSel, box);
        } else if (auto* table = dynamic_cast<CQorListCtrl*>(&w)) {
            long long y = box.top + 34;
            std::string head;
            for (const auto& c : table->m_columns) head += (head.empty() ? "" : " | ") + c.title;
            if (!head.empty()) {
                Line(box.left + 6, y, head, "head");
                y += 13;
            }
            for (size_t r = 0; r < table->m_rows.size() && y < box.bottom + 12; ++r, y += 13) {
                std::string row;
                for (const auto& cell : table->m_rows[r]) row += (row.empty() ? "" : " | ") + cell;
                if (int(r) == table->m_nSel)
                    out_ << "    <rect x=\"" << box.left + 2 << "\" y=\"" << y - 10 << "\" width=\""
                         << std::max(box.Width() - 4, 0LL) << "\" height=\"13\" class=\"sel\"/>\n";
                Line(box.left + 6, y, row);
            }
        } else if (auto* tree = dynamic_cast<CQorTreeCtrl*>(&w)) {
            long long y = box.top + 34;
            Nodes(tree->m_root, 0, y, box);
        } else if (auto* bar = dynamic_cast<CQorProgress*>(&w)) {
            const long long span = (long long)bar->m_nRangeMax - bar->m_nRangeMin;
            const long long at = (long long)bar->m_nPos - bar->m_nRangeMin;
            const long long width = span > 0 ? std::clamp(at, 0LL, span) * box.Width() / span : 0;
            out_ << "    <rect x=\"" << box.left << "\" y=\"" << box.top << "\" width=\""
                 << std::max(width, 0LL) << "\" height=\"" << std::max(box.Height(), 0LL)
                 << "\" class=\"fill\"/>\n";
        } else if (auto* rich = dynamic_cast<CQorRichWnd*>(&w)) {
            long long y = box.top + 34;
            for (size_t k = 0; k < rich->m_lines.size() && y < box.bottom + 12; ++k, y += 13)
                Line(box.left + 6, y, rich->m_lines[k]);
        }
    }

    std::ostringstream& out_;
    int drawn_ = 0;
};

// Screen rectangle of a window and all it holds, for the picture's size.
void Extent(CQorWnd& w, Box& all, int depth) {
    if (depth > 64) return;
    const tagRECT& own = w.GetRect();
    tagRECT rc{0, 0, Span(own.left, own.right), Span(own.top, own.bottom)};
    w.WndToScreen(rc);
    if (rc.right > rc.left && rc.bottom > rc.top) {
        all.left = std::min<long long>(all.left, rc.left);
        all.top = std::min<long long>(all.top, rc.top);
        all.right = std::max<long long>(all.right, rc.right);
        all.bottom = std::max<long long>(all.bottom, rc.bottom);
    }
    for (CQorWnd* child : w.GetChildren()) Extent(*child, all, depth + 1);
}

// The journal shows what scripts did; drawing is not one of their deeds.
class QuietJournal {
public:
    QuietJournal() : was_(QorSim::g_recording) { QorSim::g_recording = false; }
    ~QuietJournal() { QorSim::g_recording = was_; }

private:
    bool was_;
};

}  // namespace

namespace {

bool IsUtf8(const std::string& text) {
    size_t k = 0;
    while (k < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        const size_t n = c < 0x80         ? 1
                         : (c >> 5) == 6  ? 2
                         : (c >> 4) == 14 ? 3
                         : (c >> 3) == 30 ? 4
                                          : 0;
        if (n == 0 || k + n > text.size()) return false;
        for (size_t j = 1; j < n; ++j)
            if ((static_cast<unsigned char>(text[k + j]) >> 6) != 2) return false;
        k += n;
    }
    return true;
}

// Lines of a text, each shown as a <text> element. A line that is no UTF-8
// (a traceback quoting a script's GBK source or message) is read as GBK:
// one stray byte would otherwise keep the whole picture from drawing.
void Lines(std::ostringstream& out, const std::string& text, long long x, long long y, int step,
           const char* cls) {
    std::istringstream in(text);
    std::string line;
    for (; std::getline(in, line); y += step)
        out << "<text x=\"" << x << "\" y=\"" << y << "\" class=\"" << cls
            << "\" xml:space=\"preserve\">" << Xml(IsUtf8(line) ? line : GbkToUtf8(line))
            << "</text>\n";
}

int LineCount(const std::string& text) {
    return int(std::count(text.begin(), text.end(), '\n')) +
           (text.empty() || text.back() == '\n' ? 0 : 1);
}

}  // namespace

std::string SnapshotSvg(const std::string& title, const SnapshotView* view, int* drawnOut) {
    QuietJournal quiet;
    std::vector<CQorWnd*> tops;
    for (CQorWnd* w : QorSim::LiveWindows())
        if (!w->GetParent()) tops.push_back(w);
    // Oldest first, so that later top-level windows lie over earlier ones.
    std::sort(tops.begin(), tops.end(),
              [](CQorWnd* a, CQorWnd* b) { return a->GetWndID() < b->GetWndID(); });

    long long x0, y0, width, height;
    constexpr long long kMargin = 16, kHead = 28;
    if (view) {
        // The screen itself: a pixel for each point, from the top left corner.
        x0 = 0;
        y0 = 0;
        width = view->width;
        height = view->height;
    } else {
        Box all{LLONG_MAX, LLONG_MAX, LLONG_MIN, LLONG_MIN};
        for (CQorWnd* w : tops) Extent(*w, all, 0);
        if (all.left > all.right) all = Box{0, 0, 320, 200};
        x0 = all.left - kMargin;
        y0 = all.top - kMargin - kHead;
        width = all.Width() + 2 * kMargin;
        height = all.Height() + 2 * kMargin + kHead;
    }

    std::ostringstream body;
    Painter painter(body);
    for (CQorWnd* w : tops) painter.Window(*w, false, 0);
    if (drawnOut) *drawnOut = painter.Drawn();

    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << x0 << " " << y0 << " " << width
        << " " << height << "\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"DejaVu Sans, Noto Sans CJK SC, sans-serif\">\n"
        << "<style>.cap{font-size:8px;fill:#5a6470}.txt{font-size:11px;fill:#111}"
           ".item{font-size:10px;fill:#222}.head{font-size:10px;font-weight:bold;fill:#222}"
           ".sel{fill:#bcd7f5}.fill{fill:#b9a2e8}.off{fill:#9a9a9a}"
           ".tip{font-size:11px;fill:#111}.err{font-size:11px;fill:#8b0000;"
           "font-family:DejaVu Sans Mono,monospace}</style>\n"
        << "<rect x=\"" << x0 << "\" y=\"" << y0 << "\" width=\"" << width << "\" height=\""
        << height << "\" fill=\"#f6f7f9\"/>\n";
    if (!view)
        svg << "<text x=\"" << x0 + kMargin << "\" y=\"" << y0 + 19
            << "\" font-size=\"13\" font-weight=\"bold\" fill=\"#222\">" << Text(title)
            << "</text>\n"
            << "<text x=\"" << x0 + width - kMargin << "\" y=\"" << y0 + 19
            << "\" font-size=\"9\" fill=\"#666\" text-anchor=\"end\">" << painter.Drawn()
            << " windows; dashed: hidden</text>\n";
    svg << body.str();
    if (view && !view->tip.empty()) {
        // The mouse-over description, below and right of the pointer.
        const std::string tip = GbkToUtf8(view->tip);
        const long long lines = LineCount(tip), x = view->tipX + 12, y = view->tipY + 18;
        long long longest = 0, run = 0;
        for (const char c : tip) {
            if (c == '\n')
                run = 0;
            else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                longest = std::max(longest, ++run);
        }
        svg << "<g class=\"tooltip\"><rect x=\"" << x << "\" y=\"" << y << "\" width=\""
            << longest * 13 / 2 + 10 << "\" height=\"" << lines * 14 + 6
            << "\" fill=\"#ffffcc\" stroke=\"#555555\"/>\n";
        Lines(svg, tip, x + 5, y + 14, 14, "tip");
        svg << "</g>\n";
    }
    if (view && !view->error.empty()) {
        // What the script raised, over the lower part of the screen.
        const long long lines = std::min(LineCount(view->error), 30);
        const long long top = std::max(0LL, height - lines * 14 - 16);
        svg << "<g class=\"error\"><rect x=\"0\" y=\"" << top << "\" width=\"" << width
            << "\" height=\"" << height - top << "\" fill=\"#fff0f0\" stroke=\"#8b0000\"/>\n";
        Lines(svg, view->error, 8, top + 16, 14, "err");
        svg << "</g>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

int WriteSnapshot(const std::string& path, const std::string& title, std::string& error) {
    int drawn = 0;
    const std::string svg = SnapshotSvg(title, nullptr, &drawn);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot write " + path;
        return -1;
    }
    file << svg;
    file.close();
    if (!file) {
        error = "cannot write " + path;
        return -1;
    }
    return drawn;
}

PyObject* SimSnapshot(PyObject*, PyObject* args) {
    const char* path;
    const char* title = "QorGUI windows";
    if (!PyArg_ParseTuple(args, "s|s:snapshot", &path, &title)) return nullptr;
    std::string error;
    const int drawn = WriteSnapshot(path, title, error);
    if (drawn < 0) return PyErr_Format(PyExc_IOError, "%s", error.c_str());
    return PyInt_FromLong(drawn);
}
