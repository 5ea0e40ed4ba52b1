"""qortest: unittest for GUI scripts that run inside qorhost.

    import qortest, qorsim

    class MyDialogTest(qortest.TestCase):
        def test_ok_closes(self):
            dlg = mydlg.Open()
            qorsim.click(dlg.ok._Wid)
            self.assertFalse(PyWindowProxy.PyIsShow(dlg._Wid))

    if __name__ == "__main__":
        qortest.main()

Tests are strict: a test fails when, while it ran, a script function that
the library called raised (the library prints the traceback and logs its
call-failed line), an event reached a window the library does not know
(the not-found line), or the GUI reported a failure of its own (a layout
file missing or malformed, an unknown class). The failure message holds
the tracebacks and the lines, each with the script's file:line. A test
that means to provoke them says so:

    with self.expectLogged("NULL == ret"):    # the script raises, on purpose
        qorsim.click(button)
    with self.expectGuiFault("cannot be opened"):
        PyWindowProxy.PyCreateWndResFile(wid, "missing.json", 0)

A class with `strict = False` opts out. Every test also checks that no
call leaves a Python error pending and, on the debug interpreter,
assertNoLeak checks that a block of calls leaves sys.gettotalrefcount()
where it was.

Run a file with `qorhost test_x.py` (qortest.main()), or every test*.py
under a folder with `qorhost run.py` where run.py calls qortest.discover().
"""
import contextlib
import functools
import gc
import re
import sys
import unittest

import qorsim

HAS_REFCOUNT = hasattr(sys, "gettotalrefcount")

# The library's lines that tell of a script failure: an event function that
# raised (or is no function), and an event for a window it does not know.
FAILURE_LINE = re.compile(r"NULL == ret|Wid Not Found")
CALL_FAILED = re.compile(r"NULL == ret")

qorsim.watch(1)


def log_since(mark=0):
    """The (level, message) log lines after the first `mark` ones."""
    return qorsim.log()[mark:]


def _is_failure(report):
    kind, level, text, _ = report
    if kind == "log":
        return level == 3 and FAILURE_LINE.search(text) is not None
    return True  # every traceback and every report of the GUI


def describe(report):
    """A report as a person reads it."""
    kind, level, text, origin = report
    where = (origin + ": ") if origin else ""
    if kind == "traceback":
        return "traceback printed by the library (%s):\n%s" % (origin or "no script frame",
                                                               text.rstrip("\n"))
    if kind == "gui":
        return "QorGUI: %s%s" % (where, text)
    return "[%d] %s%r" % (level, where, text)


# Failures reported outside any test (a class's or a module's fixtures):
# kept for the run's end, which fails on them.
_outside = []


def _note_outside(reports):
    _outside.extend(r for r in reports if _is_failure(r))


def _failures_outside():
    """Takes the failures no test owned; prints them; answers whether any."""
    _note_outside(qorsim.take_reports())
    found = _outside[:]
    del _outside[:]
    if found:
        sys.stdout.write("\nthe scripts or the GUI failed %d time(s) outside any test "
                         "(a class's or a module's set-up or tear-down):\n\n%s\n" %
                         (len(found), "\n\n".join(describe(r) for r in found)))
    return bool(found)


def _checked_fixture(func, name):
    """A class fixture that fails, as a test does, on what the scripts or the
    GUI reported while it ran."""

    def fixture(cls):
        _note_outside(qorsim.take_reports())
        func(cls)
        reports = qorsim.take_reports()
        if not cls.strict:
            return
        tolerated = [re.compile(p) for p in cls.tolerated]
        failures = [r for r in reports
                    if _is_failure(r) and not any(t.search(r[2]) for t in tolerated)]
        if failures:
            raise AssertionError("%s.%s: the scripts or the GUI failed %d time(s):\n\n%s" %
                                 (cls.__name__, name, len(failures),
                                  "\n\n".join(describe(r) for r in failures)))

    fixture.__name__ = name
    return classmethod(fixture)


class _StrictFixtures(type):
    def __init__(cls, name, bases, namespace):
        type.__init__(cls, name, bases, namespace)
        for fixture in ("setUpClass", "tearDownClass"):
            if fixture in namespace:
                setattr(cls, fixture, _checked_fixture(getattr(cls, fixture).im_func, fixture))


