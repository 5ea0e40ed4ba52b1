// The GUI's input routing: hit-testing, hover, the capture, the keyboard
// focus, and the delivery of each event to a window's script handler or to
// the window's own handling.

#include "QorGUI/QorInput.h"

#include <vector>

#include "QorGUI/QorControls.h"
#include "QorLayout.h"

namespace {

using QorGuiPriv::WrapAdd;
using QorGuiPriv::WrapSub;
using QorInput::Button;

struct Pointer {
    int x = 0, y = 0;   // on the screen
    QorWndRef over;     // the window under it, told of the entry
    QorWndRef capture;  // the window a button went down on
    bool leftHeld = false;
    TPos dragFrom{0, 0};  // where the held window's drag got to
    QorWndRef focus;      // the window the keyboard types into
    QorWndRef dropped;    // the combo box whose list is open
} g_pointer;

constexpr unsigned int kMsgChecked = 1;  // what a check button tells its parents
constexpr int kVkProcessKey = 0xE5;      // the key of a character the IME composed

bool g_keyHeld[256] = {};  // by virtual key, while it is down

// Points past the int range wrap, as the GUI's sums do.
int Wrap(long long v) {
    return static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long long>(v)));
}

bool Contains(const tagRECT& rc, int x, int y) {
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

bool ShownAndEnabled(const CQorWnd* w) {
    return w->IsShownFlag() && w->IsEnabledFlag();
}

bool HasArea(const CQorWnd& w) {
    const tagRECT& rc = w.GetRect();
    return rc.right > rc.left && rc.bottom > rc.top;
}

// The controls Tab stops at. A plain window may be a button or a label, which
// the GUI cannot tell apart: Tab passes it by.
bool TakesKeyboard(CQorWnd& w) {
    if (!HasArea(w) || w.IsSubWindow()) return false;
    return dynamic_cast<CQorEditBox*>(&w) || dynamic_cast<CQorCheckButton*>(&w) ||
           dynamic_cast<CQorComboBox*>(&w) || dynamic_cast<CQorListBox*>(&w) ||
           dynamic_cast<CQorListCtrl*>(&w) || dynamic_cast<CQorListCtrl2*>(&w) ||
           dynamic_cast<CQorTreeCtrl*>(&w) || dynamic_cast<CQorItemWnd*>(&w);
}

TPos Local(CQorWnd* w, int x, int y) {
    const tagRECT rc = w->GetScreenRect();
    return TPos{Wrap((long long)x - rc.left), Wrap((long long)y - rc.top)};
}

TPos AtPointer(CQorWnd* w) {
    return Local(w, g_pointer.x, g_pointer.y);
}

// ---- delivery: through the window's script handler, or its own handling ----

#define QOR_SEND(W, CALL_HANDLER, CALL_OWN)                 \
    do {                                                    \
        CQorWnd* w_ = (W);                                  \
        if (IQorGUIScriptHandler* h = w_->GetPyHandler()) { \
            const int wid = w_->GetWndID();                 \
            h->CALL_HANDLER;                                \
        } else {                                            \
            w_->CALL_OWN;                                   \
        }                                                   \
    } while (0)

void SendEnter(CQorWnd* w) {
    QOR_SEND(w, OnMouseEnter(wid), OnMouseEnter());
}
void SendLeave(CQorWnd* w) {
    QOR_SEND(w, OnMouseLeave(wid), OnMouseLeave());
}
void SendMove(CQorWnd* w, TPos p) {
    QOR_SEND(w, OnMouseMove(wid, p.x, p.y), OnMouseMove(unsigned(p.x), unsigned(p.y)));
}
void SendDown(CQorWnd* w, Button b, TPos p) {
    if (b == Button::Left)
        QOR_SEND(w, OnLButtonDown(wid, p.x, p.y), OnLButtonDown(unsigned(p.x), unsigned(p.y)));
    else
        QOR_SEND(w, OnRButtonDown(wid, p.x, p.y), OnRButtonDown(unsigned(p.x), unsigned(p.y)));
}
void SendUp(CQorWnd* w, Button b, TPos p) {
    if (b == Button::Left)
        QOR_SEND(w, OnLButtonUp(wid, p.x, p.y), OnLButtonUp(unsigned(p.x), unsigned(p.y)));
    else
        QOR_SEND(w, OnRButtonUp(wid, p.x, p.y), OnRButtonUp(unsigned(p.x), unsigned(p.y)));
}
void SendDoubleClick(CQorWnd* w, TPos p) {
    QOR_SEND(w, OnLButtonDBClick(wid, p.x, p.y), OnLButtonDBClick(unsigned(p.x), unsigned(p.y)));
}
TPos SendDrag(CQorWnd* w, TPos from, TPos to) {
    if (IQorGUIScriptHandler* h = w->GetPyHandler()) return h->OnDrag(w->GetWndID(), from, to);
    return w->OnDrag(from, to);
}
void SendWheel(CQorWnd* w, short delta, TPos p) {
    QOR_SEND(w, OnMouseWheel(wid, 0, delta, p.x, p.y),
             OnMouseWheel(0, delta, unsigned(p.x), unsigned(p.y)));
}
void SendKeyDown(CQorWnd* w, int vk) {
    QOR_SEND(w, OnKeyDown(wid, vk, 0), OnKeyDown(unsigned(vk), 0));
}
void SendKeyUp(CQorWnd* w, int vk) {
    QOR_SEND(w, OnKeyUp(wid, vk, 0), OnKeyUp(unsigned(vk), 0));
}
void SendChar(CQorWnd* w, unsigned int ch) {
    QOR_SEND(w, OnChar(wid, ch, 0), OnChar(int(ch), 0));
}
void SendImeChar(CQorWnd* w, unsigned int ch) {
    QOR_SEND(w, OnImeChar(wid, ch, 0), OnImeChar(ch, 0));
}

// A click completed on a control: what the control does of it. A check
// button ticks or unticks (its OnCheck) and tells its parents.
void Clicked(CQorWnd* w) {
    auto* box = dynamic_cast<CQorCheckButton*>(w);
    if (!box) return;
    const QorWndRef ref(w);
    const int state = box->m_nCheck ? 0 : 1;
    if (IQorGUIScriptHandler* h = w->GetPyHandler())
        h->OnCheck(ref.id, state);
    else
        box->OnCheck(state);
    if (!ref.Live()) return;
    box->TellParent(CTRL_MSG{box, kMsgChecked, unsigned(box->m_nCheck), 0});
}

// The window under the pointer changed: the old one is left, the new one entered.
void Hover(CQorWnd* now) {
    CQorWnd* before = g_pointer.over.Live();
    if (before == now) return;
    const QorWndRef next(now);
    g_pointer.over = next;
    if (before) SendLeave(before);
    if (next.Live()) SendEnter(next.wnd);
}

// The window that has the mouse: the captured one while a button is held.
CQorWnd* MouseHolder() {
    if (CQorWnd* w = g_pointer.capture.Live()) return w;
    return g_pointer.over.Live();
}

}  // namespace

