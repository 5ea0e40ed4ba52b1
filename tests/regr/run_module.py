"""Runs one module of CPython 2.7's regression tests through its own
driver, test.regrtest, in whichever interpreter runs this file:

    qorhost run_module.py test_NAME      (or python2.7 run_module.py ...)

Inside qorhost the designed exceptions (designed_exceptions.py) are left out, each
reported as skipped with its reason; python2.7 runs everything. A qorhost
of the game's Python 2.5 runs 2.5's own tests alike."""
import os
import sys

# 2.5's regrtest runs where it is started, and its files (@test) would meet
# those of the modules run beside it: a folder of its own, as 2.7's. Made
# before test_support is imported: its first act is to open @test in the
# working folder, and on Windows an open that meets another process's
# pending deletion fails, which sends that run's files to /tmp, shared.
here = os.path.dirname(os.path.abspath(__file__))
folder = None
if sys.version_info < (2, 6):
    import shutil
    import tempfile
    folder = tempfile.mkdtemp(prefix="regr_")
    os.chdir(folder)

from test import regrtest

try:
    from test import support
except ImportError:  # Python 2.5: test_support, whose regrtest cannot pick tests
    from test import test_support as support

sys.path.insert(0, here)
import designed_exceptions as designed  # noqa: E402

IN_HOST = "game" in sys.modules and sys.stdout is sys.modules["game"]

# Only a module with designed exceptions gets the filter: it is Python code
# of this file, which test_trace would see.
left_out = designed.left_out(sys.argv[-1]) if IN_HOST else {}


def _left_out(test):
    reason = left_out.get(test.id())
    if reason:
        # Past regrtest, which fails a test that prints.
        sys.__stdout__.write("%s left out: %s\n" % (test.id(), reason))
    return reason


if left_out and not hasattr(support, "match_test"):
    import unittest
    run_suite = support.run_suite

    def kept(suite):
        tests = []
        for test in suite:
            if isinstance(test, unittest.TestSuite):
                tests.append(kept(test))
            elif not _left_out(test):
                tests.append(test)
        return unittest.TestSuite(tests)

    def run_filtered(suite, testclass=None):
        return run_suite(kept(suite), testclass)

    support.run_suite = run_filtered
elif left_out:
    chosen = support.match_test

    def match_test(test):
        if _left_out(test):
            return False
        return chosen(test)

    support.match_test = match_test

if IN_HOST and sys.version_info < (2, 6) and sys.argv[-1] in designed.REAL_STDOUT_25:
    sys.__stdout__.write("%s: print recursion checked on a real file: %s\n"
                         % (sys.argv[-1], designed.REAL_STDOUT_25[sys.argv[-1]]))
    support.get_original_stdout = lambda: open(os.devnull, "w")

if folder is None:
    regrtest.main_in_temp_cwd()
else:
    try:
        regrtest.main()
    finally:
        os.chdir(os.path.dirname(folder))
        shutil.rmtree(folder, True)
