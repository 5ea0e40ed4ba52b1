"""The script author's kit: strict qortest tests, the GUI's own failure
reports, the host's log display, user script trees beside ours, test
discovery, and 2.7's unittest as the kit gives it on the game's 2.5."""
from __future__ import with_statement

import StringIO
import os
import re
import shutil
import sys
import tempfile
import textwrap
import types
import unittest

import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui import PyGUIProxy
from script.gameclient.gui.PyWndBaseClass import PyWndBase
from hostfolder import FolderTest, qorhost

# A frame of the kit's own, as a traceback names its file: one of the
# package's modules.
KIT_FRAME = re.compile(r"[\\/]qortest[\\/]\w+\.py")


class Raising(PyWndBase):
    def OnLButtonDown(self, x, y):
        return 1 // 0

    def OnLButtonUp(self, x, y):
        pass


def run_inner(body, base=None, **attrs):
    """Runs `body(test)` as the one test of a fresh qortest.TestCase class
    (or one of `base`); answers the unittest result."""
    attrs["test_it"] = lambda self: body(self)
    cls = type("Inner", (base or qortest.TestCase,), attrs)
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


def line_of(fn):
    """The line a one-line lambda stands on: where its misuse is told."""
    return fn.func_code.co_firstlineno


class Misuse(qortest.TestCase):
    """Every level-3 line is a misuse or a failed call: a strict test fails
    on it, told at the author's line with the function the author called."""

    def test_each_misuse_fails_at_the_authors_line_naming_the_call(self):
        status = Raising(4242)  # a script window where its id belongs
        rows = [
            ("no such window", lambda t: P.PyEnableWindow(4242, 0), "PyEnableWindow",
             "PyEnableWindow  ERROR  NULL == pWnd id is 4242"),
            ("an object for an id", lambda t: P.PySetQorWndText(status, "ready"),
             "PySetQorWndText", "PyArg_ParseTuple ERROR is an integer is required"),
            ("through the framework", lambda t: PyWndBase(4242).show(), "PyShowQorWnd",
             "PyShowQorWnd  ERROR  NULL == pWnd id is 4242"),
        ]
        for what, body, called, logged in rows:
            result = run_inner(body)
            self.assertEqual((1, 0), (len(result.failures), len(result.errors)), what)
            message = result.failures[0][1]
            head = "test_kit.py:%d (in <lambda>), calling %s: the library logged [3] " % (
                line_of(body), called)
            self.assertIn(head, message, what)
            self.assertIn(logged, message, what)
            # The C++ place shows only inside the library's own text, quoted.
            self.assertNotIn("PyWndBaseClass.py", message, what)
            self.assertNotRegexpMatches(message, KIT_FRAME, what)

    def test_a_declared_misuse_passes_and_a_declaration_unmet_fails(self):
        def twice(t):
            P.PyEnableWindow(4242, 0)
            P.PyIsShow(4242)

        rows = [
            ("expected", lambda t: t.expectLogged("NULL == pWnd id is 4242", count=2), twice,
             True),
            ("allowed", lambda t: t.allowLogged("NULL == pWnd"), twice, True),
            ("allowed, none came", lambda t: t.allowLogged("NULL == pWnd"), lambda t: None,
             True),
            ("allowed another line", lambda t: t.allowLogged("PyIsShow"), twice, False),
            ("expected, none came", lambda t: t.expectLogged("NULL == pWnd"), lambda t: None,
             False),
        ]
        for what, declare, calls, passes in rows:
            def body(t):
                with declare(t):
                    calls(t)
            self.assertEqual(passes, run_inner(body).wasSuccessful(), what)

        def checked(t):
            P.PyEnableWindow(4242, 0)
            t.assertLogged(" PyEnableWindow  ERROR  NULL == pWnd id is 4242")
        self.assertTrue(run_inner(checked).wasSuccessful())


class BrokenDialog(PyWndBase):
    def OnResCreate(self, resInfo):
        PyWndBase.OnResCreate(self, resInfo)
        raise KeyError("no control called total")


