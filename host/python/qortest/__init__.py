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
A strict test also fails on a float the game would truncate, an event
method under no event's name and a child() that found nothing
(expectWarning and allowWarning declare them).
assertShows(ctrl, text=..., checked=...) checks what a control shows, and
assertLooksLike(dialog, "name") how it looks, against the reference picture
pictures/name.svg beside the test (QORTEST_UPDATE_PICTURES=1 writes it).
A class with `strict = False` opts out. Every test also checks that no
call leaves a Python error pending and, on the debug interpreter,
assertNoLeak checks that a block of calls leaves sys.gettotalrefcount()
where it was.

Run a file with `qorhost test_x.py` (qortest.main()), or every test*.py
under a folder with `qorhost run.py` where run.py calls qortest.discover().
Both take unittest.main's options and -k PATTERN (only the tests whose name
matches) and --junit-xml PATH (the results for a CI; or $QORTEST_JUNIT).

The kit runs on the game's Python 2.5 as on 2.7, and offers on both what
2.7's unittest has: the newer asserts, skipTest, addCleanup, class and
module fixtures, and qortest.skip, skipIf, skipUnless, expectedFailure and
SkipTest (2.5 has no class decorators: `Cls = qortest.skipIf(...)(Cls)`
after the class). to_json writes a layout where 2.5 has no json module.

The kit's modules: qortest.tracing (each report told at the author's
line), qortest.gamerules (what the game takes quietly and a strict
test does not: a float truncated, an event misnamed, a child missing),
qortest.case25 and qortest.runner25 (2.7's unittest on 2.5),
qortest.strict (TestCase, main, discover), qortest.reporting (the command
line's -k, -b and --junit-xml, the JUnit file), qortest.naming (control_name:
how messages name a control), qortest.pictures (reference
pictures), qortest.records (to_json, SessionTest) and qortest.fixtures
(layout_file, WindowTest). Scripts take every name from qortest itself.
"""
from __future__ import absolute_import

from qortest.tracing import (CALL_FAILED, FAILURE_LEVEL, describe, describe_causes,
                             log_since)
from qortest.case25 import (NATIVE_UNITTEST, Python25TestCase, SkipTest, expectedFailure, skip,
                            skipIf, skipUnless)
from qortest.runner25 import Python25Loader, Python25Runner, Python25Suite, Python25TextResult
from qortest.pictures import UPDATE_PICTURES, picture_difference, picture_windows
from qortest.strict import HAS_REFCOUNT, TestCase, discover, main
from qortest.records import SessionTest, run_script, to_json
from qortest.fixtures import WindowTest, layout_file
from qortest.naming import control_name

# The kit's own tests reach these helpers by the kit's name.
from qortest.pictures import _pictures_folder
from qortest.runner25 import _tests_from_command_line
