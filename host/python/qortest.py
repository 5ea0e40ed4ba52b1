"""qortest: unittest for GUI scripts that run inside qorhost.

    import qortest, qorsim

    class MyDialogTest(qortest.TestCase):
        def test_ok_closes(self):
            dlg = mydlg.Open()
            qorsim.click(dlg.ok._Wid)
            self.assertFalse(PyWindowProxy.PyIsShow(dlg._Wid))

    if __name__ == "__main__":
        qortest.main()

Tests are strict: a test fails when, while it ran (setUp, the test,
tearDown), the library logged a level-3 line (every one is a misuse or a
failed call: an id of no window, an object where an id belongs, an event
function that raised, an event for a window it does not know), a script
function it called raised, or the GUI reported a failure of its own (a
layout file missing or malformed, an unknown class). That is the test's one
report, whatever its own tearDown did after: each cause once, at the
author's file:line, naming the function called and quoting the library's
line. A test that means to provoke them says so:

    with self.expectLogged("NULL == ret"):    # the script raises, on purpose
        qorsim.click(button)
    with self.expectGuiFault("cannot be opened"):
        PyWindowProxy.PyCreateWndResFile(wid, "missing.json", 0)
    with self.allowLogged("NULL == pWnd"):    # may be refused, or not
        PyWindowProxy.PyShowQorWnd(maybe_gone, 0)

and a line checked with assertLogged or assertLogEquals is expected too.
assertShows(ctrl, text=..., checked=...) checks what a control shows, and
assertLooksLike(dialog, "name") how it looks, against the reference picture
pictures/name.svg beside the test (QORTEST_UPDATE_PICTURES=1 writes it).
A class with `strict = False` opts out. Every test also checks that no
call leaves a Python error pending and, on the debug interpreter,
assertNoLeak checks that a block of calls leaves sys.gettotalrefcount()
where it was.

Run a file with `qorhost test_x.py` (qortest.main()), or every test*.py
under a folder with `qorhost run.py` where run.py calls qortest.discover().

The kit runs on the game's Python 2.5 as on 2.7, and offers on both what
2.7's unittest has: the newer asserts, skipTest, addCleanup, class and
module fixtures, and qortest.skip, skipIf, skipUnless, expectedFailure and
SkipTest (2.5 has no class decorators: `Cls = qortest.skipIf(...)(Cls)`
after the class). to_json writes a layout where 2.5 has no json module.
"""
from __future__ import with_statement

import contextlib
import functools
import gc
import os
import re
import sys
import traceback
import types
import unittest
import warnings

import qorsim

HAS_REFCOUNT = hasattr(sys, "gettotalrefcount")

# The kit's frames are unittest's own: tracebacks leave them out, on 2.5 as
# on 2.7 (both read this name in a frame's globals).
__unittest = True

# Every level-3 line of the library's log tells of a misuse or a failed
# call: an id that names no window, an argument of the wrong type, an event
# function that raised (the call-failed line), an event for a window the
# library does not know.
FAILURE_LEVEL = 3
CALL_FAILED = re.compile(r"NULL == ret")

qorsim.watch(1)


def log_since(mark=0):
    """The (level, message) log lines after the first `mark` ones."""
    return qorsim.log()[mark:]


def _is_failure(report):
    if report[0] == "log":
        return report[1] == FAILURE_LEVEL
    return True  # every traceback and every report of the GUI


def _stem(path):
    return os.path.splitext(os.path.normcase(os.path.abspath(path)))[0]


def _kit_places():
    """Where frames are not the author's: the kit, unittest, contextlib, and
    the framework the library calls (script/gameclient/gui)."""
    places = [_stem(__file__), _stem(contextlib.__file__)]
    unit = _stem(unittest.__file__)
    places.append(os.path.dirname(unit) if unit.endswith("__init__") else unit)
    gui = sys.modules.get("script.gameclient.gui.PyWndBaseClass")
    if gui is not None and getattr(gui, "__file__", None):
        places.append(os.path.dirname(_stem(gui.__file__)))
    return places


def _authors_frame(stack):
    """The innermost (file, line, function) of the author's own code: the
    innermost frame that is none of the kit's; the innermost when all are."""
    if not stack:
        return None
    places = _kit_places()
    for frame in stack:
        stem = _stem(frame[0])
        if not [p for p in places if stem == p or stem.startswith(os.path.join(p, ""))]:
            return frame
    return stack[0]


_SCRIPT_CALL = re.compile(r"\b(Py[A-Z]\w*)\b")
_EVENT_CALL = re.compile(r"CWndPyHandler::(\w+)")


def _called(report):
    """The script function the report is about: the PyWindowProxy function
    that was called (named by the line, else read from the calling source
    line), or the event the library called; None when neither is known."""
    import linecache
    proxy = sys.modules.get("PyWindowProxy")
    names = proxy is not None and set(dir(proxy)) or set()
    kind, text = report[0], report[2]
    if kind == "log":
        event = _EVENT_CALL.search(text)
        if event:
            return "the event %s" % event.group(1)
        for name in _SCRIPT_CALL.findall(text):
            if name in names:
                return name
    stack = _stack(report)
    if stack and kind != "traceback":
        source = linecache.getline(stack[0][0], stack[0][1])
        called = [n for n in _SCRIPT_CALL.findall(source) if n in names]
        if called:
            return called[0]
    return None


def _stack(report):
    return len(report) > 4 and report[4] or ()


def _place(report):
    """'file:line (in function)' of the author's line, else the origin."""
    frame = _authors_frame(_stack(report))
    if frame is None:
        return report[3] or "no script frame"
    return "%s:%d (in %s)" % frame


def describe(report):
    """A report as a person reads it: the author's line, the script function
    called, and the library's text as it wrote it."""
    kind, level, text = report[:3]
    where = _place(report)
    called = _called(report)
    calling = called and (", calling %s" % called) or ""
    if kind == "traceback":
        return "%s: a script function the library called raised:\n%s" % (where,
                                                                         text.rstrip("\n"))
    if kind == "gui":
        return "%s%s: the GUI reported: QorGUI: %s" % (where, calling, text)
    return "%s%s: the library logged [%d] %r" % (where, calling, level, text)


def _causes(reports):
    """The reports grouped by cause: a traceback and the call-failed line
    the library logged for it, from the same place, are one."""
    causes = []
    for r in reports:
        last = causes and causes[-1] or None
        if last is not None and r[3] == last[0][3] and len(last) == 1:
            pair = sorted([last[0][0], r[0]])
            one_failed = [x for x in (last[0], r) if x[0] == "log" and CALL_FAILED.search(x[2])]
            if pair == ["log", "traceback"] and one_failed:
                last.append(r)
                continue
        causes.append([r])
    return causes


def describe_causes(reports):
    """Each cause once: the traceback, then the line it made the library log;
    a cause that came again from the same place, with how many times."""
    texts, counts = [], {}
    for cause in _causes(reports):
        tracebacks = [r for r in cause if r[0] == "traceback"]
        head = tracebacks and tracebacks[0] or cause[0]
        text = describe(head)
        for r in cause:
            if r is not head:
                text += "\n  and the library logged [%d] %r" % (r[1], r[2])
        if text not in counts:
            texts.append(text)
            counts[text] = 0
        counts[text] += 1
    return [counts[t] > 1 and ("%s\n  (%d times)" % (t, counts[t])) or t for t in texts]


