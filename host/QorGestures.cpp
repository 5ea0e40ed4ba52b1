// The gestures of "qorsim": each reads its arguments, puts the pointer on a
// point of the window named (its centre when none is given) and plays what a
// player's hand does there as raw input to the GUI, which decides the window
// each event reaches. A pointer gesture answers the id of the window the
// pointer came to, or None when nothing takes input there.
//
// Keyboard gestures type into the window named, focused or not, when it
// takes input.

#include "QorGestures.h"

#include <climits>
#include <string>

#include "QorGUI/QorInput.h"
#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"

namespace {

using QorInput::Button;

// Points that scripts push past the int range wrap, as the GUI's sums do.
int Wrap(long long v) {
    return static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long long>(v)));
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
        QorInput::PointerLeft();
        Py_RETURN_NONE;
    }
    int sx, sy;
    if (!PointArgs(args, "i|ii:hover", sx, sy)) return nullptr;
    // The window the pointer came to, even if its script deleted it on the way.
    const QorWndRef ref = QorInput::PointerMoved(sx, sy).mouse;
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
    const QorWndRef ref = QorInput::PointerMoved(sx, sy).mouse;
    CQorWnd* target = ref.Live();
    if (!target) Py_RETURN_NONE;
    QorInput::Wheel(short(delta));
    return Answer(target, ref.id);
}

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

// ---- the keyboard ----

using gesture::VirtualKey;

// Keyboard input goes to the named window, when it takes input at all.
CQorWnd* KeyTarget(int wid) {
    CQorWnd* w = LiveWnd(wid);
    return w && QorInput::TakesInput(w) ? w : nullptr;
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

PyObject* GKey(PyObject*, PyObject* args) {
    int wid, vk;
    if (!PyArg_ParseTuple(args, "ii:key", &wid, &vk)) return nullptr;
    if (!QorSim::FindWnd(wid)) return LiveWnd(wid), nullptr;
    CQorWnd* w = KeyTarget(wid);
    if (!w) Py_RETURN_NONE;
    const QorWndRef ref(w);
    QorInput::KeyDown(w, vk);
    if (ref.Live()) QorInput::KeyUp(w, vk);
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
