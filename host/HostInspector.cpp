// The live window's inspector: the control under the pointer, boxed, with a
// panel of what a test needs of it. What it reads it reads from the GUI's
// own fields, without the library's calls and with the journal quiet, so
// that inspecting leaves no trace a test or a recording would see; the
// locator and the script class come from the window helper
// (qorhost_window.inspect_locator), which knows how a test names controls.

#include "HostInspector.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "HostPlatform.h"
#include "QorGUI/QorControls.h"
#include "QorGUI/QorInput.h"
#include "QorGUI/QorSim.h"
#include "QorSnapshot.h"

namespace inspector {

namespace {

constexpr int kMaxDepth = 64;      // as deep as the picture draws
constexpr size_t kTextShown = 60;  // characters of a control's text on the panel

bool Contains(const tagRECT& rc, int x, int y) {
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

// The topmost window drawn at the point, in the order the input tests them
// (children over their parent, later siblings and top-level windows over
// earlier ones), but a disabled window too: it is drawn, and why it takes
// no clicks is what the person wants to see. Hidden windows only with the
// captions, which draw them.
CQorWnd* PickAt(int x, int y, bool hiddenToo) {
    CQorWnd* hit = nullptr;
    struct Step {
        CQorWnd* wnd;
        int depth;
    };
    std::vector<Step> todo;
    for (CQorWnd* top : QorSim::LiveWindows()) {
        if (top->GetParentWnd() || top->IsSubWindow()) continue;
        todo.push_back(Step{top, 0});
        while (!todo.empty()) {
            const Step at = todo.back();
            todo.pop_back();
            if ((!hiddenToo && !at.wnd->IsShownFlag()) || at.depth > kMaxDepth) continue;
            if (Contains(at.wnd->GetScreenRect(), x, y)) hit = at.wnd;
            const auto& kids = at.wnd->GetChildren();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                todo.push_back(Step{*it, at.depth + 1});
        }
    }
    return hit;
}

// A window named for the panel: its layout path, or its class and id.
std::string NameOf(CQorWnd* w) {
    std::string path;
    for (CQorWnd* p = w; p && p->GetParentWnd(); p = p->GetParentWnd()) {
        if (p->GetWndName().empty()) {
            if (p == w)
                return std::string(w->GetWndClassName()) + " #" + std::to_string(w->GetWndID());
            continue;
        }
        path = p->GetWndName() + (path.empty() ? "" : "/" + path);
    }
    return path.empty() ? std::string(w->GetWndClassName()) + " #" + std::to_string(w->GetWndID())
                        : path;
}

// The text as the panel shows it: quoted, on one line, cut when long.
std::string Quoted(const std::string& utf8) {
    std::string out = "'";
    size_t chars = 0;
    for (size_t k = 0; k < utf8.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(utf8[k]);
        if ((c & 0xC0) != 0x80 && ++chars > kTextShown) {
            out += "...";
            break;
        }
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\'' || c == '\\')
            out += std::string("\\") + char(c);
        else if (c < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else
            out += char(c);
    }
    return out + "'";
}

// The cells a line of the panel takes in the monospaced font, a wide
// character (CJK) two of them; and the points, at 6.8 a cell (a little
// over the font's advance, which the renderer may round up).
long long Cells(const std::string& utf8) {
    long long cells = 0;
    for (size_t k = 0; k < utf8.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(utf8[k]);
        if ((c & 0xC0) == 0x80) continue;
        cells += c >= 0xE0 ? 2 : 1;
    }
    return cells;
}

long long Advance(const std::string& utf8) {
    return (Cells(utf8) * 68 + 9) / 10;
}

// A long line (a note) on the panel as lines of kPanelCells at most, at
// its blanks, the rest indented under the line's first word.
void Wrapped(const std::string& line, std::vector<std::string>& out) {
    constexpr long long kPanelCells = 64;
    std::string rest = line;
    while (Cells(rest) > kPanelCells) {
        size_t cut = std::string::npos;
        for (size_t k = rest.find(' '); k != std::string::npos; k = rest.find(' ', k + 1)) {
            if (Cells(rest.substr(0, k)) > kPanelCells) break;
            cut = k;
        }
        if (cut == std::string::npos || cut < 8) break;
        out.push_back(rest.substr(0, cut));
        rest = "       " + rest.substr(cut + 1);
    }
    out.push_back(rest);
}

std::string Rect(const tagRECT& rc) {
    std::ostringstream out;
    out << "(" << rc.left << ", " << rc.top << ")-(" << rc.right << ", " << rc.bottom << "), "
        << (long long)rc.right - rc.left << "x" << (long long)rc.bottom - rc.top;
    return out.str();
}

// helper.inspect_locator(wid, path, named): (locator, note, script class).
bool AskHelper(PyObject* helper, int wid, const std::string& path, bool named,
               std::string answers[3]) {
    PyObject* r =
        PyObject_CallMethod(helper, const_cast<char*>("inspect_locator"), const_cast<char*>("is#i"),
                            wid, path.data(), int(path.size()), named ? 1 : 0);
    bool ok = r && PyTuple_Check(r) && PyTuple_GET_SIZE(r) == 3;
    for (Py_ssize_t k = 0; ok && k < 3; ++k) {
        PyObject* item = PyTuple_GET_ITEM(r, k);
        ok = PyString_Check(item);
        if (ok) answers[k].assign(PyString_AS_STRING(item), size_t(PyString_GET_SIZE(item)));
    }
    if (!ok && r && !PyErr_Occurred())
        PyErr_SetString(PyExc_TypeError, "inspect_locator answered no (str, str, str)");
    Py_XDECREF(r);
    if (!ok) PyErr_Print();
    return ok;
}

}  // namespace

std::vector<std::string> PanelLines(const Facts& f) {
    std::vector<std::string> lines;
    lines.push_back(f.path.empty() ? "(no layout path)"
                    : f.named      ? f.path
                                   : "(no name) in " + f.path);
    lines.push_back("class  " + f.cls + (f.script.empty() ? "" : " (script: " + f.script + ")") +
                    ", id " + std::to_string(f.id));
    lines.push_back("rect   " + Rect(f.rect));
    lines.push_back("text   " + Quoted(f.text));
    std::string state = f.enabled ? "enabled" : "disabled";
    if (!f.disabledBy.empty()) state += " (" + f.disabledBy + " is disabled)";
    state += f.shown ? ", visible" : ", hidden";
    if (!f.hiddenBy.empty()) state += " (" + f.hiddenBy + " is hidden)";
    if (f.checked >= 0) state += ", checked=" + std::to_string(f.checked);
    if (f.item)
        state += f.selected ? ", selected" : ", not selected";
    else if (f.selected > -2)
        state += ", selected=" + std::to_string(f.selected);
    lines.push_back("state  " + state);
    if (!f.note.empty()) lines.push_back("note   " + f.note);
    return lines;
}

Took Inspector::Take(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_LEAVE) x_ = y_ = INT_MIN;
            return Took::No;
        case SDL_MOUSEMOTION:
            x_ = ev.motion.x;
            y_ = ev.motion.y;
            return on_ && !guiButtons_ ? Took::Yes : Took::No;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            x_ = ev.button.x;
            y_ = ev.button.y;
            const unsigned bit = 1u << (ev.button.button & 31);
            if (ev.type == SDL_MOUSEBUTTONUP) {
                const bool gui = (guiButtons_ & bit) != 0;
                guiButtons_ &= ~bit;
                return on_ && !gui ? Took::Yes : Took::No;
            }
            if (!on_) {
                guiButtons_ |= bit;
                return Took::No;
            }
            if (ev.button.button == SDL_BUTTON_LEFT) Click();
            return Took::Yes;
        }
        case SDL_MOUSEWHEEL:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return on_ ? Took::Yes : Took::No;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode code = ev.key.keysym.scancode;
            const bool known = code >= 0 && code < SDL_NUM_SCANCODES;
            if (ev.key.keysym.sym == SDLK_F12) {
                if (ev.type == SDL_KEYUP || ev.key.repeat) return Took::Yes;
                Toggle();
                return Took::Toggled;
            }
            if (ev.type == SDL_KEYUP) {
                const bool gui = known && guiKeys_[code];
                if (known) guiKeys_[code] = false;
                return on_ && !gui ? Took::Yes : Took::No;
            }
            if (on_) return Took::Yes;
            if (known) guiKeys_[code] = true;
            return Took::No;
        }
    }
    return Took::No;
}