def _failure_text(what, reports):
    causes = describe_causes(reports)
    count = len(causes)
    return "%s (%d cause%s):\n\n%s" % (what, count, count != 1 and "s" or "",
                                       "\n\n".join(causes))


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
        sys.stdout.write("\n%s\n" % _failure_text(
            "outside any test (a class's or a module's set-up or tear-down), the scripts or "
            "the GUI failed", found))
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
            raise AssertionError(_failure_text("%s.%s: the scripts or the GUI failed" %
                                               (cls.__name__, name), failures))

    fixture.__name__ = name
    return classmethod(fixture)


# ---- unittest as Python 2.7 has it, on the game's Python 2.5 ----
#
# The game embeds Python 2.5, whose unittest has no skips, expected
# failures, clean-ups, class or module fixtures, discovery, or the asserts
# 2.7 added (assertIn, assertIsNone, assertRaises as a with-block, ...).
# The kit's TestCase, main and discover offer them on both: on 2.7 they are
# unittest's own; on 2.5 the classes below, which follow 2.7's unittest, so
# that a test passes or fails alike on either.

try:
    from unittest.case import (SkipTest, _ExpectedFailure, _UnexpectedSuccess, expectedFailure,
                               skip, skipIf, skipUnless)
    NATIVE_UNITTEST = True
except ImportError:  # 2.5: unittest is one module, without these
    NATIVE_UNITTEST = False

    class SkipTest(Exception):
        """Raised in a test (or its setUp) to skip it."""

    class _ExpectedFailure(Exception):
        def __init__(self, exc_info):
            Exception.__init__(self)
            self.exc_info = exc_info

    class _UnexpectedSuccess(Exception):
        pass

    def skip(reason):
        """Skips the test method or the whole class, always."""
        def decorator(item):
            if not isinstance(item, (type, types.ClassType)):
                def skipper(*args, **kwargs):
                    raise SkipTest(reason)
                item = functools.wraps(item)(skipper)
            item.__unittest_skip__ = True
            item.__unittest_skip_why__ = reason
            return item
        return decorator

    def skipIf(condition, reason):
        if condition:
            return skip(reason)
        return lambda item: item

    def skipUnless(condition, reason):
        if not condition:
            return skip(reason)
        return lambda item: item

    def expectedFailure(func):
        def wrapper(*args, **kwargs):
            try:
                func(*args, **kwargs)
            except Exception:
                raise _ExpectedFailure(sys.exc_info())
            raise _UnexpectedSuccess
        return functools.wraps(func)(wrapper)

# Python 2.5 has no class decorators: a whole class is skipped by calling
# one after the class,
#     HostTests = qortest.skipUnless(HAVE_HOST, "needs the host")(HostTests)


def _safe_repr(obj, short=False):
    try:
        text = repr(obj)
    except Exception:
        text = object.__repr__(obj)
    if not short or len(text) < 80:
        return text
    return text[:80] + ' [truncated]...'


def _class_name(cls):
    return "%s.%s" % (cls.__module__, cls.__name__)


class _RaisesContext(object):
    """What assertRaises answers without a callable: a with-block that
    must raise, keeping the exception as .exception."""

    def __init__(self, expected, test, regexp=None):
        self.expected = expected
        self.failureException = test.failureException
        self.regexp = regexp

    def __enter__(self):
        return self

    def __exit__(self, exc_type, exc_value, tb):
        if exc_type is None:
            name = getattr(self.expected, "__name__", None) or str(self.expected)
            raise self.failureException("%s not raised" % name)
        if not issubclass(exc_type, self.expected):
            return False  # another exception goes on as an error
        if not isinstance(exc_value, exc_type):
            # 2.5 hands a with-block the exception as raised, not yet made:
            # `raise E` gives None, `raise E, "why"` the text.
            if exc_value is None:
                exc_value = exc_type()
            elif isinstance(exc_value, tuple):
                exc_value = exc_type(*exc_value)
            else:
                exc_value = exc_type(exc_value)
        self.exception = exc_value
        if self.regexp is not None and not self.regexp.search(str(exc_value)):
            raise self.failureException('"%s" does not match "%s"' %
                                        (self.regexp.pattern, str(exc_value)))
        return True


def _count_differences(first, second):
    """(count in first, count in second, element) where the counts differ;
    elements need not be hashable."""
    s, t = list(first), list(second)
    gone = object()
    differences = []
    for i, elem in enumerate(s):
        if elem is gone:
            continue
        in_s = in_t = 0
        for j in range(i, len(s)):
            if s[j] == elem:
                in_s += 1
                s[j] = gone
        for j, other in enumerate(t):
            if other == elem:
                in_t += 1
                t[j] = gone
        if in_s != in_t:
            differences.append((in_s, in_t, elem))
    for i, elem in enumerate(t):
        if elem is gone:
            continue
        in_t = 0
        for j in range(i, len(t)):
            if t[j] == elem:
                in_t += 1
                t[j] = gone
        differences.append((0, in_t, elem))
    return differences


