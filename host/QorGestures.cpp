// The GUI's input, played for tests: each gesture moves a pointer or types
// on a window, and the GUI reports what a player's hand would make it report,
// in that order, to the window under the pointer. A window takes its events
// through the script handler installed on it, or else handles them itself.
//
// Hit-testing follows the GUI's drawing: a window lies above its parent, a
// later sibling above an earlier one, a later top-level window above an
// earlier one; hidden and disabled windows take no input, nor do their
// children, so a point on them falls through to the window beneath. A
// window's children are not clipped to it. While a button is held, the
// window it went down on has the mouse (capture) until it comes up.
//
// Mouse coordinates reach the window relative to its top left corner;
// OnDrag's two positions are on the screen.
//
// The pointer and the keyboard live in the core (namespace gesture), which
// the gestures of "qorsim" and the host's live window both feed.

#include "QorGestures.h"

#include <climits>
#include <string>
#include <vector>

#include "QorGUI/QorControls.h"
#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"

namespace {

// A window known by pointer and id, so that one deleted by a script (and
// perhaps replaced under the same address) is told apart.
struct WndRef {
    CQorWnd* wnd = nullptr;
    int id = 0;
    WndRef() = default;
    explicit WndRef(CQorWnd* w) : wnd(w), id(w ? w->GetWndID() : 0) {}
    CQorWnd* Live() const { return wnd && QorSim::FindWnd(id) == wnd ? wnd : nullptr; }
};

struct Pointer {
    int x = 0, y = 0;  // on the screen
    WndRef over;       // the window under it, told of the entry
    WndRef capture;    // the window a button went down on
    bool leftHeld = false;
    TPos dragFrom{0, 0};  // where the held window's drag got to
    WndRef focus;         // the window the keyboard types into
} g_pointer;

constexpr unsigned int kMsgChecked = 1;  // what a check button tells its parents
constexpr int kVkProcessKey = 0xE5;      // the key of a character the IME composed

// Points that scripts push past the int range wrap, as the GUI's sums do.
int Wrap(long long v) {
    return static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long long>(v)));
}

bool Contains(const tagRECT& rc, int x, int y) {
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

bool TakesInput(const CQorWnd* w) {
    return w->IsShownFlag() && w->IsEnabledFlag();
}

// The same, for the window and every window above it.
bool ReachesInput(const CQorWnd* w) {
    int depth = 0;
    for (; w && depth < 100000; w = w->GetParentWnd(), ++depth)
        if (!TakesInput(w)) return false;
    return true;
}

// The topmost window taking input at the screen point, or null.
CQorWnd* HitTest(int x, int y) {
    CQorWnd* hit = nullptr;
    std::vector<CQorWnd*> todo;
    // Windows in drawing order; the last one containing the point is on top.
    for (CQorWnd* top : QorSim::LiveWindows()) {
        if (top->GetParentWnd() || top->IsSubWindow()) continue;
        todo.push_back(top);
        while (!todo.empty()) {
            CQorWnd* w = todo.back();
            todo.pop_back();
            if (!TakesInput(w)) continue;
            if (Contains(w->GetScreenRect(), x, y)) hit = w;
            const auto& kids = w->GetChildren();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) todo.push_back(*it);
        }
    }
    return hit;
}

TPos Local(CQorWnd* w, int x, int y) {
    const tagRECT rc = w->GetScreenRect();
    return TPos{Wrap((long long)x - rc.left), Wrap((long long)y - rc.top)};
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

using gesture::Button;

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
    const WndRef ref(w);
    const int state = box->m_nCheck ? 0 : 1;
    if (IQorGUIScriptHandler* h = w->GetPyHandler())
        h->OnCheck(ref.id, state);
    else
        box->OnCheck(state);
    if (!ref.Live()) return;
    box->TellParent(CTRL_MSG{box, kMsgChecked, unsigned(box->m_nCheck), 0});
}

// ---- the pointer ----