namespace QorInput {

void SetDropped(CQorWnd* combo) {
    g_pointer.dropped = QorWndRef(combo);
}

CQorWnd* Dropped() {
    return g_pointer.dropped.Live();
}

CQorWnd* WindowAt(int x, int y) {
    // An open combo box's list lies over everything.
    if (auto* combo = dynamic_cast<CQorComboBox*>(Dropped())) {
        const tagRECT rc = combo->GetScreenRect();
        if (combo->m_bDropped && TakesInput(combo) &&
            combo->DroppedRowAt((long long)x - rc.left, (long long)y - rc.top) >= 0)
            return combo;
    }
    // Each window's place on the screen is its parent's plus its own: asking
    // each window for it would climb to the top level every time, a cost of
    // the square of the depth for a long chain.
    struct Placed {
        CQorWnd* wnd;
        int32_t left, top;  // the parent's corner on the screen
    };
    CQorWnd* hit = nullptr;
    std::vector<Placed> todo;
    // Windows in drawing order; the last one containing the point is on top.
    for (CQorWnd* top : QorSim::LiveWindows()) {
        if (top->GetParentWnd() || top->IsSubWindow()) continue;
        todo.push_back(Placed{top, 0, 0});
        while (!todo.empty()) {
            const Placed at = todo.back();
            todo.pop_back();
            CQorWnd* w = at.wnd;
            if (!ShownAndEnabled(w)) continue;
            const tagRECT& own = w->GetRect();
            const int32_t left = WrapAdd(at.left, own.left), top = WrapAdd(at.top, own.top);
            const tagRECT rc{left, top, WrapAdd(left, WrapSub(own.right, own.left)),
                             WrapAdd(top, WrapSub(own.bottom, own.top))};
            if (Contains(rc, x, y)) hit = w;
            const auto& kids = w->GetChildren();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                todo.push_back(Placed{*it, left, top});
        }
    }
    return hit;
}

// Up to the top level, however deep: the GUI keeps its hierarchy free of cycles.
bool TakesInput(const CQorWnd* w) {
    for (; w; w = w->GetParentWnd())
        if (!ShownAndEnabled(w)) return false;
    return true;
}

PointerStep PointerMoved(int x, int y) {
    g_pointer.x = x;
    g_pointer.y = y;
    QorSim::SetCursorPos(x, y);
    PointerStep step;
    step.mouse = g_pointer.capture;
    if (!step.mouse.Live()) {
        step.mouse = QorWndRef(WindowAt(x, y));
        Hover(step.mouse.wnd);
    }
    if (CQorWnd* w = step.mouse.Live()) SendMove(w, Local(w, x, y));
    // The move's own handler may have let the button's window go.
    CQorWnd* held = step.mouse.Live();
    if (g_pointer.leftHeld && held && held == g_pointer.capture.Live()) {
        g_pointer.dragFrom = SendDrag(held, g_pointer.dragFrom, TPos{x, y});
        step.dragged = true;
    }
    return step;
}

void PointerLeft() {
    Hover(nullptr);
}

CQorWnd* ButtonDown(Button b) {
    CQorWnd* target = MouseHolder();
    // A press off an open combo box's list closes it, as it loses the mouse.
    if (auto* combo = dynamic_cast<CQorComboBox*>(Dropped()))
        if (combo != target) combo->Drop(false);
    if (!target) return nullptr;
    g_pointer.capture = QorWndRef(target);
    g_pointer.focus = QorWndRef(target);
    g_pointer.leftHeld = b == Button::Left;
    g_pointer.dragFrom = TPos{g_pointer.x, g_pointer.y};
    SendDown(target, b, AtPointer(target));
    return target;
}

CQorWnd* DoubleClick() {
    CQorWnd* target = MouseHolder();
    if (!target) return nullptr;
    g_pointer.capture = QorWndRef(target);
    g_pointer.leftHeld = true;
    g_pointer.dragFrom = TPos{g_pointer.x, g_pointer.y};
    SendDoubleClick(target, AtPointer(target));
    return target;
}

void DoubleClick(CQorWnd* on) {
    if (!on) return;
    g_pointer.capture = QorWndRef(on);
    SendDoubleClick(on, AtPointer(on));
}

void ButtonUp(Button b) {
    const QorWndRef held = g_pointer.capture;
    g_pointer.capture = QorWndRef();
    g_pointer.leftHeld = false;
    CQorWnd* w = held.Live();
    if (!w) return;
    SendUp(w, b, AtPointer(w));
    if (b == Button::Left && held.Live() && WindowAt(g_pointer.x, g_pointer.y) == w) Clicked(w);
    Hover(WindowAt(g_pointer.x, g_pointer.y));
}

CQorWnd* Wheel(short delta) {
    CQorWnd* target = MouseHolder();
    if (target) SendWheel(target, delta, AtPointer(target));
    return target;
}

void KeyDown(CQorWnd* to, int vk) {
    if (vk >= 0 && vk < 256) g_keyHeld[vk] = true;
    if (to) SendKeyDown(to, vk);
}

void KeyUp(CQorWnd* to, int vk) {
    if (vk >= 0 && vk < 256) g_keyHeld[vk] = false;
    if (to) SendKeyUp(to, vk);
}

bool KeyHeld(int vk) {
    return vk >= 0 && vk < 256 && g_keyHeld[vk];
}

CQorWnd* TabFrom(CQorWnd* from, bool back) {
    if (!from) return nullptr;
    // The dialog: the outermost window with an area (the host's root has none).
    CQorWnd* dialog = from;
    for (CQorWnd* p = dialog->GetParentWnd(); p && HasArea(*p); p = p->GetParentWnd()) dialog = p;
    // Its windows in the layout's order, without recursion.
    std::vector<CQorWnd*> order;
    std::vector<CQorWnd*> todo{dialog};
    while (!todo.empty()) {
        CQorWnd* w = todo.back();
        todo.pop_back();
        order.push_back(w);
        const auto& kids = w->GetChildren();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) todo.push_back(*it);
    }
    size_t at = 0;
    while (at < order.size() && order[at] != from) ++at;
    const size_t n = order.size();
    for (size_t step = 1; step <= n; ++step) {
        CQorWnd* w = order[back ? (at + n * 2 - step) % n : (at + step) % n];
        if (TakesKeyboard(*w) && TakesInput(w)) {
            g_pointer.focus = QorWndRef(w);
            return w;
        }
    }
    return nullptr;
}

