"""The item window, rich window, progress bar and scroll bar functions."""
from __future__ import with_statement

import StringIO
import sys

import PyWindowProxy as P
import qorsim
import qortest
from apirows import BAD, MISSING, NONE, ZERO, Row, RowChecks, Windows, answers, assertAnswer
from script.gameclient.gui import PyWndBaseClass
from script.gameclient.gui.PyWndBaseClass import PyRect


def rect_of(want):
    def check(test, c, got):
        test.assertIsInstance(got, PyRect)
        test.assertEqual(got, want)
        for side in got.AsTuple():
            test.assertIs(type(side), long)

    return check


def longs(*values):
    """A tuple of exactly these values, each a long."""

    def check(test, c, got):
        test.assertIs(type(got), tuple)
        test.assertEqual(got, values)
        test.assertEqual([type(v) for v in got], [long] * len(values))

    return check


class ItemWndRows(RowChecks, qortest.TestCase):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]
    CLASS, OTHER = "CQorItemWnd", "CQorRichWnd"

    ROWS = [
        Row("PyQorItemWndSetSelected", lambda c: (c.wid, 2),
            answers(0L, ("SetSelected", True), [("PyQorItemWndIsSelected", (), True)]),
            BAD, BAD, "pQorItemWnd"),
        Row("PyQorItemWndIsSelected", lambda c: (c.wid,), answers(False, ("IsSelected",)),
            NONE, NONE, "pQorItemWnd"),
    ]


class RichWndRows(RowChecks, qortest.TestCase):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]
    CLASS, OTHER = "CQorRichWnd", "CQorItemWnd"

    def prepare(self, c):
        P.PyQorRichWndAddWndText(c.wid, "one\ntwo\nthree")

    def row(name, args, check, on_fail=BAD):
        return Row(name, args, check, on_fail, on_fail, "pRichWnd")

    ROWS = [
        row("PyQorRichWndAddImageToIconList", lambda c: (c.wid, 3, "icon.png", 16, 24),
            answers(True, ("AddImageToIconList", 3, "icon.png", 16, 24)), NONE),
        row("PyQorRichWndAddWndText", lambda c: (c.wid, "four"),
            answers(0L, ("AddWndText", "four"))),
        row("PyQorRichWndUpPage", lambda c: (c.wid,), answers(0L, ("UpPage",))),
        row("PyQorRichWndDownPage", lambda c: (c.wid,), answers(0L, ("DownPage",))),
        # The third line of the page: 16 pixels a line at the default font.
        row("PyQorRichWndGetClickItemRect", lambda c: (c.wid, 4, 40),
            rect_of(PyRect(0, 32, 0, 48)), NONE),
        row("PyQorRichWndSetRollText", lambda c: (c.wid, 7),
            answers(0L, ("SetRollText", True))),
        row("PyQorRichWndSetAutoResetMaxSize", lambda c: (c.wid, 300, 200),
            answers(0L, ("SetAutoResetMaxSize", 300, 200))),
    ]
    del row


def progress(name, args, check, on_parse=BAD, on_missing=BAD):
    return Row(name, args, check, on_parse, on_missing, "pProgress")


def progress_sets(name, args, reads, want):
    """A setter of a member written directly: no GUI operation runs."""

    def check(test, c, got):
        assertAnswer(test, got, 0L)
        test.assertEqual(qorsim.journal(c.wid), [])
        assertAnswer(test, getattr(P, reads)(c.wid), want, reads)

    return progress(name, args, check)