// The window under the pointer changed: the old one is left, the new one entered.
void Hover(CQorWnd* now) {
    CQorWnd* before = g_pointer.over.Live();
    if (before == now) return;
    const WndRef next(now);
    g_pointer.over = next;
    if (before) SendLeave(before);
    if (next.Live()) SendEnter(next.wnd);
}

struct Step {
    WndRef target;
    bool dragged = false;
};

// Moves the pointer to the screen point; answers the window that has the
// mouse there (the captured one while a button is held), and whether the
// left button dragged it. Scripts may delete windows on the way, so the
// answer is checked before use.
Step MoveStep(int x, int y) {
    g_pointer.x = x;
    g_pointer.y = y;
    QorSim::SetCursorPos(x, y);
    Step step;
    step.target = g_pointer.capture;
    if (!step.target.Live()) {
        step.target = WndRef(HitTest(x, y));
        Hover(step.target.wnd);
    }
    if (CQorWnd* w = step.target.Live()) SendMove(w, Local(w, x, y));
    // The held window is dragged from where it answered the last step got to.
    CQorWnd* held = step.target.Live();
    if (g_pointer.leftHeld && held && held == g_pointer.capture.Live()) {
        g_pointer.dragFrom = SendDrag(held, g_pointer.dragFrom, TPos{x, y});
        step.dragged = true;
    }
    return step;
}

WndRef MoveTo(int x, int y) {
    return MoveStep(x, y).target;
}

// Button down at the pointer on `target`, which takes the capture and the
// keyboard.
void PressOn(CQorWnd* target, Button b) {
    g_pointer.capture = WndRef(target);
    g_pointer.focus = WndRef(target);
    g_pointer.leftHeld = b == Button::Left;
    g_pointer.dragFrom = TPos{g_pointer.x, g_pointer.y};
    SendDown(target, b, Local(target, g_pointer.x, g_pointer.y));
}

// Button up: the captured window hears of it; a left click completes on a
// window released over itself.
void Lift(Button b) {
    const WndRef held = g_pointer.capture;
    g_pointer.capture = WndRef();
    g_pointer.leftHeld = false;
    CQorWnd* w = held.Live();
    if (!w) return;
    SendUp(w, b, Local(w, g_pointer.x, g_pointer.y));
    if (b == Button::Left && held.Live() && HitTest(g_pointer.x, g_pointer.y) == w) Clicked(w);
    Hover(HitTest(g_pointer.x, g_pointer.y));
}

// ---- arguments ----

CQorWnd* LiveWnd(int wid) {
    CQorWnd* w = QorSim::FindWnd(wid);
    if (!w) PyErr_Format(PyExc_ValueError, "no window with id %d", wid);
    return w;
}

// A point given relative to a window (its centre when not given), on the screen.
bool ScreenPoint(CQorWnd* w, bool given, int x, int y, int& sx, int& sy) {
    const tagRECT rc = w->GetScreenRect();
    if (!given) {
        x = Wrap(((long long)rc.right - rc.left) / 2);
        y = Wrap(((long long)rc.bottom - rc.top) / 2);
    }
    sx = Wrap((long long)rc.left + x);
    sy = Wrap((long long)rc.top + y);
    return true;
}

PyObject* Answer(CQorWnd* target, int id) {
    if (!target) Py_RETURN_NONE;
    return PyInt_FromLong(id);
}

// Shared by click and the like: wid, optionally x and y.
bool PointArgs(PyObject* args, const char* fmt, int& sx, int& sy) {
    int wid, x = INT_MIN, y = INT_MIN;
    if (!PyArg_ParseTuple(args, fmt, &wid, &x, &y)) return false;
    if ((x == INT_MIN) != (y == INT_MIN)) {
        PyErr_SetString(PyExc_TypeError, "give both x and y, or neither");
        return false;
    }
    CQorWnd* w = LiveWnd(wid);
    return w && ScreenPoint(w, x != INT_MIN, x, y, sx, sy);
}

