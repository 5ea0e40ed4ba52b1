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


def _Fire(wid, method, args, neutral=None):
    wnd = _wndList.get(wid)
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
    _Fire(wid, "OnPreDestroy", ())


def OnChildMsg(wid, senderAddress, senderWid, param1, param2, param3):
    _Fire(wid, "OnChildMsg", (senderAddress, senderWid, param1, param2, param3))


def OnHeld(wid, xScreen, yScreen):
    _Fire(wid, "OnHeld", (xScreen, yScreen))


def OnDrag(wid, x1, y1, x2, y2):
    """Answers a position: where the window moves to.  An unlisted window,
    or a method that answers None, goes to the second position."""
    wnd = _wndList.get(wid)
    if wnd is None:
        return PyPos(x2, y2)
    return _AsPos(wnd.OnDrag(x1, y1, x2, y2), x2, y2)


def OnActive(wid, active):
    _Fire(wid, "OnActive", (active,))


def OnCreate(wid):
    _Fire(wid, "OnCreate", ())


def OnResCreate(wid, resInfo):
    _Fire(wid, "OnResCreate", (resInfo,))


def OnChildCreate(wid):
    _Fire(wid, "OnChildCreate", ())


def OnParentWndMoved(wid, x, y):
    _Fire(wid, "OnParentWndMoved", (x, y))


def OnWndMoved(wid, x, y):
    _Fire(wid, "OnWndMoved", (x, y))


def OnWndShow(wid, show):
    _Fire(wid, "OnWndShow", (show,))


def OnPreShowtMouseDesc(wid):
    return _AsInt(_Fire(wid, "OnPreShowtMouseDesc", (), 0))


def OnDestroyed(wid):
    _Fire(wid, "OnDestroyed", ())


def OnSetWindowRect(wid):
    _Fire(wid, "OnSetWindowRect", ())


def OnCommand(wid, cmd, param):
    return _AsInt(_Fire(wid, "OnCommand", (cmd, param), 0))


def OnMouseEnter(wid):
    _Fire(wid, "OnMouseEnter", ())


def OnMouseLeave(wid):
    _Fire(wid, "OnMouseLeave", ())


def OnLButtonDown(wid, x, y):
    _Fire(wid, "OnLButtonDown", (x, y))


def OnLButtonDBClick(wid, x, y):
    _Fire(wid, "OnLButtonDBClick", (x, y))


def OnMouseMove(wid, x, y):
    _Fire(wid, "OnMouseMove", (x, y))


def OnKeyDown(wid, key, flags):
    _Fire(wid, "OnKeyDown", (key, flags))


def OnChar(wid, ch, flags):
    _Fire(wid, "OnChar", (ch, flags))


def OnImeChar(wid, ch, flags):
    _Fire(wid, "OnImeChar", (ch, flags))


def OnKeyUp(wid, key, flags):
    _Fire(wid, "OnKeyUp", (key, flags))


def OnLButtonUp(wid, x, y):
    _Fire(wid, "OnLButtonUp", (x, y))


def OnMButtonDBClick(wid, keys, x, y):
    _Fire(wid, "OnMButtonDBClick", (keys, x, y))


def OnMButtonDown(wid, keys, x, y):
    _Fire(wid, "OnMButtonDown", (keys, x, y))


def OnMButtonUp(wid, keys, x, y):
    _Fire(wid, "OnMButtonUp", (keys, x, y))


def OnMouseWheel(wid, keys, delta, x, y):
    _Fire(wid, "OnMouseWheel", (keys, delta, x, y))


def OnRButtonDBClick(wid, x, y):
    _Fire(wid, "OnRButtonDBClick", (x, y))


def OnRButtonDown(wid, x, y):
    _Fire(wid, "OnRButtonDown", (x, y))


def OnRButtonUp(wid, x, y):
    _Fire(wid, "OnRButtonUp", (x, y))


def OnSetCursor(wid):
    """Answers 1 when the script set the cursor itself, else 0."""
    return 1 if _Fire(wid, "OnSetCursor", (), 0) else 0


def OnPosChanged(wid):
    _Fire(wid, "OnPosChanged", ())


def OnCheck(wid, state):
    _Fire(wid, "OnCheck", (state,))


def OnMatchMaxTextLength(wid):
    _Fire(wid, "OnMatchMaxTextLength", ())


def OnNodeExpand(wid, node):
    """Bound by the library but never called by it; kept for completeness."""
    _Fire(wid, "OnNodeExpand", (node,))


def OnLClickNode(wid, node):
    _Fire(wid, "OnLClickNode", (node,))


def OnLDBClickNode(wid, node):
    _Fire(wid, "OnLDBClickNode", (node,))


def OnRClickNode(wid, node):
    _Fire(wid, "OnRClickNode", (node,))


def OnRDBClickNode(wid, node):
    _Fire(wid, "OnRDBClickNode", (node,))
