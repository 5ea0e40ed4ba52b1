// The simple controls: flash window, edit box, check button, item window,
// rich window, progress bar and scroll bar.

#include "QorGUI/QorControls.h"

#include <algorithm>
#include <cstdint>

#include "QorGUI/QorSim.h"

namespace {

// Texts are GBK: a byte from 0x81 to 0xFE leads a two-byte character.
size_t CharLen(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    return (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) ? 2 : 1;
}

// The longest prefix of s of at most n bytes that splits no character, so a
// length limit never leaves half a character behind.
size_t FitBytes(const std::string& s, size_t n) {
    size_t i = 0;
    while (i < s.size()) {
        const size_t len = CharLen(s, i);
        if (i + len > n) break;
        i += len;
    }
    return i;
}

int ClampPos(int pos, int len) {
    return std::min(std::max(pos, 0), len);
}

}  // namespace

// ---- CQorFlashWnd ----

const char* CQorFlashWnd::GetWndClassName() {
    return "CQorFlashWnd";
}

void CQorFlashWnd::SetFlashTime(unsigned int period, int count, unsigned char flag) {
    QOR_NOTE("SetFlashTime", period, count, flag);
    m_nFlashPeriod = period;
    m_nFlashCount = count;
    m_nFlashFlag = flag;
    // A negative count flashes until stopped; no period or no count, no flash.
    m_bFlashing = period > 0 && count != 0;
}

void CQorFlashWnd::StopFlash() {
    QOR_NOTE("StopFlash");
    m_bFlashing = false;
}

// ---- CQorEditBox ----

const char* CQorEditBox::GetWndClassName() {
    return "CQorEditBox";
}

void CQorEditBox::SetQorWndText(const std::string& text) {
    QOR_NOTE("SetQorWndText", text);
    // Setting the whole text is not typing: it is cut to the limit quietly.
    m_strText = m_nMaxTextLen > 0
                    ? text.substr(0, FitBytes(text, static_cast<size_t>(m_nMaxTextLen)))
                    : text;
    m_nCaret = m_nSelFrom = m_nSelTo = static_cast<int>(m_strText.size());
}

void CQorEditBox::SetMaxTextLenght(int len) {
    QOR_NOTE("SetMaxTextLenght", len);
    m_nMaxTextLen = std::max(len, 0);
    if (m_nMaxTextLen > 0 && m_strText.size() > static_cast<size_t>(m_nMaxTextLen)) {
        m_strText.resize(FitBytes(m_strText, static_cast<size_t>(m_nMaxTextLen)));
    }
    const int size = static_cast<int>(m_strText.size());
    m_nCaret = ClampPos(m_nCaret, size);
    m_nSelFrom = ClampPos(m_nSelFrom, size);
    m_nSelTo = ClampPos(m_nSelTo, size);
}

int CQorEditBox::GetMaxTextLenght() {
    QOR_NOTE("GetMaxTextLenght");
    return m_nMaxTextLen;
}

void CQorEditBox::InsertStr(const char* text) {
    QOR_NOTE("InsertStr", text);
    Type(text ? text : "");
}

// Typing replaces the selection, at the caret when nothing is selected.
void CQorEditBox::Type(const std::string& typed) {
    std::string piece = typed;
    const int size = static_cast<int>(m_strText.size());
    int from = ClampPos(std::min(m_nSelFrom, m_nSelTo), size);
    int to = ClampPos(std::max(m_nSelFrom, m_nSelTo), size);
    if (from == to) from = to = ClampPos(m_nCaret, size);
    std::string rest = m_strText.substr(0, from) + m_strText.substr(to);

    bool hitMax = false;
    if (m_nMaxTextLen > 0) {
        const size_t limit = static_cast<size_t>(m_nMaxTextLen);
        const size_t room = limit > rest.size() ? limit - rest.size() : 0;
        if (piece.size() > room) {
            piece.resize(FitBytes(piece, room));
            hitMax = true;
        }
    }
    m_strText = rest.insert(from, piece);
    m_nCaret = m_nSelFrom = m_nSelTo = from + static_cast<int>(piece.size());

    // Last: the handler may delete this window.
    if (hitMax) {
        if (m_pPyHandler) {
            m_pPyHandler->OnMatchMaxTextLength(m_nID);
        } else {
            OnMatchMaxTextLength();
        }
    }
}

namespace {

// Where the character before or after a byte position starts or ends. GBK's
// trail bytes can look like lead bytes, so the text is walked from its start.
int PrevChar(const std::string& s, int pos) {
    size_t i = 0, last = 0;
    while (i < s.size() && static_cast<int>(i) < pos) {
        last = i;
        i += CharLen(s, i);
    }
    return static_cast<int>(last);
}

int NextChar(const std::string& s, int pos) {
    size_t i = 0;
    while (i < s.size() && static_cast<int>(i) <= pos) i += CharLen(s, i);
    return static_cast<int>(std::min(i, s.size()));
}

// The virtual keys the box edits with.
constexpr unsigned int kVkBack = 0x08, kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25,
                       kVkRight = 0x27, kVkDelete = 0x2E;

}  // namespace

