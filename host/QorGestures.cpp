// The gestures of "qorsim": each reads its arguments, puts the pointer on a
// point of the window named (its centre when none is given) and plays what a
// player's hand does there as raw input to the GUI, which decides the window
// each event reaches. A pointer gesture answers the id of the window the
// pointer came to, or None when nothing takes input there.
//
// Keyboard gestures type into the window named, focused or not.
//
// A gesture is a player's: one aimed at what a player could not reach (a
// hidden or disabled control, or one covered at the point) is refused
// before anything is sent; force=True asks for the raw input.

#include "QorGestures.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "HostEntry.h"
#include "QorGUI/QorInput.h"
#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"
#include "QorKeys.h"
#include "QorSimParts.h"

namespace {

using gesture::Shown;
using QorInput::Button;

// Points that scripts push past the int range wrap, as the GUI's sums do.
int Wrap(long long v) {
    return static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long long>(v)));
}

// ---- the values a gesture is given ----
//
// One reader for every gesture, so that each reads its values alike on every
// build: a number is an int or a long (a bool is an int), and anything else,
// a float first of all, is refused, where the interpreter's own "i" takes a
// float on one version (warning, and truncating it) and refuses it on
// another. Nothing is converted, so no script code runs while the values are
// read. The window comes first, as its id or as a target (wid, x, y) with a
// point in the window's own coordinates, as the locators answer one.

class Values {
public:
    // `forms` says what the gesture takes, for the errors: "wid[, x, y] or (wid, x, y)".
    Values(const char* gesture, const char* forms, PyObject* args)
        : fn_(gesture), forms_(forms), args_(args) {}

    const char* Fn() const { return fn_; }
    Py_ssize_t Left() const { return PyTuple_GET_SIZE(args_) - at_; }
    PyObject* Next() { return Left() > 0 ? PyTuple_GET_ITEM(args_, at_++) : nullptr; }

    // TypeError: the values given are not what the gesture takes.
    bool Miscount() const {
        PyErr_Format(PyExc_TypeError, "%s takes %s, not %d value%s", fn_, forms_,
                     int(PyTuple_GET_SIZE(args_)), PyTuple_GET_SIZE(args_) == 1 ? "" : "s");
        return false;
    }
    bool Done() const { return Left() == 0 || Miscount(); }

    bool Int(PyObject* v, const char* what, int& out) const {
        if (!v) return Miscount();
        if (!PyInt_Check(v) && !PyLong_Check(v)) {
            PyErr_Format(PyExc_TypeError, "%s: %s must be an int, not %s", fn_, what,
                         Shown(v).c_str());
            return false;
        }
        const long n = PyInt_Check(v) ? PyInt_AS_LONG(v) : PyLong_AsLong(v);
        if ((n == -1 && PyErr_Occurred()) || n < INT_MIN || n > INT_MAX) {
            PyErr_Clear();
            const std::string shown = Shown(v);  // "int N": the number alone
            PyErr_Format(PyExc_OverflowError, "%s: %s must fit an int, not %s", fn_, what,
                         shown.size() > 4 ? shown.c_str() + 4 : "this");
            return false;
        }
        out = int(n);
        return true;
    }
    bool Int(const char* what, int& out) { return Int(Next(), what, out); }

    // A point as a pair (x, y), a tuple or a list.
    bool Pair(const char* what, const char* xName, const char* yName, int& x, int& y) {
        PyObject* v = Next();
        if (!v) return Miscount();
        if ((!PyTuple_Check(v) && !PyList_Check(v)) || PySequence_Fast_GET_SIZE(v) != 2) {
            PyErr_Format(PyExc_TypeError, "%s: %s must be a pair (%s, %s), not %s", fn_, what,
                         xName, yName, Shown(v).c_str());
            return false;
        }
        // A list's items are read before anything can change it: no script code runs.
        return Int(PySequence_Fast_GET_ITEM(v, 0), xName, x) &&
               Int(PySequence_Fast_GET_ITEM(v, 1), yName, y);
    }

private:
    const char* fn_;
    const char* forms_;
    PyObject* args_;
    Py_ssize_t at_ = 0;
};

// The window a gesture aims at, the point in it when one was given, and
// whether the raw input was asked for (force=True).
struct Aim {
    int wid = 0;
    bool point = false;
    int x = 0, y = 0;
    bool force = false;
};

