"""The strict TestCase: a test fails when, while it ran, the library logged
a level-3 line, a script function it called raised, or the GUI reported a
failure, unless the test expects it; each cause is its one report. With
the run's main and discover, which fail on what no test owned."""
from __future__ import absolute_import

import contextlib
import gc
import os
import re
import sys
import unittest
import warnings

import qorsim
from qortest import reporting
from qortest.case25 import _BaseTestCase, _safe_repr
from qortest.gamerules import FloatWatch, GameRules, take_reports
from qortest.pictures import (UPDATE_PICTURES, _PICTURE_NAME, _pictures_folder, _png_paths,
                              _read, _remove, _shown_path, _updating_pictures, _write,
                              _write_pngs, picture_difference)
from qortest.runner25 import Python25TextResult, _Loader, _Runner, _tests_from_command_line
from qortest.naming import control_name
from qortest.tracing import (CALL_FAILED, _callers_place, _failure_text, _failures_outside,
                             _is_failure, _note_outside, _outcome_line, _place, describe)

# The kit's frames are unittest's own: tracebacks leave them out.
__unittest = True

HAS_REFCOUNT = hasattr(sys, "gettotalrefcount")


_OUTCOME_FALLBACKS = {"addSkip": "addSuccess", "addExpectedFailure": "addSuccess",
                      "addUnexpectedSuccess": "addFailure"}


def _forward(result, name, test, *args):
    """result.<name>(test, *args), as unittest falls back where a result
    lacks the newer outcomes."""
    method = getattr(result, name, None)
    if method is not None:
        return method(test, *args)
    fallback = _OUTCOME_FALLBACKS[name]
    warnings.warn("TestResult has no %s method" % name, RuntimeWarning)
    if fallback == "addFailure":
        return result.addFailure(test, sys.exc_info())
    return result.addSuccess(test)


class _Gate(object):
    """Stands for the result while a test runs: holds its outcomes until
    the test stops, for TestCase._settle to decide."""

    def __init__(self, result, test):
        self._result = result
        self._test = test
        self._held = []

    def __getattr__(self, name):
        return getattr(self._result, name)

    def startTest(self, test):
        self._result.startTest(test)
        # The streams the test runs with: the result's buffers under -b.
        self._test._streams = (sys.stdout, sys.stderr)

    def stopTest(self, test):
        held, self._held = self._held, []
        try:
            self._test._settle(self._result, held)
        finally:
            self._result.stopTest(test)

    def _hold(name):
        def hold(self, test, *args):
            self._held.append((name, args))
        hold.__name__ = name
        return hold

    addError = _hold("addError")
    addFailure = _hold("addFailure")
    addSuccess = _hold("addSuccess")
    addSkip = _hold("addSkip")
    addExpectedFailure = _hold("addExpectedFailure")
    addUnexpectedSuccess = _hold("addUnexpectedSuccess")
    del _hold


def _checked_fixture(func, name):
    """A class fixture that fails, as a test does, on what the scripts or the
    GUI reported while it ran."""

    def fixture(cls):
        _note_outside(take_reports())
        func(cls)
        reports = take_reports()
        if not cls.strict:
            return
        tolerated = [re.compile(p) for p in cls.tolerated]
        failures = [r for r in reports
                    if _is_failure(r) and not any(t.search(r[2]) for t in tolerated)]
        if failures:
            raise AssertionError(_failure_text("%s.%s: the scripts or the GUI failed" %
                                               (cls.__name__, name), failures))

    fixture.__name__ = name
    return classmethod(fixture)


class _StrictFixtures(type):
    def __init__(cls, name, bases, namespace):
        type.__init__(cls, name, bases, namespace)
        for fixture in ("setUpClass", "tearDownClass"):
            if fixture in namespace:
                setattr(cls, fixture, _checked_fixture(getattr(cls, fixture).im_func, fixture))


