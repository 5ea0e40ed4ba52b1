// The window's identity, its place in the hierarchy, its scroll bars, and
// the factory that makes windows by class name.

#include <algorithm>
#include <cstring>

#include "QorGUI/QorControls.h"
#include "QorLayout.h"

using QorGuiPriv::IsLiveWnd;

CQorWnd::CQorWnd() : m_nID(QorGuiPriv::TakeWndID(this)) {}

CQorWnd::~CQorWnd() {
    const int id = m_nID;
    // Only a window that was created has a destruction to tell of. The
    // derived parts are gone already, so our own handling is the base one.
    if (m_bCreated) {
        m_bCreated = false;
        if (m_pPyHandler) {
            m_pPyHandler->OnPreDestroy(id);
        } else {
            CQorWnd::OnPreDestroy();
        }
    } else if ((m_bSubWindow || (m_bWasDestroyed && (m_bOwnedByParent || m_bOwnedByRow))) &&
               m_pPyHandler) {
        // A scroll bar lives as long as its window, a destroyed child or cell
        // until its parent or row takes it along: the scripts that reached it
        // must learn that it goes.
        m_pPyHandler->OnPreDestroy(id);
    }
    DeleteOwnedChildren();
    // Children that others own outlive us at the top level.
    std::vector<CQorWnd*> rest;
    rest.swap(m_children);
    for (CQorWnd* child : rest) {
        if (IsLiveWnd(child) && child->m_pParent == this) {
            child->m_pParent = nullptr;
            child->m_bOwnedByParent = false;
        }
    }
    m_pHScrollBar.reset();
    m_pVScrollBar.reset();
    DetachFromParent();
    QorGuiPriv::DropWndID(id, this);
}

const char* CQorWnd::GetWndClassName() {
    return "CQorWnd";
}

void CQorWnd::RegisterPyHandler(IQorGUIScriptHandler* handler) {
    QOR_NOTE("RegisterPyHandler", handler != nullptr);
    m_pPyHandler = handler;
}

bool CQorWnd::CanLiveUnder(const CQorWnd* parent) const {
    for (const CQorWnd* p = parent; p; p = p->m_pParent) {
        if (p == this) return false;
    }
    return true;
}

void CQorWnd::AttachChild(CQorWnd* child, bool owned) {
    // A scroll bar stays in its window, and no window may hold itself.
    if (!child || child->m_bSubWindow || !child->CanLiveUnder(this)) return;
    if (child->m_pParent == this) {
        child->m_bOwnedByParent = owned;
        return;
    }
    child->DetachFromParent();
    m_children.push_back(child);
    child->m_pParent = this;
    child->m_bOwnedByParent = owned;
}

void CQorWnd::DetachFromParent() {
    if (m_bSubWindow || !m_pParent) return;
    std::vector<CQorWnd*>& siblings = m_pParent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_pParent = nullptr;
    m_bOwnedByParent = false;
}

void CQorWnd::MoveUnder(CQorWnd* parent) {
    if (m_bSubWindow || parent == m_pParent) return;
    // Who owns the window does not change with its place.
    const bool owned = m_bOwnedByParent;
    DetachFromParent();
    if (parent) parent->AttachChild(this, owned);
}

void CQorWnd::DeleteOwnedChildren() {
    // Deleting raises events, and a script may delete or move any of these
    // windows meanwhile: only a window still ours under its id is deleted.
    struct Owned {
        CQorWnd* wnd;
        int id;
    };
    std::vector<Owned> owned;
    for (CQorWnd* child : m_children) {
        if (child->m_bOwnedByParent) owned.push_back(Owned{child, child->m_nID});
    }
    for (const Owned& o : owned) {
        if (IsLiveWnd(o.wnd, o.id) && o.wnd->m_pParent == this && o.wnd->m_bOwnedByParent) {
            delete o.wnd;
        }
    }
}

void CQorWnd::DropLayout() {
    DeleteOwnedChildren();
    m_resWnds.clear();
    m_resWndIds.clear();
}

// ---- scroll bars ----

void CQorWnd::MakeScrollBars() {
    if (m_pHScrollBar || dynamic_cast<CQorScrollBar*>(this)) return;
    m_pHScrollBar = std::make_unique<CQorScrollBar>();
    m_pVScrollBar = std::make_unique<CQorScrollBar>();
    for (CQorScrollBar* bar : {m_pHScrollBar.get(), m_pVScrollBar.get()}) {
        bar->m_bSubWindow = true;
        bar->m_pParent = this;
    }
    m_pHScrollBar->SetWndName("HScrollBar");
    m_pVScrollBar->SetWndName("VScrollBar");
    PlaceScrollBars();
}

// Along the bottom and the right edge, one bar's width thick.
void CQorWnd::PlaceScrollBars() {
    if (!m_pHScrollBar) return;
    constexpr int kBar = 16;
    const int width = std::max(QorGuiPriv::WrapSub(m_rc.right, m_rc.left), 0);
    const int height = std::max(QorGuiPriv::WrapSub(m_rc.bottom, m_rc.top), 0);
    m_pHScrollBar->m_rc = tagRECT{0, std::max(height - kBar, 0), width, height};
    m_pVScrollBar->m_rc = tagRECT{std::max(width - kBar, 0), 0, width, height};
}

CQorScrollBar* CQorWnd::GetHScrollBar() {
    QOR_NOTE("GetHScrollBar");
    MakeScrollBars();
    return m_pHScrollBar.get();
}

CQorScrollBar* CQorWnd::GetVScrollBar() {
    QOR_NOTE("GetVScrollBar");
    MakeScrollBars();
    return m_pVScrollBar.get();
}

// ---- factory ----

namespace {

template <class T>
CQorWnd* Make() {
    return new T;
}

struct WndClass {
    const char* name;
    CQorWnd* (*make)();
};

const WndClass kClasses[] = {
    {"CQorWnd", Make<CQorWnd>},
    {"CQorListBox", Make<CQorListBox>},
    {"CQorComboBox", Make<CQorComboBox>},
    {"CQorListCtrl", Make<CQorListCtrl>},
    {"CQorListCtrl2", Make<CQorListCtrl2>},
    {"CQorTreeCtrl", Make<CQorTreeCtrl>},
    {"CQorProgress", Make<CQorProgress>},
    {"CQorScrollBar", Make<CQorScrollBar>},
    {"CQorRichWnd", Make<CQorRichWnd>},
    {"CQorItemWnd", Make<CQorItemWnd>},
    {"CQorCheckButton", Make<CQorCheckButton>},
    {"CQorEditBox", Make<CQorEditBox>},
    {"CQorFlashWnd", Make<CQorFlashWnd>},
};

}  // namespace

CQorWnd* CQorWndClass::CreateQorWndobject(const char* type) {
    if (!type) {
        QorSim::ReportFault("no window class named: the class name is null");
        return nullptr;
    }
    for (const WndClass& c : kClasses) {
        if (std::strcmp(c.name, type) == 0) return c.make();
    }
    QorSim::ReportFault(std::string("unknown window class \"") + type + "\"");
    return nullptr;
}

bool QorGuiPriv::IsKnownClass(const std::string& cls) {
    for (const WndClass& c : kClasses) {
        if (cls == c.name) return true;
    }
    return false;
}