class Python25TestCase(unittest.TestCase):
    """unittest.TestCase with what 2.7 added: the base of the kit's
    TestCase on Python 2.5 (on 2.7 it is unittest.TestCase itself)."""

    longMessage = False
    maxDiff = 80 * 8

    def __init__(self, methodName="runTest"):
        unittest.TestCase.__init__(self, methodName)
        self._cleanups = []
        self._resultForDoCleanups = None

    @classmethod
    def setUpClass(cls):
        "Runs once before the class's tests."

    @classmethod
    def tearDownClass(cls):
        "Runs once after the class's tests."

    def addCleanup(self, function, *args, **kwargs):
        """Calls function(*args, **kwargs) after tearDown (last added,
        first called), even when setUp failed."""
        self._cleanups.append((function, args, kwargs))

    def doCleanups(self):
        result = self._resultForDoCleanups
        ok = True
        while self._cleanups:
            function, args, kwargs = self._cleanups.pop(-1)
            try:
                function(*args, **kwargs)
            except KeyboardInterrupt:
                raise
            except:
                ok = False
                result.addError(self, sys.exc_info())
        return ok

    def skipTest(self, reason):
        raise SkipTest(reason)

    def _addSkip(self, result, reason):
        add_skip = getattr(result, "addSkip", None)
        if add_skip is not None:
            add_skip(self, reason)
        else:
            warnings.warn("TestResult has no addSkip method, skips not reported",
                          RuntimeWarning, 2)
            result.addSuccess(self)

    def run(self, result=None):
        if result is None:
            result = self.defaultTestResult()
        self._resultForDoCleanups = result
        result.startTest(self)
        method = getattr(self, self._testMethodName)
        if (getattr(self.__class__, "__unittest_skip__", False) or
                getattr(method, "__unittest_skip__", False)):
            try:
                why = (getattr(self.__class__, "__unittest_skip_why__", "") or
                       getattr(method, "__unittest_skip_why__", ""))
                self._addSkip(result, why)
            finally:
                result.stopTest(self)
            return
        try:
            success = False
            try:
                self.setUp()
            except SkipTest, e:
                self._addSkip(result, str(e))
            except KeyboardInterrupt:
                raise
            except:
                result.addError(self, sys.exc_info())
            else:
                try:
                    method()
                except KeyboardInterrupt:
                    raise
                except self.failureException:
                    result.addFailure(self, sys.exc_info())
                except _ExpectedFailure, e:
                    add = getattr(result, "addExpectedFailure", None)
                    if add is not None:
                        add(self, e.exc_info)
                    else:
                        warnings.warn("TestResult has no addExpectedFailure method, reporting "
                                      "as passes", RuntimeWarning)
                        result.addSuccess(self)
                except _UnexpectedSuccess:
                    add = getattr(result, "addUnexpectedSuccess", None)
                    if add is not None:
                        add(self)
                    else:
                        warnings.warn("TestResult has no addUnexpectedSuccess method, "
                                      "reporting as failures", RuntimeWarning)
                        result.addFailure(self, sys.exc_info())
                except SkipTest, e:
                    self._addSkip(result, str(e))
                except:
                    result.addError(self, sys.exc_info())
                else:
                    success = True
                try:
                    self.tearDown()
                except KeyboardInterrupt:
                    raise
                except:
                    result.addError(self, sys.exc_info())
                    success = False
            cleaned = self.doCleanups()
            if success and cleaned:
                result.addSuccess(self)
        finally:
            result.stopTest(self)

    def debug(self):
        self.setUp()
        getattr(self, self._testMethodName)()
        self.tearDown()
        while self._cleanups:
            function, args, kwargs = self._cleanups.pop(-1)
            function(*args, **kwargs)

    # ---- the asserts ----

    def _formatMessage(self, msg, standard):
        if not self.longMessage:
            return msg or standard
        if msg is None:
            return standard
        try:
            return "%s : %s" % (standard, msg)
        except UnicodeDecodeError:
            return "%s : %s" % (_safe_repr(standard), _safe_repr(msg))

    def _check(self, ok, msg, standard):
        if not ok:
            raise self.failureException(self._formatMessage(msg, standard))

    def assertTrue(self, expr, msg=None):
        self._check(expr, msg, "%s is not true" % _safe_repr(expr))

    def assertFalse(self, expr, msg=None):
        self._check(not expr, msg, "%s is not false" % _safe_repr(expr))

    assert_ = failUnless = assertTrue
    failIf = assertFalse

    def assertEqual(self, first, second, msg=None):
        self._check(first == second, msg, "%s != %s" % (_safe_repr(first), _safe_repr(second)))

    def assertNotEqual(self, first, second, msg=None):
        self._check(first != second, msg, "%s == %s" % (_safe_repr(first), _safe_repr(second)))

    assertEquals = failUnlessEqual = assertEqual
    assertNotEquals = failIfEqual = assertNotEqual

    def assertAlmostEqual(self, first, second, places=None, msg=None, delta=None):
        if first == second:
            return
        if delta is not None and places is not None:
            raise TypeError("specify delta or places not both")
        if delta is not None:
            self._check(abs(first - second) <= delta, msg, "%s != %s within %s delta" %
                        (_safe_repr(first), _safe_repr(second), _safe_repr(delta)))
        else:
            places = 7 if places is None else places
            self._check(round(abs(second - first), places) == 0, msg,
                        "%s != %s within %r places" % (_safe_repr(first), _safe_repr(second),
                                                       places))

    def assertNotAlmostEqual(self, first, second, places=None, msg=None, delta=None):
        if delta is not None and places is not None:
            raise TypeError("specify delta or places not both")
        if delta is not None:
            self._check(not (first == second) and abs(first - second) > delta, msg,
                        "%s == %s within %s delta" % (_safe_repr(first), _safe_repr(second),
                                                      _safe_repr(delta)))
        else:
            places = 7 if places is None else places
            self._check(not (first == second) and round(abs(second - first), places) != 0, msg,
                        "%s == %s within %r places" % (_safe_repr(first), _safe_repr(second),
                                                       places))

    assertAlmostEquals = failUnlessAlmostEqual = assertAlmostEqual
    assertNotAlmostEquals = failIfAlmostEqual = assertNotAlmostEqual

    def assertRaises(self, excClass, callableObj=None, *args, **kwargs):
        """Without a callable, a with-block that must raise excClass."""
        context = _RaisesContext(excClass, self)
        if callableObj is None:
            return context
        with context:
            callableObj(*args, **kwargs)

    failUnlessRaises = assertRaises

    def assertRaisesRegexp(self, expected_exception, expected_regexp, callable_obj=None,
                           *args, **kwargs):
        if expected_regexp is not None:
            expected_regexp = re.compile(expected_regexp)
        context = _RaisesContext(expected_exception, self, expected_regexp)
        if callable_obj is None:
            return context
        with context:
            callable_obj(*args, **kwargs)

    def assertIn(self, member, container, msg=None):
        self._check(member in container, msg, "%s not found in %s" %
                    (_safe_repr(member), _safe_repr(container)))

    def assertNotIn(self, member, container, msg=None):
        self._check(member not in container, msg, "%s unexpectedly found in %s" %
                    (_safe_repr(member), _safe_repr(container)))

    def assertIs(self, expr1, expr2, msg=None):
        self._check(expr1 is expr2, msg, "%s is not %s" % (_safe_repr(expr1), _safe_repr(expr2)))

    def assertIsNot(self, expr1, expr2, msg=None):
        self._check(expr1 is not expr2, msg, "unexpectedly identical: %s" % _safe_repr(expr1))

    def assertIsNone(self, obj, msg=None):
        self._check(obj is None, msg, "%s is not None" % _safe_repr(obj))

    def assertIsNotNone(self, obj, msg=None):
        self._check(obj is not None, msg, "unexpectedly None")

    def assertIsInstance(self, obj, cls, msg=None):
        self._check(isinstance(obj, cls), msg, "%s is not an instance of %r" %
                    (_safe_repr(obj), cls))

    def assertNotIsInstance(self, obj, cls, msg=None):
        self._check(not isinstance(obj, cls), msg, "%s is an instance of %r" %
                    (_safe_repr(obj), cls))

    def assertLess(self, a, b, msg=None):
        self._check(a < b, msg, "%s not less than %s" % (_safe_repr(a), _safe_repr(b)))

    def assertLessEqual(self, a, b, msg=None):
        self._check(a <= b, msg, "%s not less than or equal to %s" %
                    (_safe_repr(a), _safe_repr(b)))

    def assertGreater(self, a, b, msg=None):
        self._check(a > b, msg, "%s not greater than %s" % (_safe_repr(a), _safe_repr(b)))

    def assertGreaterEqual(self, a, b, msg=None):
        self._check(a >= b, msg, "%s not greater than or equal to %s" %
                    (_safe_repr(a), _safe_repr(b)))

    def assertRegexpMatches(self, text, expected_regexp, msg=None):
        if isinstance(expected_regexp, basestring):
            expected_regexp = re.compile(expected_regexp)
        if not expected_regexp.search(text):
            raise self.failureException("%s: %r not found in %r" %
                                        (msg or "Regexp didn't match", expected_regexp.pattern,
                                         text))

    def assertNotRegexpMatches(self, text, unexpected_regexp, msg=None):
        if isinstance(unexpected_regexp, basestring):
            unexpected_regexp = re.compile(unexpected_regexp)
        match = unexpected_regexp.search(text)
        if match:
            raise self.failureException("%s: %r matches %r in %r" %
                                        (msg or "Regexp matched", text[match.start():match.end()],
                                         unexpected_regexp.pattern, text))

    def assertSequenceEqual(self, seq1, seq2, msg=None, seq_type=None):
        if seq_type is not None:
            name = seq_type.__name__
            if not isinstance(seq1, seq_type):
                raise self.failureException("First sequence is not a %s: %s" %
                                            (name, _safe_repr(seq1)))
            if not isinstance(seq2, seq_type):
                raise self.failureException("Second sequence is not a %s: %s" %
                                            (name, _safe_repr(seq2)))
        else:
            name = "sequence"
        for which, seq in (("First", seq1), ("Second", seq2)):
            try:
                len(seq)
            except (TypeError, NotImplementedError):
                self.fail(self._formatMessage(msg, "%s %s has no length.    Non-sequence?" %
                                              (which, name)))
        if seq1 == seq2:
            return
        if len(seq1) == len(seq2) and seq_type is None and type(seq1) != type(seq2):
            try:
                if all(seq1[i] == seq2[i] for i in xrange(len(seq1))):
                    return  # the same items in sequences of different types
            except (TypeError, IndexError, NotImplementedError):
                pass
        self.fail(self._formatMessage(msg, "%ss differ: %s != %s" %
                                      (name.capitalize(), _safe_repr(seq1, True),
                                       _safe_repr(seq2, True))))

    def assertListEqual(self, list1, list2, msg=None):
        self.assertSequenceEqual(list1, list2, msg, seq_type=list)

    def assertTupleEqual(self, tuple1, tuple2, msg=None):
        self.assertSequenceEqual(tuple1, tuple2, msg, seq_type=tuple)

    def assertSetEqual(self, set1, set2, msg=None):
        try:
            only1 = set1.difference(set2)
        except TypeError, e:
            self.fail("invalid type when attempting set difference: %s" % e)
        except AttributeError, e:
            self.fail("first argument does not support set difference: %s" % e)
        try:
            only2 = set2.difference(set1)
        except TypeError, e:
            self.fail("invalid type when attempting set difference: %s" % e)
        except AttributeError, e:
            self.fail("second argument does not support set difference: %s" % e)
        if not (only1 or only2):
            return
        lines = []
        if only1:
            lines.append("Items in the first set but not the second:")
            lines.extend(repr(item) for item in only1)
        if only2:
            lines.append("Items in the second set but not the first:")
            lines.extend(repr(item) for item in only2)
        self.fail(self._formatMessage(msg, "\n".join(lines)))

    def assertDictEqual(self, d1, d2, msg=None):
        self.assertIsInstance(d1, dict, "First argument is not a dictionary")
        self.assertIsInstance(d2, dict, "Second argument is not a dictionary")
        self._check(d1 == d2, msg, "%s != %s" % (_safe_repr(d1, True), _safe_repr(d2, True)))

    def assertDictContainsSubset(self, expected, actual, msg=None):
        missing = [key for key in expected if key not in actual]
        mismatched = ["%s, expected: %s, actual: %s" % (_safe_repr(key), _safe_repr(value),
                                                        _safe_repr(actual[key]))
                      for key, value in expected.iteritems()
                      if key in actual and value != actual[key]]
        if not (missing or mismatched):
            return
        parts = []
        if missing:
            parts.append("Missing: %s" % ",".join(_safe_repr(m) for m in missing))
        if mismatched:
            parts.append("Mismatched values: %s" % ",".join(mismatched))
        self.fail(self._formatMessage(msg, "; ".join(parts)))

    def assertItemsEqual(self, expected_seq, actual_seq, msg=None):
        """The same elements, each as many times, in any order."""
        differences = _count_differences(expected_seq, actual_seq)
        if differences:
            self.fail(self._formatMessage(msg, "Element counts were not equal:\n" + "\n".join(
                "First has %d, Second has %d:  %r" % d for d in differences)))

    def assertMultiLineEqual(self, first, second, msg=None):
        self.assertIsInstance(first, basestring, "First argument is not a string")
        self.assertIsInstance(second, basestring, "Second argument is not a string")
        self._check(first == second, msg, "%s != %s" % (_safe_repr(first, True),
                                                        _safe_repr(second, True)))