// The first value: a window's id, or a target (wid, x, y).
bool ReadWindow(Values& v, Aim& aim) {
    PyObject* first = v.Next();
    if (!first) return v.Miscount();
    if (!PyTuple_Check(first)) return v.Int(first, "wid", aim.wid);
    if (PyTuple_GET_SIZE(first) != 3) {
        PyErr_Format(PyExc_TypeError, "%s: a target is (wid, x, y), not %s", v.Fn(),
                     Shown(first).c_str());
        return false;
    }
    aim.point = true;
    return v.Int(PyTuple_GET_ITEM(first, 0), "wid", aim.wid) &&
           v.Int(PyTuple_GET_ITEM(first, 1), "x", aim.x) &&
           v.Int(PyTuple_GET_ITEM(first, 2), "y", aim.y);
}

// After a window's id, x and y, both or neither; a target has its point.
bool ReadPoint(Values& v, Aim& aim) {
    if (aim.point || v.Left() == 0) return true;
    if (v.Left() == 1) {
        PyErr_Format(PyExc_TypeError, "%s: give both x and y, or neither", v.Fn());
        return false;
    }
    aim.point = true;
    return v.Int("x", aim.x) && v.Int("y", aim.y);
}

// The keywords: force=True alone, read before any window is looked up (its
// truth may run script code).
bool ReadKeywords(const char* fn, PyObject* kwds, Aim& aim) {
    if (!kwds) return true;
    Py_ssize_t pos = 0;
    PyObject *key, *value;
    while (PyDict_Next(kwds, &pos, &key, &value)) {
        if (!PyString_Check(key) || std::strcmp(PyString_AS_STRING(key), "force") != 0) {
            PyObject* name = PyObject_Repr(key);
            PyErr_Format(PyExc_TypeError, "%s: no keyword %s (it takes force)", fn,
                         name && PyString_Check(name) ? PyString_AS_STRING(name) : "of that type");
            Py_XDECREF(name);
            return false;
        }
    }
    PyObject* force = PyDict_GetItemString(kwds, "force");
    if (!force) return true;
    Py_INCREF(force);  // its __nonzero__ may drop the dict's hold on it
    const int truth = PyObject_IsTrue(force);
    Py_DECREF(force);
    aim.force = truth > 0;
    return truth >= 0;
}

// ---- what a player can aim at ----
//
// A player reaches only what takes input (QorInput.h: a hidden or disabled
// window takes none, nor does what lies in one), and the pointer only the
// topmost window at its point. A gesture aimed where a player could not
// reach raises NotActionable, naming the control and why, before anything
// is sent; force=True sends it raw, to whatever the GUI finds there. The
// root stands for the screen: a gesture on it aims at whatever is there.

using qorsim::ControlName;

PyObject* g_notActionable = nullptr;  // qorsim.NotActionable

bool Below(const CQorWnd* w, const CQorWnd* above) {
    for (; w; w = w->GetParentWnd())
        if (w == above) return true;
    return false;
}

// The outermost window from w up that fails the test, or null.
template <class Failing>
CQorWnd* Outermost(CQorWnd* w, Failing failing) {
    CQorWnd* found = nullptr;
    for (CQorWnd* p = w; p; p = p->GetParentWnd())
        if (failing(p)) found = p;
    return found;
}

// "hidden" or "disabled": the window's own flag, else its outermost ancestor's.
bool Blocked(CQorWnd* w, const char* state, bool (*failing)(CQorWnd*), std::string& why) {
    CQorWnd* at = failing(w) ? w : Outermost(w, failing);
    if (!at) return false;
    why = ControlName(w) + " is " + state;
    if (at != w)
        why += std::string(": its ") + (at == w->GetParentWnd() ? "parent " : "ancestor ") +
               ControlName(at) + " is " + state;
    return true;
}

bool Hidden(CQorWnd* w) {
    return !w->IsShownFlag();
}
bool Disabled(CQorWnd* w) {
    return !w->IsEnabledFlag();
}

