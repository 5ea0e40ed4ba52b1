"""Window objects for GUI scripts.

A script window is a Python object that stands for one GUI window, known by
its window id (``_Wid``).  Authors derive from ``PyWndBase`` and override the
event methods they care about; every event method they leave alone hands the
event on to the window's own handling through the matching forwarder of the
built-in module ``PyWindowProxy``.

    class LoginDlg(PyWndBase):
        def OnCreate(self):
            self.child("btnOk")

        def OnLButtonDown(self, x, y):
            PyWndBase.OnLButtonDown(self, x, y)   # keep the default too

    dlg = LoginDlg.new("CQorWnd")      # PyNewWnd, and on the window list
    dlg.load("login.json")             # PyCreateWndResFile, root as parent
    dlg.show()
    ...
    dlg.delete()                       # PyDeleteWnd, and off the list

Events reach a window only while it is on the window list, kept here and
re-exported by ``PyGUIProxy``; ``new``, ``create``, ``child`` and ``find``
put it there.  ``delete`` takes it off, with the windows its ``child`` and
``find`` listed (its controls, and theirs), and so does the end of its GUI
window (``OnPreDestroy``, see ``PyGUIProxy``).

The module also holds the position and rectangle types that the library makes
through ``CreateNewPos`` and ``CreateNewRECT`` and reads back by attribute.
"""

# No __future__ import: the game's Python may ship without that module
# (Init then could not import the framework), and a future feature's flag in
# a function's code keeps the interpreter from its fast call of a plain
# function, which every event's method call takes. The only import names
# PyWindowProxy, which no module of this package shadows.


class _NotYetRegistered(object):
    """Stands for PyWindowProxy where this module is imported before the host
    registered it (a tool, or plain python reading the framework): the first
    use imports it and holds it from then on."""

    def __getattr__(self, name):
        global PyWindowProxy
        import PyWindowProxy
        return getattr(PyWindowProxy, name)


# Imported once and held: a lookup in sys.modules at each call cost a
# forwarded event more than the forwarder itself, and a script that drops
# the module from sys.modules must not cut every window off from its own
# handling. A test that puts a stand-in in its place sets this name.
try:
    import PyWindowProxy
except ImportError:
    PyWindowProxy = _NotYetRegistered()


# A test kit that checks a run sets this to an object of its own, told of
# each window class defined (``NewClass(cls)``) and of each ``child`` that
# found nothing (``NoChild(wnd, name)``); None in the game, where neither
# costs more than this test. Events never look at it.
_rules = None


class _WndClass(type):
    """The type of ``PyWndBase`` and its subclasses: tells ``_rules`` of each
    class defined."""

    def __init__(cls, name, bases, namespace):
        type.__init__(cls, name, bases, namespace)
        if _rules is not None:
            _rules.NewClass(cls)


# ---- the window list (PyGUIProxy re-exports it) ----

_wndList = {}  # window id -> script window


def _Key(wid):
    # Ids come as ints from events and as longs from the library's functions.
    return int(wid)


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


# ---- what goes with a window ----
#
# The windows that a window's child and find listed are noted on it, and go
# with it: its delete, and the end of its GUI window, take them off the list
# too. Else a dialog's controls stayed listed for good, a set for each time
# the dialog was opened.


class _Bound(dict):
    """The windows listed through one window's ``child`` and ``find``: id ->
    window. Those no longer listed are dropped as it grows, so that a dialog
    loaded again and again notes only the controls it has now."""

    limit = 16

    def note(self, key, wnd):
        if key not in self and len(self) >= self.limit:
            for k, w in self.items():
                if _wndList.get(k) is not w and _ended.get(k) is not w:
                    del self[k]
            self.limit = max(16, 2 * len(self))
        self[key] = wnd


def _Bind(owner, key, wnd):
    bound = owner.__dict__.get("_BoundWnds")
    if bound is None:
        bound = owner.__dict__["_BoundWnds"] = _Bound()
    bound.note(key, wnd)


# The windows taken off the list at the last end the GUI told (the window's
# and those bound below it), while the GUI may tell more of it: the own end
# of each window that lay in it, and OnDestroyed when the window was only
# destroyed (the library keeps its id then), which lists it again. One end
# at a time: the next end of a listed window, or a delete, lets them go.
_ended = {}


