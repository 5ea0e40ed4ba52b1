// A window's attributes, geometry, messages and the walks through the
// window hierarchy.

#include <algorithm>
#include <cmath>

#include "QorGUI/QorControls.h"
#include "QorGUI/QorSim.h"
#include "QorLayout.h"

using QorGuiPriv::IsLiveWnd;
using QorGuiPriv::WndArg;
using QorGuiPriv::WrapAdd;
using QorGuiPriv::WrapSub;

namespace {

// One window of all is active, and one has the focus.
struct Holder {
    CQorWnd* wnd = nullptr;
    int id = 0;
};
Holder g_active;
Holder g_focus;

void Hold(Holder& h, CQorWnd* wnd) {
    h.wnd = wnd;
    h.id = wnd->GetWndID();
}

bool Holds(const Holder& h, const CQorWnd* wnd) {
    return h.wnd == wnd && IsLiveWnd(wnd, h.id);
}

// Colours a window has before any is set: white text on no background.
constexpr unsigned int kDefaultTextColor = 0xFFFFFFFFu;
constexpr unsigned int kDefaultTextBcColor = 0u;

// The message that SendMessageA answers with the text's length in bytes.
constexpr unsigned int kMsgGetTextLength = 0x000E;

}  // namespace

// ---- style, font and plain attributes ----

void CQorWnd::SetStyle(unsigned int style) {
    QOR_NOTE("SetStyle", style);
    m_nStyle = style;
}

unsigned int CQorWnd::GetStyle() {
    QOR_NOTE("GetStyle");
    return m_nStyle;
}

void CQorWnd::AddStyle(unsigned int bits) {
    QOR_NOTE("AddStyle", bits);
    m_nStyle |= bits;
}

// Every descendant, not the window itself; a loop, however deep the tree.
void CQorWnd::AddStyle2AllChild(unsigned int bits) {
    QOR_NOTE("AddStyle2AllChild", bits);
    std::vector<CQorWnd*> todo(m_children.begin(), m_children.end());
    while (!todo.empty()) {
        CQorWnd* w = todo.back();
        todo.pop_back();
        w->m_nStyle |= bits;
        todo.insert(todo.end(), w->m_children.begin(), w->m_children.end());
    }
}

int CQorWnd::GetFontSize() {
    QOR_NOTE("GetFontSize");
    return m_nFontSize;
}

const char* CQorWnd::GetFontName() {
    QOR_NOTE("GetFontName");
    return m_strFontName.c_str();
}

// A font needs a name and a size; without either the window keeps its own.
bool CQorWnd::SetFont(const char* name, unsigned int size) {
    QOR_NOTE("SetFont", name, size);
    if (!name || !*name || size == 0 || size > 0x7FFFFFFFu) return false;
    m_strFontName = name;
    m_nFontSize = static_cast<int>(size);
    return true;
}

int CQorWnd::GetGroupID() {
    QOR_NOTE("GetGroupID");
    return m_nGroupID;
}

void CQorWnd::SetGroupID(int id) {
    QOR_NOTE("SetGroupID", id);
    m_nGroupID = id;
}

const char* CQorWnd::GetMouseOverDesc() {
    QOR_NOTE("GetMouseOverDesc");
    return m_strMouseOverDesc.c_str();
}

void CQorWnd::SetMouseOverDesc(const char* desc) {
    QOR_NOTE("SetMouseOverDesc", desc);
    m_strMouseOverDesc = desc ? desc : "";
}

// Any kind is kept, known to the enumeration or not; an unset one is "".
const char* CQorWnd::GetMsgFx(EMsgFx kind) {
    QOR_NOTE("GetMsgFx", static_cast<int>(kind));
    const auto it = m_msgFx.find(static_cast<int>(kind));
    return it == m_msgFx.end() ? "" : it->second.c_str();
}

void CQorWnd::SetMsgFx(EMsgFx kind, const char* fx) {
    QOR_NOTE("SetMsgFx", static_cast<int>(kind), fx);
    if (fx && *fx) {
        m_msgFx[static_cast<int>(kind)] = fx;
    } else {
        m_msgFx.erase(static_cast<int>(kind));
    }
}

