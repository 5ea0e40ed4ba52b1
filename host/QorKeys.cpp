// Keys by name for the keyboard's gestures: the Windows virtual-key codes
// the GUI's key events carry, the chords a hand plays ("ctrl+a"), and the
// module qorsim.keys that names them.

#include "QorKeys.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "QorGestures.h"

namespace {

using gesture::Shown;
using gesture::VirtualKey;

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

PyMethodDef kNoMethods[] = {{nullptr, nullptr, 0, nullptr}};

}  // namespace

namespace gesture {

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
                PyErr_Format(PyExc_TypeError, "key: a chord's codes must be ints, not %s",
                             Shown(item).c_str());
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
    PyErr_Format(PyExc_TypeError,
                 "key: the key must be a code, a chord's text (\"ctrl+a\") or a tuple of codes, "
                 "not %s",
                 Shown(keys).c_str());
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
}  // namespace gesture