std::string Point(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Why a player could not aim at the window, or "" when a player could: the
// pointer's gestures give the screen point aimed at ({sx, sy}) and the same
// point in the window (x, y, as the message shows it); the keyboard's none.
std::string Refusal(CQorWnd* w, const int* screen, int x, int y) {
    if (w == qorsim::Root()) return "";
    std::string why;
    if (Blocked(w, "hidden", Hidden, why) || Blocked(w, "disabled", Disabled, why)) return why;
    if (!screen) return "";
    CQorWnd* hit = QorInput::WindowAt(screen[0], screen[1]);
    // Nothing there: the pointer goes where nothing takes it, as a player's
    // would, and the gesture answers None.
    if (!hit || Below(hit, w)) return "";
    const tagRECT rc = w->GetScreenRect();
    const bool inside = screen[0] >= rc.left && screen[0] < rc.right && screen[1] >= rc.top &&
                        screen[1] < rc.bottom;
    if (inside) return ControlName(w) + " is covered at " + Point(x, y) + " by " + ControlName(hit);
    return ControlName(w) + " is not at " + Point(x, y) +
           ", which lies outside it: " + ControlName(hit) + " is there";
}

bool Refused(const Aim& aim, CQorWnd* w, const int* screen, int x, int y) {
    if (aim.force) return false;
    const std::string why = Refusal(w, screen, x, y);
    if (why.empty()) return false;
    PyErr_SetString(g_notActionable, why.c_str());
    return true;
}

// ---- the pointer ----

using qorsim::LiveWnd;

// A point given relative to a window (its centre when not given), on the
// screen; the point in the window, as given or made.
void ScreenPoint(CQorWnd* w, Aim& aim, int& sx, int& sy) {
    const tagRECT rc = w->GetScreenRect();
    if (!aim.point) {
        aim.x = Wrap(((long long)rc.right - rc.left) / 2);
        aim.y = Wrap(((long long)rc.bottom - rc.top) / 2);
    }
    sx = Wrap((long long)rc.left + aim.x);
    sy = Wrap((long long)rc.top + aim.y);
}

PyObject* Answer(CQorWnd* target, int id) {
    if (!target) Py_RETURN_NONE;
    return PyInt_FromLong(id);
}

// The window and the point a pointer gesture aims at, on the screen, once a
// player could aim there (or the raw input was asked for).
CQorWnd* Aimed(Aim& aim, int& sx, int& sy) {
    CQorWnd* w = LiveWnd(aim.wid);
    if (!w) return nullptr;
    ScreenPoint(w, aim, sx, sy);
    const int screen[2] = {sx, sy};
    return Refused(aim, w, screen, aim.x, aim.y) ? nullptr : w;
}

constexpr const char* kPointForms = "wid[, x, y] or a target (wid, x, y)";

// Shared by click and the like: the window, optionally x and y; the point on the screen.
bool PointArgs(const char* fn, PyObject* args, PyObject* kwds, int& sx, int& sy) {
    Values v(fn, kPointForms, args);
    Aim aim;
    return ReadKeywords(fn, kwds, aim) && ReadWindow(v, aim) && ReadPoint(v, aim) && v.Done() &&
           Aimed(aim, sx, sy);
}

PyObject* Click(const char* fn, PyObject* args, PyObject* kwds, Button b, bool twice) {
    int sx, sy;
    if (!PointArgs(fn, args, kwds, sx, sy)) return nullptr;
    const QorWndRef ref = QorInput::PointerMoved(sx, sy).mouse;
    CQorWnd* target = ref.Live();
    if (!target) Py_RETURN_NONE;
    QorInput::ButtonDown(b);
    QorInput::ButtonUp(b);
    // The second press goes where the first did, even if that click hid it.
    if (twice && ref.Live()) {
        QorInput::DoubleClick(ref.wnd);
        QorInput::ButtonUp(b);
    }
    return Answer(target, ref.id);
}

PyObject* GClick(PyObject*, PyObject* args, PyObject* kwds) {
    return Click("click", args, kwds, Button::Left, false);
}
PyObject* GDoubleClick(PyObject*, PyObject* args, PyObject* kwds) {
    return Click("double_click", args, kwds, Button::Left, true);
}
PyObject* GRightClick(PyObject*, PyObject* args, PyObject* kwds) {
    return Click("right_click", args, kwds, Button::Right, false);
}

PyObject* GHover(PyObject*, PyObject* args, PyObject* kwds) {
    PyObject* first = PyTuple_Size(args) > 0 ? PyTuple_GET_ITEM(args, 0) : nullptr;
    if (first == Py_None && PyTuple_Size(args) == 1) {
        Aim unused;
        if (!ReadKeywords("hover", kwds, unused)) return nullptr;
        QorInput::PointerLeft();  // the pointer goes away: nothing to aim at
        Py_RETURN_NONE;
    }
    int sx, sy;
    if (!PointArgs("hover", args, kwds, sx, sy)) return nullptr;
    // The window the pointer came to, even if its script deleted it on the way.
    const QorWndRef ref = QorInput::PointerMoved(sx, sy).mouse;
    return Answer(ref.wnd, ref.id);
}

PyObject* GDrag(PyObject*, PyObject* args, PyObject* kwds) {
    Values v("drag",
             "wid, (x1, y1), (x2, y2)[, steps] or a target (wid, x1, y1), (x2, y2)[, steps]", args);
    Aim aim;
    int x2, y2, steps = 1;
    if (!ReadKeywords("drag", kwds, aim) || !ReadWindow(v, aim)) return nullptr;
    if (!aim.point && !v.Pair("the start", "x1", "y1", aim.x, aim.y)) return nullptr;
    aim.point = true;
    if (!v.Pair("the end", "x2", "y2", x2, y2)) return nullptr;
    if (v.Left() > 0 && !v.Int("steps", steps)) return nullptr;
    if (!v.Done()) return nullptr;
    if (steps < 1) return PyErr_Format(PyExc_ValueError, "drag needs a step at least");
    int fx, fy;
    CQorWnd* w = Aimed(aim, fx, fy);  // the end may lie on anything
    if (!w) return nullptr;
    Aim end;
    end.point = true, end.x = x2, end.y = y2;
    int tx, ty;
    ScreenPoint(w, end, tx, ty);
    const QorWndRef ref = QorInput::PointerMoved(fx, fy).mouse;
    CQorWnd* target = ref.Live();
    if (!target) Py_RETURN_NONE;
    QorInput::ButtonDown(Button::Left);
    // Each step moves the pointer and drags the held window, until it goes.
    for (int k = 1; k <= steps; ++k) {
        const int px = Wrap(fx + ((long long)tx - fx) * k / steps);
        const int py = Wrap(fy + ((long long)ty - fy) * k / steps);
        if (!QorInput::PointerMoved(px, py).dragged) break;
    }
    QorInput::ButtonUp(Button::Left);
    return Answer(target, ref.id);
}

PyObject* GWheel(PyObject*, PyObject* args, PyObject* kwds) {
    Values v("wheel", "wid, delta[, x, y] or a target (wid, x, y), delta", args);
    Aim aim;
    int delta;
    if (!ReadKeywords("wheel", kwds, aim) || !ReadWindow(v, aim) || !v.Int("delta", delta) ||
        !ReadPoint(v, aim) || !v.Done())
        return nullptr;
    if (delta < SHRT_MIN || delta > SHRT_MAX)
        return PyErr_Format(PyExc_ValueError, "a wheel turn of %d does not fit a short", delta);
    int sx, sy;
    if (!Aimed(aim, sx, sy)) return nullptr;
    const QorWndRef ref = QorInput::PointerMoved(sx, sy).mouse;
    CQorWnd* target = ref.Live();
    if (!target) Py_RETURN_NONE;
    QorInput::Wheel(short(delta));
    return Answer(target, ref.id);
}

}  // namespace