class OneReport(qortest.TestCase):
    """One cause, one report, whatever the test's own tearDown does."""

    def test_a_raising_handler_is_one_failure_with_its_line(self):
        wnd = Raising.new("CQorWnd")
        self.addCleanup(wnd.delete)
        self.assertEqual(1, P.PyCreateWnd(wnd._Wid, "", 600, 600, 40, 20, 0, 0, "", 0, 0))
        self.addCleanup(qorsim.hover, None)
        result = run_inner(lambda t: qorsim.click(wnd._Wid))
        self.assertEqual((1, 0), (len(result.failures), len(result.errors)))
        message = result.failures[0][1]
        self.assertIn("(1 cause)", message)
        self.assertIn("ZeroDivisionError", message)
        self.assertIn("and the library logged [3] ' CWndPyHandler::OnLButtonDown  Error  NULL == "
                      "ret wid is %d '" % wnd._Wid, message)
        self.assertNotRegexpMatches(message, KIT_FRAME)

    def test_the_cause_outlives_what_the_tests_own_tear_down_does(self):
        folder = tempfile.mkdtemp(prefix="qor_one_")
        self.addCleanup(shutil.rmtree, folder, True)
        layout = os.path.join(folder, "dlg.json")
        f = open(layout, "w")
        f.write(qortest.to_json({"children": [{"name": "ok"}]}))
        f.close()

        def set_up(t):
            qortest.TestCase.setUp(t)
            t.dlg = BrokenDialog.new("CQorWnd")
            t.dlg.load(layout)

        def tear_down(t):
            t.dlg.total.delete()  # raises: OnResCreate never bound it
            t.dlg.delete()
            qortest.TestCase.tearDown(t)

        def body(t):
            t.assertEqual("", P.PyGetQorWndText(t.dlg.total._Wid))

        listed = PyGUIProxy.GetWndList()
        try:
            result = run_inner(body, setUp=set_up, tearDown=tear_down)
        finally:
            for wid in set(PyGUIProxy.GetWndList()) - set(listed):
                PyGUIProxy.FindWnd(wid).delete()
        self.assertEqual((1, 0), (len(result.failures), len(result.errors)))
        message = result.failures[0][1]
        self.assertIn("KeyError: 'no control called total'", message)
        self.assertIn("OnResCreate", message)
        # What followed is named, at the author's lines, after the cause.
        followed = message[message.index("what followed"):]
        self.assertIn("(in body): AttributeError", followed)
        self.assertIn("in tear_down): AttributeError", followed)


class ThroughTheKit(qortest.TestCase):
    """A cause that came through a helper of the kit (a session's gesture, a
    window test's layout) is told at the author's line that called it, and
    so is what followed, whichever of the kit's modules holds the helper."""

    def test_a_session_tests_gesture_is_told_at_the_authors_line(self):
        wnd = Raising.new("CQorWnd")
        self.addCleanup(wnd.delete)
        self.assertEqual(1, P.PyCreateWnd(wnd._Wid, "", 600, 600, 40, 20, 0, 0, "", 0, 0))
        self.addCleanup(qorsim.hover, None)
        body = lambda t: t.click(wnd._Wid)  # noqa: E731 (its line is the place told)
        # The session's own set-up and tear-down run a script: none here.
        result = run_inner(body, qortest.SessionTest, setUp=qortest.TestCase.setUp.im_func,
                           tearDown=qortest.TestCase.tearDown.im_func)
        self.assertEqual((1, 0), (len(result.failures), len(result.errors)), result.errors)
        message = result.failures[0][1]
        self.assertIn("test_kit.py:%d (in <lambda>): a script function the library called "
                      "raised" % line_of(body), message)
        self.assertIn("ZeroDivisionError", message)
        self.assertNotRegexpMatches(message, KIT_FRAME)

    def test_a_window_tests_layout_is_told_at_the_authors_line(self):
        body = lambda t: t.loaded({"children": [{"class": "CQorNope"}]})  # noqa: E731
        cls = type("Inner", (qortest.WindowTest,), {"test_it": lambda self: body(self)})
        cls.setUpClass()
        self.addCleanup(cls.tearDownClass)
        result = unittest.TestResult()
        cls("test_it").run(result)
        self.assertEqual((1, 0), (len(result.failures), len(result.errors)), result.errors)
        message = result.failures[0][1]
        self.assertIn("test_kit.py:%d (in <lambda>), calling PyCreateWndResFile: the GUI "
                      "reported: QorGUI: " % line_of(body), message)
        self.assertIn('unknown window class "CQorNope"', message)
        # The load's answer that WindowTest checks followed from it.
        followed = message[message.index("what followed"):]
        self.assertIn("test_kit.py:%d (in <lambda>): AssertionError" % line_of(body), followed)
        self.assertNotRegexpMatches(message, KIT_FRAME)


