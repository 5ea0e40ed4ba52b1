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

The end of a GUI window (``OnPreDestroy``) takes its script window off the
list once its method has run, with the windows its ``child`` and ``find``
listed, and theirs: the GUI takes a dialog's controls down with it, and the
library lets their ids go.  Those still hear their own ends as the GUI
tells them.  A window that is only destroyed, not deleted (the library then
keeps its id, and the GUI tells ``OnDestroyed``), is listed again before its
``OnDestroyed`` runs, with what was bound below it that the GUI did not take
down; ``self.delete()`` there deletes it for good.

The root window is remembered by id (``GetRootWndID``) and kept off the
list: the scripts did not make it, and it carries no script handler.
"""

# No __future__ import (see PyWndBaseClass): the imports name the package
# in full.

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
    _Relist,
    _Unlist,
    _ended,
    _wndList,
)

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
# call. An event the GUI wants no answer to answers what the method does:
# the library drops it, and dropping it here would cost two more steps of
# the interpreter on every event.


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


def OnPreDestroy(wid):
    """The window's end: once its method has run it leaves the list, with the
    windows bound below it (see the module docstring)."""
    if wid in _wndList:
        wnd = _wndList[wid]
        try:
            wnd.OnPreDestroy()
        finally:
            _ended.clear()
            _Unlist(wnd, _ended)
    elif wid in _ended:
        # Its own end, after that of a window it lay in.
        _ended.pop(wid).OnPreDestroy()


def OnChildMsg(wid, senderAddress, senderWid, param1, param2, param3):
    if wid in _wndList:
        return _wndList[wid].OnChildMsg(senderAddress, senderWid, param1, param2, param3)


def OnHeld(wid, xScreen, yScreen):
    if wid in _wndList:
        return _wndList[wid].OnHeld(xScreen, yScreen)


def OnDrag(wid, x1, y1, x2, y2):
    """Answers a position: where the window moves to.  An unlisted window,
    or a method that answers None, goes to the second position."""
    if wid not in _wndList:
        return PyPos(x2, y2)
    return _AsPos(_wndList[wid].OnDrag(x1, y1, x2, y2), x2, y2)


def OnActive(wid, active):
    if wid in _wndList:
        return _wndList[wid].OnActive(active)


def OnCreate(wid):
    if wid in _wndList:
        return _wndList[wid].OnCreate()


def OnResCreate(wid, resInfo):
    if wid in _wndList:
        return _wndList[wid].OnResCreate(resInfo)


def OnChildCreate(wid):
    if wid in _wndList:
        return _wndList[wid].OnChildCreate()


def OnParentWndMoved(wid, x, y):
    if wid in _wndList:
        return _wndList[wid].OnParentWndMoved(x, y)


def OnWndMoved(wid, x, y):
    if wid in _wndList:
        return _wndList[wid].OnWndMoved(x, y)


def OnWndShow(wid, show):
    if wid in _wndList:
        return _wndList[wid].OnWndShow(show)


def OnPreShowtMouseDesc(wid):
    if wid not in _wndList:
        return 0
    return _AsInt(_wndList[wid].OnPreShowtMouseDesc())


def OnDestroyed(wid):
    """Told only of a window the library kept: destroyed, not deleted, it is
    listed again."""
    if wid not in _wndList:
        if wid not in _ended:
            return
        _Relist(_ended[wid])
    _wndList[wid].OnDestroyed()


def OnSetWindowRect(wid):
    if wid in _wndList:
        return _wndList[wid].OnSetWindowRect()


def OnCommand(wid, cmd, param):
    if wid not in _wndList:
        return 0
    return _AsInt(_wndList[wid].OnCommand(cmd, param))


def OnMouseEnter(wid):
    if wid in _wndList:
        return _wndList[wid].OnMouseEnter()


def OnMouseLeave(wid):
    if wid in _wndList:
        return _wndList[wid].OnMouseLeave()


def OnLButtonDown(wid, x, y):
    if wid in _wndList:
        return _wndList[wid].OnLButtonDown(x, y)


def OnLButtonDBClick(wid, x, y):
    if wid in _wndList:
        return _wndList[wid].OnLButtonDBClick(x, y)


def OnMouseMove(wid, x, y):
    if wid in _wndList:
        return _wndList[wid].OnMouseMove(x, y)


def OnKeyDown(wid, key, flags):
    if wid in _wndList:
        return _wndList[wid].OnKeyDown(key, flags)


def OnChar(wid, ch, flags):
    if wid in _wndList:
        return _wndList[wid].OnChar(ch, flags)


def OnImeChar(wid, ch, flags):
    if wid in _wndList:
        return _wndList[wid].OnImeChar(ch, flags)


def OnKeyUp(wid, key, flags):
    if wid in _wndList:
        return _wndList[wid].OnKeyUp(key, flags)


def OnLButtonUp(wid, x, y):
    if wid in _wndList:
        return _wndList[wid].OnLButtonUp(x, y)


def OnMButtonDBClick(wid, keys, x, y):
    if wid in _wndList:
        return _wndList[wid].OnMButtonDBClick(keys, x, y)


def OnMButtonDown(wid, keys, x, y):
    if wid in _wndList:
        return _wndList[wid].OnMButtonDown(keys, x, y)


def OnMButtonUp(wid, keys, x, y):
    if wid in _wndList:
        return _wndList[wid].OnMButtonUp(keys, x, y)


def OnMouseWheel(wid, keys, delta, x, y):
    if wid in _wndList:
        return _wndList[wid].OnMouseWheel(keys, delta, x, y)


def OnRButtonDBClick(wid, x, y):
    if wid in _wndList:
        return _wndList[wid].OnRButtonDBClick(x, y)


def OnRButtonDown(wid, x, y):
    if wid in _wndList:
        return _wndList[wid].OnRButtonDown(x, y)


def OnRButtonUp(wid, x, y):
    if wid in _wndList:
        return _wndList[wid].OnRButtonUp(x, y)


def OnSetCursor(wid):
    """Answers 1 when the script set the cursor itself, else 0."""
    return 1 if wid in _wndList and _wndList[wid].OnSetCursor() else 0


def OnPosChanged(wid):
    if wid in _wndList:
        return _wndList[wid].OnPosChanged()


def OnCheck(wid, state):
    if wid in _wndList:
        return _wndList[wid].OnCheck(state)


def OnMatchMaxTextLength(wid):
    if wid in _wndList:
        return _wndList[wid].OnMatchMaxTextLength()


def OnNodeExpand(wid, node):
    """Bound by the library but never called by it; kept for completeness."""
    if wid in _wndList:
        return _wndList[wid].OnNodeExpand(node)


def OnLClickNode(wid, node):
    if wid in _wndList:
        return _wndList[wid].OnLClickNode(node)


def OnLDBClickNode(wid, node):
    if wid in _wndList:
        return _wndList[wid].OnLDBClickNode(node)


def OnRClickNode(wid, node):
    if wid in _wndList:
        return _wndList[wid].OnRClickNode(node)


def OnRDBClickNode(wid, node):
    if wid in _wndList:
        return _wndList[wid].OnRDBClickNode(node)