class _ErrorHolder(object):
    """Stands for a class's or a module's fixture in a result."""

    failureException = None

    def __init__(self, description):
        self.description = description

    def id(self):
        return self.description

    def shortDescription(self):
        return None

    def __str__(self):
        return self.description

    def countTestCases(self):
        return 0


def _is_test(test):
    try:
        iter(test)
    except TypeError:
        return True
    return False


class Python25Suite(unittest.TestSuite):
    """A suite that runs the class and module fixtures (setUpClass,
    tearDownClass, setUpModule, tearDownModule) around their tests, as
    2.7's does."""

    def run(self, result):
        top = not getattr(result, "_testRunEntered", False)
        if top:
            result._testRunEntered = True
        for test in self:
            if getattr(result, "shouldStop", False):
                break
            if _is_test(test):
                self._tear_down_previous_class(test, result)
                self._module_fixture(test, result)
                self._class_set_up(test, result)
                result._previousTestClass = test.__class__
                if (getattr(test.__class__, "_classSetupFailed", False) or
                        getattr(result, "_moduleSetUpFailed", False)):
                    continue
            elif not isinstance(test, Python25Suite):
                # 2.5's own suite (from its loader, makeSuite, a load_tests)
                # would run its tests without their fixtures.
                test = Python25Suite(test)
            test(result)
        if top:
            self._tear_down_previous_class(None, result)
            self._module_tear_down(result)
            result._testRunEntered = False
        return result

    def _fixture_error(self, result, description):
        error = _ErrorHolder(description)
        add_skip = getattr(result, "addSkip", None)
        if add_skip is not None and isinstance(sys.exc_info()[1], SkipTest):
            add_skip(error, str(sys.exc_info()[1]))
        else:
            result.addError(error, sys.exc_info())

    def _class_set_up(self, test, result):
        cls = test.__class__
        if cls == getattr(result, "_previousTestClass", None):
            return
        if getattr(result, "_moduleSetUpFailed", False):
            return
        if getattr(cls, "__unittest_skip__", False):
            return
        try:
            cls._classSetupFailed = False
        except TypeError:  # a built-in type: a function made a test
            pass
        set_up = getattr(cls, "setUpClass", None)
        if set_up is not None:
            try:
                set_up()
            except Exception:
                cls._classSetupFailed = True
                self._fixture_error(result, "setUpClass (%s)" % _class_name(cls))

    def _previous_module(self, result):
        previous = getattr(result, "_previousTestClass", None)
        return previous.__module__ if previous is not None else None

    def _module_fixture(self, test, result):
        module = test.__class__.__module__
        if module == self._previous_module(result):
            return
        self._module_tear_down(result)
        result._moduleSetUpFailed = False
        set_up = getattr(sys.modules.get(module), "setUpModule", None)
        if set_up is not None:
            try:
                set_up()
            except Exception:
                result._moduleSetUpFailed = True
                self._fixture_error(result, "setUpModule (%s)" % module)

    def _module_tear_down(self, result):
        module = self._previous_module(result)
        if module is None or getattr(result, "_moduleSetUpFailed", False):
            return
        tear_down = getattr(sys.modules.get(module), "tearDownModule", None)
        if tear_down is not None:
            try:
                tear_down()
            except Exception:
                self._fixture_error(result, "tearDownModule (%s)" % module)

    def _tear_down_previous_class(self, test, result):
        previous = getattr(result, "_previousTestClass", None)
        if test is not None and test.__class__ == previous:
            return
        if (previous is None or getattr(previous, "_classSetupFailed", False) or
                getattr(result, "_moduleSetUpFailed", False) or
                getattr(previous, "__unittest_skip__", False)):
            return
        tear_down = getattr(previous, "tearDownClass", None)
        if tear_down is not None:
            try:
                tear_down()
            except Exception:
                self._fixture_error(result, "tearDownClass (%s)" % _class_name(previous))


