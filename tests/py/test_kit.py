"""The script author's kit: strict qortest tests, the GUI's own failure
reports, the host's log display, user script trees beside ours, and test
discovery."""
import json
import os
import shutil
import subprocess
import tempfile
import textwrap
import unittest

import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui import PyGUIProxy
from script.gameclient.gui.PyWndBaseClass import PyWndBase


class Raising(PyWndBase):
    def OnLButtonDown(self, x, y):
        return 1 // 0

    def OnLButtonUp(self, x, y):
        pass


def run_inner(body, **attrs):
    """Runs `body(test)` as the one test of a fresh qortest.TestCase class;
    answers the unittest result."""
    attrs["test_it"] = lambda self: body(self)
    cls = type("Inner", (qortest.TestCase,), attrs)
    result = unittest.TestResult()
    cls("test_it").run(result)
    return result


class Strictness(qortest.TestCase):
    def setUp(self):
        qortest.TestCase.setUp(self)
        self.wnd = Raising.new("CQorWnd")
        self.assertEqual(1, P.PyCreateWnd(self.wnd._Wid, "", 600, 600, 40, 20, 0, 0, "", 0, 0))

    def tearDown(self):
        qorsim.hover(None)
        self.wnd.delete()
        qortest.TestCase.tearDown(self)

    def click(self, test=None):
        qorsim.click(self.wnd._Wid)

    def test_a_raising_event_script_fails_the_test_with_its_traceback(self):
        result = run_inner(lambda t: self.click())
        self.assertEqual(1, len(result.failures), result.errors)
        message = result.failures[0][1]
        for words in ["Traceback (most recent call last)", "ZeroDivisionError", "1 // 0",
                      "CWndPyHandler::OnLButtonDown  Error  NULL == ret wid is %d" % self.wnd._Wid,
                      "test_kit.py:"]:
            self.assertIn(words, message)

    def test_expected_failures_pass_and_missing_ones_fail(self):
        rows = [
            ("the call-failed line, with its traceback",
             lambda t: t.expectLogged("OnLButtonDown  Error  NULL == ret"), True, True),
            ("the script error", lambda t: t.expectScriptError("ZeroDivisionError"), True, True),
            ("a traceback alone leaves the line", lambda t: t.expectTraceback("ZeroDivision"),
             True, False),
            ("an expectation not met", lambda t: t.expectLogged("NULL == ret"), False, False),
            ("a count not met", lambda t: t.expectLogged("NULL == ret", count=2), True, False),
        ]
        for what, expectation, clicks, passes in rows:
            def body(t):
                with expectation(t):
                    if clicks:
                        self.click()
            result = run_inner(body)
            self.assertEqual(passes, result.wasSuccessful(), (what, result.failures))

    def test_reports_leave_no_reference_behind(self):
        with self.expectScriptError("ZeroDivisionError"):
            self.assertNoLeak(self.click, repeat=20)

    def test_opting_out(self):
        self.assertTrue(run_inner(lambda t: self.click(), strict=False).wasSuccessful())
        self.assertTrue(run_inner(lambda t: self.click(),
                                  tolerated=[r"ZeroDivision|NULL == ret"]).wasSuccessful())

    def test_an_event_for_an_unknown_window_fails_the_test(self):
        def body(t):
            qorsim.unregister(self.wnd._Wid)
            try:
                self.click()
            finally:
                qorsim.register(self.wnd._Wid)
        result = run_inner(body)
        self.assertFalse(result.wasSuccessful())
        self.assertIn("Wid Not Found", result.failures[0][1])