void CQorEditBox::OnChar(int ch, int flags) {
    CQorWnd::OnChar(ch, flags);
    // Control characters (Enter, Tab, Escape, Backspace's own) type nothing:
    // the keys act on their key-down.
    const unsigned int c = static_cast<unsigned int>(ch);
    if (c < 0x20 || c == 0x7F || c > 0xFF) return;
    Type(std::string(1, static_cast<char>(c)));
}

void CQorEditBox::OnImeChar(unsigned int ch, unsigned int flags) {
    CQorWnd::OnImeChar(ch, flags);
    if (ch <= 0xFF) {
        if (ch >= 0x20 && ch != 0x7F) Type(std::string(1, static_cast<char>(ch)));
        return;
    }
    if (ch > 0xFFFF) return;  // no GBK character
    Type(std::string{static_cast<char>(ch >> 8), static_cast<char>(ch & 0xFF)});
}

void CQorEditBox::OnKeyDown(unsigned int key, unsigned int flags) {
    CQorWnd::OnKeyDown(key, flags);
    const int size = static_cast<int>(m_strText.size());
    const int caret = ClampPos(m_nCaret, size);
    const int from = ClampPos(std::min(m_nSelFrom, m_nSelTo), size);
    const int to = ClampPos(std::max(m_nSelFrom, m_nSelTo), size);
    const bool selected = from != to;
    int at = caret;
    switch (key) {
        case kVkBack:
        case kVkDelete:
            if (selected) {
                m_strText.erase(size_t(from), size_t(to - from));
                at = from;
            } else if (key == kVkBack && caret > 0) {
                at = PrevChar(m_strText, caret);
                m_strText.erase(size_t(at), size_t(caret - at));
            } else if (key == kVkDelete && caret < size) {
                m_strText.erase(size_t(caret), size_t(NextChar(m_strText, caret) - caret));
            }
            break;
        case kVkLeft:
            at = selected ? from : PrevChar(m_strText, caret);
            break;
        case kVkRight:
            at = selected ? to : NextChar(m_strText, caret);
            break;
        case kVkHome:
            at = 0;
            break;
        case kVkEnd:
            at = size;
            break;
        default:
            return;
    }
    m_nCaret = m_nSelFrom = m_nSelTo = at;
}

int CQorEditBox::CaretAt(int x) const {
    // Before a character when the point is on its left half, after it on its right.
    long long left = kTextLeft;
    size_t i = 0;
    while (i < m_strText.size()) {
        const size_t len = CharLen(m_strText, i);
        const long long width = len == 2 ? kWideCharWidth : kCharWidth;
        if (2LL * x < 2 * left + width) break;
        left += width;
        i += len;
    }
    return static_cast<int>(i);
}

// The click's point is the GUI's unsigned; a point left of the box wraps to
// a large one, read back as the negative it was.
void CQorEditBox::OnLButtonDown(unsigned int x, unsigned int y) {
    CQorWnd::OnLButtonDown(x, y);
    m_nCaret = m_nSelFrom = m_nSelTo = CaretAt(static_cast<int>(x));
}

void CQorEditBox::Select(int from, int to) {
    QOR_NOTE("Select", from, to);
    const int size = static_cast<int>(m_strText.size());
    // A negative or too large end selects to the end of the text.
    if (to < 0 || to > size) to = size;
    from = ClampPos(from, size);
    m_nSelFrom = std::min(from, to);
    m_nSelTo = std::max(from, to);
    m_nCaret = to;
}

void CQorEditBox::DisableIme(bool disable) {
    QOR_NOTE("DisableIme", disable);
    m_bImeDisabled = disable;
}

int CQorEditBox::GetLineCount(int from) {
    QOR_NOTE("GetLineCount", from);
    // An empty text still shows one (empty) line.
    const int lines = 1 + static_cast<int>(std::count(m_strText.begin(), m_strText.end(), '\n'));
    from = std::max(from, 0);
    return from >= lines ? 0 : lines - from;
}

void CQorEditBox::SetEnableAutoChangeLine(int enable) {
    QOR_NOTE("SetEnableAutoChangeLine", enable);
    m_nAutoChangeLine = enable;
}

void CQorEditBox::OnMatchMaxTextLength() {
    QOR_NOTE("OnMatchMaxTextLength");
}

// ---- CQorCheckButton ----

const char* CQorCheckButton::GetWndClassName() {
    return "CQorCheckButton";
}

void CQorCheckButton::SetCheck(int state) {
    QOR_NOTE("SetCheck", state);
    m_nCheck = state;
}

int CQorCheckButton::GetCheck() {
    QOR_NOTE("GetCheck");
    return m_nCheck;
}

void CQorCheckButton::OnCheck(int state) {
    QOR_NOTE("OnCheck", state);
    m_nCheck = state;
}

// ---- CQorItemWnd ----

const char* CQorItemWnd::GetWndClassName() {
    return "CQorItemWnd";
}