def _failed_import(name, suite_class):
    """A test that fails with the import error of a test module that
    discovery found (its traceback in the message)."""
    error = ImportError("Failed to import test module: %s\n%s" % (name, traceback.format_exc()))

    def test_failure(self):
        raise error
    cls = type("ModuleImportFailure", (unittest.TestCase,), {name: test_failure})
    return suite_class((cls(name),))


def _failed_load_tests(name, error, suite_class):
    def test_failure(self):
        raise error
    cls = type("LoadTestsFailure", (unittest.TestCase,), {name: test_failure})
    return suite_class((cls(name),))


_MODULE_FILE = re.compile(r"[_a-z]\w*\.py$", re.IGNORECASE)


class Python25Loader(unittest.TestLoader):
    """A loader whose suites run class and module fixtures, that honours a
    module's load_tests, and that discovers, as 2.7's does."""

    suiteClass = Python25Suite
    _top_level_dir = None

    def loadTestsFromModule(self, module, use_load_tests=True):
        tests = self.suiteClass([self.loadTestsFromTestCase(obj) for obj in
                                 [getattr(module, name) for name in dir(module)]
                                 if isinstance(obj, type) and issubclass(obj, unittest.TestCase)])
        load_tests = getattr(module, "load_tests", None)
        if use_load_tests and load_tests is not None:
            try:
                return load_tests(self, tests, None)
            except Exception, e:
                return _failed_load_tests(module.__name__, e, self.suiteClass)
        return tests

    def loadTestsFromName(self, name, module=None):
        # 2.5's makes a method's test by the function's own name, not the
        # name it was reached by.
        parts = name.split(".")
        if module is None:
            tried = parts[:]
            while tried:
                try:
                    module = __import__(".".join(tried))
                    break
                except ImportError:
                    del tried[-1]
                    if not tried:
                        raise
            parts = parts[1:]
        parent, obj = None, module
        for part in parts:
            parent, obj = obj, getattr(obj, part)
        if isinstance(obj, types.ModuleType):
            return self.loadTestsFromModule(obj)
        if isinstance(obj, type) and issubclass(obj, unittest.TestCase):
            return self.loadTestsFromTestCase(obj)
        if (isinstance(obj, types.UnboundMethodType) and isinstance(parent, type) and
                issubclass(parent, unittest.TestCase)):
            return self.suiteClass([parent(parts[-1])])
        if isinstance(obj, unittest.TestSuite):
            return obj
        if hasattr(obj, "__call__"):
            test = obj()
            if isinstance(test, unittest.TestSuite):
                return test
            if isinstance(test, unittest.TestCase):
                return self.suiteClass([test])
            raise TypeError("calling %s returned %s, not a test" % (obj, test))
        raise TypeError("don't know how to make test from: %s" % obj)

    def discover(self, start_dir, pattern="test*.py", top_level_dir=None):
        if top_level_dir is None:
            top_level_dir = self._top_level_dir or start_dir
        top_level_dir = os.path.abspath(top_level_dir)
        if top_level_dir not in sys.path:
            sys.path.insert(0, top_level_dir)
        self._top_level_dir = top_level_dir
        start_dir = os.path.abspath(start_dir)
        if not os.path.isdir(start_dir) or (
                start_dir != top_level_dir and
                not os.path.isfile(os.path.join(start_dir, "__init__.py"))):
            raise ImportError("Start directory is not importable: %r" % start_dir)
        return self.suiteClass(list(self._find_tests(start_dir, pattern)))

    def _name_from_path(self, path):
        path = os.path.splitext(os.path.normpath(path))[0]
        top = os.path.join(self._top_level_dir, "")
        assert path.startswith(top), "Path must be within the project"
        return path[len(top):].replace(os.path.sep, ".")

    def _module(self, name):
        __import__(name)
        return sys.modules[name]

    def _find_tests(self, start_dir, pattern):
        import fnmatch
        for path in os.listdir(start_dir):
            full_path = os.path.join(start_dir, path)
            if os.path.isfile(full_path):
                if not _MODULE_FILE.match(path) or not fnmatch.fnmatch(path, pattern):
                    continue
                name = self._name_from_path(full_path)
                try:
                    module = self._module(name)
                except:
                    yield _failed_import(name, self.suiteClass)
                else:
                    found = os.path.splitext(os.path.abspath(getattr(module, "__file__",
                                                                     full_path)))[0]
                    if found.lower() != os.path.splitext(full_path)[0].lower():
                        raise ImportError(
                            "%r module incorrectly imported from %r. Expected %r. Is this "
                            "module globally installed?" % (os.path.splitext(path)[0],
                                                            os.path.dirname(found), start_dir))
                    yield self.loadTestsFromModule(module)
            elif os.path.isdir(full_path):
                if not os.path.isfile(os.path.join(full_path, "__init__.py")):
                    continue
                load_tests = tests = None
                if fnmatch.fnmatch(path, pattern):
                    package = self._module(self._name_from_path(full_path))
                    load_tests = getattr(package, "load_tests", None)
                    tests = self.loadTestsFromModule(package, use_load_tests=False)
                if load_tests is None:
                    if tests is not None:
                        yield tests
                    for test in self._find_tests(full_path, pattern):
                        yield test
                else:
                    try:
                        yield load_tests(self, tests, pattern)
                    except Exception, e:
                        yield _failed_load_tests(package.__name__, e, self.suiteClass)


class Python25TextResult(unittest._TextTestResult):
    """The text result, with skips, expected failures and unexpected
    successes."""

    def _is_relevant_tb_level(self, tb):
        # The layer's frames are unittest's own, as on 2.7: left out of tracebacks.
        return (tb.tb_frame.f_code in _LAYER_CODE or
                unittest._TextTestResult._is_relevant_tb_level(self, tb))

    def __init__(self, stream, descriptions, verbosity):
        unittest._TextTestResult.__init__(self, stream, descriptions, verbosity)
        self.skipped = []
        self.expectedFailures = []
        self.unexpectedSuccesses = []

    def _mark(self, long_word, letter):
        if self.showAll:
            self.stream.writeln(long_word)
        elif self.dots:
            self.stream.write(letter)
            self.stream.flush()

    def addSkip(self, test, reason):
        self.skipped.append((test, reason))
        self._mark("skipped %r" % (reason,), "s")

    def addExpectedFailure(self, test, err):
        self.expectedFailures.append((test, self._exc_info_to_string(err, test)))
        self._mark("expected failure", "x")

    def addUnexpectedSuccess(self, test):
        self.unexpectedSuccesses.append(test)
        self._mark("unexpected success", "u")


