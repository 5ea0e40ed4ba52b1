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
    // A window that the teardown of an owner took down has only its freeing
    // left. Any other is taken down here; its derived parts are gone already.
    if (m_going != Going::TornDown) TearDown(*this);
    LetChildrenGo();
    m_pHScrollBar.reset();  // torn down with us: freed without a word
    m_pVScrollBar.reset();
    DetachFromParent();
    QorGuiPriv::DropWndID(id, this);
}

// Only a window that was created has a destruction to tell of. The handling
// is the base one: a window deleted outright has lost its derived parts by
// now, and one taken down with its owner tells its end the same way.
void CQorWnd::TellEnd() {
    const int id = m_nID;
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
}

void CQorWnd::LetChildrenGo() {
    std::vector<CQorWnd*> rest;
    rest.swap(m_children);
    for (CQorWnd* child : rest) {
        if (IsLiveWnd(child) && child->m_pParent == this) {
            child->m_pParent = nullptr;
            child->m_bOwnedByParent = false;
        }
    }
}

namespace {

// A last-in first-out stack that keeps its first few items in place, as a
// window's teardown rarely takes many along: no allocation for those.
template <class T, size_t N>
class SmallStack {
public:
    void Push(const T& item) {
        if (spilled_.empty() && count_ < N) {
            here_[count_++] = item;
        } else {
            spilled_.push_back(item);
        }
    }
    bool Empty() const { return count_ == 0 && spilled_.empty(); }
    T Pop() {
        if (spilled_.empty()) return here_[--count_];
        const T item = spilled_.back();
        spilled_.pop_back();
        return item;
    }

private:
    T here_[N];
    size_t count_ = 0;
    std::vector<T> spilled_;
};

}  // namespace

// The teardown of a window and of everything it takes along, in the order a
// recursive walk would take: a list's cells, the window's end, each owned
// child with all it owns, the children left to the top level, the scroll
// bars; then the window is freed. Owned windows can nest as deep as memory
// allows (they keep their ownership wherever they are moved), so the walk
// keeps its own stack of steps, and each window is freed only once all it
// owned is gone, so that each is still in its place while its end is told.
//
// Every end told may run script code, which may delete or move any window:
// a step looks its window up again by address and id, and a child is taken
// only while it is still owned where it was.
void CQorWnd::TearDown(CQorWnd& top) {
    enum Kind : unsigned char { Take, Tell, Close, Free };
    struct Step {
        CQorWnd* wnd;
        CQorWnd* owner;  // Take: the window that must still own it; null for none
        int id;
        Kind kind;
        bool frees;  // delete it once done (not the top, whose destructor runs; not a scroll bar)
    };
    SmallStack<Step, 32> todo;
    // The steps go on the stack in reverse: the last pushed runs first.
    const auto step = [&todo](Kind kind, CQorWnd& w, bool frees) {
        todo.Push(Step{&w, nullptr, w.m_nID, kind, frees});
    };
    const auto take = [&todo](CQorWnd* w, CQorWnd* owner, int id, bool frees) {
        todo.Push(Step{w, owner, id, Take, frees});
    };
    // After its end: what it owns, then the window is closed.
    const auto own = [&](CQorWnd& w, bool frees) {
        step(Close, w, frees);
        for (size_t k = w.m_children.size(); k-- > 0;) {
            CQorWnd* child = w.m_children[k];
            if (child->m_bOwnedByParent) take(child, &w, child->m_nID, true);
        }
    };

    // The top's own end first, its derived parts being gone: most windows
    // own nothing more, and their teardown needs no steps at all. (Deleting
    // the top itself while its end is told is for none to do: the library
    // refuses it, and so does the host.)
    if (top.m_going == Going::No) top.m_going = Going::Begun;
    if (top.m_going == Going::Begun) {
        top.m_going = Going::Told;
        top.TellEnd();
    }
    const bool ownsMore =
        top.m_pHScrollBar || std::any_of(top.m_children.begin(), top.m_children.end(),
                                         [](const CQorWnd* c) { return c->m_bOwnedByParent; });
    if (!ownsMore) {
        top.m_going = Going::TornDown;
        return;
    }
    own(top, false);

    while (!todo.Empty()) {
        const Step s = todo.Pop();
        if (!IsLiveWnd(s.wnd, s.id)) continue;
        CQorWnd& w = *s.wnd;
        switch (s.kind) {
            case Take: {
                if (s.owner && (w.m_pParent != s.owner || !w.m_bOwnedByParent)) break;
                // One whose teardown began elsewhere is finished there.
                if (w.m_going != Going::No) break;
                w.m_going = Going::Begun;
                // A list deletes its cells before anything else of it goes.
                auto* list = dynamic_cast<CQorListCtrl2*>(&w);
                if (list && !list->m_rows.empty()) {
                    step(Tell, w, s.frees);
                    std::vector<CQorListCtrl2::Row> rows;
                    rows.swap(list->m_rows);
                    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
                        for (size_t k = row->cells.size(); k-- > 0;) {
                            if (row->cells[k]) take(row->cells[k], nullptr, row->cellIds[k], true);
                        }
                    }
                    break;
                }
                w.m_going = Going::Told;
                w.TellEnd();
                if (IsLiveWnd(s.wnd, s.id)) own(w, s.frees);
                break;
            }
            case Tell:
                if (w.m_going == Going::Begun) {
                    w.m_going = Going::Told;
                    w.TellEnd();
                    if (!IsLiveWnd(s.wnd, s.id)) break;
                }
                own(w, s.frees);
                break;
            case Close:
                w.LetChildrenGo();
                if (w.m_pHScrollBar) {
                    step(Free, w, s.frees);
                    take(w.m_pVScrollBar.get(), nullptr, w.m_pVScrollBar->m_nID, false);
                    take(w.m_pHScrollBar.get(), nullptr, w.m_pHScrollBar->m_nID, false);
                    break;
                }
                [[fallthrough]];
            case Free:
                w.m_going = Going::TornDown;
                if (s.frees) delete &w;
                break;
        }
    }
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
    // windows meanwhile: only a window still ours under its id is deleted,
    // and not one whose deletion has begun already (its teardown frees it).
    struct Owned {
        CQorWnd* wnd;
        int id;
    };
    std::vector<Owned> owned;
    for (CQorWnd* child : m_children) {
        if (child->m_bOwnedByParent) owned.push_back(Owned{child, child->m_nID});
    }
    for (const Owned& o : owned) {
        if (IsLiveWnd(o.wnd, o.id) && o.wnd->m_pParent == this && o.wnd->m_bOwnedByParent &&
            !o.wnd->IsGoing()) {
            delete o.wnd;
        }
    }
}

void CQorWnd::DropLayout() {
    const int id = m_nID;
    DeleteOwnedChildren();
    if (!IsLiveWnd(this, id)) return;  // a script had the GUI delete it meanwhile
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