class KeyRecorder(PyWndBase):
    def OnKeyDown(self, key, flags):
        self.keys.append(("down", key))

    def OnKeyUp(self, key, flags):
        self.keys.append(("up", key))


class Keys(qortest.TestCase):
    def test_named_codes_are_the_windows_virtual_keys(self):
        k = qorsim.keys
        rows = [(k.BACK, 0x08), (k.TAB, 0x09), (k.RETURN, 0x0D), (k.ENTER, 0x0D),
                (k.ESCAPE, 0x1B), (k.SPACE, 0x20), (k.LEFT, 0x25), (k.UP, 0x26),
                (k.RIGHT, 0x27), (k.DOWN, 0x28), (k.DELETE, 0x2E), (k.A, 0x41), (k.Z, 0x5A),
                (k.D0, 0x30), (k.D9, 0x39), (k.F1, 0x70), (k.F12, 0x7B), (k.NUMPAD0, 0x60),
                (k.CONTROL, 0x11), (k.SHIFT, 0x10), (k.MENU, 0x12), (k.PROCESSKEY, 0xE5)]
        self.assertEqual([want for _, want in rows], [got for got, _ in rows])

    def test_chords_read_as_the_codes_in_order(self):
        rows = [("ctrl+a", (0x11, 0x41)), ("Ctrl+Shift+F5", (0x11, 0x10, 0x74)),
                ("alt+f4", (0x12, 0x73)), ("ctrl++", (0x11, 0xBB)), ("return", (0x0D,)),
                ("7", (0x37,)), ("backspace", (0x08,)), ("ctrl + c", (0x11, 0x43))]
        for chord, codes in rows:
            self.assertEqual(codes, qorsim.key(chord), chord)
        for bad in ["ctrl+nope", "", "ctrl+", "f25", "+"]:
            self.assertRaises(ValueError, qorsim.key, bad)

    def test_a_chord_goes_down_in_order_and_up_in_reverse(self):
        wnd = KeyRecorder.new("CQorWnd")
        self.addCleanup(wnd.delete)
        self.assertEqual(1, P.PyCreateWnd(wnd._Wid, "", 600, 600, 40, 20, 0, 0, "", 0, 0))
        k = qorsim.keys
        chord = [("down", k.CONTROL), ("down", k.A), ("up", k.A), ("up", k.CONTROL)]
        rows = [(k.RETURN, [("down", k.RETURN), ("up", k.RETURN)]),
                ("ctrl+a", chord), (qorsim.key("ctrl+a"), chord), ([k.CONTROL, k.A], chord)]
        for given, events in rows:
            wnd.keys = []
            self.assertEqual(wnd._Wid, qorsim.key(wnd._Wid, given))
            self.assertEqual(events, wnd.keys, given)
        for bad in [(), ("ctrl",), 1.5]:
            self.assertRaises((TypeError, ValueError), qorsim.key, wnd._Wid, bad)


PANEL = {"name": "dlg", "rect": [0, 0, 200, 100], "children": [
    {"name": "title", "text": "Pay"},
    {"name": "panel", "children": [{"name": "amount", "text": "12"}]},
    {"name": "other", "children": [{"name": "amount", "text": "99"}]},
    {"class": "CQorCheckButton", "name": "agree", "text": "I agree"},
    {"class": "CQorProgress", "name": "bar"},
    {"class": "CQorListBox", "name": "list"},
]}