class Python25Runner(unittest.TextTestRunner):
    """The text runner, whose summary counts skips, expected failures and
    unexpected successes."""

    def _makeResult(self):
        return Python25TextResult(self.stream, self.descriptions, self.verbosity)

    def run(self, test):
        import time
        result = self._makeResult()
        started = time.time()
        test(result)
        taken = time.time() - started
        result.printErrors()
        self.stream.writeln(result.separator2)
        run = result.testsRun
        self.stream.writeln("Ran %d test%s in %.3fs" % (run, run != 1 and "s" or "", taken))
        self.stream.writeln()
        infos = []
        if not result.wasSuccessful():
            self.stream.write("FAILED")
            if result.failures:
                infos.append("failures=%d" % len(result.failures))
            if result.errors:
                infos.append("errors=%d" % len(result.errors))
        else:
            self.stream.write("OK")
        for what, items in (("skipped", result.skipped),
                            ("expected failures", result.expectedFailures),
                            ("unexpected successes", result.unexpectedSuccesses)):
            if items:
                infos.append("%s=%d" % (what, len(items)))
        if infos:
            self.stream.writeln(" (%s)" % ", ".join(infos))
        else:
            self.stream.write("\n")
        return result


_USAGE = """\
Usage: %(prog)s [options] [test] [...]

Options:
  -h, --help       Show this message
  -v, --verbose    Verbose output
  -q, --quiet      Minimal output
  -f, --failfast   Stop on first failure
  -c, --catch      Catch control-C and display results
  -b, --buffer     Buffer stdout and stderr during test runs

Examples:
  %(prog)s                               - run default set of tests
  %(prog)s MyTestSuite                   - run suite 'MyTestSuite'
  %(prog)s MyTestCase.testSomething      - run MyTestCase.testSomething
  %(prog)s MyTestCase                    - run all 'test*' test methods
                                               in MyTestCase
"""


def _tests_from_command_line(argv, loader, module=None):
    """What unittest.main of 2.7, given a runner, runs for this command line
    (the tests of `module`, by default __main__): options that only a
    runner it made itself would take are accepted and do nothing, as
    there."""
    import getopt
    prog = os.path.basename(argv[0])

    def usage(msg=None):
        if msg:
            print msg
        print _USAGE % {"prog": prog}
        sys.exit(2)

    if len(argv) > 1 and argv[1].lower() == "discover":
        import optparse
        parser = optparse.OptionParser(prog="%s discover" % prog)
        for short, long_name, dest, default in (("-s", "--start-directory", "start", "."),
                                                ("-p", "--pattern", "pattern", "test*.py"),
                                                ("-t", "--top-level-directory", "top", None)):
            parser.add_option(short, long_name, dest=dest, default=default)
        for short, long_name in (("-v", "--verbose"), ("-f", "--failfast"), ("-c", "--catch"),
                                 ("-b", "--buffer")):
            parser.add_option(short, long_name, action="store_true", default=False)
        options, args = parser.parse_args(argv[2:])
        if len(args) > 3:
            usage()
        for name, value in zip(("start", "pattern", "top"), args):
            setattr(options, name, value)
        return loader.discover(options.start, options.pattern, options.top)
    try:
        options, names = getopt.getopt(argv[1:], "hHvqfcb",
                                       ["help", "verbose", "quiet", "failfast", "catch", "buffer"])
    except getopt.error, msg:
        usage(msg)
    if [o for o, _ in options if o in ("-h", "-H", "--help")]:
        usage()
    if module is None:
        module = sys.modules["__main__"]
    if names:
        return loader.loadTestsFromNames(names, module)
    return loader.loadTestsFromModule(module)


def _code_of(*classes):
    codes = set()
    for cls in classes:
        for name in dir(cls):
            func = getattr(getattr(cls, name), "im_func", None)
            if func is not None and func.func_globals is globals():
                codes.add(func.func_code)
    return codes


_LAYER_CODE = _code_of(Python25TestCase, _RaisesContext, Python25Suite)

if NATIVE_UNITTEST:
    _BaseTestCase = unittest.TestCase
    _Loader = unittest.TestLoader
    _Runner = unittest.TextTestRunner
else:
    _BaseTestCase = Python25TestCase
    _Loader = Python25Loader
    _Runner = Python25Runner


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


def _outcome_line(exc_info):
    """An error's last line, at the author's line of its traceback."""
    exc_type, value, tb = exc_info
    frames = traceback.extract_tb(tb)
    places = _kit_places()
    own = [f for f in frames
           if not [p for p in places if _stem(f[0]) == p or
                   _stem(f[0]).startswith(os.path.join(p, ""))]]
    where = own and ("%s:%d (in %s): " % own[-1][:3]) or ""
    return where + "".join(traceback.format_exception_only(exc_type, value)).strip()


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


class _StrictFixtures(type):
    def __init__(cls, name, bases, namespace):
        type.__init__(cls, name, bases, namespace)
        for fixture in ("setUpClass", "tearDownClass"):
            if fixture in namespace:
                setattr(cls, fixture, _checked_fixture(getattr(cls, fixture).im_func, fixture))


class TestCase(_BaseTestCase):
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
        _note_outside(qorsim.take_reports())  # what came before is not the test's own
        self._pending = []
        saved = sys.__excepthook__
        if self.strict:
            # The library prints a script's traceback as it goes on; the
            # report holds it, and the progress line stays the test's. A
            # test that put streams of its own in place reads it there.
            streams = (sys.stdout, sys.stderr)

            def quiet(*exc_info):
                if (sys.stdout, sys.stderr) != streams:
                    saved(*exc_info)

            sys.__excepthook__ = quiet
        try:
            return _BaseTestCase.run(self, _Gate(result, self))
        finally:
            sys.__excepthook__ = saved

    def _settle(self, result, held):
        """The test's end: its reports decide what `result` hears."""
        reports = self._drain()
        self._pending = []
        pending = qorsim.pending_error()
        failures = []
        if self.strict:
            tolerated = [re.compile(p) for p in self.tolerated]
            failures = [r for r in reports
                        if _is_failure(r) and not [t for t in tolerated if t.search(r[2])]]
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
                         "\n".join("  " + line for line in followed))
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
        pending.extend(qorsim.take_reports())
        return pending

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
            self._pending[block_start[0]:] = [
                r for r in block
                if not (r[0] == "log" and r[1] == level and (rx is None or rx.search(r[2])))]

        return allowed()

    # ---- what a control shows ----

    def assertShows(self, ctrl, msg=None, **expected):
        """The control (a script window or an id) shows what the keywords
        say, and only those are checked: text, enabled, visible, checked
        (a check button's 0 or 1), selected (an item window's bool; a list's
        or a combo box's index, -1 for none), pos (a progress or a scroll
        bar's). Read from the GUI itself, by no call of the library."""
        wid = getattr(ctrl, "_Wid", ctrl)
        shown = qorsim.shows(wid)
        known = ("text", "enabled", "visible", "checked", "selected", "pos")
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
            if key in ("enabled", "visible") or (key == "selected" and isinstance(got, bool)):
                want = bool(want)
            if want != got:
                wrong.append("  %s: expected %s, shows %s" % (key, _safe_repr(want),
                                                              _safe_repr(got)))
        if wrong:
            standard = "%s #%d %r shows otherwise:\n%s" % (shown["class"], wid, shown["text"],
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
            _remove(new, diff)  # what an earlier failure left is no longer true
            return
        if _updating_pictures():
            if not os.path.isdir(folder):
                os.makedirs(folder)
            _write(reference, now)
            _remove(new, diff)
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
        else:
            text, differing = picture_difference(old, now, name)
            _write(diff, text)
            windows = differing and ("in %d window%s (%s)" % (
                len(differing), len(differing) != 1 and "s" or "", ", ".join(differing))) \
                or "outside the windows"
            standard = ("the picture differs from %s %s:\n  now:        %s\n"
                        "  difference: %s\n  %s=1 makes the picture now the reference"
                        % (_shown_path(reference), windows, _shown_path(new),
                           _shown_path(diff), UPDATE_PICTURES))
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
        self._pending[:] = [r for r in pending if not (r in declared or (
            r[0] == "traceback" and r[3] in places))]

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


# ---- reference pictures ----

UPDATE_PICTURES = "QORTEST_UPDATE_PICTURES"
_PICTURE_NAME = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_.-]*$")