// A value as an error message shows it: "float 20.5", "str 'a'". An int
// and a long are both "int", shown without an L: which of the two holds a
// number depends on the build's width.
std::string gesture::Shown(PyObject* v) {
    Py_INCREF(v);  // a repr may drop the list that held it
    const bool integer = PyInt_Check(v) || PyLong_Check(v);
    std::string out = integer ? "int" : v->ob_type->tp_name;  // 2.5 has no Py_TYPE
    // str, not repr, of a number: a float's repr differs between versions.
    PyObject* text = integer || PyFloat_Check(v) ? PyObject_Str(v) : PyObject_Repr(v);
    if (text && PyString_Check(text)) {
        std::string said(PyString_AS_STRING(text), size_t(PyString_GET_SIZE(text)));
        if (said.size() > 60) said = said.substr(0, 57) + "...";
        out += " " + said;
    }
    Py_XDECREF(text);
    Py_DECREF(v);
    PyErr_Clear();  // a repr that failed leaves the type alone
    return out;
}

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

// ---- the keyboard ----

using gesture::CodesTuple;
using gesture::KeyCodes;
using gesture::VirtualKey;

// Keyboard input goes to the named window, when a player could type into
// it (asked raw, when it takes input at all); the point of a target plays
// no part. Null, with the error set, for a window that is not there or
// that a player could not reach; null and no error when raw input finds it
// taking none.
CQorWnd* KeyTarget(const Aim& aim) {
    CQorWnd* w = LiveWnd(aim.wid);
    if (!w || Refused(aim, w, nullptr, 0, 0)) return nullptr;
    return QorInput::TakesInput(w) ? w : nullptr;
}

