"""The scripts' end of the GUI event bridge.

The library calls the ``On...`` functions here for every event of a window
that carries its script handler, with the window id first.  Each one finds
the script window listed under that id and calls its event method of the
same name (see ``PyWndBaseClass.PyWndBase``).

The window list maps window ids to script window objects.  ``PyWndBase.new``,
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

from script.gameclient.gui.PyWndBaseClass import PyPos, PyWndBase

_wndList = {}  # window id -> script window
_rootWid = 0


def _Key(wid):
    # Ids come as ints from events and as longs from the library's functions.
    return int(wid)


# ---- the window list ----


def AddWnd(wnd):
    """List ``wnd`` under its ``_Wid``, replacing whatever was listed there;
    answers ``wnd``."""
    _wndList[_Key(wnd._Wid)] = wnd
    return wnd


def RemoveWnd(wid):
    """Take the window of ``wid`` off the list; answers it, or None."""
    return _wndList.pop(_Key(wid), None)


def FindWnd(wid):
    """The script window of ``wid``, or None."""
    return _wndList.get(_Key(wid))


def GetWndList():
    """A copy of the window list (id -> window object with ``_Wid``)."""
    return dict(_wndList)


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


# Each event function below finds its window and calls the method by name
# itself: a getattr by text and a tuple of values at every event cost a
# handled event about a third more. _Listed is bound once (the list is only
# ever changed in place).
_Listed = _wndList.get


def _Fire(wid, method, args, neutral=None):
    """``getattr(window, method)(*args)`` for the window listed under ``wid``,
    or ``neutral``; the event functions do the same inline."""
    wnd = _Listed(wid)
    if wnd is None:
        return neutral
    return getattr(wnd, method)(*args)


def _AsInt(result):
    # None means the method said nothing: 0, not the -1 the library would read.
    return 0 if result is None else int(result)


def _AsPos(result, x, y):
    if result is None:
        return PyPos(x, y)
    if isinstance(result, (tuple, list)):
        return PyPos(*result)
    return result


def OnPreDestroy(wid):
    """The window is about to be destroyed; it stays listed (see the module
    docstring)."""
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnPreDestroy()


def OnChildMsg(wid, senderAddress, senderWid, param1, param2, param3):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnChildMsg(senderAddress, senderWid, param1, param2, param3)


def OnHeld(wid, xScreen, yScreen):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnHeld(xScreen, yScreen)


def OnDrag(wid, x1, y1, x2, y2):
    """Answers a position: where the window moves to.  An unlisted window,
    or a method that answers None, goes to the second position."""
    wnd = _Listed(wid)
    if wnd is None:
        return PyPos(x2, y2)
    return _AsPos(wnd.OnDrag(x1, y1, x2, y2), x2, y2)


def OnActive(wid, active):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnActive(active)


def OnCreate(wid):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnCreate()


def OnResCreate(wid, resInfo):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnResCreate(resInfo)


def OnChildCreate(wid):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnChildCreate()


def OnParentWndMoved(wid, x, y):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnParentWndMoved(x, y)


def OnWndMoved(wid, x, y):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnWndMoved(x, y)


def OnWndShow(wid, show):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnWndShow(show)


def OnPreShowtMouseDesc(wid):
    wnd = _Listed(wid)
    return 0 if wnd is None else _AsInt(wnd.OnPreShowtMouseDesc())


def OnDestroyed(wid):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnDestroyed()


def OnSetWindowRect(wid):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnSetWindowRect()


def OnCommand(wid, cmd, param):
    wnd = _Listed(wid)
    return 0 if wnd is None else _AsInt(wnd.OnCommand(cmd, param))


def OnMouseEnter(wid):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnMouseEnter()


def OnMouseLeave(wid):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnMouseLeave()


def OnLButtonDown(wid, x, y):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnLButtonDown(x, y)


def OnLButtonDBClick(wid, x, y):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnLButtonDBClick(x, y)


def OnMouseMove(wid, x, y):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnMouseMove(x, y)


def OnKeyDown(wid, key, flags):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnKeyDown(key, flags)


def OnChar(wid, ch, flags):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnChar(ch, flags)


def OnImeChar(wid, ch, flags):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnImeChar(ch, flags)


def OnKeyUp(wid, key, flags):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnKeyUp(key, flags)


def OnLButtonUp(wid, x, y):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnLButtonUp(x, y)


def OnMButtonDBClick(wid, keys, x, y):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnMButtonDBClick(keys, x, y)


def OnMButtonDown(wid, keys, x, y):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnMButtonDown(keys, x, y)


def OnMButtonUp(wid, keys, x, y):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnMButtonUp(keys, x, y)


def OnMouseWheel(wid, keys, delta, x, y):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnMouseWheel(keys, delta, x, y)


def OnRButtonDBClick(wid, x, y):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnRButtonDBClick(x, y)


def OnRButtonDown(wid, x, y):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnRButtonDown(x, y)


def OnRButtonUp(wid, x, y):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnRButtonUp(x, y)


def OnSetCursor(wid):
    """Answers 1 when the script set the cursor itself, else 0."""
    wnd = _Listed(wid)
    return 1 if wnd is not None and wnd.OnSetCursor() else 0


def OnPosChanged(wid):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnPosChanged()


def OnCheck(wid, state):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnCheck(state)


def OnMatchMaxTextLength(wid):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnMatchMaxTextLength()


def OnNodeExpand(wid, node):
    """Bound by the library but never called by it; kept for completeness."""
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnNodeExpand(node)


def OnLClickNode(wid, node):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnLClickNode(node)


def OnLDBClickNode(wid, node):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnLDBClickNode(node)


def OnRClickNode(wid, node):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnRClickNode(node)


def OnRDBClickNode(wid, node):
    wnd = _Listed(wid)
    if wnd is not None:
        wnd.OnRDBClickNode(node)