unsigned int CQorWnd::GetLockFlag() {
    QOR_NOTE("GetLockFlag");
    return m_nLockFlag;
}

void CQorWnd::SetLockFlag(unsigned int flag) {
    QOR_NOTE("SetLockFlag", flag);
    m_nLockFlag = flag;
}

void CQorWnd::SetWndTextColor(TEXT_COLOR_SEL sel, unsigned int color) {
    QOR_NOTE("SetWndTextColor", PackSel(sel), color);
    m_textColor[PackSel(sel)] = color;
}

unsigned int CQorWnd::GetWndTextColor(TEXT_COLOR_SEL sel) {
    QOR_NOTE("GetWndTextColor", PackSel(sel));
    const auto it = m_textColor.find(PackSel(sel));
    return it == m_textColor.end() ? kDefaultTextColor : it->second;
}

void CQorWnd::SetWndTextBcColor(TEXT_COLOR_SEL sel, unsigned int color) {
    QOR_NOTE("SetWndTextBcColor", PackSel(sel), color);
    m_textBcColor[PackSel(sel)] = color;
}

unsigned int CQorWnd::GetWndTextBcColor(TEXT_COLOR_SEL sel) {
    QOR_NOTE("GetWndTextBcColor", PackSel(sel));
    const auto it = m_textBcColor.find(PackSel(sel));
    return it == m_textBcColor.end() ? kDefaultTextBcColor : it->second;
}

void CQorWnd::SetQorWndText(const std::string& text) {
    QOR_NOTE("SetQorWndText", text);
    m_strText = text;
}

const std::string& CQorWnd::GetQorWndText() {
    QOR_NOTE("GetQorWndText");
    return m_strText;
}

void CQorWnd::DrawWndBackground() {
    QOR_NOTE("DrawWndBackground");
}

// ---- state ----

void CQorWnd::SetShown(bool show) {
    if (m_bShow == show) return;
    m_bShow = show;
    // Last: the handler may delete this window.
    if (m_pPyHandler) {
        m_pPyHandler->OnWndShow(m_nID, show);
    } else {
        OnWndShow(show);
    }
}

void CQorWnd::ShowQorWnd(bool show) {
    QOR_NOTE("ShowQorWnd", show);
    SetShown(show);
}

// Shown, and in front of its siblings: last among its parent's children.
void CQorWnd::ShowQorWndToTop() {
    QOR_NOTE("ShowQorWndToTop");
    if (m_pParent && !m_bSubWindow) {
        std::vector<CQorWnd*>& siblings = m_pParent->m_children;
        const auto it = std::find(siblings.begin(), siblings.end(), this);
        if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
    }
    SetShown(true);
}

void CQorWnd::EnableWindow(bool enable) {
    QOR_NOTE("EnableWindow", enable);
    m_bEnable = enable;
}

bool CQorWnd::IsShow() {
    QOR_NOTE("IsShow");
    return m_bShow;
}

bool CQorWnd::IsEnable() {
    QOR_NOTE("IsEnable");
    return m_bEnable;
}

bool CQorWnd::IsCreated() {
    QOR_NOTE("IsCreated");
    return m_bCreated;
}

// Activating a window takes activity from the one that had it.
void CQorWnd::SetActive() {
    QOR_NOTE("SetActive");
    if (g_active.wnd != this && Holds(g_active, g_active.wnd)) g_active.wnd->m_bActive = false;
    Hold(g_active, this);
    m_bActive = true;
}

bool CQorWnd::IsActive() {
    QOR_NOTE("IsActive");
    return m_bActive;
}

void CQorWnd::SetFocus() {
    QOR_NOTE("SetFocus");
    if (g_focus.wnd != this && Holds(g_focus, g_focus.wnd)) g_focus.wnd->m_bFocus = false;
    Hold(g_focus, this);
    m_bFocus = true;
}

// From 0 (clear) to 1 (opaque); what is no number changes nothing.
void CQorWnd::SetTransparent(float value) {
    QOR_NOTE("SetTransparent", value);
    if (std::isnan(value)) return;
    m_fTransparent = std::min(std::max(value, 0.0f), 1.0f);
}

