#pragma once
// Rectangles and positions as scripts hold them: new objects of the script's
// factories (CreateNewRECT, CreateNewPos) with their sides set as longs, and
// the sides of a script's rectangle read back.

#include <Python.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "QorGUI/QorGUIDefs.h"
#include "TreeWalk.h"

namespace qorapi {

struct Attr {
    const char* name;
    long value;
};
// Shares the longs of the commonest side values between Init and Finit, and
// those of the node handles answered in that time.
void ShareSideLongs(bool share);
// The long of a node handle (a new reference): while sharing, the one kept
// at `place` when it has the same value. A place is the caller's number for
// the node, one a walk meets in order (taken modulo the places kept).
PyObject* HandleLong(long v, uint32_t place);
// A new list of the longs of the listed nodes' handles, each made at its
// place; null with the error set when one cannot be made.
PyObject* HandleList(const std::vector<ListedNode>& nodes);
// Drops the attribute names made for an earlier interpreter; called when the
// module is registered in a new one.
void ForgetAttrNames();
// obj.<text> as PyObject_GetAttrString answers it (a new reference, or null
// with the error set). `text` must be a literal: what is kept of the name
// (its interned string, where a class keeps it) is found by its address.
PyObject* ReadAttr(PyObject* obj, const char* text);
// A new object of the script factory with the attributes set in the given
// order, or None when the factory gives nothing.
PyObject* RectObject(std::initializer_list<Attr> attrs);
// A rectangle answer: a new script rectangle, its sides set in the order
// scripts have always seen (left, top, right, bottom).
inline PyObject* RectAnswer(const tagRECT& rc) {
    return RectObject(
        {{"_left", rc.left}, {"_top", rc.top}, {"_right", rc.right}, {"_bottom", rc.bottom}});
}
PyObject* PosObject(TPos pos);
// `obj` (a factory's new object, owned by the caller) with the attributes
// set in the given order, each to a long; a refused one is passed over.
// None for no object, null (obj released) when a long cannot be made.
PyObject* FilledObject(PyObject* obj, std::initializer_list<Attr> attrs);
// Reads "_left", "_right", "_top" and "_bottom", in this order, all before
// testing any; false (and nothing changed, no error left) when one is missing.
bool ReadRectAttrs(PyObject* obj, tagRECT& out);

}  // namespace qorapi
