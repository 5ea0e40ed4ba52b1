"""Positions and rectangles for the benchmarks, built as the game's own
scripts build theirs, so that an answer that makes one costs what it does
in the game."""


class PyPos(object):
    __hash__ = None

    def __init__(self, x=0, y=0):
        self._x = int(x)
        self._y = int(y)


class PyRect(object):
    __hash__ = None

    def __init__(self, left=0, top=0, right=0, bottom=0):
        self._left = int(left)
        self._top = int(top)
        self._right = int(right)
        self._bottom = int(bottom)


def CreateNewPos():
    return PyPos()


def CreateNewRECT():
    return PyRect()
