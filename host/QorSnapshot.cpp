// The picture of the live window tree as SVG, for qorsim's snapshot and
// picture (QorSimPictures.cpp) and the live window. Each window is drawn at
// its screen place (the window's own rectangle through WndToScreen),
// children over their parents in the GUI's order, as the control it is and
// in the state the pointer and the keyboard left it in. Hidden windows, and
// everything under them, stay in the file but show only with the captions,
// dashed and grey. Every window's group carries its class, name and place in
// the tree (data-key: the child numbers from its top-level window), which is
// how two pictures are compared window by window.

#include "QorSnapshot.h"
#include "HostPlatform.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QorGUI/QorControls.h"
#include "QorGUI/QorInput.h"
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
    long long MidY() const { return top + Height() / 2; }
};

// What a window is drawn as. The GUI's plain window serves for dialogs,
// panels, buttons and labels alike; which one it is shows in how it is used:
// a window holding others (or one on its own on the screen) is a panel, a
// leaf whose script takes its clicks is a button, any other leaf a label.
enum class Kind {
    Panel,
    Button,
    Label,
    Edit,
    Check,
    List,
    Combo,
    Table,
    Grid,
    Tree,
    Progress,
    Scroll,
    Rich,
    Item,
    Flash
};

Kind KindOf(CQorWnd& w, const SnapshotLook& look) {
    if (dynamic_cast<CQorEditBox*>(&w)) return Kind::Edit;
    if (dynamic_cast<CQorCheckButton*>(&w)) return Kind::Check;
    if (dynamic_cast<CQorListBox*>(&w)) return Kind::List;
    if (dynamic_cast<CQorComboBox*>(&w)) return Kind::Combo;
    if (dynamic_cast<CQorListCtrl*>(&w)) return Kind::Table;
    if (dynamic_cast<CQorListCtrl2*>(&w)) return Kind::Grid;
    if (dynamic_cast<CQorTreeCtrl*>(&w)) return Kind::Tree;
    if (dynamic_cast<CQorProgress*>(&w)) return Kind::Progress;
    if (dynamic_cast<CQorScrollBar*>(&w)) return Kind::Scroll;
    if (dynamic_cast<CQorRichWnd*>(&w)) return Kind::Rich;
    if (dynamic_cast<CQorItemWnd*>(&w)) return Kind::Item;
    if (dynamic_cast<CQorFlashWnd*>(&w)) return Kind::Flash;
    // The host's root window has no area: what lies on it stands alone.
    const CQorWnd* parent = w.GetParentWnd();
    const bool alone = !parent || parent->GetRect().right <= parent->GetRect().left ||
                       parent->GetRect().bottom <= parent->GetRect().top;
    if (alone || !w.GetChildren().empty()) return Kind::Panel;
    if (look.clickable)
        return std::binary_search(look.clickable->begin(), look.clickable->end(), w.GetWndID())
                   ? Kind::Button
                   : Kind::Label;
    return w.GetPyHandler() ? Kind::Button : Kind::Label;
}

// Windows below this depth are left out of a picture (counted in its
// heading): the GUI's layouts nest no deeper, though windows moved under
// one another may.
constexpr int kMaxDrawDepth = 64;

// The rows of lists, tables and trees: below a heading strip (the
// control's text, a table's column titles), where the GUI takes their clicks.
constexpr long long kRowsTop = QorRows::kTop, kRowHeight = QorRows::kHeight;

class Painter {
public:
    Painter(std::ostringstream& out, const SnapshotLook& look) : out_(out), look_(look) {}

    // The window and all it holds, each over its parent and the children in
    // the GUI's order: a walk with a stack of its own, as windows can nest
    // as deep as memory allows. Those nested deeper than kMaxDrawDepth are
    // counted, not drawn: each one's key alone grows with its depth.
    void Windows(CQorWnd& top, const std::string& topKey) {
        struct Item {
            CQorWnd* wnd;
            bool parentHidden;
            int depth;
            std::string key;
        };
        std::vector<Item> todo;
        todo.push_back(Item{&top, false, 0, topKey});
        while (!todo.empty()) {
            Item item = std::move(todo.back());
            todo.pop_back();
            const bool drawn = item.depth <= kMaxDrawDepth;
            const bool hidden = drawn ? Window(*item.wnd, item.parentHidden, item.key) : true;
            if (!drawn) ++tooDeep_;
            const std::vector<CQorWnd*>& children = item.wnd->GetChildren();
            for (size_t k = children.size(); k-- > 0;)
                todo.push_back(Item{children[k], hidden, item.depth + 1,
                                    drawn ? item.key + "." + std::to_string(k) : std::string()});
        }
    }

