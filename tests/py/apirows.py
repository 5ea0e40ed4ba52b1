"""Table-driven checks of the control functions of PyWindowProxy.

A family of functions is a table of `Row`s; a test class mixes `RowChecks`
into `qortest.TestCase` and names the control class the rows serve. Every
row then goes through four paths: success (with the row's own check), a
parse failure (one argument too few and one too many), an id that is not
registered and a registered window of another class (answered alike), and
every path must leave the reference count where it was.

    class ListBoxRows(apirows.RowChecks, qortest.TestCase):
        CLASS, OTHER = "CQorListBox", "CQorComboBox"
        ROWS = [Row("PyQorListBoxGetItemsCount", lambda c: (c.wid,),
                    answers(2L), BAD, BAD, "pListBox")]
"""
import re

import PyWindowProxy
import qorsim

BAD = -18L
MISSING = -17L
ZERO = 0L
NONE = None

# The file that holds each function's body, as its log lines name it.
SOURCES = dict((row["name"], row["source"]) for row in qorsim.rows())

# An id no test makes a window for.
UNKNOWN_ID = 7654321


def parse_log_pattern(source):
    return re.compile(r"^ %s  \d+ Line PyArg_ParseTuple ERROR is "
                      r"function takes exactly \d+ arguments? \(\d+ given\)$" % re.escape(source))


class Row(object):
    """One function: how to call it on a prepared control (`args` gets the
    context and returns the whole tuple, id first), what its success must
    show (`check(test, ctx, answer)`), its answers on a parse failure and
    on an unknown id, and the word of its not-found message (None: it
    logs nothing)."""

    def __init__(self, name, args, check, on_parse, on_missing, who, adopts=False):
        self.name = name
        self.args = args
        self.check = check
        self.on_parse = on_parse
        self.on_missing = on_missing
        self.who = who
        self.source = SOURCES[name]
        self.adopts = adopts  # answers a window id that it registered

    @property
    def fn(self):
        return getattr(PyWindowProxy, self.name)

    def not_found_log(self, wid):
        if self.who is None:
            return []
        return [(3, " %s  ERROR  NULL == %s id is %d" % (self.name, self.who, wid))]


def assertAnswer(test, got, want, msg=None):
    """The same value and the same type: -18L is not -18, 0L not False."""
    if want is None:
        test.assertIsNone(got, msg)
        return
    test.assertIs(type(got), type(want), "%s: %r is not of the type of %r" % (msg, got, want))
    test.assertEqual(got, want, msg)


def answers(want, op=None, after=()):
    """A success check: the answer `want`; with `op`, the control's first
    journaled GUI call is exactly that tuple; `after` holds read-backs
    (function name, arguments after the id, answer) made afterwards."""

    def check(test, ctx, got):
        assertAnswer(test, got, want, "answer")
        if op is not None:
            test.assertEqual(qorsim.journal(ctx.wid)[:1], [op])
        for name, rest, expect in after:
            assertAnswer(test, getattr(PyWindowProxy, name)(ctx.wid, *rest), expect, name)

    return check


class Context(object):
    """A control made for one test path, and whatever its preparation left."""

    def __init__(self, wid):
        self.wid = wid


class Windows(object):
    """Windows a test made or registered, taken out again afterwards."""

    def __init__(self):
        self.made = []
        self.registered = []

    def make(self, cls, register=True):
        wid = qorsim.host_window(cls)
        self.made.append(wid)
        if register:
            self.register(wid)
        return wid

    def register(self, wid):
        qorsim.register(wid)
        self.registered.append(wid)

    def track(self, wid):
        """An id that the library registered on its own (an adopted window)."""
        if wid and wid not in self.registered:
            self.registered.append(wid)

    def close(self):
        for wid in reversed(self.registered):
            qorsim.unregister(wid)
        for wid in reversed(self.made):
            qorsim.delete_window(wid)
        self.made, self.registered = [], []


class RowChecks(object):
    """Mix into qortest.TestCase before it; set CLASS, OTHER and ROWS."""

    CLASS = None  # the class the rows serve
    OTHER = "CQorWnd"  # a class they do not
    ROWS = []

    def prepare(self, ctx):
        """Fills a new control before a row runs on it."""

    def setUp(self):
        super(RowChecks, self).setUp()
        self.windows = Windows()

    def tearDown(self):
        self.windows.close()
        super(RowChecks, self).tearDown()

    def control(self):
        ctx = Context(self.windows.make(self.CLASS))
        self.prepare(ctx)
        qorsim.clear_log()
        return ctx

    def call(self, row, args):
        got = row.fn(*args)
        if row.adopts and isinstance(got, (int, long)):
            self.windows.track(got)
        return got

    def test_success(self):
        for row in self.ROWS:
            ctx = self.control()
            qorsim.clear_journal()
            qorsim.record(1)
            try:
                got = self.call(row, row.args(ctx))
            finally:
                qorsim.record(0)
            self.assertNoPendingError()
            self.assertEqual(qorsim.log(), [], row.name)
            row.check(self, ctx, got)
            self.assertNoPendingError()

    def parse_failures(self, ctx, row):
        good = row.args(ctx)
        return [good[:-1], good + (0,)]

    def test_parse_failure(self):
        ctx = self.control()
        for row in self.ROWS:
            for args in self.parse_failures(ctx, row):
                qorsim.clear_log()
                got = row.fn(*args)
                self.assertNoPendingError()
                assertAnswer(self, got, row.on_parse, "%s%r" % (row.name, args))
                lines = qorsim.log()
                self.assertEqual(len(lines), 1, "%s: %r" % (row.name, lines))
                self.assertEqual(lines[0][0], 3)
                self.assertRegexpMatches(lines[0][1], parse_log_pattern(row.source))

    def missing_paths(self, row, wid):
        qorsim.clear_log()
        args = (wid,) + row.args(self.ctx_for_missing)[1:]
        got = row.fn(*args)
        self.assertNoPendingError()
        assertAnswer(self, got, row.on_missing, "%s%r" % (row.name, args))
        self.assertEqual(qorsim.log(), row.not_found_log(wid), row.name)

    def test_unregistered_id(self):
        self.ctx_for_missing = self.control()
        for row in self.ROWS:
            self.missing_paths(row, UNKNOWN_ID)

    def test_window_of_another_class(self):
        # Served as an unknown id: the GUI never sees a window as what it is not.
        self.ctx_for_missing = self.control()
        other = self.windows.make(self.OTHER)
        qorsim.clear_journal()
        qorsim.record(1)
        try:
            for row in self.ROWS:
                self.missing_paths(row, other)
        finally:
            qorsim.record(0)
        self.assertEqual(qorsim.journal(other), [])

    def test_no_reference_left_behind(self):
        for row in self.ROWS:
            ctx = self.control()
            good = row.args(ctx)
            paths = [good, (UNKNOWN_ID,) + good[1:]] + self.parse_failures(ctx, row)
            for args in paths:
                self.assertNoLeak(lambda: self.call(row, args))
