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
#include <cstring>
#include <string>
#include <vector>

#include "HostEntry.h"
#include "QorGUI/QorInput.h"
#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"
#include "QorSimParts.h"

namespace {

using QorInput::Button;

// Points that scripts push past the int range wrap, as the GUI's sums do.
int Wrap(long long v) {
    return static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long long>(v)));
}

// ---- arguments ----

using qorsim::LiveWnd;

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

// ---- named keys and chords ----

// The Windows virtual-key codes, which the GUI's key events carry, by the
// names of their VK_ constants, and a few the hand types more often.
struct NamedKey {
    const char* name;
    int vk;
};
const NamedKey kNamedKeys[] = {
    {"BACK", 0x08},
    {"TAB", 0x09},
    {"CLEAR", 0x0C},
    {"RETURN", 0x0D},
    {"SHIFT", 0x10},
    {"CONTROL", 0x11},
    {"MENU", 0x12},
    {"PAUSE", 0x13},
    {"CAPITAL", 0x14},
    {"ESCAPE", 0x1B},
    {"SPACE", 0x20},
    {"PRIOR", 0x21},
    {"NEXT", 0x22},
    {"END", 0x23},
    {"HOME", 0x24},
    {"LEFT", 0x25},
    {"UP", 0x26},
    {"RIGHT", 0x27},
    {"DOWN", 0x28},
    {"SNAPSHOT", 0x2C},
    {"INSERT", 0x2D},
    {"DELETE", 0x2E},
    {"LWIN", 0x5B},
    {"RWIN", 0x5C},
    {"APPS", 0x5D},
    {"MULTIPLY", 0x6A},
    {"ADD", 0x6B},
    {"SEPARATOR", 0x6C},
    {"SUBTRACT", 0x6D},
    {"DECIMAL", 0x6E},
    {"DIVIDE", 0x6F},
    {"NUMLOCK", 0x90},
    {"SCROLL", 0x91},
    {"LSHIFT", 0xA0},
    {"RSHIFT", 0xA1},
    {"LCONTROL", 0xA2},
    {"RCONTROL", 0xA3},
    {"LMENU", 0xA4},
    {"RMENU", 0xA5},
    {"OEM_1", 0xBA},
    {"OEM_PLUS", 0xBB},
    {"OEM_COMMA", 0xBC},
    {"OEM_MINUS", 0xBD},
    {"OEM_PERIOD", 0xBE},
    {"OEM_2", 0xBF},
    {"OEM_3", 0xC0},
    {"OEM_4", 0xDB},
    {"OEM_5", 0xDC},
    {"OEM_6", 0xDD},
    {"OEM_7", 0xDE},
    {"PROCESSKEY", 0xE5},
    // What people call them.
    {"BACKSPACE", 0x08},
    {"ENTER", 0x0D},
    {"CTRL", 0x11},
    {"ALT", 0x12},
    {"ESC", 0x1B},
    {"PAGEUP", 0x21},
    {"PAGEDOWN", 0x22},
    {"DEL", 0x2E},
    {"INS", 0x2D},
    {"PLUS", 0xBB},
};

// A key's code by its name, in any case: a named key, A..Z, D0..D9 (the
// digits; "0".."9" in a chord), F1..F24, NUMPAD0..NUMPAD9, or one printable
// character as VirtualKey reads it. 0 for none.
int KeyByName(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (name.size() == 1) return VirtualKey(static_cast<unsigned char>(name[0]));
    for (const NamedKey& k : kNamedKeys)
        if (name == k.name) return k.vk;
    const auto number = [&](const char* prefix, int lo, int hi) {
        const size_t n = std::strlen(prefix);
        if (name.compare(0, n, prefix) != 0 || name.size() == n || name.size() > n + 2) return -1;
        int v = 0;
        for (size_t k = n; k < name.size(); ++k) {
            if (name[k] < '0' || name[k] > '9') return -1;
            v = v * 10 + (name[k] - '0');
        }
        if (name[n] == '0' && name.size() > n + 1) return -1;
        return v >= lo && v <= hi ? v : -1;
    };
    int v;
    if (name.size() == 2 && name[0] == 'D' && name[1] >= '0' && name[1] <= '9') return name[1];
    if ((v = number("NUMPAD", 0, 9)) >= 0) return 0x60 + v;
    if ((v = number("F", 1, 24)) >= 0) return 0x70 + v - 1;
    return 0;
}