    int Drawn() const { return drawn_; }

    // The open combo box lists, over every window, below their boxes: the
    // rows where the GUI takes their clicks.
    void DropDowns() {
        for (const Drop& d : drops_) {
            const CQorComboBox& combo = *d.combo;
            const long long rows = static_cast<long long>(combo.m_items.size());
            const Box list{d.box.left, d.box.bottom, d.box.right,
                           d.box.bottom + rows * kRowHeight + 1};
            out_ << "<g class=\"dropdown\">\n";
            Frame(list, "#ffffff", "#7d8590");
            long long y = list.top;
            for (long long k = 0; k < rows; ++k, y += kRowHeight) {
                const bool sel = int(k) == combo.m_nSel;
                if (sel) Fill(list.left + 1, y, list.Width() - 2, kRowHeight, "sel");
                Label(list.left + 5, y + 10, Text(combo.m_items[size_t(k)].text),
                      sel ? "item on" : "item");
            }
            out_ << "</g>\n";
        }
    }
    int TooDeep() const { return tooDeep_; }

    // Draws one window; whether it, or a window it lies in, is hidden.
    bool Window(CQorWnd& w, bool parentHidden, const std::string& key) {
        const tagRECT& own = w.GetRect();
        tagRECT rc{0, 0, Span(own.left, own.right), Span(own.top, own.bottom)};
        w.WndToScreen(rc);
        const Box box{rc.left, rc.top, rc.right, rc.bottom};
        const bool shown = w.IsShow();
        const bool hidden = parentHidden || !shown;
        // A window without area (the host's root, say) has nothing to show
        // but its children.
        if (box.Width() <= 0 || box.Height() <= 0) return hidden;
        const std::string cls = w.GetWndClassName();
        ++drawn_;
        const int clip = drawn_;
        const Kind kind = KindOf(w, look_);

        // A hidden window stays in the file, for whoever reads it, but shows
        // only with the captions (dashed and pale), as a player never sees it.
        out_ << "<g class=\"wnd" << (hidden ? " hidden" : "") << "\"";
        if (look_.ids) out_ << " data-wid=\"" << w.GetWndID() << "\"";
        out_ << " data-key=\"" << key << "\" data-class=\"" << Xml(cls) << "\"";
        if (!w.GetWndName().empty()) out_ << " data-name=\"" << Text(w.GetWndName()) << "\"";
        if (hidden) out_ << (look_.captions ? " opacity=\"0.45\"" : " display=\"none\"");
        out_ << ">\n";
        out_ << "  <clipPath id=\"c" << clip << "\"><rect x=\"" << box.left << "\" y=\"" << box.top
             << "\" width=\"" << box.Width() << "\" height=\"" << box.Height()
             << "\"/></clipPath>\n";
        out_ << "  <g clip-path=\"url(#c" << clip << ")\">\n";
        const State st{w.IsEnable(), QorInput::WindowOver() == &w,
                       QorInput::Captured() == &w && QorInput::WindowOver() == &w,
                       QorInput::Focused() == &w};
        Draw(w, kind, box, st);
        if (kind == Kind::Combo && !hidden && static_cast<CQorComboBox&>(w).m_bDropped)
            drops_.push_back(Drop{&static_cast<CQorComboBox&>(w), box});
        if (look_.captions && !shown)
            out_ << "    <rect x=\"" << box.left << ".5\" y=\"" << box.top << ".5\" width=\""
                 << box.Width() - 1 << "\" height=\"" << box.Height() - 1
                 << "\" fill=\"none\" stroke=\"#9a9a9a\" stroke-dasharray=\"5 3\"/>\n";
        std::string caption = Xml(cls);
        if (look_.ids) caption += " #" + std::to_string(w.GetWndID());
        if (!w.GetWndName().empty()) caption += " " + Text(w.GetWndName());
        if (!shown) caption += " (hidden)";
        if (!st.enabled) caption += " (disabled)";
        if (auto* bar = dynamic_cast<CQorProgress*>(&w))
            caption += " " + std::to_string(bar->m_nPos) + "/" + std::to_string(bar->m_nRangeMax);
        if (auto* check = dynamic_cast<CQorCheckButton*>(&w))
            caption += check->m_nCheck ? " (checked)" : " (unchecked)";
        if (look_.captions) {
            // Small, at the top right, clear of the control's own text; cut
            // to the id or the class where it would not fit.
            std::string shortCap = caption;
            if (Chars(shortCap) * 5 + 6 > box.Width())
                shortCap = look_.ids ? "#" + std::to_string(w.GetWndID()) : "";
            if (!shortCap.empty())
                out_ << "    <text x=\"" << box.right - 2 << "\" y=\"" << box.top + 8
                     << "\" class=\"cap\" text-anchor=\"end\">" << shortCap << "</text>\n";
        }
        const std::string text = Text(w.GetQorWndText());
        out_ << "    <title>" << caption << (text.empty() ? "" : ": " + text) << "</title>\n";
        out_ << "  </g>\n</g>\n";
        return hidden;
    }

private:
    struct State {
        bool enabled, hover, pressed, focus;
    };