PyObject* Click(PyObject* args, const char* fmt, Button b, bool twice) {
    int sx, sy;
    if (!PointArgs(args, fmt, sx, sy)) return nullptr;
    const WndRef ref = MoveTo(sx, sy);
    CQorWnd* target = ref.Live();
    if (!target) Py_RETURN_NONE;
    PressOn(target, b);
    Lift(b);
    if (twice && ref.Live()) {
        g_pointer.capture = ref;
        SendDoubleClick(ref.wnd, Local(ref.wnd, sx, sy));
        Lift(b);
    }
    return Answer(target, ref.id);
}

PyObject* GClick(PyObject*, PyObject* args) {
    return Click(args, "i|ii:click", Button::Left, false);
}
PyObject* GDoubleClick(PyObject*, PyObject* args) {
    return Click(args, "i|ii:double_click", Button::Left, true);
}
PyObject* GRightClick(PyObject*, PyObject* args) {
    return Click(args, "i|ii:right_click", Button::Right, false);
}

PyObject* GHover(PyObject*, PyObject* args) {
    PyObject* first = PyTuple_Size(args) > 0 ? PyTuple_GET_ITEM(args, 0) : nullptr;
    if (first == Py_None && PyTuple_Size(args) == 1) {
        Hover(nullptr);  // off every window
        Py_RETURN_NONE;
    }
    int sx, sy;
    if (!PointArgs(args, "i|ii:hover", sx, sy)) return nullptr;
    const WndRef ref = MoveTo(sx, sy);
    return Answer(ref.wnd, ref.id);
}

PyObject* GDrag(PyObject*, PyObject* args) {
    int wid, x1, y1, x2, y2, steps = 1;
    if (!PyArg_ParseTuple(args, "i(ii)(ii)|i:drag", &wid, &x1, &y1, &x2, &y2, &steps))
        return nullptr;
    if (steps < 1) return PyErr_Format(PyExc_ValueError, "drag needs a step at least");
    CQorWnd* w = LiveWnd(wid);
    if (!w) return nullptr;
    int fx, fy, tx, ty;
    ScreenPoint(w, true, x1, y1, fx, fy);
    ScreenPoint(w, true, x2, y2, tx, ty);
    const WndRef ref = MoveTo(fx, fy);
    CQorWnd* target = ref.Live();
    if (!target) Py_RETURN_NONE;
    PressOn(target, Button::Left);
    // Each step moves the pointer and drags the held window, until it goes.
    for (int k = 1; k <= steps; ++k) {
        const int px = Wrap(fx + ((long long)tx - fx) * k / steps);
        const int py = Wrap(fy + ((long long)ty - fy) * k / steps);
        if (!MoveStep(px, py).dragged) break;
    }
    Lift(Button::Left);
    return Answer(target, ref.id);
}

PyObject* GWheel(PyObject*, PyObject* args) {
    int wid, delta, x = INT_MIN, y = INT_MIN;
    if (!PyArg_ParseTuple(args, "ii|ii:wheel", &wid, &delta, &x, &y)) return nullptr;
    if ((x == INT_MIN) != (y == INT_MIN))
        return PyErr_Format(PyExc_TypeError, "give both x and y, or neither");
    if (delta < SHRT_MIN || delta > SHRT_MAX)
        return PyErr_Format(PyExc_ValueError, "a wheel turn of %d does not fit a short", delta);
    CQorWnd* w = LiveWnd(wid);
    if (!w) return nullptr;
    int sx, sy;
    ScreenPoint(w, x != INT_MIN, x, y, sx, sy);
    const WndRef ref = MoveTo(sx, sy);
    CQorWnd* target = ref.Live();
    if (!target) Py_RETURN_NONE;
    SendWheel(target, short(delta), Local(target, sx, sy));
    return Answer(target, ref.id);
}

// ---- the keyboard ----

}  // namespace