def _updating_pictures():
    return os.environ.get(UPDATE_PICTURES, "") not in ("", "0")


def _pictures_folder(test):
    if test.pictures:
        return test.pictures
    module = sys.modules.get(test.__class__.__module__)
    path = getattr(module, "__file__", None)
    here = path and os.path.dirname(os.path.abspath(path)) or os.getcwd()
    return os.path.join(here, "pictures")


def _shown_path(path):
    """A path as the author reads it: from the current folder when under it."""
    here = os.getcwd() + os.sep
    return path.startswith(here) and path[len(here):] or path


def _read(path):
    try:
        f = open(path, "rb")
    except IOError:
        return None
    try:
        return f.read()
    finally:
        f.close()


def _write(path, text):
    f = open(path, "wb")
    try:
        f.write(text)
    finally:
        f.close()


def _remove(*paths):
    for path in paths:
        if os.path.exists(path):
            os.remove(path)


_WINDOW = re.compile(r'<g class="wnd[^"]*"[^>]*>')
_ATTRIBUTE = re.compile(r'([\w-]+)="([^"]*)"')
_CLIP_BOX = re.compile(r'<clipPath id="c\d+"><rect x="(-?\d+)" y="(-?\d+)" '
                       r'width="(\d+)" height="(\d+)"')
_CLIP_ID = re.compile(r'(id="|url\(#)c\d+')
_VIEW_BOX = re.compile(r'viewBox="(-?\d+) (-?\d+) (\d+) (\d+)"')


def picture_windows(svg):
    """The windows of a picture, in drawing order: dicts of key (the place in
    the tree), name, class, box (x, y, width, height) and the drawing
    (clip numbers aside, which shift when a window comes or goes)."""
    starts = [m.start() for m in _WINDOW.finditer(svg)]
    end = svg.rfind("</svg>")
    found = []
    for k in range(len(starts)):
        chunk = svg[starts[k]:k + 1 < len(starts) and starts[k + 1] or end]
        attrs = dict(_ATTRIBUTE.findall(_WINDOW.match(chunk).group(0)))
        box = _CLIP_BOX.search(chunk)
        found.append({"key": attrs.get("data-key", str(k)), "name": attrs.get("data-name", ""),
                      "class": attrs.get("data-class", ""),
                      "box": box and tuple([int(v) for v in box.groups()]) or (0, 0, 0, 0),
                      "drawing": _CLIP_ID.sub(r"\1c", chunk)})
    return found


def _inner(svg, prefix):
    """What a picture draws, its clip ids made its own within another."""
    body = svg[svg.index(">", svg.index("<svg")) + 1:svg.rfind("</svg>")]
    return body.replace('id="c', 'id="%sc' % prefix).replace("url(#c", "url(#%sc" % prefix)


def _marks(windows, keys, colour, dashed=""):
    out = []
    for w in windows:
        if w["key"] in keys:
            x, y, width, height = w["box"]
            out.append('<rect class="changed" data-key="%s" x="%d" y="%d" width="%d" height="%d" '
                       'fill="%s" fill-opacity="0.18" stroke="%s" stroke-width="3"%s/>\n'
                       % (w["key"], x - 1, y - 1, width + 2, height + 2, colour, colour, dashed))
    return "".join(out)


def picture_difference(old, new, name="picture"):
    """The difference of two pictures as an SVG: the reference and the
    picture now side by side, the windows that differ marked on both (one
    only in the reference dashed red, one only now green). Answers the SVG
    text and the names of the windows that differ."""
    before, after = picture_windows(old), picture_windows(new)
    was = dict([(w["key"], w) for w in before])
    now = dict([(w["key"], w) for w in after])
    changed = [k for k in now if k in was and now[k]["drawing"] != was[k]["drawing"]]
    gone = [k for k in was if k not in now]
    came = [k for k in now if k not in was]
    differing = []
    for w in after + [w for w in before if w["key"] in gone]:
        if w["key"] in changed or w["key"] in gone or w["key"] in came:
            label = w["name"] or "%s %s" % (w["class"], w["key"])
            if w["key"] in gone:
                label += " (gone)"
            elif w["key"] in came:
                label += " (new)"
            differing.append(label)
    boxes = []
    for svg in (old, new):
        m = _VIEW_BOX.search(svg)
        boxes.append(m and tuple([int(v) for v in m.groups()]) or (0, 0, 320, 200))
    gap, head = 24, 44
    width = boxes[0][2] + gap + boxes[1][2]
    height = head + max(boxes[0][3], boxes[1][3])
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
           '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d" '
           'font-family="DejaVu Sans, Noto Sans CJK SC, sans-serif">\n'
           % (width, height, width, height),
           '<rect x="0" y="0" width="%d" height="%d" fill="#ffffff"/>\n' % (width, height),
           '<text x="8" y="16" font-size="12" font-weight="bold">the reference: %s.svg</text>\n'
           % _xml(name),
           '<text x="%d" y="16" font-size="12" font-weight="bold">now: %s.new.svg</text>\n'
           % (boxes[0][2] + gap, _xml(name)),
           '<text x="8" y="34" font-size="11" fill="#c0007a">%s</text>\n'
           % _xml(differing and "differ: " + ", ".join(differing)
                  or "the windows agree; the picture differs outside them")]
    for k, (svg, windows, prefix, x) in enumerate([(old, before, "r", 0),
                                                   (new, after, "n", boxes[0][2] + gap)]):
        vx, vy, vw, vh = boxes[k]
        out.append('<svg x="%d" y="%d" width="%d" height="%d" viewBox="%d %d %d %d">\n'
                   % (x, head, vw, vh, vx, vy, vw, vh))
        out.append(_inner(svg, prefix))
        out.append(_marks(windows, changed, "#e0008a"))
        out.append(k == 0 and _marks(windows, gone, "#d00000", ' stroke-dasharray="6 3"')
                   or _marks(windows, came, "#00a040"))
        out.append("</svg>\n")
    out.append("</svg>\n")
    return "".join(out), differing


