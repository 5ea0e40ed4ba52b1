"""unittest as Python 2.7 has it, on the game's Python 2.5: the test case.

The game embeds Python 2.5, whose unittest has no skips, expected
failures, clean-ups, class or module fixtures, discovery, or the asserts
2.7 added (assertIn, assertIsNone, assertRaises as a with-block, ...).
The kit's TestCase, main and discover offer them on both: on 2.7 they are
unittest's own; on 2.5 the classes here and in qortest.runner25 (the suite,
the loader, the runner), which follow 2.7's unittest, so that a test passes
or fails alike on either.
"""
from __future__ import absolute_import, with_statement

import functools
import re
import sys
import types
import unittest
import warnings

# The kit's frames are unittest's own: tracebacks leave them out.
__unittest = True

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


# The base of the kit's TestCase: unittest's own where it has what 2.7 added.
if NATIVE_UNITTEST:
    _BaseTestCase = unittest.TestCase
else:
    _BaseTestCase = Python25TestCase