float CQorWnd::GetTransparent() {
    QOR_NOTE("GetTransparent");
    return m_fTransparent;
}

// Nothing animates here: a fade ends at once, shown and opaque after fading
// in, hidden after fading out. The duration is kept in the journal only.
void CQorWnd::FadeQorWnd(bool fadeIn, unsigned int duration) {
    QOR_NOTE("FadeQorWnd", fadeIn, duration);
    if (fadeIn) m_fTransparent = 1.0f;
    SetShown(fadeIn);
}

// ---- geometry ----

int CQorWnd::GetQorWndWidth() {
    QOR_NOTE("GetQorWndWidth");
    return WrapSub(m_rc.right, m_rc.left);
}

int CQorWnd::GetQorWndHeight() {
    QOR_NOTE("GetQorWndHeight");
    return WrapSub(m_rc.bottom, m_rc.top);
}

// The rectangle is relative to the parent (to the screen at the top level).
void CQorWnd::SetWindowRect(const tagRECT& rc) {
    QOR_NOTE("SetWindowRect", rc);
    m_rc = rc;
    PlaceScrollBars();
    // Last: the handler may delete this window.
    if (m_pPyHandler) {
        m_pPyHandler->OnSetWindowRect(m_nID);
    } else {
        OnSetWindowRect();
    }
}

void CQorWnd::GetWindowRect(tagRECT& rc) {
    QOR_NOTE("GetWindowRect");
    rc = m_rc;
}

// Where the window's top left corner is on the screen.
TPos CQorWnd::ScreenOrigin() const {
    TPos at{0, 0};
    for (const CQorWnd* w = this; w; w = w->m_pParent) {
        at.x = WrapAdd(at.x, w->m_rc.left);
        at.y = WrapAdd(at.y, w->m_rc.top);
    }
    return at;
}

tagRECT CQorWnd::GetScreenRect() const {
    const TPos at = ScreenOrigin();
    return tagRECT{at.x, at.y, WrapAdd(at.x, WrapSub(m_rc.right, m_rc.left)),
                   WrapAdd(at.y, WrapSub(m_rc.bottom, m_rc.top))};
}

void CQorWnd::WndToScreen(tagRECT& rc) {
    QOR_NOTE("WndToScreen", rc);
    const TPos at = ScreenOrigin();
    rc = tagRECT{WrapAdd(rc.left, at.x), WrapAdd(rc.top, at.y), WrapAdd(rc.right, at.x),
                 WrapAdd(rc.bottom, at.y)};
}

void CQorWnd::ScreenToWnd(tagRECT& rc) {
    QOR_NOTE("ScreenToWnd", rc);
    const TPos at = ScreenOrigin();
    rc = tagRECT{WrapSub(rc.left, at.x), WrapSub(rc.top, at.y), WrapSub(rc.right, at.x),
                 WrapSub(rc.bottom, at.y)};
}

// The screen cursor, relative to the window's top left corner.
TPos CQorWnd::GetCursorPos() {
    QOR_NOTE("GetCursorPos");
    const TPos at = ScreenOrigin();
    const TPos cursor = QorGuiPriv::ScreenCursor();
    m_cursor = TPos{WrapSub(cursor.x, at.x), WrapSub(cursor.y, at.y)};
    return m_cursor;
}

// ---- messages ----

// Answers the text's length in bytes for WM_GETTEXTLENGTH (0x000E) and 0 for
// every other message: no other message means anything to these windows.
int CQorWnd::SendMessageA(unsigned int msg, unsigned int wParam, int lParam) {
    QOR_NOTE("SendMessageA", msg, wParam, lParam);
    if (msg != kMsgGetTextLength) return 0;
    return static_cast<int>(std::min<size_t>(m_strText.size(), 0x7FFFFFFF));
}

void CQorWnd::SendMsgToParent(CTRL_MSG cm) {
    QOR_NOTE("SendMsgToParent", WndArg(cm.pSender), cm.nParam1, cm.nParam2, cm.nParam3);
    ChildMsgToParent(cm);
}

// ---- hierarchy ----

CQorWnd* CQorWnd::GetRootWnd() {
    QOR_NOTE("GetRootWnd");
    CQorWnd* w = this;
    while (w->m_pParent) w = w->m_pParent;
    return w;
}