    // Characters of a UTF-8 text, for a guess at its width.
    static long long Chars(const std::string& utf8) {
        return std::count_if(utf8.begin(), utf8.end(),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    }

    // A rectangle whose 1-point outline lies on its edge pixels.
    void Frame(const Box& b, const char* fill, const char* stroke, const char* extra = "") {
        out_ << "    <rect x=\"" << b.left << ".5\" y=\"" << b.top << ".5\" width=\""
             << std::max(b.Width() - 1, 0LL) << "\" height=\"" << std::max(b.Height() - 1, 0LL)
             << "\" fill=\"" << fill << "\" stroke=\"" << stroke << "\"" << extra << "/>\n";
    }

    void Fill(long long x, long long y, long long width, long long height, const char* cls) {
        out_ << "    <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << std::max(width, 0LL)
             << "\" height=\"" << std::max(height, 0LL) << "\" class=\"" << cls << "\"/>\n";
    }

    // Light above and left, dark below and right: raised; the other way: sunken.
    void Bevel(const Box& b, bool raised) {
        const char* lit = raised ? "#ffffff" : "#9aa1aa";
        const char* dark = raised ? "#a7aeb7" : "#e3e6ea";
        const long long l = b.left + 1, t = b.top + 1, r = b.right - 2, bt = b.bottom - 2;
        if (r <= l || bt <= t) return;
        out_ << "    <path d=\"M" << l << ".5 " << bt << ".5V" << t << ".5H" << r
             << ".5\" fill=\"none\" stroke=\"" << lit << "\"/>\n";
        out_ << "    <path d=\"M" << l + 1 << ".5 " << bt << ".5H" << r << ".5V" << t + 1
             << ".5\" fill=\"none\" stroke=\"" << dark << "\"/>\n";
    }

    // The dotted mark of the window the keyboard goes to.
    void FocusMark(const Box& b, long long inset) {
        const Box in{b.left + inset, b.top + inset, b.right - inset, b.bottom - inset};
        if (in.Width() > 2 && in.Height() > 2)
            Frame(in, "none", "#2b2f33", " stroke-dasharray=\"1 1\" class=\"focus\"");
    }

    void Label(long long x, long long y, const std::string& utf8, const char* cls,
               const char* anchor = nullptr) {
        if (utf8.empty()) return;
        out_ << "    <text x=\"" << x << "\" y=\"" << y << "\" class=\"" << cls << "\"";
        if (anchor) out_ << " text-anchor=\"" << anchor << "\"";
        out_ << " xml:space=\"preserve\">" << utf8 << "</text>\n";
    }

    // The baseline that centres a line of 11-point text in the box.
    static long long Middle(const Box& b) { return b.MidY() + 4; }

    void Draw(CQorWnd& w, Kind kind, const Box& box, const State& st) {
        const std::string text = Text(w.GetQorWndText());
        const char* txt = st.enabled ? "txt" : "txt off";
        switch (kind) {
            case Kind::Panel:
            case Kind::Flash: {
                const bool flashing =
                    kind == Kind::Flash && static_cast<CQorFlashWnd&>(w).m_bFlashing;
                Frame(box, "#ffffff", flashing ? "#e08a00" : "#404a57");
                // A bar's text in its middle line, a larger panel's as its title,
                // unless a window of its own lies there (a label the dialog
                // titles itself with).
                const long long y = box.Height() <= 34 ? Middle(box) : box.top + 17;
                if (!TitleCovered(w, y - box.top, 8 + Chars(text) * 8))
                    Label(box.left + 8, y, text, st.enabled ? "title" : "title off");
                break;
            }
            case Kind::Label:
                Label(box.left + 2, Middle(box), text, txt);
                break;
            case Kind::Button: {
                const char* face = !st.enabled  ? "#eceef1"
                                   : st.pressed ? "#d3d8de"
                                   : st.hover   ? "#f3f7fc"
                                                : "#e6e9ed";
                const char* edge = !st.enabled ? "#bcc2c9" : st.hover ? "#3d7bd9" : "#7d8590";
                Frame(box, face, edge, " class=\"button\"");
                Bevel(box, !st.pressed);
                const long long shift = st.pressed ? 1 : 0;
                Label(box.left + box.Width() / 2 + shift, Middle(box) + shift, text, txt, "middle");
                if (st.focus) FocusMark(box, 3);
                break;
            }
            case Kind::Edit:
                Edit(static_cast<CQorEditBox&>(w), box, st);
                break;
            case Kind::Check: {
                const auto& check = static_cast<CQorCheckButton&>(w);
                const long long y = box.MidY() - 7;
                const Box mark{box.left + 2, y, box.left + 16, y + 14};
                Frame(mark, st.enabled ? "#ffffff" : "#eceef1",
                      st.hover && st.enabled ? "#3d7bd9" : "#6b737d", " class=\"checkbox\"");
                if (check.m_nCheck)
                    out_ << "    <path d=\"M" << mark.left + 3 << " " << y + 7 << "l3 3.5l5.5-7\""
                         << " fill=\"none\" stroke=\"" << (st.enabled ? "#1c5fbf" : "#9a9a9a")
                         << "\" stroke-width=\"2\" class=\"tick\"/>\n";
                Label(box.left + 21, Middle(box), text, txt);
                if (st.focus) FocusMark(Box{box.left + 18, box.top, box.right, box.bottom}, 1);
                break;
            }
            case Kind::List: {
                const auto& list = static_cast<CQorListBox&>(w);
                Sunken(box, st);
                Heading(box, text);
                Rows(list.m_items, list.m_nSel, box);
                break;
            }
            case Kind::Combo: {
                const auto& combo = static_cast<CQorComboBox&>(w);
                Sunken(box, st);
                const bool has = combo.m_nSel >= 0 && size_t(combo.m_nSel) < combo.m_items.size();
                Label(box.left + 5, Middle(box),
                      has ? Text(combo.m_items[combo.m_nSel].text) : text, txt);
                // The drop button at the right end.
                const long long side = std::min(box.Height() - 2, 18LL);
                const Box drop{box.right - 1 - side, box.top + 1, box.right - 1, box.bottom - 1};
                Frame(drop, "#e6e9ed", "#a7aeb7");
                out_ << "    <path d=\"M" << drop.left + side / 2 - 4 << " " << drop.MidY() - 2
                     << "h8l-4 5z\" fill=\"#3a4048\"/>\n";
                if (st.focus) FocusMark(Box{box.left, box.top, drop.left + 1, box.bottom}, 2);
                break;
            }
            case Kind::Table: {
                const auto& table = static_cast<CQorListCtrl&>(w);
                Sunken(box, st);
                Columns(table, box);
                long long y = box.top + kRowsTop;
                for (size_t r = 0; r < table.m_rows.size() && y < box.bottom;
                     ++r, y += kRowHeight) {
                    const bool sel = int(r) == table.m_nSel;
                    if (sel) Fill(box.left + 2, y, box.Width() - 4, kRowHeight, "sel");
                    long long x = box.left + 6;
                    for (size_t c = 0; c < table.m_rows[r].size(); ++c) {
                        Label(x, y + 10, Text(table.m_rows[r][c]), sel ? "item on" : "item");
                        x +=
                            c < table.m_columns.size() ? std::max(table.m_columns[c].width, 8) : 80;
                    }
                }
                break;
            }
            case Kind::Grid:
            case Kind::Rich: {
                Sunken(box, st);
                if (kind == Kind::Rich) {
                    const auto& rich = static_cast<CQorRichWnd&>(w);
                    long long y = box.top + 4 + 10;
                    for (size_t k = 0; k < rich.m_lines.size() && y < box.bottom + 12;
                         ++k, y += kRowHeight)
                        Label(box.left + 5, y, Text(rich.m_lines[k]), "item");
                }
                break;
            }
            case Kind::Tree: {
                Sunken(box, st);
                Heading(box, text);
                Nodes(static_cast<CQorTreeCtrl&>(w), box.top + kRowsTop, box);
                break;
            }
            case Kind::Progress: {
                const auto& bar = static_cast<CQorProgress&>(w);
                Frame(box, "#ffffff", "#7d8590", " class=\"track\"");
                const long long span = (long long)bar.m_nRangeMax - bar.m_nRangeMin;
                const long long at = (long long)bar.m_nPos - bar.m_nRangeMin;
                const long long inner = box.Width() - 2;
                const long long width = span > 0 ? std::clamp(at, 0LL, span) * inner / span : 0;
                if (width > 0) Fill(box.left + 1, box.top + 1, width, box.Height() - 2, "fill");
                Label(box.left + box.Width() / 2, Middle(box), text, txt, "middle");
                break;
            }
            case Kind::Scroll: {
                const auto& bar = static_cast<CQorScrollBar&>(w);
                Frame(box, "#e4e7eb", "#a7aeb7");
                // Along its longer side; the thumb is the page's share of the range.
                const bool across = box.Width() > box.Height();
                const long long length = (across ? box.Width() : box.Height()) - 2;
                const long long range = std::max(bar.m_nRange, 1);
                const long long page = std::clamp<long long>(bar.m_nPage, 0, range);
                long long thumb = std::max(length * page / (range + page > 0 ? range + page : 1),
                                           std::min(12LL, length));
                const double pos = std::clamp<double>(bar.m_fPos, 0.0, double(range));
                const long long from = (long long)((length - thumb) * pos / double(range));
                const Box t = across ? Box{box.left + 1 + from, box.top + 1,
                                           box.left + 1 + from + thumb, box.bottom - 1}
                                     : Box{box.left + 1, box.top + 1 + from, box.right - 1,
                                           box.top + 1 + from + thumb};
                Frame(t, "#cfd4da", "#8a929c", " class=\"thumb\"");
                break;
            }
            case Kind::Item: {
                const bool sel = static_cast<CQorItemWnd&>(w).m_bSelected;
                Frame(box, sel ? "#e3edfb" : "#f4f5f7", sel ? "#3d7bd9" : "#a7aeb7",
                      sel ? " stroke-width=\"2\"" : "");
                Label(box.left + box.Width() / 2, Middle(box), text, txt, "middle");
                if (st.focus) FocusMark(box, 3);
                break;
            }
        }
    }

    // Whether a shown child lies over the title's line, up to `right`
    // (points from the window's left side).
    static bool TitleCovered(CQorWnd& w, long long baseline, long long right) {
        for (CQorWnd* c : w.GetChildren()) {
            const tagRECT& rc = c->GetRect();
            if (c->IsShow() && rc.left < right && rc.right > 8 && rc.top < baseline &&
                rc.bottom > baseline - 12)
                return true;
        }
        return false;
    }

    void Sunken(const Box& box, const State& st) {
        Frame(box, st.enabled ? "#ffffff" : "#f0f1f3", st.focus ? "#3d7bd9" : "#7d8590");
        Bevel(box, false);
    }

    void Heading(const Box& box, const std::string& utf8) {
        if (utf8.empty()) return;
        Fill(box.left + 1, box.top + 1, box.Width() - 2, kRowsTop - 4, "head");
        Label(box.left + 6, box.top + 15, utf8, "headtxt");
    }

    void Columns(const CQorListCtrl& table, const Box& box) {
        if (table.m_columns.empty()) return;
        Fill(box.left + 1, box.top + 1, box.Width() - 2, kRowsTop - 4, "head");
        long long x = box.left + 1;
        for (const auto& c : table.m_columns) {
            if (x >= box.right) break;
            const long long width = std::max(c.width, 8);
            Label(x + 5, box.top + 15, Text(c.title), "headtxt");
            out_ << "    <path d=\"M" << x + width - 1 << ".5 " << box.top + 3 << "V"
                 << box.top + kRowsTop - 5 << "\" stroke=\"#a7aeb7\"/>\n";
            x += width;
        }
    }

    void Rows(const std::vector<QorListItem>& items, int sel, const Box& box) {
        long long y = box.top + kRowsTop;
        for (size_t k = 0; k < items.size() && y < box.bottom; ++k, y += kRowHeight) {
            if (int(k) == sel) Fill(box.left + 2, y, box.Width() - 4, kRowHeight, "sel");
            Label(box.left + 6, y + 10, Text(items[k].text), int(k) == sel ? "item on" : "item");
        }
    }

    void Nodes(const CQorTreeCtrl& tree, long long y, const Box& box) {
        for (const CQorTreeCtrl::ShownNode& at : tree.ShownNodes()) {
            if (y >= box.bottom) return;
            const TreeNode* n = at.node;
            const char* mark = n->children.empty() ? "\xc2\xb7 " : (n->expanded ? "- " : "+ ");
            if (n->selected) Fill(box.left + 2, y, box.Width() - 4, kRowHeight, "sel");
            Label(box.left + QorRows::kTextLeft + QorRows::kIndent * at.level, y + 10,
                  mark + Text(n->text), n->selected ? "item on" : "item");
            y += kRowHeight;
        }
    }

    // The text, and where the keyboard goes the caret: a thin bar between
    // the characters, set in the text so the font places it.
    void Edit(CQorEditBox& edit, const Box& box, const State& st) {
        Sunken(box, st);
        const std::string& gbk = edit.GetQorWndText();
        const size_t caret = size_t(std::clamp<int>(edit.m_nCaret, 0, int(gbk.size())));
        const bool caretShown = st.focus && st.enabled;
        if (gbk.empty() && !caretShown) return;
        out_ << "    <text x=\"" << box.left + CQorEditBox::kTextLeft << "\" y=\"" << Middle(box)
             << "\" class=\"" << (st.enabled ? "txt" : "txt off") << "\" xml:space=\"preserve\">"
             << Text(gbk.substr(0, caret));
        if (caretShown) out_ << "<tspan class=\"caret\" dx=\"-1.5\">|</tspan><tspan dx=\"-1.5\">";
        out_ << Text(gbk.substr(caret)) << (caretShown ? "</tspan>" : "") << "</text>\n";
    }

    struct Drop {
        const CQorComboBox* combo;
        Box box;
    };
    std::vector<Drop> drops_;
    std::ostringstream& out_;
    const SnapshotLook& look_;
    int drawn_ = 0;
    int tooDeep_ = 0;
};

// Screen rectangle of a window and all it holds that is drawn, for the
// picture's size.
void Extent(CQorWnd& top, Box& all) {
    std::vector<std::pair<CQorWnd*, int>> todo{{&top, 0}};
    while (!todo.empty()) {
        const auto [w, depth] = todo.back();
        todo.pop_back();
        if (depth > kMaxDrawDepth) continue;
        const tagRECT& own = w->GetRect();
        tagRECT rc{0, 0, Span(own.left, own.right), Span(own.top, own.bottom)};
        w->WndToScreen(rc);
        if (rc.right > rc.left && rc.bottom > rc.top) {
            all.left = std::min<long long>(all.left, rc.left);
            all.top = std::min<long long>(all.top, rc.top);
            all.right = std::max<long long>(all.right, rc.right);
            all.bottom = std::max<long long>(all.bottom, rc.bottom);
            if (auto* combo = dynamic_cast<CQorComboBox*>(w); combo && combo->m_bDropped)
                all.bottom = std::max<long long>(
                    all.bottom, rc.bottom + (long long)combo->m_items.size() * kRowHeight + 1);
        }
        for (CQorWnd* child : w->GetChildren()) todo.emplace_back(child, depth + 1);
    }
}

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

std::string SvgText(const std::string& bytes) {
    return Xml(IsUtf8(bytes) ? bytes : GbkToUtf8(bytes));
}

bool CaptionsAsked() {
    const char* v = std::getenv("QORHOST_CAPTIONS");
    return v && *v && std::strcmp(v, "0") != 0;
}

std::string SnapshotSvg(const std::string& title, const SnapshotView* view, int* drawnOut,
                        const SnapshotLook* asked) {
    QuietJournal quiet;
    SnapshotLook look;
    if (asked)
        look = *asked;
    else
        look.captions = CaptionsAsked();
    std::vector<CQorWnd*> tops;
    if (look.only) {
        if (CQorWnd* w = QorSim::FindWnd(look.only)) tops.push_back(w);
    } else {
        for (CQorWnd* w : QorSim::LiveWindows())
            if (!w->GetParent()) tops.push_back(w);
    }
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
        for (CQorWnd* w : tops) Extent(*w, all);
        if (all.left > all.right) all = Box{0, 0, 320, 200};
        x0 = all.left - kMargin;
        y0 = all.top - kMargin - kHead;
        width = all.Width() + 2 * kMargin;
        height = all.Height() + 2 * kMargin + kHead;
    }