void CQorItemWnd::SetSelected(bool selected) {
    QOR_NOTE("SetSelected", selected);
    m_bSelected = selected;
}

bool CQorItemWnd::IsSelected() const {
    QOR_NOTE("IsSelected");
    return m_bSelected;
}

// ---- CQorRichWnd ----

namespace {

int LinesPerPage(const CQorRichWnd& w) {
    return std::max(w.m_nLinesPerPage, 1);
}

int LastPage(const CQorRichWnd& w) {
    const int lines = static_cast<int>(w.m_lines.size());
    return lines == 0 ? 0 : (lines - 1) / LinesPerPage(w);
}

}  // namespace

const char* CQorRichWnd::GetWndClassName() {
    return "CQorRichWnd";
}

bool CQorRichWnd::AddImageToIconList(int index, const char* image, int width, int height) {
    QOR_NOTE("AddImageToIconList", index, image, width, height);
    if (!image || !*image || width < 0 || height < 0) return false;
    // An index names one icon: adding it again replaces the image.
    for (Icon& icon : m_icons) {
        if (icon.index == index) {
            icon = Icon{index, image, width, height};
            return true;
        }
    }
    m_icons.push_back(Icon{index, image, width, height});
    return true;
}

void CQorRichWnd::AddWndText(const char* text) {
    QOR_NOTE("AddWndText", text);
    if (!text) return;
    // Each line break of the text starts a line of its own.
    const std::string all = text;
    size_t start = 0;
    for (;;) {
        const size_t end = all.find('\n', start);
        if (end == std::string::npos) {
            m_lines.push_back(all.substr(start));
            break;
        }
        m_lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    if (m_bRollText) m_nPage = LastPage(*this);
}

void CQorRichWnd::UpPage() {
    QOR_NOTE("UpPage");
    m_nPage = std::min(std::max(m_nPage - 1, 0), LastPage(*this));
}

void CQorRichWnd::DownPage() {
    QOR_NOTE("DownPage");
    m_nPage = std::max(std::min(m_nPage + 1, LastPage(*this)), 0);
}

void CQorRichWnd::GetClickItemRect(int x, int y, tagRECT* out) {
    QOR_NOTE("GetClickItemRect", x, y);
    if (!out) return;
    *out = tagRECT{0, 0, 0, 0};  // a click on no line
    // In 64 bits: a font size or a rectangle near the ends of int must not wrap.
    const long long lineHeight = std::max<long long>(m_nFontSize, 1) + 4;
    const long long width = static_cast<long long>(m_rc.right) - m_rc.left;
    if (x < 0 || y < 0 || (width > 0 && x >= width)) return;
    const long long row = y / lineHeight;
    const long long line = static_cast<long long>(m_nPage) * LinesPerPage(*this) + row;
    if (row >= LinesPerPage(*this) || line >= static_cast<long long>(m_lines.size())) return;
    auto clamp = [](long long v) {
        return static_cast<int32_t>(
            std::min<long long>(std::max<long long>(v, INT32_MIN), INT32_MAX));
    };
    *out = tagRECT{0, clamp(row * lineHeight), clamp(width), clamp((row + 1) * lineHeight)};
}

void CQorRichWnd::SetRollText(bool roll) {
    QOR_NOTE("SetRollText", roll);
    m_bRollText = roll;
    if (roll) m_nPage = LastPage(*this);
}

void CQorRichWnd::SetAutoResetMaxSize(int width, int height) {
    QOR_NOTE("SetAutoResetMaxSize", width, height);
    m_nMaxWidth = width;
    m_nMaxHeight = height;
}

// ---- CQorProgress ----

const char* CQorProgress::GetWndClassName() {
    return "CQorProgress";
}

void CQorProgress::SetFillColor(unsigned int color) {
    QOR_NOTE("SetFillColor", color);
    m_nFillColor = color;
}

void CQorProgress::SetImageColor(unsigned int color) {
    QOR_NOTE("SetImageColor", color);
    m_nImageColor = color;
}

// ---- CQorScrollBar ----

// Nothing to set up: the window base leaves scroll bars without bars of their own.
CQorScrollBar::CQorScrollBar() = default;

const char* CQorScrollBar::GetWndClassName() {
    return "CQorScrollBar";
}

void CQorScrollBar::SetRange(int range) {
    QOR_NOTE("SetRange", range);
    m_nRange = range;
    RaisePosChanged();
}

void CQorScrollBar::SetPage(int page) {
    QOR_NOTE("SetPage", page);
    m_nPage = page;
    RaisePosChanged();
}

void CQorScrollBar::SetPos(int pos) {
    QOR_NOTE("SetPos", pos);
    m_fPos = static_cast<float>(pos);
    RaisePosChanged();
}

void CQorScrollBar::OnPosChanged() {
    QOR_NOTE("OnPosChanged");
}

// Last in each setter: the handler may delete this window.
void CQorScrollBar::RaisePosChanged() {
    if (m_pPyHandler) {
        m_pPyHandler->OnPosChanged(m_nID);
    } else {
        OnPosChanged();
    }
}