void Inspector::Toggle() {
    on_ = !on_;
    Forget();
    PySys_WriteStdout("%s", on_ ? "qorhost: inspector on (F12 again to leave): hover a control;"
                                  " a click copies its locator\n"
                                : "qorhost: inspector off\n");
    // The pointer comes back to the dialog where it is now.
    if (!on_ && !guiButtons_ && x_ != INT_MIN) QorInput::PointerMoved(x_, y_);
}

// The control under the pointer into `f`; false for none.
bool Inspector::Read(Facts& f) {
    if (!on_ || x_ == INT_MIN) return false;
    CQorWnd* w = PickAt(x_, y_, CaptionsAsked());
    if (!w) return false;
    QuietJournal quiet;  // the class and the text are read through the GUI's getters
    f.id = w->GetWndID();
    f.cls = w->GetWndClassName();
    f.text = qorhost::platform::GbkToUtf8(w->GetQorWndText());
    f.rect = w->GetScreenRect();
    // Visible as the player sees it: shown itself and every window holding
    // it; enabled, as the input takes it, the same way.
    f.enabled = f.shown = true;
    int depth = 0;
    for (CQorWnd* p = w; p && depth < kMaxDepth; p = p->GetParentWnd(), ++depth) {
        if (!p->IsEnabledFlag() && f.enabled) {
            f.enabled = false;
            if (p != w) f.disabledBy = NameOf(p);
        }
        if (!p->IsShownFlag() && f.shown) {
            f.shown = false;
            if (p != w) f.hiddenBy = NameOf(p);
        }
    }
    if (auto* c = dynamic_cast<CQorCheckButton*>(w)) f.checked = c->m_nCheck;
    if (auto* c = dynamic_cast<CQorItemWnd*>(w)) f.item = true, f.selected = c->m_bSelected;
    if (auto* c = dynamic_cast<CQorListBox*>(w)) f.selected = c->m_nSel;
    if (auto* c = dynamic_cast<CQorComboBox*>(w)) f.selected = c->m_nSel;
    if (auto* c = dynamic_cast<CQorListCtrl*>(w)) f.selected = c->m_nSel;
    if (auto* c = dynamic_cast<CQorListCtrl2*>(w)) f.selected = c->m_nSel;
    // The path as the recorder names a gesture's window: the nearest named
    // window holding it, by the names from its top-level window down.
    CQorWnd* anchor = w;
    while (anchor && anchor->GetWndName().empty()) anchor = anchor->GetParentWnd();
    if (anchor && anchor->GetParentWnd()) {
        depth = 0;
        for (CQorWnd* p = anchor; p && p->GetParentWnd() && depth < kMaxDepth;
             p = p->GetParentWnd(), ++depth)
            if (!p->GetWndName().empty())
                f.path = p->GetWndName() + (f.path.empty() ? "" : "/" + f.path);
        f.named = anchor == w;
        f.anchor = anchor->GetScreenRect();
    }
    return true;
}

