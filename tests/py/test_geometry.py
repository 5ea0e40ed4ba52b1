"""PyWindowProxy: rectangles and positions between the script and the GUI.

Rectangles and positions come back as objects of the script factories
``CreateNewRECT`` and ``CreateNewPos``. The handler holds the factory
functions it found at start-up, so a test that needs another factory swaps
the code of the bound function for a while rather than the module's name.
"""
from __future__ import with_statement

import contextlib
import re

import PyWindowProxy as P
import qorsim
import qortest
from datamodel import TOO_LARGE
from script.gameclient.gui import PyWndBaseClass
from script.gameclient.gui.PyWndBaseClass import PyPos, PyRect

MISSING = 987654  # no window ever has this id here
PARSE_LOG = re.compile(
    r"^ QorPythonGUI/PythonWndRegFun\.cpp  [1-9][0-9]* Line PyArg_ParseTuple ERROR is (.*)$")
INT_MIN, INT_MAX = -2 ** 31, 2 ** 31 - 1

# A dialog at (30, 40) under the root, a panel at (10, 20) in it.
DIALOG = {
    "class": "CQorWnd", "name": "dlg", "text": "", "rect": [30, 40, 330, 240],
    "children": [{"class": "CQorWnd", "name": "panel", "text": "", "rect": [10, 20, 110, 70]}],
}


def _forward(make=None):
    return make()


@contextlib.contextmanager
def factory(fn, make):
    """Makes the bound factory `fn` answer make() until the block ends."""
    code, defaults = fn.func_code, fn.func_defaults
    fn.func_code, fn.func_defaults = _forward.func_code, (make,)
    try:
        yield
    finally:
        fn.func_code, fn.func_defaults = code, defaults


class Recorder(object):
    """Keeps the attributes set on it, in order."""

    def __init__(self):
        object.__setattr__(self, "sets", [])

    def __setattr__(self, name, value):
        self.sets.append((name, type(value), value))
        object.__setattr__(self, name, value)


class WindowTest(qortest.WindowTest):
    PARSE_LOG = PARSE_LOG
    DIALOG = DIALOG

    def origin(self, wid):
        """Where the window's (0, 0) is on the screen."""
        rc = P.PyWndToScreen(wid, 0, 0, 0, 0)
        return rc._left, rc._top

    def assertRect(self, expected, answer):
        """A script rectangle whose four sides are longs with these values."""
        self.assertIs(PyRect, type(answer))
        sides = (answer._left, answer._top, answer._right, answer._bottom)
        self.assertEqual([long] * 4, [type(v) for v in sides])
        self.assertEqual(tuple(expected), sides)


GEOMETRY = [
    ("PyWndToScreen", (0, 0, 10, 10), PyRect, (1, 0, 0, 10), "exactly 5 arguments", None, None),
    ("PyScreenToWnd", (0, 0, 10, 10), PyRect, (1, 0, 0, 10, 2 ** 31), TOO_LARGE,
     None, None),
    ("PyGetCursorPos", (), PyPos, ("x",), "integer", None, None),
    ("PySetWindowRect", (0, 0, 10, 10), long, (1, 0, 0, 10), "exactly 5 arguments", -18L, -17L),
    ("PyGetWindowRect", (), PyRect, (), "exactly 1 argument", None, None),
]


class Table(WindowTest):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]

    def test_every_function_answers_its_own_values(self):
        for name, args, answerType, bad, complaint, onParse, onMissing in GEOMETRY:
            fn = getattr(P, name)
            wid = self.host()

            qorsim.clear_log()
            self.assertIs(answerType, type(fn(wid, *args)), name)
            self.assertEqual([], qorsim.log(), name)
            self.assertNoLeak(lambda: fn(wid, *args))

            qorsim.clear_log()
            answer = fn(*bad)
            self.assertEqual((type(onParse), onParse), (type(answer), answer), name)
            self.assertIn(complaint, self.assertParseLogged(), name)
            self.assertNoLeak(lambda: fn(*bad))

            qorsim.clear_log()
            answer = fn(MISSING, *args)
            self.assertEqual((type(onMissing), onMissing), (type(answer), answer), name)
            self.assertLogEquals([(3, " %s  ERROR  NULL == pWnd id is %d" % (name, MISSING))])
            self.assertNoLeak(lambda: fn(MISSING, *args))


