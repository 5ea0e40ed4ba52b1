"""The scripts' end of the GUI event bridge.

The library calls the ``On...`` functions here for every event of a window
that carries its script handler, with the window id first.  Each one finds
the script window listed under that id and calls its event method of the
same name (see ``PyWndBaseClass.PyWndBase``).

The window list (kept by ``PyWndBaseClass``, re-exported here) maps window
ids to script window objects.  ``PyWndBase.new``,
``PyWndBase.child`` and ``AddWnd`` put windows on it; ``PyWndBase.delete``
and ``RemoveWnd`` take them off.  An event for an id that is not listed is
answered quietly with the event's neutral answer, since the GUI library also
reports windows the scripts never asked about.

Destruction does not take a window off the list.  The library keeps its own
entry for a window until the script deletes it, and its consistency check
compares that registry with ``GetWndList``; a destroyed window also still
answers to its id.  A window that should vanish with its GUI window deletes
itself, e.g. ``self.delete()`` in its ``OnDestroyed``.

The root window is remembered by id (``GetRootWndID``) and kept off the
list: the scripts did not make it, and it carries no script handler.
"""

from __future__ import absolute_import

# The window list lives in PyWndBaseClass, whose windows put themselves on
# it; it is re-exported here, where the library and the scripts have always
# found it. This module imports that one, never the other way round.
from script.gameclient.gui.PyWndBaseClass import (  # noqa: F401 (re-exported)
    AddWnd,
    FindWnd,
    GetWndList,
    PyPos,
    PyWndBase,
    RemoveWnd,
    _Key,
    _wndList,
)

try:
    import _qorscript as _native
except ImportError:  # a client without the framework's native half
    _native = None

_rootWid = 0


def CheckWndListLen():
    """How many script windows are listed; the root window is not counted."""
    return len(_wndList)


def SetPyRootWnd(wid):
    """Called once the host has told the library its root window."""
    global _rootWid
    _rootWid = _Key(wid)


def GetRootWndID():
    """The root window's id, 0 before the host has named one."""
    return _rootWid


def GetRootWnd():
    """A window object for the root window (not listed), or None."""
    return PyWndBase(_rootWid) if _rootWid else None


# ---- events ----


# Each event function finds its window and calls its method itself, testing
# the list with "in" and indexing it, which the interpreter does without a
# call. Where the host has the framework's native half, each is also wrapped
# (_Native) in an object that does the same without a Python frame while the
# function stays as written here: a frame cost more than an empty handler.
# OnDrag, whose answer is made here, runs as written.


def _Native(answer):
    """Wraps an event function of the shape below in its native dispatcher
    (``answer``: "none", "int" through ``_AsInt``, or "flag"), where the host
    has one; else leaves it as it is."""
    if _native is None:
        return lambda fn: fn
    return lambda fn: _native.event(fn, answer)


def _Fire(wid, method, args, neutral=None):
    """``getattr(window, method)(*args)`` for the window listed under ``wid``,
    or ``neutral``; the event functions do the same inline."""
    if wid not in _wndList:
        return neutral
    return getattr(_wndList[wid], method)(*args)


def _AsInt(result):
    # None means the method said nothing: 0, not the -1 the library would read.
    return 0 if result is None else int(result)


def _AsPos(result, x, y):
    if result is None:
        return PyPos(x, y)
    if isinstance(result, (tuple, list)):
        return PyPos(*result)
    return result


@_Native("none")
def OnPreDestroy(wid):
    """The window is about to be destroyed; it stays listed (see the module
    docstring)."""
    if wid in _wndList:
        _wndList[wid].OnPreDestroy()


@_Native("none")
def OnChildMsg(wid, senderAddress, senderWid, param1, param2, param3):
    if wid in _wndList:
        _wndList[wid].OnChildMsg(senderAddress, senderWid, param1, param2, param3)


@_Native("none")
def OnHeld(wid, xScreen, yScreen):
    if wid in _wndList:
        _wndList[wid].OnHeld(xScreen, yScreen)


def OnDrag(wid, x1, y1, x2, y2):
    """Answers a position: where the window moves to.  An unlisted window,
    or a method that answers None, goes to the second position."""
    if wid not in _wndList:
        return PyPos(x2, y2)
    return _AsPos(_wndList[wid].OnDrag(x1, y1, x2, y2), x2, y2)


@_Native("none")
def OnActive(wid, active):
    if wid in _wndList:
        _wndList[wid].OnActive(active)


@_Native("none")
def OnCreate(wid):
    if wid in _wndList:
        _wndList[wid].OnCreate()


@_Native("none")
def OnResCreate(wid, resInfo):
    if wid in _wndList:
        _wndList[wid].OnResCreate(resInfo)


@_Native("none")
def OnChildCreate(wid):
    if wid in _wndList:
        _wndList[wid].OnChildCreate()


@_Native("none")
def OnParentWndMoved(wid, x, y):
    if wid in _wndList:
        _wndList[wid].OnParentWndMoved(x, y)