// The helper's part, asked once for each control and path under the pointer.
void Inspector::Ask(Facts& f) {
    if (asked_.id != f.id || asked_.path != f.path || asked_.named != f.named) {
        std::string answers[3];
        // Script code runs in there; the facts are plain values, read again
        // on the next frame.
        if (!AskHelper(helper_, f.id, f.path, f.named, answers)) answers[0].clear();
        asked_ = Asked{f.id, f.path, f.named, answers[0], answers[1], answers[2]};
    }
    f.locator = asked_.locator;
    f.note = asked_.note;
    f.script = asked_.script;
}

void Inspector::Click() {
    Facts f;
    if (!Read(f)) {
        PySys_WriteStdout("qorhost: inspector: no control there\n");
        return;
    }
    Forget();  // the tree may have changed since the pointer came: ask afresh
    Ask(f);
    std::string copied;
    if (!f.locator.empty() && SDL_SetClipboardText(f.locator.c_str()) != 0) copied = SDL_GetError();
    // Printed by the helper, through sys.stdout as the script's lines go.
    std::string panel;
    for (const std::string& line : PanelLines(f)) panel += line + "\n";
    PyObject* r = PyObject_CallMethod(helper_, const_cast<char*>("inspect_report"),
                                      const_cast<char*>("s#s#s#"), panel.data(), int(panel.size()),
                                      f.locator.data(), int(f.locator.size()), copied.data(),
                                      int(copied.size()));
    if (!r) PyErr_Print();
    Py_XDECREF(r);
}