class TestCase(unittest.TestCase):
    __metaclass__ = _StrictFixtures
    strict = True
    # Regular expressions: reports whose text matches one are expected
    # throughout the class's tests (a layout file missing on purpose, say).
    tolerated = ()

    def __init__(self, methodName="runTest"):
        unittest.TestCase.__init__(self, methodName)
        method = getattr(self, methodName, None)
        if method is None or not self.strict:
            return

        @functools.wraps(method)
        def checked(*args, **kwargs):
            result = method(*args, **kwargs)
            self.assertNoScriptFailure()
            return result

        setattr(self, methodName, checked)

    def setUp(self):
        qorsim.clear_log()
        self._pending = []
        _note_outside(qorsim.take_reports())  # what came before is not the test's own
        self.assertIsNone(qorsim.pending_error())

    def tearDown(self):
        # A call that left a Python error pending is a fault of its own.
        self.assertIsNone(qorsim.pending_error())
        if self.strict:
            self.assertNoScriptFailure()
        else:
            qorsim.take_reports()

    # ---- strictness ----

    def _drain(self):
        pending = getattr(self, "_pending", None)
        if pending is None:
            pending = self._pending = []
        pending.extend(qorsim.take_reports())
        return pending

    def assertNoScriptFailure(self):
        """Fails with every unexpected traceback, failure line and GUI
        report since the test began (or since the last check)."""
        tolerated = [re.compile(p) for p in self.tolerated]
        failures = [r for r in self._drain()
                    if _is_failure(r) and not any(t.search(r[2]) for t in tolerated)]
        self._pending = []
        if failures:
            self.fail("the scripts or the GUI failed %d time(s) unexpectedly:\n\n%s" %
                      (len(failures), "\n\n".join(describe(r) for r in failures)))

    @contextlib.contextmanager
    def _expect(self, what, matches, count, consume_tracebacks):
        mark = len(self._drain())
        yield
        block = self._drain()[mark:]
        hits = [r for r in block if matches(r)]
        if count is None and not hits:
            self.fail("expected %s; got:\n%s" %
                      (what, "\n".join(describe(r) for r in block) or "nothing"))
        if count is not None and len(hits) != count:
            self.fail("expected %s %d time(s), got %d:\n%s" %
                      (what, count, len(hits), "\n".join(describe(r) for r in hits)))
        eat_tracebacks = consume_tracebacks(hits)
        hit_ids = set(id(r) for r in hits)
        rest = [r for r in block
                if id(r) not in hit_ids and not (eat_tracebacks and r[0] == "traceback")]
        self._pending[mark:] = rest

    def expectLogged(self, pattern=None, level=3, count=None):
        """The block logs a line matching `pattern` (a regular expression,
        searched; any line when None) at `level`: at least once, or exactly
        `count` times. Those lines are expected, and when one of them is a
        call-failed line, so are the tracebacks the block printed."""
        rx = re.compile(pattern) if pattern is not None else None

        def matches(r):
            return r[0] == "log" and r[1] == level and (rx is None or rx.search(r[2]))

        return self._expect("a level-%d log line matching %r" % (level, pattern), matches, count,
                            lambda hits: any(CALL_FAILED.search(r[2]) for r in hits))

    def expectTraceback(self, pattern=None, count=None):
        """The block prints a traceback whose text matches `pattern`."""
        rx = re.compile(pattern) if pattern is not None else None

        def matches(r):
            return r[0] == "traceback" and (rx is None or rx.search(r[2]))

        return self._expect("a traceback matching %r" % (pattern,), matches, count,
                            lambda hits: False)

    def expectScriptError(self, pattern=None):
        """A script function the library calls raises in the block: its
        traceback (matching `pattern`) and the call-failed lines are expected."""
        rx = re.compile(pattern) if pattern is not None else None

        def matches(r):
            if r[0] == "traceback":
                return rx is None or rx.search(r[2])
            return r[0] == "log" and r[1] == 3 and CALL_FAILED.search(r[2])

        return self._expect("a script error matching %r" % (pattern,), matches, None,
                            lambda hits: False)

    def expectGuiFault(self, pattern=None, count=None):
        """The GUI reports a failure of its own matching `pattern` in the block."""
        rx = re.compile(pattern) if pattern is not None else None

        def matches(r):
            return r[0] == "gui" and (rx is None or rx.search(r[2]))

        return self._expect("a GUI report matching %r" % (pattern,), matches, count,
                            lambda hits: False)

    # ---- the log ----

    def messages(self):
        return [m for _, m in qorsim.log()]

    def assertLogged(self, message, level=3):
        """The log holds exactly this line (level, message) among its lines."""
        lines = qorsim.log()
        self.assertIn((level, message), lines, "log was %r" % (lines,))

    def assertLogEquals(self, expected):
        self.assertEqual(qorsim.log(), list(expected))

    def assertNoPendingError(self):
        self.assertIsNone(qorsim.pending_error())

    def assertNoLeak(self, fn, repeat=100):
        """Calls fn `repeat` times; on the debug interpreter the total
        reference count must come back to where it was, and no call may
        leave an error pending. Returns the last result."""
        result = fn()
        self.assertIsNone(qorsim.pending_error())
        result = None
        fn()
        gc.collect()
        if not HAS_REFCOUNT:
            for _ in xrange(repeat):
                fn()
                self.assertIsNone(qorsim.pending_error())
            return fn()
        qorsim.clear_log()
        before = sys.gettotalrefcount()
        for _ in xrange(repeat):
            fn()
            err = qorsim.pending_error()
            if err is not None:
                self.fail("error left pending: %s" % err)
        qorsim.clear_log()
        gc.collect()
        after = sys.gettotalrefcount()
        # A leak of one reference per call shows as `repeat`; the loop's own
        # bookkeeping moves the count by a few at most.
        self.assertLess(abs(after - before), repeat // 2,
                        "reference count moved by %d over %d calls" % (after - before, repeat))
        return fn()