// "ctrl+shift+a": the codes in order, modifiers first as written. A '+'
// key is "plus" (or the trailing one of "ctrl++").
bool ParseChord(const std::string& chord, std::vector<int>& codes) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
        const size_t plus = chord.find('+', at);
        if (plus == std::string::npos) {
            parts.push_back(chord.substr(at));
            break;
        }
        if (plus + 1 == chord.size() && plus == at && !parts.empty()) {  // "ctrl++"
            parts.push_back("+");
            break;
        }
        parts.push_back(chord.substr(at, plus - at));
        at = plus + 1;
    }
    for (std::string part : parts) {
        while (!part.empty() && part.front() == ' ') part.erase(part.begin());
        while (!part.empty() && part.back() == ' ') part.pop_back();
        const int vk = part.empty() ? 0 : KeyByName(part);
        if (!vk) {
            PyErr_Format(PyExc_ValueError, "key: no key named \"%s\" in \"%s\"", part.c_str(),
                         chord.c_str());
            return false;
        }
        codes.push_back(vk);
    }
    return true;
}

// What a key gesture is given: a code, a chord's text, or a sequence of
// codes. Only ints are read from a sequence, so no script code runs here.
bool KeyCodes(PyObject* keys, std::vector<int>& codes) {
    if (PyInt_Check(keys) || PyLong_Check(keys)) {
        const long v = PyInt_AsLong(keys);
        if (v == -1 && PyErr_Occurred()) return false;
        if (v < INT_MIN || v > INT_MAX) {
            PyErr_SetString(PyExc_OverflowError, "key: the code is out of range");
            return false;
        }
        codes.push_back(int(v));
        return true;
    }
    if (PyString_Check(keys))
        return ParseChord(std::string(PyString_AS_STRING(keys), size_t(PyString_GET_SIZE(keys))),
                          codes);
    if (PyTuple_Check(keys) || PyList_Check(keys)) {
        const Py_ssize_t n = PySequence_Fast_GET_SIZE(keys);
        for (Py_ssize_t k = 0; k < n; ++k) {
            PyObject* item = PySequence_Fast_GET_ITEM(keys, k);  // borrowed; only ints read
            if (!PyInt_Check(item) && !PyLong_Check(item)) {
                PyErr_SetString(PyExc_TypeError, "key: a chord's codes are ints");
                return false;
            }
            std::vector<int> one;
            if (!KeyCodes(item, one)) return false;
            codes.push_back(one[0]);
        }
        if (codes.empty()) {
            PyErr_SetString(PyExc_ValueError, "key: an empty chord");
            return false;
        }
        return true;
    }
    PyErr_SetString(PyExc_TypeError,
                    "key: the key is a code, a chord's text (\"ctrl+a\") or a tuple of codes");
    return false;
}

PyObject* CodesTuple(const std::vector<int>& codes) {
    PyObject* t = PyTuple_New(Py_ssize_t(codes.size()));
    if (!t) return nullptr;
    for (size_t k = 0; k < codes.size(); ++k) {
        PyObject* v = PyInt_FromLong(codes[k]);
        if (!v) {
            Py_DECREF(t);
            return nullptr;
        }
        PyTuple_SET_ITEM(t, Py_ssize_t(k), v);
    }
    return t;
}