class Rectangles(WindowTest):
    # The library's refusals these tests provoke and check: arguments of the wrong type or number.
    tolerated = [r"PyArg_ParseTuple ERROR is"]

    def test_window_rect_reads_back_what_was_set(self):
        wid = self.host()
        for rect in [(0, 0, 10, 10), (-5, -6, 7, 8), (INT_MIN, INT_MIN, INT_MAX, INT_MAX)]:
            qorsim.clear_journal()
            self.assertEqual(0L, P.PySetWindowRect(wid, *rect))
            self.assertEqual([("(%d, %d, %d, %d)" % rect,)], self.calls(wid, "SetWindowRect"))
            self.assertRect(rect, P.PyGetWindowRect(wid))
        # Each answer is a new object of its own.
        self.assertIsNot(P.PyGetWindowRect(wid), P.PyGetWindowRect(wid))

    def test_window_and_screen_coordinates_convert_both_ways(self):
        dlg = self.loaded()
        panel = self.child(dlg, "panel")
        root = P.PyGetWindowRect(qorsim.root())
        x, y = root._left + 30 + 10, root._top + 40 + 20
        qorsim.clear_journal()
        self.assertRect((x, y, x + 10, y + 10), P.PyWndToScreen(panel, 0, 0, 10, 10))
        self.assertEqual([("(0, 0, 10, 10)",)], self.calls(panel, "WndToScreen"))
        self.assertRect((0, 0, 10, 10), P.PyScreenToWnd(panel, x, y, x + 10, y + 10))
        self.assertRect((-x, -y, 5 - x, 5 - y), P.PyScreenToWnd(panel, 0, 0, 5, 5))

    def test_sides_take_the_whole_signed_32_bit_range(self):
        wid = self.host()  # at the origin: the conversion keeps the values
        self.assertEqual((0, 0), self.origin(wid))
        self.assertRect((INT_MIN, -1, 0, INT_MAX),
                        P.PyWndToScreen(wid, INT_MIN, -1, 0, INT_MAX))
        for bad in [(INT_MIN - 1, 0, 0, 0), (0, 0, 0, INT_MAX + 1)]:
            for fn in (P.PyWndToScreen, P.PyScreenToWnd):
                qorsim.clear_log()
                self.assertIsNone(fn(wid, *bad))
                self.assertParseLogged()
                self.assertNoLeak(lambda: fn(wid, *bad))

    def test_sides_are_set_in_order_on_the_factorys_object(self):
        wid = self.host()
        P.PySetWindowRect(wid, 1, 2, 3, 4)
        made = []

        def make():
            made.append(Recorder())
            return made[-1]

        with factory(PyWndBaseClass.CreateNewRECT, make):
            answer = P.PyGetWindowRect(wid)
        self.assertIs(made[-1], answer)
        self.assertEqual([("_left", long, 1), ("_top", long, 2), ("_right", long, 3),
                          ("_bottom", long, 4)], answer.sets)

    def test_a_raising_factory_answers_none_and_sets_nothing(self):
        wid = self.host()
        made = []

        def make():
            made[:] = [Recorder()]  # only the last one: the leak check calls often
            raise RuntimeError("no rectangle today")

        with factory(PyWndBaseClass.CreateNewRECT, make):
            with self.expectLogged("GetPyRectObject"):
                for fn, args in [(P.PyGetWindowRect, ()), (P.PyWndToScreen, (0, 0, 1, 1)),
                                 (P.PyScreenToWnd, (0, 0, 1, 1))]:
                    qorsim.clear_log()
                    self.assertIsNone(fn(wid, *args))
                    self.assertLogEquals([(3, " CWndPyHandler::GetPyRectObject NULL == ret")])
                    self.assertEqual(1, len(made))
                    self.assertEqual([], made[0].sets)
                    self.assertNoLeak(lambda: fn(wid, *args), repeat=20)
        # Restored: rectangles again.
        self.assertIs(PyRect, type(P.PyGetWindowRect(wid)))


class Positions(WindowTest):
    def test_cursor_position_is_relative_to_the_window(self):
        dlg = self.loaded()
        panel = self.child(dlg, "panel")
        x, y = self.origin(panel)
        qorsim.set_cursor(x + 7, y - 3)
        pos = P.PyGetCursorPos(panel)
        self.assertIs(PyPos, type(pos))
        self.assertEqual([long, long], [type(pos._x), type(pos._y)])
        self.assertEqual((7, -3), (pos._x, pos._y))
        self.assertIsNot(pos, P.PyGetCursorPos(panel))
        qorsim.set_cursor(0, 0)

    def test_position_attributes_are_set_in_order(self):
        wid = self.host()
        qorsim.set_cursor(11, 12)
        with factory(PyWndBaseClass.CreateNewPos, Recorder):
            answer = P.PyGetCursorPos(wid)
        qorsim.set_cursor(0, 0)
        self.assertIs(Recorder, type(answer))
        self.assertEqual([("_x", long, 11), ("_y", long, 12)], answer.sets)

    def test_a_raising_factory_answers_none(self):
        wid = self.host()

        def make():
            raise ValueError("no position today")

        with factory(PyWndBaseClass.CreateNewPos, make):
            with self.expectLogged("GetPyPosObject"):
                qorsim.clear_log()
                self.assertIsNone(P.PyGetCursorPos(wid))
                self.assertLogEquals([(3, " CWndPyHandler::GetPyPosObject NULL == ret")])
                self.assertNoLeak(lambda: P.PyGetCursorPos(wid), repeat=20)


if __name__ == "__main__":
    qortest.main()