def _Walk(wnd, visit):
    """Calls ``visit(w, key)`` for ``wnd`` and, where it answers true, for
    the windows bound below it and theirs, each window once."""
    todo = [wnd]
    seen = set()
    while todo:
        w = todo.pop()
        if id(w) in seen:
            continue
        seen.add(id(w))
        if not visit(w, _Key(w._Wid)):
            continue
        bound = w.__dict__.get("_BoundWnds")
        if bound:
            todo.extend(bound.values())


def _Unlist(wnd, into=None):
    """Takes ``wnd`` off the list, with the windows bound below it and
    theirs, each only where it is listed itself: a later window listed
    under the id is left be. Those taken go into ``into`` when given; else
    they leave ``_ended`` as well."""
    if not wnd.__dict__.get("_BoundWnds"):
        # A window with nothing bound below it (a dialog's control: the end
        # of each is told, one by one), without the walk.
        key = int(wnd._Wid)
        if _wndList.get(key) is wnd:
            del _wndList[key]
            if into is not None:
                into[key] = wnd
        elif into is None and _ended.get(key) is wnd:
            del _ended[key]
        return

    def take(w, key):
        if _wndList.get(key) is w:
            del _wndList[key]
            if into is not None:
                into[key] = w
        elif _ended.get(key) is w:
            if into is None:
                del _ended[key]
        elif w is not wnd:
            return False  # gone already, or its id another's: what it held is not ours
        return True
    _Walk(wnd, take)


def _Relist(wnd):
    """Lists ``wnd`` again from ``_ended``, with the windows bound below it
    that still wait there (those whose own end the GUI did not tell)."""
    def put(w, key):
        if _ended.get(key) is not w:
            return False
        del _ended[key]
        if key not in _wndList:
            _wndList[key] = w
        return True
    _Walk(wnd, put)


def _Reclassed(old, cls):
    """A new ``cls`` listed in the place of ``old``, a plain ``PyWndBase``:
    bound wherever ``old`` was among the listed windows, and holding what
    ``old`` had bound below it."""
    if type(old) is not PyWndBase:
        raise TypeError("window %d is listed as %s; it cannot be a %s too (one object "
                        "hears its events)" % (old._Wid, type(old).__name__, cls.__name__))
    key = _Key(old._Wid)
    new = AddWnd(cls(old._Wid))
    bound = old.__dict__.get("_BoundWnds")
    if bound is not None:
        new.__dict__["_BoundWnds"] = bound
    for w in _wndList.values():
        held = w.__dict__.get("_BoundWnds")
        if held is not None and held.get(key) is old:
            held[key] = new
    return new


def _Int32(value):
    """The signed 32-bit value with the same low 32 bits as ``value``.

    Events deliver some values as unsigned while the forwarder that takes
    them back parses signed ints, which reject anything above 2**31 - 1.
    """
    value = int(value) & 0xFFFFFFFF
    if value >= 0x80000000:
        value -= 0x100000000
    return int(value)


class _Sides(object):
    """What positions and rectangles share: equal when their sides are,
    pickled and copied with the sides and whatever the script added."""

    __slots__ = ()
    __hash__ = None  # mutable: the library sets the attributes in place

    def __eq__(self, other):
        if not isinstance(other, self._kind):
            return NotImplemented
        return self.AsTuple() == other.AsTuple()

    def __ne__(self, other):
        equal = self.__eq__(other)
        return equal if equal is NotImplemented else not equal

    def __getstate__(self):
        state = dict(self.__dict__)
        for name in self._kind.__slots__[:-1]:
            if hasattr(self, name):
                state[name] = getattr(self, name)
        return state

    def __setstate__(self, state):
        for name, value in state.items():
            setattr(self, name, value)


class PyPos(_Sides):
    """A position: integer attributes ``_x`` and ``_y``."""

    # Slots: the library sets both on every position it answers, and a slot
    # is set and freed for a fraction of an instance dict's entry. The
    # "__dict__" slot keeps a script's own attributes possible. No
    # "__weakref__": clearing it at every free cost a rectangle answer a
    # sixth of its time; a subclass without __slots__ has one again.
    __slots__ = ("_x", "_y", "__dict__")

    def __init__(self, x=0, y=0):
        self._x = int(x)
        self._y = int(y)

    def AsTuple(self):
        return (self._x, self._y)

    def __repr__(self):
        return "PyPos(%d, %d)" % (self._x, self._y)