class _Stream(object):
    """The runner's stream: the host's standard streams are the module
    "game", which writes but has nothing to flush."""

    def write(self, text):
        sys.stdout.write(text)

    def flush(self):
        pass


def main():
    """Runs the tests of __main__ (or those named on the command line) and
    exits with 0 when all pass, else 1."""
    runner = unittest.TextTestRunner(stream=_Stream(), verbosity=2)
    result = unittest.main(exit=False, testRunner=runner).result
    outside = _failures_outside()
    sys.exit(0 if result.wasSuccessful() and not outside else 1)


def discover(start=".", pattern="test*.py", top=None):
    """Finds the tests under `start` (files matching `pattern`), runs them and
    exits with 0 when all pass, else 1."""
    suite = unittest.TestLoader().discover(start, pattern=pattern, top_level_dir=top)
    runner = unittest.TextTestRunner(stream=_Stream(), verbosity=2)
    result = runner.run(suite)
    outside = _failures_outside()
    sys.exit(0 if result.wasSuccessful() and not outside else 1)


class WindowTest(TestCase):
    """Makes windows, journals what the GUI is asked, and cleans up: every id
    the test registered or had adopted is unregistered, and every script
    window it listed taken off the list, before the windows it made are
    deleted, so no registry entry outlives its window.

    Subclasses set PARSE_LOG (a regex of their source file's parse-failure
    line) and may set DIALOG (the layout `loaded` builds by default)."""

    PARSE_LOG = None
    DIALOG = None

    @classmethod
    def setUpClass(cls):
        import tempfile
        cls.folder = tempfile.mkdtemp(prefix="qor_%s_" % cls.__name__.lower())

    @classmethod
    def tearDownClass(cls):
        import shutil
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        TestCase.setUp(self)
        self._ids = []
        self._made = []
        self._listed = []
        qorsim.clear_journal()
        qorsim.record(1)

    def tearDown(self):
        from script.gameclient.gui import PyGUIProxy
        qorsim.record(0)
        for wid in self._listed:
            PyGUIProxy.RemoveWnd(wid)
        for wid in self._ids:
            qorsim.unregister(wid)
        for wid in reversed(self._made):
            try:
                qorsim.delete_window(wid)
            except ValueError:  # went with the window it belonged to
                pass
        qorsim.clear_journal()
        TestCase.tearDown(self)

    def host(self, cls="CQorWnd", register=True):
        wid = qorsim.host_window(cls)
        self._made.append(wid)
        if register:
            qorsim.register(wid)
            self._ids.append(wid)
        return wid

    def layout(self, desc, name="layout.json"):
        import json
        import os
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            json.dump(desc, f)
        return path

    def loaded(self, desc=None):
        """A registered host window built from the layout, under the root."""
        import PyWindowProxy
        wid = self.host()
        path = self.layout(self.DIALOG if desc is None else desc)
        self.assertEqual(1, PyWindowProxy.PyCreateWndResFile(wid, path, 0))
        return wid

    def adopted(self, wid):
        """Notes an id the library registered, for clean-up; answers it."""
        self._ids.append(wid)
        return wid

    def child(self, parent, name):
        import PyWindowProxy
        wid = PyWindowProxy.PyGetDlgChild(parent, name)
        self.assertNotEqual(0, wid, "no child %r" % name)
        return self.adopted(wid)

    def calls(self, wid, op):
        """The arguments of each `op` the GUI was asked on the window."""
        return [entry[1:] for entry in qorsim.journal(wid) if entry[0] == op]

    def assertAnswer(self, expected, answer):
        """Same value and same type: a long is not an int, 1 is not True.
        A type stands for any value of that type."""
        if expected is None:
            self.assertIsNone(answer)
        elif isinstance(expected, type):
            self.assertIs(expected, type(answer))
        else:
            self.assertEqual((type(expected), expected), (type(answer), answer))

    def assertParseLogged(self):
        """One level-3 line naming the source file and the parser's message;
        answers the message."""
        lines = qorsim.log()
        self.assertEqual(1, len(lines), lines)
        level, message = lines[0]
        self.assertEqual(3, level)
        match = self.PARSE_LOG.match(message)
        self.assertIsNotNone(match, message)
        return match.group(1)