class TestCase(GameRules, _BaseTestCase):
    __metaclass__ = _StrictFixtures
    strict = True
    # Regular expressions: reports whose text matches one are expected
    # throughout the class's tests (a layout file missing on purpose, say).
    tolerated = ()

    def run(self, result=None):
        """Runs the test as unittest does, holding its outcomes until it has
        ended: when the scripts or the GUI failed meanwhile (in setUp, the
        test or tearDown, whatever those did after), that is the test's one
        report, the errors that followed it named there; else the outcomes
        go to the result as they came."""
        if result is None:
            result = self.defaultTestResult()
        _note_outside(take_reports())  # what came before is not the test's own
        self._pending = []
        self._seen, self._expected = [], {}
        # The lines the log would show as they come wait for the outcome: an
        # expected one is shown only when the test fails.
        held = qorsim.hold_echo(1)
        saved = sys.__excepthook__
        if self.strict:
            # The library prints a script's traceback as it goes on; the
            # report holds it, and the progress line stays the test's. A
            # test that put streams of its own in place reads it there.
            self._streams = (sys.stdout, sys.stderr)

            def quiet(*exc_info):
                if (sys.stdout, sys.stderr) != self._streams:
                    saved(*exc_info)

            sys.__excepthook__ = quiet
        floats = self.strict and FloatWatch()
        try:
            return _BaseTestCase.run(self, _Gate(result, self))
        finally:
            sys.__excepthook__ = saved
            floats and floats.stop()
            qorsim.hold_echo(held)

    def _settle(self, result, held):
        """The test's end: its reports decide what `result` hears."""
        reports = self._drain()
        self._pending = []
        pending = qorsim.pending_error()
        failures = []
        tolerated = [re.compile(p) for p in self.tolerated]
        expected = [r for r in reports if [t for t in tolerated if t.search(r[2])]]
        self._mark_expected(expected)
        if self.strict:
            expected = set([id(r) for r in expected])
            failures = [r for r in reports if _is_failure(r) and id(r) not in expected]
        failed = failures or pending is not None or [
            name for name, _ in held if name in ("addError", "addFailure", "addUnexpectedSuccess")]
        self._show_held(failed)
        if not failures and pending is None:
            for name, args in held:
                _forward(result, name, self, *args)
            return
        parts = []
        if failures:
            parts.append(_failure_text("the scripts or the GUI failed", failures))
        if pending is not None:
            # A call that left a Python error pending is a fault of its own.
            parts.append("a call left a Python error pending: %s" % pending)
        followed = [_outcome_line(args[0]) for name, args in held
                    if name in ("addError", "addFailure")]
        if followed:
            parts.append("what followed in the test:\n" +
                         "\n".join("  " + line.replace("\n", "\n    ") for line in followed))
        error = self.failureException("\n\n".join(parts))
        result.addFailure(self, (self.failureException, error, None))

    def setUp(self):
        qorsim.clear_log()
        self.assertIsNone(qorsim.pending_error())

    def tearDown(self):
        pass  # the strict checks come when the test has ended (run)

    # ---- strictness ----

    def _drain(self):
        pending = getattr(self, "_pending", None)
        if pending is None:
            pending = self._pending = []
        taken = take_reports()
        pending.extend(taken)
        if getattr(self, "_seen", None) is None:
            self._seen, self._expected = [], {}
        # Only what the log held is kept past its expectation: a test may
        # provoke thousands of lines.
        self._seen.extend([r for r in taken if len(r) > 5 and r[5]])
        return pending

    def _mark_expected(self, reports, rest=()):
        """Notes the reports, but those still in `rest`, as expected."""
        kept = set([id(r) for r in rest])
        for r in reports:
            if len(r) > 5 and r[5] and id(r) not in kept:  # only what the log held
                self._expected[id(r)] = r

    def _show_held(self, failed):
        """Shows what the log held while the test ran: every line when it
        failed, else those it did not expect."""
        seen, self._seen = self._seen or [], []
        for r in seen:
            if failed or id(r) not in self._expected:
                qorsim.show_held(r[5])
        self._expected = {}

    def assertNoScriptFailure(self):
        """Fails now with every unexpected traceback, failure line and GUI
        report since the test began (or since the last check); a strict test
        checks this anyway once it has ended."""
        tolerated = [re.compile(p) for p in self.tolerated]
        failures = [r for r in self._drain()
                    if _is_failure(r) and not any(t.search(r[2]) for t in tolerated)]
        self._pending = []
        if failures:
            self.fail(_failure_text("the scripts or the GUI failed", failures))

    @contextlib.contextmanager
    def _expect(self, call, where, kind, matches, count, consume_tracebacks, required=None):
        """The block must report what `matches` (at least once, or `count`
        times; of those, the ones `required` picks, when given): those are
        expected. Else the test fails naming the call, where it stands, and
        the block's reports of that `kind` (as _of_kind tells them)."""
        mark = len(self._drain())
        yield
        block = self._drain()[mark:]
        hits = [r for r in block if matches(r)]
        needed = hits
        if required is not None:
            needed = [r for r in hits if required(r)]
        if (count is None and not needed) or (count is not None and len(needed) != count):
            self.fail(_unmatched(call, where, kind, block, count is not None and len(needed)))
        eat_tracebacks = consume_tracebacks(hits)
        hit_ids = set(id(r) for r in hits)
        rest = [r for r in block
                if id(r) not in hit_ids and not (eat_tracebacks and r[0] == "traceback")]
        self._mark_expected(block, rest)
        self._pending[mark:] = rest

    def expectLogged(self, pattern=None, level=3, count=None):
        """The block logs a line matching `pattern` (a regular expression,
        searched; any line when None) at `level`: at least once, or exactly
        `count` times. Those lines are expected, and when one of them is a
        call-failed line, so are the tracebacks the block printed."""
        rx = re.compile(pattern) if pattern is not None else None

        def matches(r):
            return r[0] == "log" and r[1] == level and (rx is None or rx.search(r[2]))

        call = _call("expectLogged", pattern, level=(level, 3), count=(count, None))
        return self._expect(call, _callers_place(), "log %d" % level, matches, count,
                            lambda hits: any(CALL_FAILED.search(r[2]) for r in hits))

    def expectTraceback(self, pattern=None, count=None):
        """The block prints a traceback whose text matches `pattern`."""
        rx = re.compile(pattern) if pattern is not None else None

        def matches(r):
            return r[0] == "traceback" and (rx is None or rx.search(r[2]))

        call = _call("expectTraceback", pattern, count=(count, None))
        return self._expect(call, _callers_place(), "traceback", matches, count,
                            lambda hits: False)

    def expectScriptError(self, pattern=None):
        """A script function the library calls raises in the block: its
        traceback (matching `pattern`) and the call-failed lines are expected."""
        rx = re.compile(pattern) if pattern is not None else None

        def raised(r):
            return r[0] == "traceback" and (rx is None or rx.search(r[2]))

        def matches(r):
            return raised(r) or (r[0] == "log" and r[1] == 3 and CALL_FAILED.search(r[2]))

        return self._expect(_call("expectScriptError", pattern), _callers_place(), "script error",
                            matches, None, lambda hits: False, raised)

    def expectGuiFault(self, pattern=None, count=None):
        """The GUI reports a failure of its own matching `pattern` in the block."""
        rx = re.compile(pattern) if pattern is not None else None

        def matches(r):
            return r[0] == "gui" and (rx is None or rx.search(r[2]))

        call = _call("expectGuiFault", pattern, count=(count, None))
        return self._expect(call, _callers_place(), "gui", matches, count, lambda hits: False)

    def allowLogged(self, pattern=None, level=3):
        """The block may log lines matching `pattern` at `level`, any number
        of times, none included (a call tried with what may be refused)."""
        rx = re.compile(pattern) if pattern is not None else None
        block_start = [0]

        @contextlib.contextmanager
        def allowed():
            block_start[0] = len(self._drain())
            yield
            block = self._drain()[block_start[0]:]
            rest = [r for r in block
                    if not (r[0] == "log" and r[1] == level and (rx is None or rx.search(r[2])))]
            self._mark_expected(block, rest)
            self._pending[block_start[0]:] = rest

        return allowed()

    # ---- what a control shows ----

    def assertShows(self, ctrl, msg=None, **expected):
        """The control (a script window or an id) shows what the keywords
        say, and only those are checked: text, enabled, visible (as the
        player sees it: the control and every window it lies in shown),
        checked (a check button's 0 or 1), selected (an item window's bool;
        a list's or a combo box's index, -1 for none), pos (a progress or a
        scroll bar's). Read from the GUI itself, by no call of the library.
        Lists and trees: rows, the rows' texts in order (a table's first
        column); selected as a text (or None) compares with the selected
        row's text, as an int with its index; a tree's selected is the path
        of texts of its selected node ("Potions/Healing", or None), and
        expanded the paths of the nodes open, in the tree's order."""
        wid = getattr(ctrl, "_Wid", ctrl)
        shown = qorsim.shows(wid)
        known = ("text", "enabled", "visible", "checked", "selected", "rows", "expanded", "pos")
        unknown = [k for k in expected if k not in known]
        if unknown:
            raise TypeError("assertShows: no keyword %s (it knows %s)" %
                            (", ".join(sorted(unknown)), ", ".join(known)))
        wrong = []
        for key in known:
            if key not in expected:
                continue
            if key not in shown:
                wrong.append("  %s: a %s shows none" % (key, shown["class"]))
                continue
            want, got = expected[key], shown[key]
            if (key == "selected" and "rows" in shown and isinstance(got, int)
                    and not isinstance(want, (int, long))):
                got = 0 <= got < len(shown["rows"]) and [shown["rows"][got]] or [None]
                got = got[0]  # the selected row's text; None for none
            if key in ("rows", "expanded") and isinstance(want, tuple):
                want = list(want)
            if key in ("enabled", "visible") or (key == "selected" and isinstance(got, bool)):
                want = bool(want)
            if want != got:
                wrong.append("  %s: expected %s, shows %s" % (key, _safe_repr(want),
                                                              _safe_repr(got)))
        if wrong:
            standard = "%s %r shows otherwise:\n%s" % (control_name(wid), shown["text"],
                                                      "\n".join(wrong))
            self.fail(msg and ("%s\n%s" % (standard, msg)) or standard)

    # ---- what a dialog looks like ----

    pictures = None  # the folder of reference pictures; None: "pictures" beside the test file

    def assertLooksLike(self, ctrl, name, msg=None):
        """The control (a dialog, a script window or an id) and what it holds
        look as the reference picture `name` shows: pictures/NAME.svg beside
        the test file. On a difference the test fails naming both files, and
        leaves beside the reference NAME.new.svg (the picture now) and
        NAME.diff.svg (both side by side, the windows that differ marked).
        A missing reference fails too. QORTEST_UPDATE_PICTURES=1 writes the
        reference from the picture now, on purpose."""
        if not _PICTURE_NAME.match(name):
            raise ValueError("assertLooksLike: %r is no picture name (letters, digits, "
                             "'_', '-' and '.')" % (name,))
        wid = getattr(ctrl, "_Wid", ctrl)
        now = qorsim.picture(wid, name)
        folder = _pictures_folder(self)
        reference = os.path.join(folder, name + ".svg")
        new, diff = [os.path.join(folder, name + ext) for ext in (".new.svg", ".diff.svg")]
        old = _read(reference)
        if old == now:
            _remove(new, diff, *_png_paths(folder, name))  # an earlier failure's, no longer true
            return
        if _updating_pictures():
            if not os.path.isdir(folder):
                os.makedirs(folder)
            _write(reference, now)
            _remove(new, diff, *_png_paths(folder, name))
            sys.stderr.write("qortest: %s the reference picture %s\n"
                             % (old is None and "wrote" or "rewrote", _shown_path(reference)))
            return
        if not os.path.isdir(folder):
            os.makedirs(folder)
        _write(new, now)
        if old is None:
            _remove(diff)
            standard = ("no reference picture %s; the picture now is %s: when it looks "
                        "right, run again with %s=1 to keep it"
                        % (_shown_path(reference), _shown_path(new), UPDATE_PICTURES))
            standard += "".join(["\n" + line for line in _write_pngs(folder, name)])
        else:
            text, differing = picture_difference(old, now, name)
            _write(diff, text)
            windows = differing and ("in %d window%s (%s)" % (
                len(differing), len(differing) != 1 and "s" or "", ", ".join(differing))) \
                or "outside the windows"
            standard = ("the picture differs from %s %s:\n  now:        %s\n"
                        "  difference: %s\n%s  %s=1 makes the picture now the reference"
                        % (_shown_path(reference), windows, _shown_path(new),
                           _shown_path(diff), "".join([line + "\n" for line in
                                                       _write_pngs(folder, name)]),
                           UPDATE_PICTURES))
        self.fail(msg and ("%s\n%s" % (standard, msg)) or standard)

    # ---- the log ----

    def messages(self):
        return [m for _, m in qorsim.log()]

    def _declare(self, lines):
        """The log lines a test checked with the kit's log asserts are lines it
        expected: they no longer fail it."""
        lines = set(lines)
        pending = self._drain()
        declared = [r for r in pending if r[0] == "log" and (r[1], r[2]) in lines]
        # A call-failed line stands for its traceback too.
        places = set(r[3] for r in declared if CALL_FAILED.search(r[2]))
        rest = [r for r in pending if not (r in declared or (
            r[0] == "traceback" and r[3] in places))]
        self._mark_expected(pending, rest)
        self._pending[:] = rest

    def assertLogged(self, message, level=3):
        """The log holds exactly this line (level, message) among its lines;
        the line is then expected."""
        lines = qorsim.log()
        self.assertIn((level, message), lines, "log was %r" % (lines,))
        self._declare([(level, message)])

    def assertLogEquals(self, expected):
        """The log is exactly these (level, message) lines, which are then
        expected."""
        expected = list(expected)
        self.assertEqual(qorsim.log(), expected)
        self._declare(expected)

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