// key(wid, vk): the keys go down in order and come up in reverse, as a
// hand plays a chord. key("ctrl+a") alone answers the codes, (0x11, 0x41).
PyObject* GKey(PyObject*, PyObject* args) {
    std::vector<int> codes;
    if (PyTuple_GET_SIZE(args) == 1 && PyString_Check(PyTuple_GET_ITEM(args, 0))) {
        if (!KeyCodes(PyTuple_GET_ITEM(args, 0), codes)) return nullptr;
        return CodesTuple(codes);
    }
    int wid;
    PyObject* keys;
    if (!PyArg_ParseTuple(args, "iO:key", &wid, &keys)) return nullptr;
    if (!KeyCodes(keys, codes)) return nullptr;
    if (!QorSim::FindWnd(wid)) return LiveWnd(wid), nullptr;
    CQorWnd* w = KeyTarget(wid);
    if (!w) Py_RETURN_NONE;
    const QorWndRef ref(w);
    size_t down = 0;
    for (; down < codes.size() && ref.Live(); ++down) QorInput::KeyDown(w, codes[down]);
    while (down > 0 && ref.Live()) QorInput::KeyUp(w, codes[--down]);
    return PyInt_FromLong(ref.id);
}

PyMethodDef kNoMethods[] = {{nullptr, nullptr, 0, nullptr}};

// The module qorsim.keys: every named code as an attribute.
PyObject* KeysModule() {
    PyObject* m = Py_InitModule4("qorsim.keys", kNoMethods,
                                 "Windows virtual-key codes, as the GUI's key events carry them: "
                                 "RETURN, BACK, ESCAPE, LEFT, F1, A, D0 (the digit 0), ...",
                                 nullptr, PYTHON_API_VERSION);
    if (!m) return nullptr;
    const auto add = [&](const std::string& name, int vk) {
        return PyModule_AddIntConstant(m, const_cast<char*>(name.c_str()), vk) == 0;
    };
    bool ok = true;
    for (const NamedKey& k : kNamedKeys) ok = ok && add(k.name, k.vk);
    for (char c = 'A'; c <= 'Z'; ++c) ok = ok && add(std::string(1, c), c);
    for (int d = 0; d <= 9; ++d) {
        ok = ok && add("D" + std::to_string(d), '0' + d);
        ok = ok && add("NUMPAD" + std::to_string(d), 0x60 + d);
    }
    for (int f = 1; f <= 24; ++f) ok = ok && add("F" + std::to_string(f), 0x70 + f - 1);
    return ok ? m : nullptr;  // borrowed, as Py_InitModule4 answers it
}

PyMethodDef kGestures[] = {
    {QORHOST_GUI_FN("click", GClick), METH_VARARGS,
     "click(wid[, x, y]): move there, left button down and up; answers the id of the window "
     "that took it, or None"},
    {QORHOST_GUI_FN("double_click", GDoubleClick), METH_VARARGS,
     "double_click(wid[, x, y]): down, up, double click, up"},
    {QORHOST_GUI_FN("right_click", GRightClick), METH_VARARGS,
     "right_click(wid[, x, y]): right button down, up"},
    {QORHOST_GUI_FN("hover", GHover), METH_VARARGS,
     "hover(wid[, x, y]): move the pointer there (leave, enter, move); hover(None) leaves"},
    {QORHOST_GUI_FN("drag", GDrag), METH_VARARGS,
     "drag(wid, (x1, y1), (x2, y2)[, steps]): press, move in steps with OnDrag, release"},
    {QORHOST_GUI_FN("wheel", GWheel), METH_VARARGS,
     "wheel(wid, delta[, x, y]): turn the wheel (120 a notch)"},
    {QORHOST_GUI_FN("type_text", GTypeText), METH_VARARGS,
     "type_text(wid, text): key down, char, key up for each character (GBK)"},
    {QORHOST_GUI_FN("key", GKey), METH_VARARGS,
     "key(wid, vk): key down and up; vk is a code (qorsim.keys.RETURN), a chord (\"ctrl+a\": "
     "down in order, up in reverse) or a tuple of codes; key(\"ctrl+a\") alone answers the "
     "codes"},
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
    PyObject* keys = KeysModule();  // borrowed from sys.modules
    if (keys) Py_INCREF(keys);
    if (!keys || PyModule_AddObject(module, "keys", keys) != 0) PyErr_Print();
}