class PyRect(_Sides):
    """A rectangle: integer attributes ``_left``, ``_top``, ``_right``, ``_bottom``."""

    __slots__ = ("_left", "_top", "_right", "_bottom", "__dict__")

    def __init__(self, left=0, top=0, right=0, bottom=0):
        self._left = int(left)
        self._top = int(top)
        self._right = int(right)
        self._bottom = int(bottom)

    def AsTuple(self):
        return (self._left, self._top, self._right, self._bottom)

    def Width(self):
        return self._right - self._left

    def Height(self):
        return self._bottom - self._top

    def __repr__(self):
        return "PyRect(%d, %d, %d, %d)" % self.AsTuple()


PyPos._kind = PyPos
PyRect._kind = PyRect


# The factories make the shipped classes without __init__ and set the sides
# to 0 themselves: the library sets every attribute right after, and
# __init__ (a Python frame, an int() and a store per side) would cost a
# rectangle answer more than the library's own work. A class put in the
# place of PyPos or PyRect is made through its __init__.
_New = object.__new__
_ShippedPos = PyPos
_ShippedRect = PyRect


def CreateNewPos():
    """A new position (0, 0); the library sets ``_x`` and ``_y`` on it."""
    cls = PyPos
    if cls is not _ShippedPos:
        return cls()
    made = _New(cls)
    made._x = made._y = 0
    return made


def CreateNewRECT():
    """A new rectangle (0, 0, 0, 0); the library sets its four sides on it."""
    cls = PyRect
    if cls is not _ShippedRect:
        return cls()
    made = _New(cls)
    made._left = made._top = made._right = made._bottom = 0
    return made