std::string Inspector::Frame(int width, int height) {
    if (!on_) return "";
    // The pointer is the inspector's: the dialog shows no hover and asks
    // for no cursor or description. A press the GUI took keeps it until
    // the button comes up.
    if (!guiButtons_ && QorInput::WindowOver()) QorInput::PointerLeft();
    Facts f;
    const bool found = Read(f);
    if (found) Ask(f);
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height
        << "\" font-family=\"DejaVu Sans Mono, Noto Sans Mono CJK SC, monospace\" "
           "font-size=\"11\">\n";
    // The banner, so that a person who pressed F12 by chance knows why the
    // dialog no longer answers.
    const std::string banner = "Inspector (F12 to leave): a click copies the control's locator";
    svg << "<g class=\"inspector-banner\"><rect x=\"0\" y=\"0\" width=\"" << width
        << "\" height=\"18\" fill=\"#c2185b\"/>"
        << "<text x=\"6\" y=\"13\" fill=\"#ffffff\">" << SvgText(banner) << "</text></g>\n";
    if (found) {
        const tagRECT& rc = f.rect;
        if (!f.named && !f.path.empty())
            svg << "<rect class=\"inspector-anchor\" x=\"" << f.anchor.left << "\" y=\""
                << f.anchor.top << "\" width=\"" << (long long)f.anchor.right - f.anchor.left
                << "\" height=\"" << (long long)f.anchor.bottom - f.anchor.top
                << "\" fill=\"none\" stroke=\"#c2185b\" stroke-width=\"1\" "
                   "stroke-dasharray=\"4 3\"/>\n";
        svg << "<rect class=\"inspector-box\" x=\"" << rc.left << "\" y=\"" << rc.top
            << "\" width=\"" << (long long)rc.right - rc.left << "\" height=\""
            << (long long)rc.bottom - rc.top
            << "\" fill=\"#e91e63\" fill-opacity=\"0.12\" stroke=\"#e91e63\" "
               "stroke-width=\"2\"/>\n";
        // The panel below and right of the pointer, turned to stay on the screen.
        std::vector<std::string> lines;
        for (const std::string& line : PanelLines(f)) Wrapped(line, lines);
        lines.push_back(f.locator.empty() ? "no locator" : "click: copy " + f.locator);
        long long w = 0;
        for (const std::string& line : lines) w = std::max(w, Advance(line));
        w += 20;
        const long long h = (long long)lines.size() * 15 + 10;
        long long x = (long long)x_ + 16, y = (long long)y_ + 20;
        if (x + w > width) x = std::max(0LL, (long long)x_ - 8 - w);
        if (y + h > height) y = std::max(20LL, (long long)y_ - 8 - h);
        svg << "<g class=\"inspector-panel\"><rect x=\"" << x << "\" y=\"" << y << "\" width=\""
            << w << "\" height=\"" << h
            << "\" fill=\"#1e1e24\" fill-opacity=\"0.92\" stroke=\"#e91e63\"/>\n";
        for (size_t k = 0; k < lines.size(); ++k)
            svg << "<text x=\"" << x + 8 << "\" y=\"" << y + 17 + (long long)k * 15 << "\" fill=\""
                << (k == 0 ? "#ffd54f" : "#f0f0f0") << "\" xml:space=\"preserve\">"
                << SvgText(lines[k]) << "</text>\n";
        svg << "</g>\n";
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace inspector
