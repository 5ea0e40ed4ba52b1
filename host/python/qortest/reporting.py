"""The run's command line beyond unittest.main's, and its report for a CI:
-b (a passing test's output dropped), -f, -q, -v, -k PATTERN (only the
tests whose name matches, as later unittests have it), and --junit-xml PATH
(or $QORTEST_JUNIT): one testsuite, a testcase per test, its failure, error
or skip told by the kit's report. Written by hand: the game's 2.5 may lack
the xml modules, and the file must be the same from either."""
from __future__ import absolute_import

import fnmatch
import os
import re
import sys
import time
import unittest

# The kit's frames are unittest's own: tracebacks leave them out.
__unittest = True

JUNIT = "QORTEST_JUNIT"

KIT_USAGE = """\
The kit's own options (before or among unittest's):
  -k PATTERN         Only run tests whose name matches PATTERN: a substring,
                     or a shell pattern when it holds *, ? or [ (any number)
  --junit-xml PATH   Also write the results as JUnit XML to PATH
                     (or set $QORTEST_JUNIT)
"""


class Options(object):
    verbosity = 2
    buffer = False
    failfast = False
    junit = None

    def __init__(self):
        self.patterns = []


def take_options(argv):
    """The kit's options read from argv; answers (Options, the argv left for
    unittest.main's command line, without -k and --junit-xml)."""
    options = Options()
    rest = argv[:1]
    args = argv[1:]
    k = 0
    while k < len(args):
        arg = args[k]
        k += 1
        if arg == "--":
            rest.extend(args[k - 1:])
            break
        if arg == "-k" or arg == "--junit-xml":
            if k >= len(args):
                sys.stdout.write("option %s requires an argument\n%s" % (arg, KIT_USAGE))
                sys.exit(2)
            value = args[k]
            k += 1
        elif arg.startswith("-k") and not arg.startswith("--"):
            arg, value = "-k", arg[2:]
        elif arg.startswith("--junit-xml="):
            arg, value = "--junit-xml", arg[len("--junit-xml="):]
        else:
            rest.append(arg)
            if arg in ("-h", "-H", "--help"):
                sys.stdout.write(KIT_USAGE + "\n")
            _flags(arg, options)
            continue
        if arg == "-k":
            options.patterns.append(value)
        else:
            options.junit = value
    if options.junit is None and os.environ.get(JUNIT):
        options.junit = os.environ[JUNIT]
    return options, rest


def _flags(arg, options):
    """unittest.main's flags, as the kit's runner takes them."""
    if arg in ("--verbose", "--quiet", "--buffer", "--failfast"):
        letters = arg[2]
    elif arg.startswith("-") and not arg.startswith("--") and re.match(r"^-[hHvqfcb]+$", arg):
        letters = arg[1:]
    else:
        return
    for letter in letters:
        if letter == "v":
            options.verbosity = 2
        elif letter == "q":
            options.verbosity = 0
        elif letter == "b":
            options.buffer = True
        elif letter == "f":
            options.failfast = True


def _matches(test, patterns):
    name = test.id()
    for pattern in patterns:
        if not [c for c in "*?[" if c in pattern]:
            pattern = "*%s*" % pattern
        if fnmatch.fnmatchcase(name, pattern):
            return True
    return False


def only_matching(suite, patterns):
    """The suite with only the tests whose id matches one pattern; a test
    that stands for a module that failed to import is kept."""
    if not patterns:
        return suite
    kept = []
    for test in suite:
        try:
            iter(test)
        except TypeError:
            kind = test.__class__.__name__
            if kind in ("ModuleImportFailure", "LoadTestsFailure", "_FailedTest") or \
                    _matches(test, patterns):
                kept.append(test)
        else:
            kept.append(only_matching(test, patterns))
    return suite.__class__(kept)