class PyWndBase(object):
    """The base of every script window.

    A subclass that defines ``__init__`` must take the window id as its first
    argument and pass it on to ``PyWndBase.__init__``: ``new`` and ``child``
    construct windows as ``cls(wid)``.

    Event methods take the event's values without the window id.  Results
    that go back to the GUI library: ``OnCommand`` and ``OnPreShowtMouseDesc``
    an int, ``OnSetCursor`` a true value when the script set the cursor,
    ``OnDrag`` a ``PyPos`` (or an ``(x, y)`` pair) where the drag goes.

    A method whose name starts with ``On`` but names no event never runs
    (``OnLButtonUP``): a strict test run reports it where the class stands,
    naming the nearest event. One meant as a helper is named in the class's
    ``notEvents`` (``notEvents = ("OnBuy",)``).
    """

    __metaclass__ = _WndClass
    # The id in a slot, read by every forwarded event without a look in the
    # instance's dict; the dict stays, for what scripts keep on a window.
    __slots__ = ("_Wid", "__dict__", "__weakref__")

    def __init__(self, wid):
        self._Wid = int(wid)

    def GetWid(self):
        return self._Wid

    def __repr__(self):
        return "<%s wid=%d>" % (type(self).__name__, self._Wid)

    # ---- making, loading and deleting ----

    @classmethod
    def new(cls, className="CQorWnd"):
        """Make a GUI window of ``className`` and put an instance of ``cls`` for
        it on the window list; None when the GUI library knows no such class."""
        wid = PyWindowProxy.PyNewWnd(className)
        if wid is None:
            return None
        return AddWnd(cls(wid))

    def load(self, layout, parentId=0):
        """Create the window from a layout file; parent id 0 means the root
        window.  Answers the GUI library's result code."""
        return PyWindowProxy.PyCreateWndResFile(self._Wid, layout, parentId)

    def show(self, visible=True):
        return PyWindowProxy.PyShowQorWnd(self._Wid, 1 if visible else 0)

    def delete(self):
        """Delete the window (the library frees it only when ``new`` made it)
        and take this object off the window list, with the windows its
        ``child`` and ``find`` listed (its controls) and theirs.  Answers the
        library's code."""
        result = PyWindowProxy.PyDeleteWnd(self._Wid)
        _Unlist(self)
        return result

    def child(self, name, cls=None, optional=False):
        """The child window called ``name``, or None when there is none.

        A child already on the window list is answered as it is (but see
        ``cls``); otherwise a new ``cls`` (default ``PyWndBase``) is listed
        for it, so that its events reach the script from now on.  Either way
        it leaves the list with this window.

        With ``cls``, the answer is a ``cls``: a plain ``PyWndBase`` listed
        before (as ``child`` and ``find`` list one) gives way to a new ``cls``,
        listed in its place (its events reach the new one, which leaves the
        list with the windows the old one went with); a window listed as
        another class of the script's raises TypeError, since only one
        object hears a window's events.

        None is the answer scripts test for; a strict test run reports it
        at the caller's line unless ``optional`` says the child may be
        missing.
        """
        wid = PyWindowProxy.PyGetDlgChild(self._Wid, name)
        if not wid or wid < 0:  # 0: no such child; negative: a result code
            if not optional and _rules is not None:
                _rules.NoChild(self, name)
            return None
        return self._Listed(wid, cls)

    def find(self, path, cls=None):
        """The window that ``path`` names below this one, as ``child`` answers
        it: ``"amount"``, or ``"panel/amount"`` where each part is found below
        the one before (a name used in two panels). Raises LookupError naming
        the part that is missing, where ``child`` answers None.
        """
        proxy = PyWindowProxy
        wid = self._Wid
        parts = path.split("/")
        for k, part in enumerate(parts):
            found = proxy.PyGetDlgChild(wid, part)
            if not found or found < 0:
                under = k and repr("/".join(parts[:k])) or repr(self)
                raise LookupError("no window named %r below %s (looking for %r)"
                                  % (part, under, path))
            wid = found
        return self._Listed(wid, cls)

    def _Listed(self, wid, cls):
        """The window listed under ``wid`` (listed as ``cls`` when it is not
        yet, or only as a plain ``PyWndBase``), bound to this one: it leaves
        the list with it."""
        key = int(wid)  # _Key, without the call: a dialog binds each control
        listed = _wndList.get(key)
        if listed is None:
            listed = (cls or PyWndBase)(wid)
            _wndList[int(listed._Wid)] = listed  # AddWnd, without the call
        elif cls is not None and not isinstance(listed, cls):
            listed = _Reclassed(listed, cls)
        _Bind(self, key, listed)
        return listed

    # ---- events: each default runs the window's own handling ----
    # Each answers what its forwarder answers (None, but for the events that
    # answer the GUI): dropping a call's answer costs two more steps of the
    # interpreter, and these run on every event.

    def OnPreDestroy(self):
        return PyWindowProxy.PyWndOnPreDestroy(self._Wid)

    def OnChildMsg(self, senderAddress, senderWid, param1, param2, param3):
        return PyWindowProxy.PyWndOnChildmsg(self._Wid, senderAddress, param1, param2, param3)

    def OnHeld(self, xScreen, yScreen):
        return PyWindowProxy.PyWndOnHeld(self._Wid, xScreen, yScreen)

    def OnDrag(self, x1, y1, x2, y2):
        pos = PyWindowProxy.PyWndOnDrag(self._Wid, PyPos(x1, y1), PyPos(x2, y2))
        # None: the window could not answer; let the drag go where it points.
        return pos if pos is not None else PyPos(x2, y2)

    def OnActive(self, active):
        return PyWindowProxy.PyWndOnActive(self._Wid, 1 if active else 0)

    def OnCreate(self):
        return PyWindowProxy.PyWndOnCreate(self._Wid)

    def OnResCreate(self, resInfo):
        # The forwarder takes only a string; the GUI may report no text at all.
        return PyWindowProxy.PyWndOnResCreate(self._Wid, resInfo if resInfo is not None else "")

    def OnChildCreate(self):
        return PyWindowProxy.PyWndOnChildCreate(self._Wid)

    def OnParentWndMoved(self, x, y):
        return PyWindowProxy.PyWndOnParentWndMoved(self._Wid, x, y)

    def OnWndMoved(self, x, y):
        return PyWindowProxy.PyWndOnWndMoved(self._Wid, x, y)

    def OnWndShow(self, show):
        return PyWindowProxy.PyWndOnWndShow(self._Wid, 1 if show else 0)

    def OnPreShowtMouseDesc(self):
        return PyWindowProxy.PyWndOnPreShowtMouseDesc(self._Wid) or 0

    def OnDestroyed(self):
        # The window has no own handling to run here. Only destroyed, it is
        # listed again: the id still works until the script deletes it.
        pass

    def OnSetWindowRect(self):
        return PyWindowProxy.PyWndOnSetWindowRect(self._Wid)

    def OnCommand(self, cmd, param):
        # The forwarder answers 1 once the window has run it, 0 for no window.
        return PyWindowProxy.PyWndOnCommand(self._Wid, cmd, param) or 0

    def OnMouseEnter(self):
        return PyWindowProxy.PyWndOnMouseEnter(self._Wid)

    def OnMouseLeave(self):
        return PyWindowProxy.PyWndOnMouseLeave(self._Wid)

    def OnLButtonDown(self, x, y):
        return PyWindowProxy.PyWndOnLButtonDown(self._Wid, x, y)

    def OnLButtonDBClick(self, x, y):
        return PyWindowProxy.PyWndOnLButtonDBClick(self._Wid, x, y)

    def OnLButtonUp(self, x, y):
        return PyWindowProxy.PyWndOnLButtonUp(self._Wid, x, y)

    def OnMouseMove(self, x, y):
        return PyWindowProxy.PyWndOnMouseMove(self._Wid, x, y)

    def OnKeyDown(self, key, flags):
        return PyWindowProxy.PyWndOnKeyDown(self._Wid, key, flags)

    def OnKeyUp(self, key, flags):
        return PyWindowProxy.PyWndOnKeyUp(self._Wid, key, flags)

    def OnChar(self, ch, flags):
        # Delivered unsigned, taken back signed: same bits either way.
        PyWindowProxy.PyWndOnChar(self._Wid, _Int32(ch), _Int32(flags))

    def OnImeChar(self, ch, flags):
        return PyWindowProxy.PyWndOnImeChar(self._Wid, ch, flags)

    def OnMButtonDBClick(self, keys, x, y):
        return PyWindowProxy.PyWndOnMButtonDBClick(self._Wid, keys, x, y)

    def OnMButtonDown(self, keys, x, y):
        return PyWindowProxy.PyWndOnMButtonDown(self._Wid, keys, x, y)

    def OnMButtonUp(self, keys, x, y):
        return PyWindowProxy.PyWndOnMButtonUp(self._Wid, keys, x, y)

    def OnMouseWheel(self, keys, delta, x, y):
        return PyWindowProxy.PyWndOnMouseWheel(self._Wid, keys, delta, x, y)

    def OnRButtonDBClick(self, x, y):
        return PyWindowProxy.PyWndOnRButtonDBClick(self._Wid, x, y)

    def OnRButtonDown(self, x, y):
        return PyWindowProxy.PyWndOnRButtonDown(self._Wid, x, y)

    def OnRButtonUp(self, x, y):
        return PyWindowProxy.PyWndOnRButtonUp(self._Wid, x, y)

    def OnSetCursor(self):
        # The window sets its own cursor; the script set none of its own.
        PyWindowProxy.PyWndOnSetCursor(self._Wid)
        return 0

    def OnPosChanged(self):
        # Sent by scroll bars only.
        PyWindowProxy.PyScorllBarOnPosChanged(self._Wid)

    def OnCheck(self, state):
        # Sent by check buttons only.
        PyWindowProxy.PyCheckButtonOnCheck(self._Wid, state)

    def OnMatchMaxTextLength(self):
        # Sent by edit boxes only.
        PyWindowProxy.PyEditBoxOnMatchMaxTextLength(self._Wid)

    # Tree-node events: the tree has no own handling to hand them to.

    def OnNodeExpand(self, node):
        pass

    def OnLClickNode(self, node):
        pass

    def OnLDBClickNode(self, node):
        pass

    def OnRClickNode(self, node):
        pass

    def OnRDBClickNode(self, node):
        pass


def create(className="CQorWnd", wndClass=None):
    """``wndClass.new(className)``, with ``PyWndBase`` as the default class."""
    return (wndClass or PyWndBase).new(className)