// The nearest window, itself included, that a layout file was loaded into.
CQorWnd* CQorWnd::GetModuleWnd() {
    QOR_NOTE("GetModuleWnd");
    for (CQorWnd* w = this; w; w = w->m_pParent) {
        if (!w->m_strResFile.empty()) return w;
    }
    return nullptr;
}

CQorWnd* CQorWnd::GetParent() {
    QOR_NOTE("GetParent");
    return m_pParent;
}

// Depth first, in the order the children were added.
CQorWnd* QorSim::FindNamedBelow(const CQorWnd& top, const std::string& name) {
    if (name.empty()) return nullptr;
    const std::vector<CQorWnd*>& kids = top.GetChildren();
    std::vector<CQorWnd*> todo(kids.rbegin(), kids.rend());
    while (!todo.empty()) {
        CQorWnd* w = todo.back();
        todo.pop_back();
        if (w->GetWndName() == name) return w;
        todo.insert(todo.end(), w->GetChildren().rbegin(), w->GetChildren().rend());
    }
    return nullptr;
}

// The window itself does not count, nor does an empty name match the unnamed.
CQorWnd* CQorWnd::GetDlgChild(const std::string& name) {
    QOR_NOTE("GetDlgChild", name);
    return QorSim::FindNamedBelow(*this, name);
}

// Binding: `child` takes the place of the named descendant, with its name,
// text and rectangle, and the named window leaves (deleted when the GUI
// owned it). Whoever owned `child` still does.
bool CQorWnd::GetDlgChild(CQorWnd& child, const std::string& name) {
    QOR_NOTE("GetDlgChild", WndArg(&child), name);
    CQorWnd* const named = QorSim::FindNamedBelow(*this, name);
    if (!named) return false;
    if (named == &child) return true;
    CQorWnd* const parent = named->m_pParent;
    // The window cannot take a place inside itself, and a scroll bar stays put.
    if (child.m_bSubWindow || !child.CanLiveUnder(parent)) return false;

    child.m_strName = named->m_strName;
    child.m_strText = named->m_strText;
    child.m_rc = named->m_rc;
    child.PlaceScrollBars();
    const bool childOwned = child.m_pParent && child.m_bOwnedByParent;
    child.DetachFromParent();
    std::vector<CQorWnd*>& siblings = parent->m_children;
    siblings.insert(std::find(siblings.begin(), siblings.end(), named), &child);
    child.m_pParent = parent;
    child.m_bOwnedByParent = childOwned;

    // The layout's list of windows now names the bound one.
    for (CQorWnd* module = parent; module; module = module->m_pParent) {
        for (size_t i = 0; i < module->m_resWnds.size(); ++i) {
            if (module->m_resWnds[i] == named && module->m_resWndIds[i] == named->m_nID) {
                module->m_resWnds[i] = &child;
                module->m_resWndIds[i] = child.m_nID;
            }
        }
    }

    // Last: deleting may raise an event, and the handler may delete anything.
    // One whose deletion has begun already is freed by its own teardown.
    const bool namedOwned = named->m_bOwnedByParent;
    named->DetachFromParent();
    if (namedOwned && !named->IsGoing()) delete named;
    return true;
}

// The index-th window that the last layout made, in the order of the file
// (depth first), while it lives; the window itself is not among them.
CQorWnd* CQorWnd::GetResWnd(int index) {
    QOR_NOTE("GetResWnd", index);
    if (index < 0 || static_cast<size_t>(index) >= m_resWnds.size()) return nullptr;
    CQorWnd* w = m_resWnds[static_cast<size_t>(index)];
    return IsLiveWnd(w, m_resWndIds[static_cast<size_t>(index)]) ? w : nullptr;
}

// Whether a key is one of the window's accelerators, whatever its
// modifiers; the other two values do not matter here.
bool CQorWnd::IsHookShortcut(unsigned int key, int v2, int v3) {
    QOR_NOTE("IsHookShortcut", key, v2, v3);
    return std::any_of(m_accelKeys.begin(), m_accelKeys.end(),
                       [key](const AccelKey& a) { return a.key == key; });
}