def _xml(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


_JSON_ESCAPES = {'\\': '\\\\', '"': '\\"', '\b': '\\b', '\f': '\\f', '\n': '\\n',
                 '\r': '\\r', '\t': '\\t'}
_JSON_SPECIAL = re.compile(u'([\\\\"]|[^\\ -~])')


def _json_escape(match):
    char = match.group(0)
    if char in _JSON_ESCAPES:
        return _JSON_ESCAPES[char]
    code = ord(char)
    if code < 0x10000:
        return '\\u%04x' % code
    code -= 0x10000  # a wide build's character: two halves, as on a narrow build
    return '\\u%04x\\u%04x' % (0xd800 | (code >> 10), 0xdc00 | (code & 0x3ff))


def to_json(value, encoding="utf-8"):
    """`value` (dicts, lists, tuples, strings, numbers, booleans, None) as
    JSON text, as json.dumps(value, encoding=encoding) writes it: byte
    strings are decoded with `encoding`, and what is not printable ASCII is
    escaped. The game's Python 2.5 has no json module; layouts that tests
    make are written with this."""
    if isinstance(value, basestring):
        if isinstance(value, str):
            value = value.decode(encoding)
        return '"' + str(_JSON_SPECIAL.sub(_json_escape, value)) + '"'
    if value is None:
        return "null"
    if value is True:
        return "true"
    if value is False:
        return "false"
    if isinstance(value, (int, long)):
        return str(value)
    if isinstance(value, float):
        if value != value:
            return "NaN"
        if value in (1e400, -1e400):
            return "Infinity" if value > 0 else "-Infinity"
        return repr(value)
    if isinstance(value, (list, tuple)):
        return "[" + ", ".join([to_json(item, encoding) for item in value]) + "]"
    if isinstance(value, dict):
        items = []
        for key, item in value.iteritems():
            if isinstance(key, float) or key is None:
                key = to_json(key)
            elif isinstance(key, (int, long)):
                key = str(key)  # True too, as json's own encoder writes it
            elif not isinstance(key, basestring):
                raise TypeError("key %r is not a string" % (key,))
            items.append(to_json(key, encoding) + ": " + to_json(item, encoding))
        return "{" + ", ".join(items) + "}"
    raise TypeError("%r is not JSON serializable" % (value,))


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
    runner = _Runner(stream=_Stream(), verbosity=2)
    if NATIVE_UNITTEST:
        result = unittest.main(exit=False, testRunner=runner).result
    else:
        result = runner.run(_tests_from_command_line(sys.argv, _Loader()))
    outside = _failures_outside()
    sys.exit(0 if result.wasSuccessful() and not outside else 1)


def discover(start=".", pattern="test*.py", top=None):
    """Finds the tests under `start` (files matching `pattern`), runs them and
    exits with 0 when all pass, else 1."""
    suite = _Loader().discover(start, pattern=pattern, top_level_dir=top)
    runner = _Runner(stream=_Stream(), verbosity=2)
    result = runner.run(suite)
    outside = _failures_outside()
    sys.exit(0 if result.wasSuccessful() and not outside else 1)


def layout_file(layout, name="dialog.json"):
    """Writes `layout` (a dialog as the GUI's layout files hold it) as JSON
    to a file `name` in a folder of its own, and answers the file's path;
    the folder goes when the process ends. For tests that make their own
    dialogs: `path = qortest.layout_file(DIALOG)`, then `wnd.load(path)`."""
    import atexit
    import shutil
    import tempfile
    folder = tempfile.mkdtemp(prefix="qor_layout_")
    atexit.register(shutil.rmtree, folder, True)
    path = os.path.join(folder, name)
    f = open(path, "w")
    try:
        f.write(to_json(layout))
    finally:
        f.close()
    return path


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
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            f.write(to_json(desc))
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
        self._declare(lines)
        return match.group(1)


def run_script(path):
    """Runs a dialog's script as `qorhost --window` runs it: as __main__,
    in a namespace of its own, its folder first on sys.path."""
    path = os.path.abspath(path)
    folder = os.path.dirname(path)
    if folder not in sys.path:
        sys.path.insert(0, folder)
    namespace = {"__name__": "__main__", "__file__": path, "__builtins__": __builtins__}
    execfile(path, namespace)
    return namespace


class SessionTest(TestCase):
    """A person's session with a dialog, as `qorhost --window --record`
    writes it: setUp runs the class's `script` (a path from the test file's
    folder) as the window ran it, the gestures name controls by their
    layout paths below the root window ("party_dialog/add"; "" is the root,
    with the point on the screen), and tearDown deletes the script windows
    the run listed."""

    script = None

    def setUp(self):
        TestCase.setUp(self)
        from script.gameclient.gui import PyGUIProxy
        self._listed_before = dict(PyGUIProxy.GetWndList())
        qorsim.hover(None)
        path = self.script
        if not os.path.isabs(path):
            module = sys.modules.get(self.__class__.__module__)
            here = os.path.dirname(os.path.abspath(getattr(module, "__file__", "") or "."))
            path = os.path.join(here, path)
        self.namespace = run_script(path)

    def tearDown(self):
        from script.gameclient.gui import PyGUIProxy
        qorsim.hover(None)
        listed = PyGUIProxy.GetWndList()
        for wid in sorted(listed.keys(), reverse=True):  # children before their dialogs
            wnd = listed[wid]
            if self._listed_before.get(wid) is not wnd and PyGUIProxy.FindWnd(wid) is wnd:
                wnd.delete()
        gc.collect()
        TestCase.tearDown(self)

    def find(self, path):
        """The id of the control at a layout path below the root window."""
        if not path:
            return qorsim.root()
        return qorsim.find(qorsim.root(), path)

    def _id(self, ctrl):
        if isinstance(ctrl, basestring):
            return self.find(ctrl)
        return getattr(ctrl, "_Wid", ctrl)

    def _at(self, gesture, ctrl, x, y):
        if x is None:
            return gesture(self._id(ctrl))
        return gesture(self._id(ctrl), x, y)

    def click(self, ctrl, x=None, y=None):
        return self._at(qorsim.click, ctrl, x, y)

    def double_click(self, ctrl, x=None, y=None):
        return self._at(qorsim.double_click, ctrl, x, y)

    def right_click(self, ctrl, x=None, y=None):
        return self._at(qorsim.right_click, ctrl, x, y)

    def drag(self, ctrl, start, end, steps=5):
        return qorsim.drag(self._id(ctrl), start, end, steps)

    def wheel(self, ctrl, delta, x=None, y=None):
        wid = self._id(ctrl)
        if x is None:
            return qorsim.wheel(wid, delta)
        return qorsim.wheel(wid, delta, x, y)

    def type_text(self, ctrl, text):
        return qorsim.type_text(self._id(ctrl), text)

    def key(self, ctrl, keys):
        return qorsim.key(self._id(ctrl), keys)

    def assertShows(self, ctrl, msg=None, **expected):
        TestCase.assertShows(self, self._id(ctrl), msg, **expected)

    def assertGone(self, path, msg=None):
        """No control is at the layout path any more."""
        try:
            wid = self.find(path)
        except LookupError:
            return
        standard = "%r is still there (%s #%d)" % (path, qorsim.shows(wid)["class"], wid)
        self.fail(msg and ("%s\n%s" % (standard, msg)) or standard)