class GuiFaults(qortest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="qor_kit_")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def file(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def test_each_failure_is_reported_apart_from_the_log(self):
        wid = P.PyNewWnd("CQorWnd")
        unknown = json.dumps({"children": [{"name": "a"}, {"class": "CQorNope"}]})
        rows = [
            (lambda: P.PyCreateWndResFile(wid, "no-such.json", 0),
             r'layout file "no-such.json" cannot be opened \(looked for .*no-such.json\)'),
            (lambda: P.PyCreateWndResFile(wid, self.file("bad.json", "{ nope"), 0),
             r'layout file ".*bad.json" is no JSON: .*parse error'),
            (lambda: P.PyCreateWndResFile(wid, self.file("cls.json", unknown), 0),
             r'is refused: children\[1\] names the unknown window class "CQorNope"'),
            (lambda: P.PyNewWnd("CQorNope"), r'^unknown window class "CQorNope"$'),
        ]
        try:
            for call, pattern in rows:
                qorsim.clear_gui_faults()
                qorsim.clear_log()
                with self.expectGuiFault(pattern, count=1):
                    call()
                self.assertEqual(1, len(qorsim.gui_faults()), pattern)
                self.assertRegexpMatches(qorsim.gui_faults()[0], pattern)
                # Never among the library's lines.
                self.assertFalse([m for _, m in qorsim.log() if "layout" in m or "CQorNope" in m
                                  and "PyNewWnd" not in m])
        finally:
            P.PyDeleteWnd(wid)

    def test_a_gui_fault_fails_a_strict_test(self):
        result = run_inner(lambda t: P.PyCreateWndResFile(qorsim.root(), "gone.json", 0))
        self.assertFalse(result.wasSuccessful())
        self.assertIn('QorGUI: ', result.failures[0][1])
        self.assertIn('"gone.json" cannot be opened', result.failures[0][1])


def qorhost(args, cwd, env=None):
    full = dict(os.environ)
    full.pop("PYTHONPATH", None)
    full.update(env or {})
    p = subprocess.Popen([os.environ["QORHOST"]] + args, cwd=cwd, env=full,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out, err = p.communicate()
    return p.returncode, out, err


@unittest.skipUnless("QORHOST" in os.environ, "needs $QORHOST, the host to run")
class Host(qortest.TestCase):
    def setUp(self):
        qortest.TestCase.setUp(self)
        self.folder = tempfile.mkdtemp(prefix="qor_host_")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        qortest.TestCase.tearDown(self)

    def write(self, rel, text):
        path = os.path.join(self.folder, rel)
        if not os.path.isdir(os.path.dirname(path)):
            os.makedirs(os.path.dirname(path))
        with open(path, "w") as f:
            f.write(textwrap.dedent(text))
        return path

    def test_log_lines_name_the_script_line_and_keep_their_text(self):
        script = self.write("where.py", """\
            import PyWindowProxy, qorsim
            PyWindowProxy.PySetQorWndText(4242, "hi")
            print repr(qorsim.log())
            PyWindowProxy.PyNewWnd("CNope")
            """)
        status, out, err = qorhost([script], self.folder)
        self.assertEqual(0, status, err)
        text = " PySetQorWndText  ERROR  NULL == pWnd id is 4242"
        self.assertIn("[3] %s:2: %s\n" % (script, text), err)
        self.assertIn(repr([(3, text)]), out)
        # The GUI's own report, apart from the library's line for the same call.
        self.assertIn('QorGUI: %s:4: unknown window class "CNope"\n' % script, err)
        self.assertIn("[3] %s:4:  PyNewWnd Error,Type Not Found, type is CNope \n" % script, err)

    def test_a_users_tree_imports_beside_ours_and_comes_first(self):
        for init in ["script/__init__.py", "script/gameclient/__init__.py",
                     "script/gameclient/ui/__init__.py"]:
            self.write(init, "")
        self.write("script/gameclient/ui/mydlg.py", """\
            from script.gameclient.gui.PyWndBaseClass import PyWndBase
            class MyDialog(PyWndBase):
                pass
            """)
        self.write("main.py", """\
            import sys, os
            from script.gameclient.ui import mydlg
            from script.gameclient.gui import PyGUIProxy
            import qortest
            here = os.path.dirname(os.path.abspath(__file__))
            assert sys.path[0] == here, sys.path[:3]
            assert mydlg.__file__.startswith(here), mydlg.__file__
            print "both:", mydlg.MyDialog.__name__, PyGUIProxy.CheckWndListLen()
            """)
        status, out, err = qorhost(["main.py"], self.folder)
        self.assertEqual(0, status, out + err)
        self.assertIn("both: MyDialog 0", out)

    def test_discovery_finds_qortest_tests(self):
        self.write("tests/test_one.py", """\
            import qortest, qorsim
            class One(qortest.TestCase):
                def test_root(self):
                    self.assertNotEqual(0, qorsim.root())
            """)
        self.write("run.py", "import qortest\nqortest.discover('tests')\n")
        status, out, err = qorhost(["run.py"], self.folder)
        self.assertEqual(0, status, out + err)
        self.assertIn("Ran 1 test", out)
        self.write("tests/test_two.py", """\
            import qortest
            class Two(qortest.TestCase):
                def test_fails(self):
                    self.fail("on purpose")
            """)
        status, out, err = qorhost(["run.py"], self.folder)
        self.assertEqual(1, status)
        self.assertIn("Ran 2 tests", out)

    def test_a_script_error_in_a_class_or_module_fixture_fails_the_run(self):
        body = """\
            import PyWindowProxy as P, qorsim, qortest
            from script.gameclient.gui.PyWndBaseClass import PyWndBase
            class Broken(PyWndBase):
                def OnLButtonDown(self, x, y):
                    raise KeyError("in a fixture")
            def trip():
                wnd = Broken.new("CQorWnd")
                qorsim.fire(wnd._Wid, "OnLButtonDown", 1, 2)
                wnd.delete()
            %s
            class One(qortest.TestCase):
                %s
                def test_nothing(self):
                    pass
            if __name__ == "__main__":
                qortest.main()
            """
        rows = [
            ("setUpClass", "", "@classmethod\n                def setUpClass(cls):\n"
                               "                    trip()"),
            ("tearDownClass", "", "@classmethod\n                def tearDownClass(cls):\n"
                                  "                    trip()"),
            ("setUpModule", "def setUpModule():\n                trip()", ""),
        ]
        for fixture, module_level, class_level in rows:
            script = self.write("test_%s.py" % fixture, body % (module_level, class_level))
            status, out, err = qorhost([script], self.folder)
            self.assertEqual(1, status, (fixture, out, err))
            self.assertIn("in a fixture", out, fixture)


if __name__ == "__main__":
    qortest.main()