class Finding(qortest.TestCase):
    """Controls by their names in the layout."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="qor_find_")
        cls.path = os.path.join(cls.folder, "panel.json")
        f = open(cls.path, "w")
        f.write(qortest.to_json(PANEL))
        f.close()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        qortest.TestCase.setUp(self)
        self.dlg = PyWndBase.new("CQorWnd")
        self.assertEqual(1, self.dlg.load(self.path))
        self.listed = PyGUIProxy.GetWndList()

    def tearDown(self):
        for wid in set(PyGUIProxy.GetWndList()) - set(self.listed):
            PyGUIProxy.RemoveWnd(wid)
        self.dlg.delete()
        qortest.TestCase.tearDown(self)

    def text(self, wid):
        return qorsim.shows(wid)["text"]

    def test_a_name_or_a_path_finds_the_control(self):
        rows = [("title", "Pay"), ("amount", "12"), ("panel/amount", "12"),
                ("other/amount", "99"), ("dlg", None)]
        for path, text in rows:
            if text is None:  # the window itself is not below itself
                self.assertRaises(LookupError, qorsim.find, self.dlg._Wid, path)
                self.assertRaises(LookupError, self.dlg.find, path)
                continue
            self.assertEqual(text, self.text(qorsim.find(self.dlg._Wid, path)), path)
            found = self.dlg.find(path)
            self.assertEqual(text, self.text(found._Wid), path)
            self.assertTrue(found is self.dlg.find(path), path)  # listed once

    def test_a_missing_part_is_named_with_the_names_there(self):
        try:
            qorsim.find(self.dlg._Wid, "panel/total")
        except LookupError, e:
            text = str(e)
        self.assertIn('no window named "total" below "panel"', text)
        self.assertIn('the names there: "amount"', text)
        try:
            self.dlg.find("nope/amount")
        except LookupError, e:
            text = str(e)
        self.assertIn("no window named 'nope'", text)
        self.assertRaises(ValueError, qorsim.find, self.dlg._Wid, "panel//amount")

    def test_asserts_on_what_a_control_shows_check_only_what_they_name(self):
        agree = qorsim.find(self.dlg._Wid, "agree")
        bar = qorsim.find(self.dlg._Wid, "bar")
        self.assertShows(agree, text="I agree", enabled=True, visible=1, checked=0)
        self.assertShows(bar, pos=0)
        self.assertShows(qorsim.find(self.dlg._Wid, "list"), selected=-1)
        self.assertShows(self.dlg.find("title"), text="Pay")
        rows = [
            ({"text": "I disagree", "enabled": True},
             ["text: expected 'I disagree', shows 'I agree'"], ["enabled"]),
            ({"checked": 1, "visible": False},
             ["checked: expected 1, shows 0", "visible: expected False, shows True"], ["text"]),
            ({"pos": 3}, ["pos: a CQorCheckButton shows none"], []),
        ]
        for keywords, told, untold in rows:
            try:
                self.assertShows(agree, **keywords)
            except self.failureException, e:
                message = str(e)
            else:
                self.fail("assertShows passed: %r" % keywords)
            for words in told:
                self.assertIn(words, message)
            for key in untold:
                self.assertNotIn(key + ":", message)
        self.assertRaises(TypeError, self.assertShows, agree, colour=1)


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
        unknown = qortest.to_json({"children": [{"name": "a"}, {"class": "CQorNope"}]})
        # (call, the GUI's report, the library's own line for the same call)
        rows = [
            (lambda: P.PyCreateWndResFile(wid, "no-such.json", 0),
             r'layout file "no-such.json" cannot be opened \(looked for .*no-such.json\)', None),
            (lambda: P.PyCreateWndResFile(wid, self.file("bad.json", "{ nope"), 0),
             r'layout file ".*bad.json" is no JSON: .*parse error', None),
            (lambda: P.PyCreateWndResFile(wid, self.file("cls.json", unknown), 0),
             r'is refused: children\[1\] names the unknown window class "CQorNope"', None),
            (lambda: P.PyNewWnd("CQorNope"), r'^unknown window class "CQorNope"$',
             "PyNewWnd Error,Type Not Found, type is CQorNope"),
        ]
        try:
            for call, pattern, logged in rows:
                qorsim.clear_gui_faults()
                qorsim.clear_log()
                with self.expectGuiFault(pattern, count=1):
                    if logged:
                        with self.expectLogged(logged, count=1):
                            call()
                    else:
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


# A class decorator, applied after the class (Python 2.5 has no class decorators).
NEEDS_HOST = qortest.skipUnless("QORHOST" in os.environ, "needs $QORHOST, the host to run")


class Host(FolderTest):
    prefix = "qor_host_"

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

    def test_a_raising_handler_is_one_report_and_leaves_the_progress_line_alone(self):
        script = self.write("test_raises.py", """\
            import PyWindowProxy as P, qorsim, qortest
            from script.gameclient.gui.PyWndBaseClass import PyWndBase
            class Broken(PyWndBase):
                def OnLButtonUp(self, x, y):
                    raise KeyError("no such account")
            class T(qortest.TestCase):
                def setUp(self):
                    qortest.TestCase.setUp(self)
                    self.wnd = Broken.new("CQorWnd")
                    P.PyCreateWnd(self.wnd._Wid, "", 0, 0, 40, 20, 0, 0, "", 0, 0)
                def tearDown(self):
                    self.wnd.gone()  # the author's tear-down raises first
                    qortest.TestCase.tearDown(self)
                def test_click(self):
                    qorsim.click(self.wnd._Wid)
            if __name__ == "__main__":
                qortest.main()
            """)
        status, out, err = qorhost([script], self.folder)
        self.assertEqual(1, status, out + err)
        self.assertIn("test_click (__main__.T) ... FAIL\n", out)
        self.assertIn("FAILED (failures=1)", out)
        self.assertEqual(1, out.count("KeyError: 'no such account'"), out)
        self.assertIn("test_raises.py:15 (in test_click): a script function", out)
        self.assertIn("test_raises.py:12 (in tearDown): AttributeError", out)
        self.assertNotRegexpMatches(out, KIT_FRAME)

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


Host = NEEDS_HOST(Host)


# ---- 2.7's unittest on the game's 2.5: the kit's own (qortest.Python25*) ----
#
# On 2.7 each case also runs on unittest itself, which must agree.

# (assert, arguments, keyword arguments): passing, then failing.
PASSING = [
    ("assertIn", (1, [1]), {}), ("assertNotIn", (2, [1]), {}),
    ("assertIs", (None, None), {}), ("assertIsNot", ([], []), {}),
    ("assertIsNone", (None,), {}), ("assertIsNotNone", (0,), {}),
    ("assertIsInstance", (1, int), {}), ("assertNotIsInstance", (1L, int), {}),
    ("assertLess", (1, 2), {}), ("assertLessEqual", (2, 2), {}),
    ("assertGreater", (3, 2), {}), ("assertGreaterEqual", (2, 2), {}),
    ("assertRegexpMatches", ("abc", "b"), {}), ("assertNotRegexpMatches", ("abc", "^b"), {}),
    ("assertItemsEqual", ([1, [2], 1], [[2], 1, 1]), {}),
    ("assertDictContainsSubset", ({"a": 1}, {"a": 1, "b": 2}), {}),
    ("assertSequenceEqual", ([1, 2], (1, 2)), {}), ("assertListEqual", ([1], [1]), {}),
    ("assertTupleEqual", ((1,), (1,)), {}), ("assertSetEqual", (set([1]), frozenset([1])), {}),
    ("assertDictEqual", ({1: 2}, {1: 2}), {}), ("assertMultiLineEqual", ("a\nb", "a\nb"), {}),
    ("assertEqual", ([1], [1]), {}), ("assertNotEqual", (1, 1L + 1), {}),
    ("assertAlmostEqual", (1.0, 1.00000001), {}),
    ("assertAlmostEqual", (1.0, 1.05), {"delta": 0.1}),
    ("assertNotAlmostEqual", (1.0, 1.2), {"delta": 0.1}), ("assertNotAlmostEqual", (1.0, 1.1), {}),
    ("assertTrue", ([0],), {}), ("assertFalse", ("",), {}),
    ("assertRaises", (KeyError, {}.__getitem__, 1), {}),
    ("assertRaisesRegexp", (ValueError, "invalid literal", int, "x"), {}),
]
FAILING = [
    ("assertIn", (2, [1]), {}), ("assertNotIn", (1, [1]), {}),
    ("assertIs", ([], []), {}), ("assertIsNot", (None, None), {}),
    ("assertIsNone", (0,), {}), ("assertIsNotNone", (None,), {}),
    ("assertIsInstance", (1L, int), {}), ("assertNotIsInstance", (True, int), {}),
    ("assertLess", (2, 2), {}), ("assertLessEqual", (3, 2), {}),
    ("assertGreater", (2, 2), {}), ("assertGreaterEqual", (1, 2), {}),
    ("assertRegexpMatches", ("abc", "^b"), {}), ("assertNotRegexpMatches", ("abc", "b"), {}),
    ("assertItemsEqual", ([1, 1], [1]), {}), ("assertItemsEqual", ([[1]], [[2]]), {}),
    ("assertDictContainsSubset", ({"a": 2}, {"a": 1}), {}),
    ("assertDictContainsSubset", ({"c": 2}, {"a": 1}), {}),
    ("assertSequenceEqual", ([1, 2], [2, 1]), {}), ("assertSequenceEqual", ([1], [1, 2]), {}),
    ("assertListEqual", ([1], (1,)), {}), ("assertTupleEqual", ((1,), [1]), {}),
    ("assertSetEqual", (set([1]), set([2])), {}), ("assertDictEqual", ({1: 2}, [(1, 2)]), {}),
    ("assertDictEqual", ({1: 2}, {1: 3}), {}), ("assertMultiLineEqual", ("a\nb", "a\nc"), {}),
    ("assertMultiLineEqual", ("a", 1), {}),
    ("assertEqual", ({1: 2}, {1: 3}), {}), ("assertNotEqual", (1, 1L), {}),
    ("assertAlmostEqual", (1.0, 1.2), {"delta": 0.1}), ("assertAlmostEqual", (1.0, 1.1), {}),
    ("assertNotAlmostEqual", (1.0, 1.0), {}), ("assertNotAlmostEqual", (1.0, 1.05), {"delta": 0.1}),
    ("assertTrue", ([],), {}), ("assertFalse", ([0],), {}),
    ("assertRaises", (KeyError, int, 1), {}),
    ("assertRaisesRegexp", (ValueError, "^nope", int, "x"), {}),
]


def outcome(case, name, args, kwargs):
    try:
        getattr(case, name)(*args, **kwargs)
    except case.failureException:
        return "fails"
    except Exception, e:  # noqa: BLE001
        return "raises %s" % type(e).__name__
    return "passes"


# The sample tests: every outcome, fixture and clean-up there is; each
# method says what it does. The classes are made on either base.
CALLS = []


def _record(what):
    return lambda *args: CALLS.append(what)


def sample_passes(self):
    self.assertEqual([1], [1])
    with self.assertRaises(ValueError) as caught:
        raise ValueError, "as 2.5 raises"  # the with-block gets no instance on 2.5
    self.assertEqual("as 2.5 raises", str(caught.exception))
    with self.assertRaisesRegexp(KeyError, "key"):
        {}["key"]


def sample_fails(self):
    self.assertIn(2, [1])


def sample_errs(self):
    return {}[1]


def sample_skips(self):
    self.skipTest("not today")


def sample_cleans_up(self):
    self.addCleanup(CALLS.append, "cleaned last")
    self.addCleanup(lambda: 1 // 0)
    self.addCleanup(CALLS.append, "cleaned first")


def sample_set_up_skips(self):
    raise qortest.SkipTest("no set-up")


def sample_module(base):
    module = types.ModuleType("qor_sample")
    module.setUpModule = _record("setUpModule")
    module.tearDownModule = _record("tearDownModule")

    def tear_down_fails(cls):
        CALLS.append("tearDownClass D")
        raise ValueError("D's tear-down")

    def set_up_fails(cls):
        CALLS.append("setUpClass C")
        raise RuntimeError("C's set-up")

    classes = [
        ("A", {"setUpClass": classmethod(_record("setUpClass A")),
               "tearDownClass": classmethod(_record("tearDownClass A")),
               "test_passes": sample_passes, "test_fails": sample_fails,
               "test_errs": sample_errs, "test_skips": sample_skips,
               "test_is_skipped": qortest.skipIf(True, "never")(sample_passes),
               "test_fails_as_expected": qortest.expectedFailure(sample_fails),
               "test_passes_unexpectedly": qortest.expectedFailure(sample_passes),
               "test_cleans_up": sample_cleans_up}),
        ("B", {"setUpClass": classmethod(_record("setUpClass B")), "test_b": sample_passes}),
        ("C", {"setUpClass": classmethod(set_up_fails), "test_c": sample_passes}),
        ("D", {"setUp": sample_set_up_skips, "tearDownClass": classmethod(tear_down_fails),
               "test_d": sample_passes}),
    ]
    for name, body in classes:
        body["__module__"] = module.__name__
        cls = type(name, (base,), body)
        setattr(module, name, cls)
    module.B = qortest.skipUnless(False, "B is off")(module.B)
    return module


SAMPLE_LINES = [
    "test_cleans_up (qor_sample.A) ... ERROR",
    "test_errs (qor_sample.A) ... ERROR",
    "test_fails (qor_sample.A) ... FAIL",
    "test_fails_as_expected (qor_sample.A) ... expected failure",
    "test_is_skipped (qor_sample.A) ... skipped 'never'",
    "test_passes (qor_sample.A) ... ok",
    "test_passes_unexpectedly (qor_sample.A) ... unexpected success",
    "test_skips (qor_sample.A) ... skipped 'not today'",
    "test_b (qor_sample.B) ... skipped 'B is off'",
    "ERROR",  # C's setUpClass
    "test_d (qor_sample.D) ... skipped 'no set-up'",
    "ERROR",  # D's tearDownClass
]
SAMPLE_CALLS = ["setUpModule", "setUpClass A", "cleaned first", "cleaned last", "tearDownClass A",
                "setUpClass C", "tearDownClass D", "tearDownModule"]
SAMPLE_SUMMARY = ("FAILED (failures=1, errors=4, skipped=4, expected failures=1, "
                  "unexpected successes=1)")


def run_sample(base, loader, runner_class):
    """The sample module's tests run by the loader and a runner of the
    class: their output (times left out) and the fixtures' calls."""
    module = sample_module(base)
    sys.modules[module.__name__] = module
    del CALLS[:]
    stream = StringIO.StringIO()
    try:
        # In unittest's own suite, as a user's load_tests or makeSuite gives them.
        suite = unittest.TestSuite(list(flatten(loader.loadTestsFromModule(module))))
        runner_class(stream=stream, verbosity=2).run(loader.suiteClass([suite]))
    finally:
        del sys.modules[module.__name__]
    return re.sub(r" in \d+\.\d+s", "", stream.getvalue()), CALLS[:]