@_Native("none")
def OnWndMoved(wid, x, y):
    if wid in _wndList:
        _wndList[wid].OnWndMoved(x, y)


@_Native("none")
def OnWndShow(wid, show):
    if wid in _wndList:
        _wndList[wid].OnWndShow(show)


@_Native("int")
def OnPreShowtMouseDesc(wid):
    if wid not in _wndList:
        return 0
    return _AsInt(_wndList[wid].OnPreShowtMouseDesc())


@_Native("none")
def OnDestroyed(wid):
    if wid in _wndList:
        _wndList[wid].OnDestroyed()


@_Native("none")
def OnSetWindowRect(wid):
    if wid in _wndList:
        _wndList[wid].OnSetWindowRect()


@_Native("int")
def OnCommand(wid, cmd, param):
    if wid not in _wndList:
        return 0
    return _AsInt(_wndList[wid].OnCommand(cmd, param))


@_Native("none")
def OnMouseEnter(wid):
    if wid in _wndList:
        _wndList[wid].OnMouseEnter()


@_Native("none")
def OnMouseLeave(wid):
    if wid in _wndList:
        _wndList[wid].OnMouseLeave()


@_Native("none")
def OnLButtonDown(wid, x, y):
    if wid in _wndList:
        _wndList[wid].OnLButtonDown(x, y)


@_Native("none")
def OnLButtonDBClick(wid, x, y):
    if wid in _wndList:
        _wndList[wid].OnLButtonDBClick(x, y)


@_Native("none")
def OnMouseMove(wid, x, y):
    if wid in _wndList:
        _wndList[wid].OnMouseMove(x, y)


@_Native("none")
def OnKeyDown(wid, key, flags):
    if wid in _wndList:
        _wndList[wid].OnKeyDown(key, flags)


@_Native("none")
def OnChar(wid, ch, flags):
    if wid in _wndList:
        _wndList[wid].OnChar(ch, flags)


@_Native("none")
def OnImeChar(wid, ch, flags):
    if wid in _wndList:
        _wndList[wid].OnImeChar(ch, flags)


@_Native("none")
def OnKeyUp(wid, key, flags):
    if wid in _wndList:
        _wndList[wid].OnKeyUp(key, flags)


@_Native("none")
def OnLButtonUp(wid, x, y):
    if wid in _wndList:
        _wndList[wid].OnLButtonUp(x, y)


@_Native("none")
def OnMButtonDBClick(wid, keys, x, y):
    if wid in _wndList:
        _wndList[wid].OnMButtonDBClick(keys, x, y)


@_Native("none")
def OnMButtonDown(wid, keys, x, y):
    if wid in _wndList:
        _wndList[wid].OnMButtonDown(keys, x, y)


@_Native("none")
def OnMButtonUp(wid, keys, x, y):
    if wid in _wndList:
        _wndList[wid].OnMButtonUp(keys, x, y)


@_Native("none")
def OnMouseWheel(wid, keys, delta, x, y):
    if wid in _wndList:
        _wndList[wid].OnMouseWheel(keys, delta, x, y)


@_Native("none")
def OnRButtonDBClick(wid, x, y):
    if wid in _wndList:
        _wndList[wid].OnRButtonDBClick(x, y)


@_Native("none")
def OnRButtonDown(wid, x, y):
    if wid in _wndList:
        _wndList[wid].OnRButtonDown(x, y)


@_Native("none")
def OnRButtonUp(wid, x, y):
    if wid in _wndList:
        _wndList[wid].OnRButtonUp(x, y)


@_Native("flag")
def OnSetCursor(wid):
    """Answers 1 when the script set the cursor itself, else 0."""
    return 1 if wid in _wndList and _wndList[wid].OnSetCursor() else 0


@_Native("none")
def OnPosChanged(wid):
    if wid in _wndList:
        _wndList[wid].OnPosChanged()


@_Native("none")
def OnCheck(wid, state):
    if wid in _wndList:
        _wndList[wid].OnCheck(state)


@_Native("none")
def OnMatchMaxTextLength(wid):
    if wid in _wndList:
        _wndList[wid].OnMatchMaxTextLength()


@_Native("none")
def OnNodeExpand(wid, node):
    """Bound by the library but never called by it; kept for completeness."""
    if wid in _wndList:
        _wndList[wid].OnNodeExpand(node)


@_Native("none")
def OnLClickNode(wid, node):
    if wid in _wndList:
        _wndList[wid].OnLClickNode(node)


@_Native("none")
def OnLDBClickNode(wid, node):
    if wid in _wndList:
        _wndList[wid].OnLDBClickNode(node)


@_Native("none")
def OnRClickNode(wid, node):
    if wid in _wndList:
        _wndList[wid].OnRClickNode(node)


@_Native("none")
def OnRDBClickNode(wid, node):
    if wid in _wndList:
        _wndList[wid].OnRDBClickNode(node)