    std::ostringstream body;
    Painter painter(body, look);
    for (size_t k = 0; k < tops.size(); ++k) painter.Windows(*tops[k], std::to_string(k));
    painter.DropDowns();
    if (drawnOut) *drawnOut = painter.Drawn();

    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << x0 << " " << y0 << " " << width
        << " " << height << "\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"DejaVu Sans, Noto Sans CJK SC, sans-serif\">\n"
        << "<style>.cap{font-size:8px;fill:#5a6470}.txt{font-size:11px;fill:#111}"
           ".title{font-size:12px;font-weight:bold;fill:#1d232a}"
           ".item{font-size:10px;fill:#222}.head{fill:#eef1f5}"
           ".headtxt{font-size:10px;font-weight:bold;fill:#2b3138}"
           ".sel{fill:#3d7bd9}.item.on{fill:#ffffff}.fill{fill:#b9a2e8}.off{fill:#9a9a9a}"
           ".caret{fill:#000000;font-weight:bold}"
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
            << (look.captions ? " windows; dashed: hidden" : " windows")
            << (painter.TooDeep()
                    ? "; " + std::to_string(painter.TooDeep()) + " nested too deep to draw"
                    : std::string())
            << "</text>\n";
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

bool AskClickable(std::vector<int>& ids) {
    ids.clear();
    PyObject* kit = PyImport_ImportModule("qorhost_window");
    PyObject* list =
        kit ? PyObject_CallMethod(kit, const_cast<char*>("clickable"), nullptr) : nullptr;
    Py_XDECREF(kit);
    bool ok = list && PyList_Check(list);
    for (Py_ssize_t k = 0; ok && k < PyList_GET_SIZE(list); ++k) {
        // Only ints are read, so no script code runs while the list is borrowed from.
        PyObject* item = PyList_GET_ITEM(list, k);
        ok = PyInt_Check(item);
        if (ok) ids.push_back(int(PyInt_AS_LONG(item)));
    }
    Py_XDECREF(list);
    if (!ok) {
        // The picture is drawn all the same, by the plainer rule.
        if (PyErr_Occurred()) PyErr_Clear();
        ids.clear();
        return false;
    }
    std::sort(ids.begin(), ids.end());
    return true;
}

int WriteSnapshot(const std::string& path, const std::string& title, std::string& error,
                  const SnapshotLook* look) {
    int drawn = 0;
    const std::string svg = SnapshotSvg(title, nullptr, &drawn, look);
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