class Python25Layer(qortest.TestCase):
    def test_asserts_pass_and_fail_as_unittests_own(self):
        cases = [qortest.Python25TestCase("run")]
        if qortest.NATIVE_UNITTEST:
            cases.append(unittest.TestCase("run"))
        for want, rows in (("passes", PASSING), ("fails", FAILING)):
            for name, args, kwargs in rows:
                for case in cases:
                    self.assertEqual(want, outcome(case, name, args, kwargs),
                                     (type(case).__name__, name, args, kwargs))

    def test_a_run_reports_every_outcome_and_fixture_as_unittest_does(self):
        out, calls = run_sample(qortest.Python25TestCase, qortest.Python25Loader(),
                                qortest.Python25Runner)
        lines = out.splitlines()
        self.assertEqual(SAMPLE_LINES, lines[:len(SAMPLE_LINES)], out)
        self.assertEqual(SAMPLE_SUMMARY, lines[-1], out)
        self.assertEqual(SAMPLE_CALLS, calls)
        for words in ["ERROR: setUpClass (qor_sample.C)", "RuntimeError: C's set-up",
                      "ERROR: tearDownClass (qor_sample.D)", "ValueError: D's tear-down",
                      "ERROR: test_cleans_up (qor_sample.A)", "ZeroDivisionError",
                      "FAIL: test_fails (qor_sample.A)", "AssertionError: 2 not found in [1]",
                      "Ran 10 tests"]:
            self.assertIn(words, out)
        # The layer's frames are unittest's: a traceback starts at the test.
        self.assertNotRegexpMatches(out, KIT_FRAME)
        if qortest.NATIVE_UNITTEST:
            self.assertEqual((out, calls), run_sample(unittest.TestCase, unittest.TestLoader(),
                                                      unittest.TextTestRunner))

    def tree(self, files):
        folder = tempfile.mkdtemp(prefix="qor_discover_")
        self.addCleanup(shutil.rmtree, folder, True)
        for rel, text in files.items():
            path = os.path.join(folder, rel)
            if not os.path.isdir(os.path.dirname(path)):
                os.makedirs(os.path.dirname(path))
            with open(path, "w") as f:
                f.write(textwrap.dedent(text))
        return folder

    def test_discovery_finds_what_unittest_finds(self):
        test = "import unittest\nclass %s(unittest.TestCase):\n    def test_a(self): pass\n"
        folder = self.tree({
            "test_qor_one.py": test % "One",
            "test_qor_broken.py": "import no_such_module_of_ours\n",
            "helper.py": test % "Helper", "qor_pkg/__init__.py": "",
            "qor_pkg/test_qor_inner.py": test % "Inner", "loose/test_qor_loose.py": test % "Loose",
            "test-qor-dashed.py": test % "Dashed",
        })
        loaders = [qortest.Python25Loader()]
        if qortest.NATIVE_UNITTEST:
            loaders.append(unittest.TestLoader())
        path, modules = sys.path[:], set(sys.modules)
        try:
            for loader in loaders:
                suite = loader.discover(folder)
                found = sorted((t.id() if type(t).__name__ != "ModuleImportFailure"
                                else "ModuleImportFailure." + t._testMethodName)
                               for t in flatten(suite))
                self.assertEqual(["ModuleImportFailure.test_qor_broken",
                                  "qor_pkg.test_qor_inner.Inner.test_a", "test_qor_one.One.test_a"],
                                 found, type(loader).__name__)
                result = unittest.TestResult()
                suite.run(result)
                self.assertEqual(1, len(result.errors))
                self.assertIn("No module named no_such_module_of_ours", result.errors[0][1])
            self.assertRaises(ImportError, qortest.Python25Loader().discover,
                              os.path.join(folder, "loose"), "test*.py", folder)
        finally:
            sys.path[:] = path
            for name in set(sys.modules) - modules:
                del sys.modules[name]

    def test_main_reads_its_command_line_as_unittest_main(self):
        module = sample_module(unittest.TestCase)
        rows = [(["prog"], 11), (["prog", "A"], 8), (["prog", "-v", "A.test_fails", "D"], 2)]
        for argv, count in rows:
            suite = qortest._tests_from_command_line(argv, qortest.Python25Loader(), module)
            self.assertEqual(count, suite.countTestCases(), argv)
            if qortest.NATIVE_UNITTEST:
                native = unittest.main(module, argv=argv, exit=False, testRunner=Keeper()).test
                self.assertEqual([t.id() for t in flatten(native)],
                                 [t.id() for t in flatten(suite)], argv)
        for argv in (["prog", "-h"], ["prog", "--no-such-option"]):
            texts = [printed(qortest._tests_from_command_line, argv, qortest.Python25Loader(),
                             module)]
            if qortest.NATIVE_UNITTEST:
                texts.append(printed(unittest.main, module, argv=argv, exit=False,
                                     testRunner=Keeper()))
            for text in texts:
                self.assertIn("Usage: prog [options] [test] [...]", text, argv)
                self.assertTrue(text.endswith("exit 2"), text)
            self.assertEqual(texts[0], texts[-1])

    def test_to_json_writes_what_json_writes(self):
        rows = [
            ((None,), "null"), ((True,), "true"), ((False,), "false"), ((0,), "0"),
            ((-7L,), "-7"), ((1.5,), "1.5"), (([],), "[]"), (({},), "{}"),
            (("a\"b\\c\n\t\r\b\f\x01~",), '"a\\"b\\\\c\\n\\t\\r\\b\\f\\u0001~"'),
            ((u"\u4e2d",), '"\\u4e2d"'), (("\xe4\xb8\xad",), '"\\u4e2d"'),
            ((u"\U0001d11e",), '"\\ud834\\udd1e"'),
            (("\xd6\xd0", "latin-1"), '"\\u00d6\\u00d0"'),
            (((1, [2, {"k": None}]),), '[1, [2, {"k": null}]]'),
            (({1: "x"},), '{"1": "x"}'), (({True: 1},), '{"True": 1}'),
            (({None: 2},), '{"null": 2}'),
            (({u"\u4e2d": "\xe4\xb8\xad"},), '{"\\u4e2d": "\\u4e2d"}'),
        ]
        try:
            import json
        except ImportError:  # the game's 2.5
            json = None
        for args, text in rows:
            self.assertEqual(text, qortest.to_json(*args), args)
            if json is not None:
                encoding = args[1] if len(args) > 1 else "utf-8"
                self.assertEqual(text, json.dumps(args[0], encoding=encoding), args)
        for bad in (object(), {(1,): 2}, "\xd6\xd0"):
            self.assertRaises((TypeError, ValueError), qortest.to_json, bad)


def flatten(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            for inner in flatten(test):
                yield inner
        else:
            yield test


class Keeper(object):
    """A runner that runs nothing and answers an empty result."""

    def run(self, test):
        return unittest.TestResult()


def printed(fn, *args, **kwargs):
    """What fn printed, and how it exited."""
    saved, sys.stdout = sys.stdout, StringIO.StringIO()
    try:
        try:
            fn(*args, **kwargs)
            end = "no exit"
        except SystemExit, e:
            end = "exit %s" % e.code
        return sys.stdout.getvalue() + end
    finally:
        sys.stdout = saved


if __name__ == "__main__":
    qortest.main()