constexpr const char* kKeyForms = "wid, keys or a target (wid, x, y), keys";

PyObject* GTypeText(PyObject*, PyObject* args, PyObject* kwds) {
    Values v("type_text", "wid, text or a target (wid, x, y), text", args);
    Aim aim;
    if (!ReadKeywords("type_text", kwds, aim) || !ReadWindow(v, aim)) return nullptr;
    PyObject* textObj = v.Next();
    if (!textObj) return v.Miscount(), nullptr;
    if (!v.Done()) return nullptr;
    PyObject* bytes = nullptr;
    if (PyUnicode_Check(textObj)) {
        bytes = PyUnicode_AsEncodedString(textObj, "gbk", "strict");
        if (!bytes) return nullptr;
    } else if (PyString_Check(textObj)) {
        Py_INCREF(textObj);
        bytes = textObj;
    } else {
        return PyErr_Format(PyExc_TypeError,
                            "type_text: the text must be a str (GBK bytes) or unicode, not %s",
                            Shown(textObj).c_str());
    }
    const std::string text(PyString_AS_STRING(bytes), size_t(PyString_GET_SIZE(bytes)));
    Py_DECREF(bytes);
    CQorWnd* w = KeyTarget(aim);
    if (!w) {
        if (PyErr_Occurred()) return nullptr;
        Py_RETURN_NONE;
    }
    const QorWndRef ref(w);
    for (size_t k = 0; k < text.size() && ref.Live(); ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if (c >= 0x81 && c <= 0xFE && k + 1 < text.size()) {
            // A GBK character of two bytes comes through the IME, as one code.
            const unsigned int code = (unsigned(c) << 8) | static_cast<unsigned char>(text[++k]);
            QorInput::Char(w, code);
            continue;
        }
        const int vk = VirtualKey(c);
        const unsigned int ch = c == '\n' ? 0x0D : c;
        QorInput::KeyDown(w, vk);
        if (ref.Live()) QorInput::Char(w, ch);
        if (ref.Live()) QorInput::KeyUp(w, vk);
    }
    return PyInt_FromLong(ref.id);
}

// key(wid, vk): the keys go down in order and come up in reverse, as a
// hand plays a chord. key("ctrl+a") alone answers the codes, (0x11, 0x41).
PyObject* GKey(PyObject*, PyObject* args, PyObject* kwds) {
    std::vector<int> codes;
    if (PyTuple_GET_SIZE(args) == 1 && PyString_Check(PyTuple_GET_ITEM(args, 0)) &&
        (!kwds || PyDict_Size(kwds) == 0)) {
        if (!KeyCodes(PyTuple_GET_ITEM(args, 0), codes)) return nullptr;
        return CodesTuple(codes);
    }
    Values v("key", kKeyForms, args);
    Aim aim;
    if (!ReadKeywords("key", kwds, aim) || !ReadWindow(v, aim)) return nullptr;
    PyObject* keys = v.Next();
    if (!keys) return v.Miscount(), nullptr;
    if (!v.Done()) return nullptr;
    if (!KeyCodes(keys, codes)) return nullptr;
    CQorWnd* w = KeyTarget(aim);
    if (!w) {
        if (PyErr_Occurred()) return nullptr;
        Py_RETURN_NONE;
    }
    const QorWndRef ref(w);
    size_t down = 0;
    for (; down < codes.size() && ref.Live(); ++down) QorInput::KeyDown(w, codes[down]);
    while (down > 0 && ref.Live()) QorInput::KeyUp(w, codes[--down]);
    return PyInt_FromLong(ref.id);
}

// What each pointer gesture's docstring adds: the forms it takes and what it refuses.
#define QOR_AIMED                                                                               \
    " The window may be given as a target (wid, x, y). Raises NotActionable, sending nothing, " \
    "when a player could not do it: the window hidden or disabled (or one it lies in), or "     \
    "another window on top at the point; force=True sends it raw, to whatever lies there."