class _Recording(object):
    """A result that also keeps, for the JUnit file, each test's outcome and
    how long it took."""

    def _cases(self):
        if not hasattr(self, "_junit"):
            self._junit, self._started = [], {}
        return self._junit

    def startTest(self, test):
        self._cases()
        self._started[id(test)] = time.time()
        self._outcome = None
        super(_Recording, self).startTest(test)

    def stopTest(self, test):
        super(_Recording, self).stopTest(test)
        started = self._started.pop(id(test), None)
        taken = started is not None and time.time() - started or 0.0
        self._cases().append((test, taken, self._outcome))

    def _note(self, test, kind, text):
        if id(test) in getattr(self, "_started", {}):
            self._outcome = (kind, text)
        else:  # a class's or a module's fixture: no startTest
            self._cases().append((test, 0.0, (kind, text)))

    def addError(self, test, err):
        super(_Recording, self).addError(test, err)
        self._note(test, "error", self.errors[-1][1])

    def addFailure(self, test, err):
        super(_Recording, self).addFailure(test, err)
        self._note(test, "failure", self.failures[-1][1])

    def addSkip(self, test, reason):
        super(_Recording, self).addSkip(test, reason)
        self._note(test, "skipped", reason)

    def addUnexpectedSuccess(self, test):
        super(_Recording, self).addUnexpectedSuccess(test)
        self._note(test, "failure", "unexpected success: the test was expected to fail")


def recording(result_class):
    """`result_class` that also keeps what the JUnit file tells."""
    return type("Recording" + result_class.__name__, (_Recording, result_class), {})


_NOT_XML = re.compile(u"[^\u0009\u000a\u000d\u0020-\ud7ff\ue000-\ufffd]")


def _xml(text, quote=False):
    """Text as XML holds it: UTF-8 (bytes that are none read as such are
    replaced), escaped, without the characters XML 1.0 cannot hold."""
    if not isinstance(text, unicode):
        text = str(text).decode("utf-8", "replace")
    text = _NOT_XML.sub(u"\ufffd", text)
    text = text.replace(u"&", u"&amp;").replace(u"<", u"&lt;").replace(u">", u"&gt;")
    if quote:
        text = text.replace(u'"', u"&quot;").replace(u"\n", u"&#10;").replace(u"\t", u"&#9;")
    return text.encode("utf-8")


def _names(test):
    """(classname, name) of a test as a CI shows it."""
    method = getattr(test, "_testMethodName", None)
    if method is None:  # a fixture's stand-in: "setUpClass (module.Class)"
        return "", str(test)
    cls = test.__class__
    return "%s.%s" % (cls.__module__, cls.__name__), method


def write_junit(path, result, taken, outside="", name="qortest"):
    """Writes the JUnit file of a run: `result` a recording one, `outside`
    the report of what failed outside any test."""
    cases = list(result._cases())
    if outside:
        cases.append((None, 0.0, ("error", outside)))
    counts = {"failure": 0, "error": 0, "skipped": 0}
    for _, _, outcome in cases:
        if outcome is not None:
            counts[outcome[0]] += 1
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
           '<testsuite name="%s" tests="%d" failures="%d" errors="%d" skipped="%d" '
           'time="%.3f">\n' % (_xml(name, True), len(cases), counts["failure"], counts["error"],
                               counts["skipped"], taken)]
    for test, spent, outcome in cases:
        if test is None:
            classname, method = "", "outside any test"
        else:
            classname, method = _names(test)
        head = '  <testcase classname="%s" name="%s" time="%.3f"' % (
            _xml(classname, True), _xml(method, True), spent)
        if outcome is None:
            out.append(head + "/>\n")
            continue
        kind, text = outcome
        lines = [line for line in str(text).strip().split("\n") if line.strip()]
        message = kind == "skipped" and str(text) or (lines and lines[-1] or kind)
        if kind != "skipped":
            # The report's own head line where it has one (the kit's starts so).
            heads = [line for line in lines if not line.startswith((" ", "Traceback"))]
            message = heads and heads[0] or message
        out.append(head + ">\n")
        out.append('    <%s message="%s">%s</%s>\n' % (kind, _xml(message, True),
                                                       kind != "skipped" and _xml(text) or "",
                                                       kind))
        out.append("  </testcase>\n")
    out.append("</testsuite>\n")
    folder = os.path.dirname(os.path.abspath(path))
    if not os.path.isdir(folder):
        os.makedirs(folder)
    f = open(path, "wb")
    try:
        f.write("".join(out))
    finally:
        f.close()