class ProgressRows(RowChecks, qortest.TestCase):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]
    CLASS, OTHER = "CQorProgress", "CQorScrollBar"

    def prepare(self, c):
        P.PyProgressSetRange(c.wid, 0, 100)
        P.PyProgressSetPos(c.wid, 40)
        P.PyProgressSetStep(c.wid, 5)
        P.PyProgressSetFillArea(c.wid, PyRect(1, 2, 3, 4))

    ROWS = [
        progress("PyProgressGetPos", lambda c: (c.wid,), answers(40L)),
        progress("PyProgressGetRange", lambda c: (c.wid,), longs(0, 100), NONE, BAD),
        progress("PyProgressGetFillArea", lambda c: (c.wid,), rect_of(PyRect(1, 2, 3, 4)), NONE,
                 NONE),
        progress("PyProgressGetStep", lambda c: (c.wid,), answers(5L)),
        progress_sets("PyProgressSetPos", lambda c: (c.wid, 60), "PyProgressGetPos", 60L),
        progress_sets("PyProgressSetRange", lambda c: (c.wid, 10, 90), "PyProgressGetRange",
                      (10L, 90L)),
        progress_sets("PyProgressSetStep", lambda c: (c.wid, 7), "PyProgressGetStep", 7L),
        progress("PyProgressSetFillArea", lambda c: (c.wid, PyRect(5, 6, 7, 8)),
                 lambda test, c, got: (assertAnswer(test, got, 0L),
                                       test.assertEqual(P.PyProgressGetFillArea(c.wid),
                                                        PyRect(5, 6, 7, 8)))),
        progress("PyProgressSetFillColor", lambda c: (c.wid, 0xFF112233),
                 answers(0L, ("SetFillColor", 0xFF112233))),
        progress("PyProgressSetImageColor", lambda c: (c.wid, -1),
                 answers(0L, ("SetImageColor", 4294967295))),
    ]


class ScrollBarRows(RowChecks, qortest.TestCase):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]
    CLASS, OTHER = "CQorScrollBar", "CQorProgress"

    def prepare(self, c):
        P.PyScrollBarSetRange(c.wid, 200)
        P.PyScrollBarSetPage(c.wid, 20)
        P.PyScrollBarSetPos(c.wid, 50)

    def row(name, args, check, on_parse=BAD, on_missing=MISSING):
        return Row(name, args, check, on_parse, on_missing, "pScrollBar")

    ROWS = [
        row("PyScrollBarSetRange", lambda c: (c.wid, 300),
            answers(0L, ("SetRange", 300), [("PyScrollBarGetRange", (), 300L)])),
        row("PyScrollBarSetPage", lambda c: (c.wid, 30),
            answers(0L, ("SetPage", 30), [("PyScrollBarGetPage", (), 30L)])),
        row("PyScrollBarSetPos", lambda c: (c.wid, -70),
            answers(0L, ("SetPos", -70), [("PyScrollBarGetPos", (), -70L)])),
        row("PyScrollBarGetRange", lambda c: (c.wid,), answers(200L), NONE, NONE),
        row("PyScrollBarGetPage", lambda c: (c.wid,), answers(20L), NONE, NONE),
        row("PyScrollBarGetPos", lambda c: (c.wid,), answers(50L), NONE, NONE),
    ]
    del row


class SetNoted(object):
    """What the library sets on a rectangle object, in order."""

    def __init__(self):
        object.__setattr__(self, "sets", [])

    def __setattr__(self, name, value):
        self.sets.append((name, value))


class Discard(object):
    def write(self, text):
        pass


class Broken(object):
    def __init__(self):
        raise RuntimeError("no rectangle today")


