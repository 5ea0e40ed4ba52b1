// Rectangles and positions as scripts hold them: objects of the script's
// factories with their sides as long attributes, made and read here.

#include "ScriptObjects.h"

#include <cstdint>
#include <new>

#include "PyCompat.h"
#include "ScriptBinding.h"

#include <longintrepr.h>   // a handle's long is written in place: its digits
#include <structmember.h>  // a side read where its class keeps it

namespace qorapi {

namespace {

// Attribute names as interned strings, made once: setting an attribute by
// its C string makes and interns a new string object on every call, the
// dearest part of a rectangle answer. Keyed by the literal's address; a name
// that finds no slot goes by its C string.
struct AttrNameSlot {
    const char* text;
    PyObject* name;  // one reference of ours
};
// With where the name was last read as a slot of its object's class (see
// ReadAttr).
struct AttrSlot {
    const char* text = nullptr;
    PyObject* name = nullptr;  // one reference of ours
    PyTypeObject* type = nullptr;
    unsigned int tag = 0;  // the class's version when its offset was taken
    Py_ssize_t offset = -1;
};
AttrSlot g_attrNames[16];

AttrSlot* AttrSlotOf(const char* text) {
    for (AttrSlot& slot : g_attrNames) {
        if (slot.text == text) return &slot;
        if (slot.text) continue;
        PyObject* name = PyString_InternFromString(text);
        if (!name) {
            PyErr_Clear();
            return nullptr;
        }
        slot.text = text;
        slot.name = name;
        return &slot;
    }
    return nullptr;
}

PyObject* AttrName(const char* text) {
    AttrSlot* slot = AttrSlotOf(text);
    return slot ? slot->name : nullptr;
}

#if PY_VERSION_HEX >= 0x02060000
// The offset of the attribute in objects of this class, when it is a slot
// (an object member) that the class's own lookup finds and nothing
// overrides its lookup; -1 otherwise. Kept only while the class has the
// version it had (a change to it or to a base moves it).
Py_ssize_t SlotOffset(PyTypeObject* type, PyObject* name) {
    if (type->tp_getattro != PyObject_GenericGetAttr) return -1;
    PyObject* descr = _PyType_Lookup(type, name);  // borrowed; runs no script code
    if (!descr || Py_TYPE(descr) != &PyMemberDescr_Type) return -1;
    PyMemberDef* m = reinterpret_cast<PyMemberDescrObject*>(descr)->d_member;
    return m->type == T_OBJECT_EX || m->type == T_OBJECT ? m->offset : -1;
}
#endif

// Longs for the values sides mostly hold, shared from Init until Finit, so
// that a rectangle answer need not make its sides. Each is made on its first
// use: all 2112 made at Init cost every start 0.27 million instructions,
// whether a rectangle is answered or not.
// Longs are immutable, so a shared one reads as a new one (only `is` tells).
constexpr long kSharedLow = -64, kSharedHigh = 2048;
PyObject* g_sharedLongs[kSharedHigh - kSharedLow];
bool g_sharing = false;

PyObject* SideLong(long v) {
    if (g_sharing && v >= kSharedLow && v < kSharedHigh) {
        PyObject*& slot = g_sharedLongs[v - kSharedLow];
        if (!slot) {
            // A long is no collected object: making one runs no script code.
            slot = PyLong_FromLong(v);
            if (!slot) return nullptr;
        }
        Py_INCREF(slot);
        return slot;
    }
    return PyLong_FromLong(v);
}

// The longs of node handles answered before, kept at the places their
// callers name: a tree walked again (as a refreshing script does) is answered with
// the longs of its last walk, not one new object per node. A slot whose
// value differs is taken over; the long it drops runs no script code as it
// goes. Made on the first handle answered while sharing; a place beyond the
// slots there are doubles them once half of them hold a long, so that the
// table follows the nodes walked (up to kHandleBits' worth), not how far
// apart their places lie: where the address is the handle, a place is the
// tree's own number and a rank, and a small tree keeps a small table.
struct HandleSlot {
    long value;
    PyObject* obj;  // one reference of ours, or null
};
constexpr int kHandleBits = 18;
constexpr size_t kFirstHandleSlots = 1024;
HandleSlot* g_handleLongs = nullptr;
size_t g_handleSlots = 0;  // a power of two
size_t g_handleHeld = 0;   // slots holding a long

// Room for places beyond the slots there are: the slots doubled (or made),
// as far as kHandleBits goes, when half of them hold a long; false when
// there are none to be had (the long is then made afresh). The slots keep
// their places: a place below the old size is found where it was.
bool GrowHandleSlots() {
    if (g_handleSlots &&
        (g_handleHeld * 2 < g_handleSlots || g_handleSlots == size_t(1) << kHandleBits))
        return true;  // the slots there are serve, wrapped
    const size_t n = g_handleSlots ? 2 * g_handleSlots : kFirstHandleSlots;
    HandleSlot* grown = new (std::nothrow) HandleSlot[n]();
    if (!grown) return g_handleSlots != 0;
    for (size_t k = 0; k < g_handleSlots; ++k) grown[k] = g_handleLongs[k];
    delete[] g_handleLongs;
    g_handleLongs = grown;
    g_handleSlots = n;
    return true;
}

// A handle's long, made with room for the digits of any 32-bit value, so
// that once nothing else holds it (a walk's list dropped, as a refreshing
// script drops it) it can take the next value its slot is asked for in
// place: a first walk of a tree filled anew then makes no object per node.
#ifdef PyLong_SHIFT
constexpr int kDigitBits = PyLong_SHIFT;
#else
constexpr int kDigitBits = SHIFT;  // 2.5's name
#endif
constexpr int kHandleDigits = (32 + kDigitBits - 1) / kDigitBits;

bool FitsHandleLong(long v) {
    return v >= long(INT32_MIN) && v <= long(INT32_MAX);
}

void StoreHandleLong(PyObject* o, long v) {
    PyLongObject* l = reinterpret_cast<PyLongObject*>(o);
    unsigned long m = v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    Py_ssize_t n = 0;
    for (; m; m >>= kDigitBits) l->ob_digit[n++] = digit(m & ((1ul << kDigitBits) - 1));
    Py_SIZE(o) = v < 0 ? -n : n;
}

PyObject* NewHandleLong(long v) {
    PyObject* o = reinterpret_cast<PyObject*>(_PyLong_New(kHandleDigits));
    if (o) StoreHandleLong(o, v);
    return o;
}

// The name each position of a filled object had last: rectangles and
// positions set the same names in the same order, so this is found first.
AttrNameSlot g_lastNames[4];

}  // namespace

PyObject* FilledObject(PyObject* obj, std::initializer_list<Attr> attrs) {
    if (!obj) Py_RETURN_NONE;
    size_t k = 0;
    for (const Attr& a : attrs) {
        PyObject* v = SideLong(a.value);
        if (!v) {
            Py_DECREF(obj);
            return nullptr;
        }
        PyObject* name = nullptr;
        if (k < 4 && g_lastNames[k].text == a.name) {
            name = g_lastNames[k].name;
        } else {
            name = AttrName(a.name);
            if (name && k < 4) g_lastNames[k] = AttrNameSlot{a.name, name};
        }
        ++k;
        // An interned name goes to the type's setter as PyObject_SetAttr
        // would hand it on, without its checks and interning on the way.
        setattrofunc setter = Py_TYPE(obj)->tp_setattro;
        const int set = !name    ? PyObject_SetAttrString(obj, a.name, v)
                        : setter ? setter(obj, name, v)
                                 : PyObject_SetAttr(obj, name, v);
        if (set != 0) PyErr_Clear();  // a side refused: the next setter starts clean
        Py_DECREF(v);
    }
    return obj;
}

void ShareSideLongs(bool share) {
    if (share == g_sharing) return;
    g_sharing = share;
    if (share) return;
    for (PyObject*& o : g_sharedLongs) Py_CLEAR(o);
    if (HandleSlot* slots = g_handleLongs) {
        const size_t n = g_handleSlots;
        g_handleLongs = nullptr;
        g_handleSlots = 0;
        g_handleHeld = 0;
        for (size_t k = 0; k < n; ++k) Py_XDECREF(slots[k].obj);
        delete[] slots;
    }
}

PyObject* HandleLong(long v, uint32_t place) {
    if (!g_sharing || (place >= g_handleSlots && !GrowHandleSlots())) return PyLong_FromLong(v);
    // Places follow the walk: its slots are met in order.
    const uint32_t k = place & uint32_t(g_handleSlots - 1);
    HandleSlot& slot = g_handleLongs[k];
    if (slot.obj && slot.value == v) {
        Py_INCREF(slot.obj);
        return slot.obj;
    }
    if (!FitsHandleLong(v)) return PyLong_FromLong(v);
    if (slot.obj && Py_REFCNT(slot.obj) == 1) {  // ours alone: no script can tell
        StoreHandleLong(slot.obj, v);
        slot.value = v;
        Py_INCREF(slot.obj);
        return slot.obj;
    }
    PyObject* o = NewHandleLong(v);  // a long is no collected object: no collection runs
    if (!o) return nullptr;
    PyObject* dropped = slot.obj;
    if (!dropped) ++g_handleHeld;
    Py_INCREF(o);
    slot = HandleSlot{v, o};
    Py_XDECREF(dropped);
    return o;
}

PyObject* HandleList(const std::vector<ListedNode>& nodes) {
    const size_t n = nodes.size();
    PyObject* list = PyList_New(Py_ssize_t(n));
    if (!list) return nullptr;
    // Held in locals, which no call can change: the loop reads nothing again.
    const ListedNode* node = nodes.data();
    PyObject** items = reinterpret_cast<PyListObject*>(list)->ob_item;
    for (size_t k = 0; k < n; ++k) {
        PyObject* h = HandleLong(node[k].handle, node[k].place);
        if (!h) {
            Py_DECREF(list);  // its items are longs: no script code runs
            return nullptr;
        }
        items[k] = h;
    }
    return list;
}

PyObject* RectObject(std::initializer_list<Attr> attrs) {
    return FilledObject(NewScriptRect(), attrs);
}

PyObject* PosObject(TPos pos) {
    return FilledObject(NewScriptPos(), {{"_x", pos.x}, {"_y", pos.y}});
}

PyObject* ReadAttr(PyObject* obj, const char* text) {
    AttrSlot* slot = AttrSlotOf(text);
    if (!slot) return PyObject_GetAttrString(obj, text);
#if PY_VERSION_HEX >= 0x02060000
    // The scripts' positions and rectangles keep their sides in slots: read
    // where the class put them instead of through the interpreter's lookup
    // (whose cache "_x" and "_y" share, each putting the other out). What
    // the class was found to keep (a slot's offset, or none) holds while its
    // version does.
    PyTypeObject* type = Py_TYPE(obj);
    if (type != slot->type || type->tp_version_tag != slot->tag ||
        !PyType_HasFeature(type, Py_TPFLAGS_VALID_VERSION_TAG)) {
        slot->offset = SlotOffset(type, slot->name);
        const bool versioned = PyType_HasFeature(type, Py_TPFLAGS_VALID_VERSION_TAG);
        slot->type = versioned ? type : nullptr;
        slot->tag = versioned ? type->tp_version_tag : 0;
    }
    if (slot->offset >= 0) {
        PyObject* v = *reinterpret_cast<PyObject**>(reinterpret_cast<char*>(obj) + slot->offset);
        if (v) {
            Py_INCREF(v);
            return v;
        }
    }
#endif
    return PyObject_GetAttr(obj, slot->name);  // an unset slot raises as it always did
}

bool ReadRectAttrs(PyObject* obj, tagRECT& out) {
    static const char* const kNames[4] = {"_left", "_right", "_top", "_bottom"};
    PyObject* v[4];
    for (int k = 0; k < 4; ++k) {
        v[k] = ReadAttr(obj, kNames[k]);
        if (!v[k]) PyErr_Clear();  // the next getter runs with no error behind it
    }
    const bool all = v[0] && v[1] && v[2] && v[3];
    if (all) {
        out.left = PyResultToInt32(v[0]);
        out.right = PyResultToInt32(v[1]);
        out.top = PyResultToInt32(v[2]);
        out.bottom = PyResultToInt32(v[3]);
    }
    for (PyObject* x : v) Py_XDECREF(x);
    return all;
}

void ForgetAttrNames() {
    // Names interned in an earlier interpreter are not this one's (ours stay
    // alive anyway).
    for (AttrSlot& slot : g_attrNames) slot = AttrSlot{};
}

}  // namespace qorapi
