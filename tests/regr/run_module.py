"""Runs one module of CPython 2.7's regression tests through its own
driver, test.regrtest, in whichever interpreter runs this file:

    qorhost run_module.py test_NAME      (or python2.7 run_module.py ...)

Inside qorhost the designed exceptions (designed_exceptions.py) are left out, each
reported as skipped with its reason; python2.7 runs everything."""
import os
import sys

from test import regrtest, support

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import designed_exceptions as designed  # noqa: E402

IN_HOST = "game" in sys.modules and sys.stdout is sys.modules["game"]

# Only a module with designed exceptions gets the filter: it is Python code
# of this file, which test_trace would see.
left_out = designed.left_out(sys.argv[-1]) if IN_HOST else {}
if left_out:
    chosen = support.match_test

    def match_test(test):
        reason = left_out.get(test.id())
        if reason:
            # Past regrtest, which fails a test that prints.
            sys.__stdout__.write("%s left out: %s\n" % (test.id(), reason))
            return False
        return chosen(test)

    support.match_test = match_test

regrtest.main_in_temp_cwd()