class FactoryCases(qortest.TestCase):
    """Rectangles come from the scripts' factory: its order of sides and its
    failure."""

    def setUp(self):
        super(FactoryCases, self).setUp()
        self.windows = Windows()
        self.saved = PyWndBaseClass.PyRect

    def tearDown(self):
        PyWndBaseClass.PyRect = self.saved
        self.windows.close()
        super(FactoryCases, self).tearDown()

    def test_sides_are_set_in_each_function_s_order(self):
        bar = self.windows.make("CQorProgress")
        P.PyProgressSetFillArea(bar, PyRect(1, 2, 3, 4))
        rich = self.windows.make("CQorRichWnd")
        P.PyQorRichWndAddWndText(rich, "a\nb")
        PyWndBaseClass.PyRect = SetNoted
        self.assertEqual(P.PyProgressGetFillArea(bar).sets,
                         [("_left", 1), ("_right", 3), ("_top", 2), ("_bottom", 4)])
        self.assertEqual(P.PyQorRichWndGetClickItemRect(rich, 0, 20).sets,
                         [("_left", 0), ("_top", 16), ("_right", 0), ("_bottom", 32)])
        self.assertLogEquals([])

    def test_a_failing_factory_answers_none(self):
        bar = self.windows.make("CQorProgress")
        rich = self.windows.make("CQorRichWnd")
        PyWndBaseClass.PyRect = Broken
        factory = (3, " CWndPyHandler::GetPyRectObject NULL == ret")
        printed, sys.stderr = sys.stderr, StringIO.StringIO()  # the factory's error goes here
        try:
            self.checkFailingFactory(bar, rich, factory)
        finally:
            sys.stderr = printed

    def checkFailingFactory(self, bar, rich, factory):
        with self.expectLogged("GetPyRectObject NULL == ret"):
            qorsim.clear_log()
            self.assertIsNone(P.PyProgressGetFillArea(bar))
            self.assertLogEquals(
                [factory, (3, " PyProgressGetFillArea  ERROR  NULL == pPyRect id is %d" % bar)])
            qorsim.clear_log()
            self.assertIsNone(P.PyQorRichWndGetClickItemRect(rich, 0, 0))
            self.assertLogEquals([factory])
            self.assertIn("no rectangle today", sys.stderr.getvalue())
            sys.stderr = Discard()  # a growing buffer would count as a leak
            with self.expectLogged("PyProgressGetFillArea  ERROR  NULL == pPyRect"):
                self.assertNoLeak(lambda: P.PyProgressGetFillArea(bar))
            self.assertNoLeak(lambda: P.PyQorRichWndGetClickItemRect(rich, 0, 0))

    def test_an_object_that_refuses_a_side_is_still_the_answer(self):
        class Frozen(object):
            __slots__ = ()

        bar = self.windows.make("CQorProgress")
        PyWndBaseClass.PyRect = Frozen
        self.assertIsInstance(P.PyProgressGetFillArea(bar), Frozen)
        self.assertNoLeak(lambda: P.PyProgressGetFillArea(bar))


class AttrLog(object):
    """A rectangle that notes every attribute read, and lacks `missing`."""

    def __init__(self, missing, sides):
        self.__dict__.update(reads=[], missing=missing, sides=sides)

    def __getattr__(self, name):
        self.reads.append(name)
        if name == self.missing:
            raise AttributeError(name)
        return self.sides[name]


class ProgressCases(qortest.TestCase):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]

    def setUp(self):
        super(ProgressCases, self).setUp()
        self.windows = Windows()
        self.bar = self.windows.make("CQorProgress")
        P.PyProgressSetRange(self.bar, 0, 100)

    def tearDown(self):
        self.windows.close()
        super(ProgressCases, self).tearDown()

    def test_position_is_capped_at_the_maximum_only(self):
        for pos, stored in [(150, 100), (100, 100), (99, 99), (-5, -5), (-2 ** 31, -2 ** 31)]:
            assertAnswer(self, P.PyProgressSetPos(self.bar, pos), ZERO)
            assertAnswer(self, P.PyProgressGetPos(self.bar), long(stored), "set %d" % pos)

    def test_range_is_stored_as_given(self):
        P.PyProgressSetPos(self.bar, 50)
        assertAnswer(self, P.PyProgressSetRange(self.bar, 100, 0), ZERO)
        assertAnswer(self, P.PyProgressGetRange(self.bar), (100L, 0L))
        assertAnswer(self, P.PyProgressGetPos(self.bar), 50L)  # outside the range now
        P.PyProgressSetPos(self.bar, 20)
        assertAnswer(self, P.PyProgressGetPos(self.bar), 0L)  # the new maximum caps it

    def test_range_of_an_unknown_id_is_a_long_not_a_tuple(self):
        assertAnswer(self, P.PyProgressGetRange(4321987), BAD)
        assertAnswer(self, P.PyProgressGetRange(), NONE)

    def test_fill_area_with_a_side_missing_changes_nothing(self):
        P.PyProgressSetFillArea(self.bar, PyRect(1, 2, 3, 4))
        sides = dict(_left=10, _top=20, _right=30, _bottom=40)
        for missing in ["_left", "_right", "_top", "_bottom"]:
            rect = AttrLog(missing, sides)
            qorsim.clear_log()
            assertAnswer(self, P.PyProgressSetFillArea(self.bar, rect), BAD, missing)
            self.assertEqual(rect.reads, ["_left", "_right", "_top", "_bottom"])
            self.assertLogEquals([])
            self.assertEqual(P.PyProgressGetFillArea(self.bar), PyRect(1, 2, 3, 4), missing)
        assertAnswer(self, P.PyProgressSetFillArea(self.bar, AttrLog(None, sides)), ZERO)
        self.assertEqual(P.PyProgressGetFillArea(self.bar), PyRect(10, 20, 30, 40))
        self.assertNoLeak(lambda: P.PyProgressSetFillArea(self.bar, AttrLog("_top", sides)))

    def test_fill_area_takes_ints_and_longs(self):
        sides = dict(_left=-1L, _top=2 ** 31 - 1, _right=7L, _bottom=-2 ** 31)
        assertAnswer(self, P.PyProgressSetFillArea(self.bar, AttrLog(None, sides)), ZERO)
        self.assertEqual(P.PyProgressGetFillArea(self.bar), PyRect(-1, 2 ** 31 - 1, 7, -2 ** 31))

    def test_colours_as_unsigned_or_negative_arrive_alike(self):
        for name, op in [("PyProgressSetFillColor", "SetFillColor"),
                         ("PyProgressSetImageColor", "SetImageColor")]:
            for colour in [-1, 4294967295, 4294967295L]:
                qorsim.clear_journal()
                qorsim.record(1)
                getattr(P, name)(self.bar, colour)
                qorsim.record(0)
                self.assertEqual(qorsim.journal(self.bar), [(op, 4294967295)])