void Char(CQorWnd* to, unsigned int code) {
    if (!to) return;
    if (code <= 0xFF) {
        SendChar(to, code);
        return;
    }
    // The IME's character comes as its own key, down and up around it.
    const QorWndRef ref(to);
    SendKeyDown(to, kVkProcessKey);
    if (ref.Live()) SendImeChar(to, code);
    if (ref.Live()) SendKeyUp(to, kVkProcessKey);
}

void KeyDown(int vk) {
    KeyDown(Focused(), vk);
}

void KeyUp(int vk) {
    KeyUp(Focused(), vk);
}

void Char(unsigned int code) {
    Char(Focused(), code);
}

CQorWnd* WindowOver() {
    return g_pointer.over.Live();
}

CQorWnd* Captured() {
    return g_pointer.capture.Live();
}

CQorWnd* Focused() {
    CQorWnd* w = g_pointer.focus.Live();
    return w && TakesInput(w) ? w : nullptr;
}

bool AskCursor() {
    CQorWnd* w = WindowOver();
    if (!w) return false;
    if (IQorGUIScriptHandler* h = w->GetPyHandler()) return h->OnSetCursor(w->GetWndID());
    return w->OnSetCursor();
}

std::string AskDescription() {
    CQorWnd* w = WindowOver();
    if (!w) return "";
    const QorWndRef ref(w);
    IQorGUIScriptHandler* h = w->GetPyHandler();
    const int shows = h ? h->OnPreShowtMouseDesc(ref.id) : w->OnPreShowtMouseDesc();
    if (!shows || !ref.Live()) return "";
    const char* desc = w->GetMouseOverDesc();
    return desc ? desc : "";
}

}  // namespace QorInput
