"""Positions and rectangles for the benchmarks, built as the game's own
scripts build theirs, so that an answer that makes one costs what it does
in the game."""


class PyPos(object):
    __hash__ = None
    __slots__ = ("_x", "_y", "__dict__")

    def __init__(self, x=0, y=0):
        self._x = int(x)
        self._y = int(y)


class PyRect(object):
    __hash__ = None
    __slots__ = ("_left", "_top", "_right", "_bottom", "__dict__")

    def __init__(self, left=0, top=0, right=0, bottom=0):
        self._left = int(left)
        self._top = int(top)
        self._right = int(right)
        self._bottom = int(bottom)


_New = object.__new__
_ShippedPos = PyPos
_ShippedRect = PyRect


def CreateNewPos():
    cls = PyPos
    return _New(cls) if cls is _ShippedPos else cls()


def CreateNewRECT():
    cls = PyRect
    return _New(cls) if cls is _ShippedRect else cls()


class PyWndBase(object):
    """Only named here: the row table's module derives a class from it."""

    def __init__(self, wid):
        self._Wid = int(wid)