class ScrollBarCases(qortest.TestCase):
    # The library's refusals these tests provoke and check: ids of no window or of another class.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is"]

    def setUp(self):
        super(ScrollBarCases, self).setUp()
        self.windows = Windows()

    def tearDown(self):
        self.windows.close()
        super(ScrollBarCases, self).tearDown()

    def test_set_bar_without_a_scroll_bar_under_id_0(self):
        self.assertFalse(qorsim.lookup(0))
        for args in [(), (1,), (1, 2, 3), ("any", None)]:
            qorsim.clear_log()
            assertAnswer(self, P.PyScrollBarSetBar(*args), MISSING, repr(args))
            self.assertLogEquals([(3, " PyScrollBarSetBar  ERROR  NULL == pScrollBar id is 0")])
            self.assertNoLeak(lambda: P.PyScrollBarSetBar(*args))

    def test_set_bar_with_a_scroll_bar_under_id_0(self):
        qorsim.set_next_id(0)
        bar = self.windows.make("CQorScrollBar")
        self.assertEqual(bar, 0)
        qorsim.clear_journal()
        qorsim.record(1)
        for args in [(), (5,), ("any", None)]:
            assertAnswer(self, P.PyScrollBarSetBar(*args), ZERO, repr(args))
        qorsim.record(0)
        self.assertEqual(qorsim.journal(0), [])  # no GUI operation
        self.assertLogEquals([])
        self.assertNoLeak(lambda: P.PyScrollBarSetBar())

    def test_set_bar_with_a_window_of_any_class_under_id_0(self):
        # It uses no window: any one registered under 0 will do.
        qorsim.set_next_id(0)
        self.assertEqual(self.windows.make("CQorWnd"), 0)
        assertAnswer(self, P.PyScrollBarSetBar(), ZERO)

    def test_position_set_by_script_reads_back_whole(self):
        bar = self.windows.make("CQorScrollBar")
        for pos in [0, 1, -1, 16777216, -16777216, 2 ** 31 - 128]:
            P.PyScrollBarSetPos(bar, pos)
            assertAnswer(self, P.PyScrollBarGetPos(bar), long(pos), pos)

    def test_setters_report_the_change(self):
        # A scroll bar without a script handler tells its own handling.
        bar = self.windows.make("CQorScrollBar")
        qorsim.clear_journal()
        qorsim.record(1)
        P.PyScrollBarSetRange(bar, 10)
        P.PyScrollBarSetPage(bar, 2)
        P.PyScrollBarSetPos(bar, 3)
        qorsim.record(0)
        self.assertEqual([e[0] for e in qorsim.journal(bar)],
                         ["SetRange", "OnPosChanged", "SetPage", "OnPosChanged", "SetPos",
                          "OnPosChanged"])


if __name__ == "__main__":
    qortest.main()