#define QOR_TYPED                                                                            \
    " The window may be given as a target (wid, x, y), its point unused. Raises "            \
    "NotActionable, sending nothing, when the window is hidden or disabled (or one it lies " \
    "in); force=True types raw (into nothing, answering None, where it takes no input)."

constexpr int kKeywords = METH_VARARGS | METH_KEYWORDS;

PyMethodDef kGestures[] = {
    {QORHOST_GUI_KEYWORD_FN("click", GClick), kKeywords,
     "click(wid[, x, y], *, force=False): move there, left button down and up; answers the id "
     "of the window that took it, or None." QOR_AIMED},
    {QORHOST_GUI_KEYWORD_FN("double_click", GDoubleClick), kKeywords,
     "double_click(wid[, x, y], *, force=False): down, up, double click, up." QOR_AIMED},
    {QORHOST_GUI_KEYWORD_FN("right_click", GRightClick), kKeywords,
     "right_click(wid[, x, y], *, force=False): right button down, up." QOR_AIMED},
    {QORHOST_GUI_KEYWORD_FN("hover", GHover), kKeywords,
     "hover(wid[, x, y], *, force=False): move the pointer there (leave, enter, move); "
     "hover(None) leaves." QOR_AIMED},
    {QORHOST_GUI_KEYWORD_FN("drag", GDrag), kKeywords,
     "drag(wid, (x1, y1), (x2, y2)[, steps], *, force=False): press, move in steps with "
     "OnDrag, release; a target (wid, x1, y1) gives the start. What a player could not aim at "
     "the start raises NotActionable, sending nothing; force=True sends it raw."},
    {QORHOST_GUI_KEYWORD_FN("wheel", GWheel), kKeywords,
     "wheel(wid, delta[, x, y], *, force=False): turn the wheel (120 a notch); or "
     "wheel((wid, x, y), delta)." QOR_AIMED},
    {QORHOST_GUI_KEYWORD_FN("type_text", GTypeText), kKeywords,
     "type_text(wid, text, *, force=False): key down, char, key up for each character "
     "(GBK)." QOR_TYPED},
    {QORHOST_GUI_KEYWORD_FN("key", GKey), kKeywords,
     "key(wid, vk, *, force=False): key down and up; vk is a code (qorsim.keys.RETURN), a chord "
     "(\"ctrl+a\": down in order, up in reverse) or a tuple of codes; key(\"ctrl+a\") alone "
     "answers the codes." QOR_TYPED},
    {nullptr, nullptr, 0, nullptr},
};

#undef QOR_AIMED
#undef QOR_TYPED

// qorsim.NotActionable: made once, kept across imports of the module.
PyObject* NotActionable() {
    if (g_notActionable) return g_notActionable;
    PyObject* dict = PyDict_New();
    PyObject* doc = PyString_FromString(
        "A gesture a player could not make: the control is hidden or disabled (itself or a "
        "window it lies in), or another window lies on top of it at the point. The message "
        "names the control by its layout path and says why. Nothing was sent to the GUI; "
        "force=True sends the raw input.");
    if (dict && doc && PyDict_SetItemString(dict, "__doc__", doc) == 0)
        g_notActionable = PyErr_NewException(const_cast<char*>("qorsim.NotActionable"),
                                             PyExc_AssertionError, dict);
    Py_XDECREF(doc);
    Py_XDECREF(dict);
    return g_notActionable;
}

}  // namespace

void AddGestures(PyObject* module) {
    if (!module) return;
    PyObject* name = PyString_FromString("qorsim");
    for (PyMethodDef* def = kGestures; def->ml_name; ++def) {
        PyObject* fn = PyCFunction_NewEx(def, nullptr, name);
        if (!fn || PyModule_AddObject(module, def->ml_name, fn) != 0) PyErr_Print();
    }
    Py_XDECREF(name);
    PyObject* refused = NotActionable();
    Py_XINCREF(refused);
    if (!refused || PyModule_AddObject(module, "NotActionable", refused) != 0) PyErr_Print();
    PyObject* keys = gesture::KeysModule();  // borrowed from sys.modules
    if (keys) Py_INCREF(keys);
    if (!keys || PyModule_AddObject(module, "keys", keys) != 0) PyErr_Print();
}
