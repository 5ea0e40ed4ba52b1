"""unittest as Python 2.7 has it, on the game's Python 2.5: the suite that
runs class and module fixtures, the loader that discovers, the text runner
that reports skips and expected failures, and unittest.main's command line
(the test case is qortest.case25's)."""
from __future__ import absolute_import

import os
import re
import sys
import traceback
import types
import unittest

from qortest.case25 import NATIVE_UNITTEST, Python25TestCase, SkipTest, _RaisesContext

# The kit's frames are unittest's own: tracebacks leave them out.
__unittest = True


def _class_name(cls):
    return "%s.%s" % (cls.__module__, cls.__name__)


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
        self.buffer = False
        self.failfast = False
        self._stdout_buffer = self._stderr_buffer = None
        self._mirror = False

    # -b, as 2.7's: a test's output is kept, and shown only when it fails,
    # after its progress line and in its report.

    def startTest(self, test):
        unittest._TextTestResult.startTest(self, test)
        self._mirror = False
        if self.buffer:
            import StringIO
            self._original = (sys.stdout, sys.stderr)
            self._stdout_buffer, self._stderr_buffer = StringIO.StringIO(), StringIO.StringIO()
            sys.stdout, sys.stderr = self._stdout_buffer, self._stderr_buffer

    def stopTest(self, test):
        if self.buffer and self._stdout_buffer is not None:
            out, err = self._stdout_buffer.getvalue(), self._stderr_buffer.getvalue()
            sys.stdout, sys.stderr = self._original
            if self._mirror:
                for text, what, stream in ((out, "Stdout", sys.stdout), (err, "Stderr", sys.stderr)):
                    if text:
                        stream.write("\n%s:\n%s" % (what, text.endswith("\n") and text or text + "\n"))
            self._stdout_buffer = self._stderr_buffer = None
        self._mirror = False
        unittest._TextTestResult.stopTest(self, test)

    def _exc_info_to_string(self, err, test):
        text = unittest._TextTestResult._exc_info_to_string(self, err, test)
        if self.buffer and self._stdout_buffer is not None:
            for what, buf in (("Stdout", self._stdout_buffer), ("Stderr", self._stderr_buffer)):
                captured = buf.getvalue()
                if captured:
                    text += "\n%s:\n%s" % (what, captured.endswith("\n") and captured
                                           or captured + "\n")
        return text

    def addError(self, test, err):
        unittest._TextTestResult.addError(self, test, err)
        self._mirror = True
        self._stop_if_failfast()

    def addFailure(self, test, err):
        unittest._TextTestResult.addFailure(self, test, err)
        self._mirror = True
        self._stop_if_failfast()

    def _stop_if_failfast(self):
        if self.failfast:
            self.stop()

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
        self._stop_if_failfast()


class Python25Runner(unittest.TextTestRunner):
    """The text runner, whose summary counts skips, expected failures and
    unexpected successes."""

    resultclass = None
    buffer = False
    failfast = False

    def _makeResult(self):
        result = (self.resultclass or Python25TextResult)(self.stream, self.descriptions,
                                                          self.verbosity)
        result.buffer, result.failfast = self.buffer, self.failfast
        return result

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
    """The code of the methods each class's own module defines (not those
    it inherits from unittest)."""
    codes = set()
    for cls in classes:
        own = vars(sys.modules[cls.__module__])
        for name in dir(cls):
            func = getattr(getattr(cls, name), "im_func", None)
            if func is not None and func.func_globals is own:
                codes.add(func.func_code)
    return codes


_LAYER_CODE = _code_of(Python25TestCase, _RaisesContext, Python25Suite)

# What the kit's main and discover run with: unittest's own where it has
# what 2.7 added.
if NATIVE_UNITTEST:
    _Loader = unittest.TestLoader
    _Runner = unittest.TextTestRunner
else:
    _Loader = Python25Loader
    _Runner = Python25Runner