def _call(name, pattern, **keywords):
    """An expectation as the author wrote it: name(pattern, key=value), the
    keywords given as (value, default) and left out at their default."""
    args = [repr(pattern)]
    for key in sorted(keywords):
        value, default = keywords[key]
        if value != default:
            args.append("%s=%r" % (key, value))
    return "%s(%s)" % (name, ", ".join(args))


_KINDS = {"traceback": "tracebacks", "script error": "script errors", "gui": "GUI reports",
          "warning": "kit's warnings"}


def _of_kind(kind, r):
    if kind == "script error":
        return r[0] == "traceback" or (r[0] == "log" and r[1] == 3 and CALL_FAILED.search(r[2]))
    if kind.startswith("log "):
        return r[0] == "log" and r[1] == int(kind[4:])
    return r[0] == kind


def _unmatched(call, where, kind, block, got):
    """What an expectation that went unmet says: the call, where it stands,
    and the block's reports of its kind (and the other failures)."""
    noun = _KINDS.get(kind) or "level-%s log lines" % kind[4:]
    head = got is False and "matched nothing" or "matched %d time%s" % (got, got != 1 and "s" or "")
    same = [r for r in block if _of_kind(kind, r)]
    others = [r for r in block if not _of_kind(kind, r) and _is_failure(r)]

    def told(reports):
        # One line each: a traceback by the error it ends with, told in full
        # among the test's causes when it fails the test.
        lines = []
        for r in reports:
            text = describe(r)
            if r[0] == "traceback":
                text = "%s: raised %s" % (_place(r), r[2].rstrip("\n").split("\n")[-1])
            lines.append("  " + text)
        return "\n".join(lines)

    text = "%s at %s %s; " % (call, where, head)
    text += same and "the %s were:\n%s" % (noun, told(same)) or "there were no %s" % noun
    if others:
        text += "\nand the block reported:\n" + told(others)
    return text