int gesture::VirtualKey(unsigned char c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return c;
    switch (c) {
        case '\r':
        case '\n':
            return 0x0D;
        case '\t':
            return 0x09;
        case '\b':
            return 0x08;
        case 0x1B:
            return 0x1B;
    }
    static const char kShifted[] = ")!@#$%^&*(";  // over the digits 0 to 9
    for (int d = 0; d < 10; ++d)
        if (c == kShifted[d]) return '0' + d;
    static const struct {
        const char* chars;
        int vk;
    } kOem[] = {{";:", 0xBA}, {"=+", 0xBB}, {",<", 0xBC},  {"-_", 0xBD}, {".>", 0xBE}, {"/?", 0xBF},
                {"`~", 0xC0}, {"[{", 0xDB}, {"\\|", 0xDC}, {"]}", 0xDD}, {"'\"", 0xDE}};
    for (const auto& k : kOem)
        if (c == k.chars[0] || c == k.chars[1]) return k.vk;
    return 0;
}

namespace {

using gesture::VirtualKey;

// Keyboard input goes to the named window, when it takes input at all.
CQorWnd* KeyTarget(int wid) {
    CQorWnd* w = LiveWnd(wid);
    return w && ReachesInput(w) ? w : nullptr;
}

PyObject* GTypeText(PyObject*, PyObject* args) {
    int wid;
    PyObject* textObj;
    if (!PyArg_ParseTuple(args, "iO:type_text", &wid, &textObj)) return nullptr;
    PyObject* bytes = nullptr;
    if (PyUnicode_Check(textObj)) {
        bytes = PyUnicode_AsEncodedString(textObj, "gbk", "strict");
        if (!bytes) return nullptr;
    } else if (PyString_Check(textObj)) {
        Py_INCREF(textObj);
        bytes = textObj;
    } else {
        return PyErr_Format(PyExc_TypeError, "type_text takes a str (GBK bytes) or unicode");
    }
    const std::string text(PyString_AS_STRING(bytes), size_t(PyString_GET_SIZE(bytes)));
    Py_DECREF(bytes);
    if (!QorSim::FindWnd(wid)) return LiveWnd(wid), nullptr;
    CQorWnd* w = KeyTarget(wid);
    if (!w) Py_RETURN_NONE;
    const WndRef ref(w);
    for (size_t k = 0; k < text.size() && ref.Live(); ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if (c >= 0x81 && c <= 0xFE && k + 1 < text.size()) {
            // A GBK character of two bytes comes through the IME, as one code.
            const unsigned int code = (unsigned(c) << 8) | static_cast<unsigned char>(text[++k]);
            SendKeyDown(w, kVkProcessKey);
            if (ref.Live()) SendImeChar(w, code);
            if (ref.Live()) SendKeyUp(w, kVkProcessKey);
            continue;
        }
        const int vk = VirtualKey(c);
        const unsigned int ch = c == '\n' ? 0x0D : c;
        SendKeyDown(w, vk);
        if (ref.Live()) SendChar(w, ch);
        if (ref.Live()) SendKeyUp(w, vk);
    }
    return PyInt_FromLong(ref.id);
}

PyObject* GKey(PyObject*, PyObject* args) {
    int wid, vk;
    if (!PyArg_ParseTuple(args, "ii:key", &wid, &vk)) return nullptr;
    if (!QorSim::FindWnd(wid)) return LiveWnd(wid), nullptr;
    CQorWnd* w = KeyTarget(wid);
    if (!w) Py_RETURN_NONE;
    const WndRef ref(w);
    SendKeyDown(w, vk);
    if (ref.Live()) SendKeyUp(w, vk);
    return PyInt_FromLong(ref.id);
}

PyMethodDef kGestures[] = {
    {"click", GClick, METH_VARARGS,
     "click(wid[, x, y]): move there, left button down and up; answers the id of the window "
     "that took it, or None"},
    {"double_click", GDoubleClick, METH_VARARGS,
     "double_click(wid[, x, y]): down, up, double click, up"},
    {"right_click", GRightClick, METH_VARARGS, "right_click(wid[, x, y]): right button down, up"},
    {"hover", GHover, METH_VARARGS,
     "hover(wid[, x, y]): move the pointer there (leave, enter, move); hover(None) leaves"},
    {"drag", GDrag, METH_VARARGS,
     "drag(wid, (x1, y1), (x2, y2)[, steps]): press, move in steps with OnDrag, release"},
    {"wheel", GWheel, METH_VARARGS, "wheel(wid, delta[, x, y]): turn the wheel (120 a notch)"},
    {"type_text", GTypeText, METH_VARARGS,
     "type_text(wid, text): key down, char, key up for each character (GBK)"},
    {"key", GKey, METH_VARARGS, "key(wid, vk): key down and up"},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

void AddGestures(PyObject* module) {
    if (!module) return;
    PyObject* name = PyString_FromString("qorsim");
    for (PyMethodDef* def = kGestures; def->ml_name; ++def) {
        PyObject* fn = PyCFunction_NewEx(def, nullptr, name);
        if (!fn || PyModule_AddObject(module, def->ml_name, fn) != 0) PyErr_Print();
    }
    Py_XDECREF(name);
}

// ---- the core, for the live window ----

namespace gesture {

CQorWnd* MoveTo(int x, int y) {
    return ::MoveTo(x, y).Live();
}

void LeaveAll() {
    Hover(nullptr);
}

CQorWnd* Over() {
    return g_pointer.over.Live();
}

CQorWnd* Captured() {
    return g_pointer.capture.Live();
}

CQorWnd* Focus() {
    CQorWnd* w = g_pointer.focus.Live();
    return w && ReachesInput(w) ? w : nullptr;
}

CQorWnd* Press(Button b) {
    CQorWnd* target = Over();
    if (target) PressOn(target, b);
    return target;
}

CQorWnd* DoubleClick() {
    CQorWnd* target = Over();
    if (!target) return nullptr;
    g_pointer.capture = WndRef(target);
    g_pointer.leftHeld = true;
    g_pointer.dragFrom = TPos{g_pointer.x, g_pointer.y};
    SendDoubleClick(target, Local(target, g_pointer.x, g_pointer.y));
    return target;
}

void Release(Button b) {
    Lift(b);
}

CQorWnd* Wheel(short delta) {
    CQorWnd* target = Captured();
    if (!target) target = Over();
    if (target) SendWheel(target, delta, Local(target, g_pointer.x, g_pointer.y));
    return target;
}

void KeyDown(int vk) {
    if (CQorWnd* w = Focus()) SendKeyDown(w, vk);
}

void KeyUp(int vk) {
    if (CQorWnd* w = Focus()) SendKeyUp(w, vk);
}

void Char(unsigned int code) {
    CQorWnd* w = Focus();
    if (!w) return;
    if (code <= 0xFF) {
        SendChar(w, code);
        return;
    }
    const WndRef ref(w);
    SendKeyDown(w, kVkProcessKey);
    if (ref.Live()) SendImeChar(w, code);
    if (ref.Live()) SendKeyUp(w, kVkProcessKey);
}

bool AskCursor() {
    CQorWnd* w = Over();
    if (!w) return false;
    if (IQorGUIScriptHandler* h = w->GetPyHandler()) return h->OnSetCursor(w->GetWndID());
    return w->OnSetCursor();
}

std::string AskDescription() {
    CQorWnd* w = Over();
    if (!w) return "";
    const WndRef ref(w);
    IQorGUIScriptHandler* h = w->GetPyHandler();
    const int shows = h ? h->OnPreShowtMouseDesc(ref.id) : w->OnPreShowtMouseDesc();
    if (!shows || !ref.Live()) return "";
    const char* desc = w->GetMouseOverDesc();
    return desc ? desc : "";
}

}  // namespace gesture