class _Stream(object):
    """The runner's stream: the host's standard output as it was when the
    run began (-b puts buffers in its place while a test runs); "game"
    writes but has nothing to flush."""

    def __init__(self):
        self._out = sys.stdout

    def write(self, text):
        self._out.write(text)

    def flush(self):
        pass


def _run(suite, options):
    """Runs the suite as the command line asked; answers whether all passed,
    the failures outside any test included."""
    import time
    suite = reporting.only_matching(suite, options.patterns)
    runner = _Runner(stream=_Stream(), verbosity=options.verbosity)
    runner.buffer, runner.failfast = options.buffer, options.failfast
    if options.junit:
        base = getattr(runner, "resultclass", None) or Python25TextResult
        runner.resultclass = reporting.recording(base)
    started = time.time()
    result = runner.run(suite)
    outside = _failures_outside()
    if options.junit:
        reporting.write_junit(options.junit, result, time.time() - started, outside)
    return result.wasSuccessful() and not outside


def main():
    """Runs the tests of __main__ (or those named on the command line) and
    exits with 0 when all pass, else 1. Besides unittest.main's options
    (-v, -q, -f, -b, names, discover), -k PATTERN runs only the tests whose
    name matches and --junit-xml PATH (or $QORTEST_JUNIT) writes the
    results for a CI."""
    options, argv = reporting.take_options(sys.argv)
    suite = _tests_from_command_line(argv, _Loader())
    sys.exit(0 if _run(suite, options) else 1)


def discover(start=".", pattern="test*.py", top=None):
    """Finds the tests under `start` (files matching `pattern`), runs them and
    exits with 0 when all pass, else 1; the command line's -v, -q, -f, -b,
    -k and --junit-xml are taken as main takes them."""
    options, _ = reporting.take_options(sys.argv)
    suite = _Loader().discover(start, pattern=pattern, top_level_dir=top)
    sys.exit(0 if _run(suite, options) else 1)
