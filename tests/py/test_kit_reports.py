"""What the kit tells, as a person or a CI reads it: the author's line when
the framework's .pyc files were compiled from another folder or by wine,
the kit's command line (-b, -k, -v, a JUnit file), expected log lines kept
out of a passing test's output, an expectation that matched nothing, and
the pictures of a failed look."""
from __future__ import with_statement

import os
import py_compile
import re
import shutil
import struct
import sys
import unittest

import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui.PyWndBaseClass import PyWndBase
from hostfolder import FolderTest, qorhost

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


class InFolder(FolderTest):
    """A test with a folder of its own, where it writes files to run."""

    prefix = "qor_reports_"


# An author's dialog test: a misuse made through the framework (line 8), and
# an event function that raises under the framework's dispatch (line 12).
SHOP_TEST = """\
    import PyWindowProxy as P, qorsim, qortest
    from script.gameclient.gui.PyWndBaseClass import PyWndBase
    class Broken(PyWndBase):
        def OnLButtonUp(self, x, y):
            raise KeyError("no such item")
    class Shop(qortest.TestCase):
        def test_misuse(self):
            PyWndBase(4242).show()
        def test_raises(self):
            w = Broken.new("CQorWnd")
            P.PyCreateWnd(w._Wid, "", 0, 0, 40, 20, 0, 0, "", 0, 0)
            qorsim.click(w._Wid)
    if __name__ == "__main__":
        qortest.main()
    """


class FramesByModule(InFolder):
    """The framework's frames are told by their module, and their lines
    found, whatever file name its .pyc files keep."""

    def game_tree(self, compiled_as):
        """A copy of the shipped script tree, its framework compiled into
        .pyc files that name their source as `compiled_as(relative path)`."""
        game = os.path.join(self.folder, "game")
        for rel in ["script/__init__.py", "script/gameclient/__init__.py",
                    "script/gameclient/gui/__init__.py", "script/gameclient/gui/PyGUIProxy.py",
                    "script/gameclient/gui/PyWndBaseClass.py"]:
            target = os.path.join(game, rel)
            if not os.path.isdir(os.path.dirname(target)):
                os.makedirs(os.path.dirname(target))
            shutil.copy(os.path.join(ROOT, rel), target)
            py_compile.compile(target, dfile=compiled_as(rel), doraise=True)
        return game

    def test_the_authors_line_and_the_frameworks_source_lines(self):
        rows = [
            ("relative, from the project's root", lambda rel: rel),
            ("by wine", lambda rel: "Z:\\work\\game\\" + rel.replace("/", "\\")),
        ]
        self.write("run/test_shop.py", SHOP_TEST)
        for what, compiled_as in rows:
            game = self.game_tree(compiled_as)
            status, out, err = qorhost(["test_shop.py"], os.path.join(self.folder, "run"),
                                       {"QORHOST_SCRIPT_ROOT": game})
            self.assertEqual(1, status, (what, out, err))
            self.assertIn("test_shop.py:8 (in test_misuse), calling PyShowQorWnd", out, what)
            self.assertIn("test_shop.py:12 (in test_raises): a script function", out, what)
            self.assertNotIn("PyWndBaseClass.py:", out, what)
            # The framework's frame in the traceback keeps its source line.
            self.assertIn("PyGUIProxy.py\", line", out, what)
            self.assertIn("    return _wndList[wid].OnLButtonUp(x, y)\n", out, what)
            shutil.rmtree(game)


class Raising(PyWndBase):
    def OnLButtonUp(self, x, y):
        return 1 // 0


def run_inner(body):
    """Runs `body(test)` as the one test of a fresh qortest.TestCase class;
    answers the unittest result."""
    cls = type("Inner", (qortest.TestCase,), {"test_it": lambda self: body(self)})
    result = unittest.TestResult()
    qorsim.echo_log(0)  # the inner test fails on purpose: its lines are its report's
    try:
        cls("test_it").run(result)
    finally:
        qorsim.echo_log(1)
    return result


class Unmatched(qortest.TestCase):
    """An expectation that went unmet says so, where it stands, and what
    the block reported of its kind."""

    def click(self):
        w = Raising.new("CQorWnd")
        P.PyCreateWnd(w._Wid, "", 0, 0, 40, 20, 0, 0, "", 0, 0)
        qorsim.click(w._Wid)
        w.delete()

    def misuse(self):
        P.PyEnableWindow(4242, 0)

    def test_each_unmet_expectation_names_itself_and_the_reports(self):
        none = lambda: None
        rows = [
            (lambda t: t.expectScriptError("KeyError"), self.click,
             "expectScriptError('KeyError') at %s matched nothing; the script errors were:",
             "test_kit_reports.py:%d (in click): raised ZeroDivisionError" % (
                 line_of(self.click) + 3)),
            (lambda t: t.expectLogged("nothing like it"), self.misuse,
             "expectLogged('nothing like it') at %s matched nothing; the level-3 log lines were:",
             "test_kit_reports.py:%d (in misuse), calling PyEnableWindow" % (
                 line_of(self.misuse) + 1)),
            (lambda t: t.expectLogged("NULL == pWnd", count=2), self.misuse,
             "expectLogged('NULL == pWnd', count=2) at %s matched 1 time; the level-3", None),
            (lambda t: t.expectTraceback("KeyError"), self.misuse,
             "expectTraceback('KeyError') at %s matched nothing; there were no tracebacks",
             "and the block reported:\n      test_kit_reports.py:%d (in misuse), calling "
             "PyEnableWindow" % (line_of(self.misuse) + 1)),
            (lambda t: t.expectGuiFault(None, count=1), none,
             "expectGuiFault(None, count=1) at %s matched 0 times; there were no GUI reports",
             None),
        ]
        for expectation, action, head, detail in rows:
            def body(t):
                with expectation(t):
                    action()
            result = run_inner(body)
            self.assertEqual((1, 0), (len(result.failures), len(result.errors)), head)
            # This file as the reports name it, whatever folder it was run from.
            message = re.sub(r"[^\s']*[\\/](test_kit_reports\.py)", r"\1", result.failures[0][1])
            head = head % ("test_kit_reports.py:%d" % line_of(expectation))
            self.assertIn(head, message)
            if detail is not None:
                self.assertIn(detail, message[message.index(head):])


class ControlNames(qortest.TestCase):
    """The kit names a control by its layout path where it names one."""

    def test_an_event_line_and_a_missing_child_name_the_control_by_path(self):
        layout = qortest.layout_file({"class": "CQorWnd", "name": "shop", "rect": [0, 0, 200, 100],
                                      "children": [{"name": "buy", "rect": [10, 10, 60, 30]}]},
                                     "shop.json")
        dlg = PyWndBase.new("CQorWnd")
        self.assertEqual(1, dlg.load(layout))
        buy = dlg.child("buy")
        buy.OnLButtonUp = lambda x, y: 1 // 0
        try:
            result = run_inner(lambda t: qorsim.click(buy._Wid))
            self.assertIn(": the event OnLButtonUp of \"shop/buy\"", result.failures[0][1])
            fixture = type("Inner", (qortest.WindowTest,), {})
            result = run_inner(lambda t: fixture("host").child(dlg._Wid, "sell"))
            self.assertIn("no child 'sell' of \"shop\"", result.failures[0][1])
        finally:
            buy.delete()
            dlg.delete()


def png_size(path):
    """(width, height) a PNG file's header gives."""
    f = open(path, "rb")
    try:
        head = f.read(24)
    finally:
        f.close()
    assert head[:8] == "\x89PNG\r\n\x1a\n", repr(head[:8])
    return struct.unpack(">II", head[16:24])


class LookPictures(InFolder):
    """A failed look leaves PNGs beside its SVGs, where the host draws them,
    and says why not where it cannot."""

    def setUp(self):
        InFolder.setUp(self)
        self.update = os.environ.pop(qortest.UPDATE_PICTURES, None)
        layout = qortest.layout_file({"class": "CQorWnd", "name": "gift", "text": "A gift",
                                      "rect": [20, 20, 220, 120],
                                      "children": [{"class": "CQorEditBox", "name": "amount",
                                                    "text": "12", "rect": [10, 40, 120, 60]}]},
                                     "gift.json")
        self.dlg = PyWndBase.new("CQorWnd")
        self.assertEqual(1, self.dlg.load(layout))
        self.amount = self.dlg.child("amount")
        self.pictures = self.folder

    def tearDown(self):
        self.amount.delete()
        self.dlg.delete()
        if self.update is not None:
            os.environ[qortest.UPDATE_PICTURES] = self.update
        InFolder.tearDown(self)

    def failure(self):
        try:
            self.assertLooksLike(self.dlg, "gift")
        except AssertionError, e:
            return str(e)
        self.fail("assertLooksLike passed")

    def test_pngs_of_the_reference_the_picture_now_and_the_difference(self):
        pngs = [os.path.join(self.folder, "gift.%s.png" % k) for k in ("expected", "new", "diff")]
        probe = self.write("probe.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="3" '
                                        'height="2"/>')
        try:
            qorsim.svg_to_png(probe, probe + ".png")
            drawn = True
        except NotImplementedError, e:
            drawn = False
            self.assertIn("no PNG: ", str(e))
        message = self.failure()  # no reference yet: the picture now alone
        if not drawn:
            self.assertIn("\n  no PNGs: ", message)
            self.assertFalse([p for p in pngs if os.path.exists(p)])
            return
        self.assertIn("as PNGs:    " + pngs[1], message)
        self.assertEqual([False, True, False], [os.path.exists(p) for p in pngs])
        os.environ[qortest.UPDATE_PICTURES] = "1"
        self.assertLooksLike(self.dlg, "gift")
        del os.environ[qortest.UPDATE_PICTURES]
        self.assertFalse([p for p in pngs if os.path.exists(p)])
        qorsim.type_text(self.amount._Wid, "5")
        message = self.failure()
        self.assertIn("as PNGs:    " + ", ".join(pngs), message)
        sizes = [png_size(p) for p in pngs]
        self.assertEqual(sizes[0], sizes[1])
        self.assertTrue(sizes[2][0] > 2 * sizes[0][0], sizes)  # side by side
        self.assertNotEqual(*[open(p, "rb").read() for p in pngs[:2]])
        # Mended: what the failure left goes, PNGs too.
        P.PySetQorWndText(self.amount._Wid, "12")
        P.PySelect(self.amount._Wid, 0, 0)
        qorsim.key(self.amount._Wid, qorsim.keys.HOME)
        self.assertLooksLike(self.dlg, "gift")
        self.assertFalse([p for p in pngs if os.path.exists(p)])


def line_of(fn):
    """The line a function begins on (a one-line lambda stands there)."""
    return getattr(fn, "im_func", fn).func_code.co_firstlineno


# One test of each outcome: the expected lines show only with a failure.
HELD_TEST = """\
    from __future__ import with_statement
    import PyWindowProxy as P, qorsim, qortest
    from script.gameclient.gui.PyWndBaseClass import PyWndBase
    class Broken(PyWndBase):
        def OnLButtonUp(self, x, y):
            raise KeyError("expected %s" % self._Wid)
    def click():
        w = Broken.new("CQorWnd")
        P.PyCreateWnd(w._Wid, "", 0, 0, 40, 20, 0, 0, "", 0, 0)
        qorsim.click(w._Wid)
        return w._Wid
    class Held(qortest.TestCase):
        def test_expected_passes(self):
            with self.expectLogged("NULL == ret"):
                print "passing", click()
            with self.expectGuiFault("cannot be opened"):
                P.PyCreateWndResFile(qorsim.root(), "passing_gone.json", 0)
        def test_expected_then_fails(self):
            with self.expectScriptError("KeyError"):
                print "failing", click()
            self.fail("on purpose")
        def test_allowed_passes(self):
            with self.allowLogged("NULL == pWnd"):
                P.PyShowQorWnd(4242, 1)
    class Loose(qortest.TestCase):
        strict = False
        def test_unexpected_in_a_loose_test(self):
            P.PyEnableWindow(4343, 0)
    if __name__ == "__main__":
        qortest.main()
    """


class HeldEcho(InFolder):
    def test_expected_lines_show_only_when_the_test_fails(self):
        script = self.write("test_held.py", HELD_TEST)
        status, out, err = qorhost([script], self.folder)
        self.assertEqual(1, status, out + err)
        wids = dict(re.findall(r"(passing|failing) (\d+)", out))
        self.assertEqual(["failing", "passing"], sorted(wids), out)
        self.assertNotIn("wid is %s " % wids["passing"], err)
        self.assertNotIn("passing_gone.json", err)
        self.assertNotIn("id is 4242", err)
        self.assertIn("OnLButtonUp  Error  NULL == ret wid is %s " % wids["failing"], err)
        self.assertIn("PyEnableWindow  ERROR  NULL == pWnd id is 4343", err)
        self.assertIn("test_allowed_passes (__main__.Held) ... ok\n", out)


HeldEcho = qortest.skipUnless("QORHOST" in os.environ, "needs $QORHOST")(HeldEcho)


# A test of each outcome, each printing, for the command line.
CLI_TEST = """\
    import sys, qortest
    class A(qortest.TestCase):
        def test_one_passes(self):
            print "chatter of one"
        def test_two_fails(self):
            print "chatter of two"
            self.fail("on <purpose> & \\"quoted\\" \\x01 \\xe4\\xb8\\xad")
        def test_three_skips(self):
            self.skipTest("not today")
        def test_four_errs(self):
            sys.stderr.write("err of four\\n")
            raise KeyError("x")
    class B(qortest.TestCase):
        @classmethod
        def setUpClass(cls):
            sys.stdout.write("B set up\\n")
        def test_one_in_b(self):
            pass
    if __name__ == "__main__":
        qortest.main()
    """


class CommandLine(InFolder):
    def run_cli(self, args, env=None):
        script = self.write("test_cli.py", CLI_TEST)
        self.write("run.py", "import qortest\nqortest.discover('.', pattern='test_cli.py')\n")
        return qorhost([script] + args, self.folder, env)

    def test_k_picks_tests_by_name(self):
        rows = [
            (["-k", "two"], ["test_two_fails"]),
            (["-k", "one"], ["test_one_in_b", "test_one_passes"]),
            (["-k", "A.test_t*"], []),  # a pattern matches the whole id
            (["-k", "*A.test_t*"], ["test_three_skips", "test_two_fails"]),
            (["-kB", "-k", "four"], ["test_four_errs", "test_one_in_b"]),
        ]
        for args, ran in rows:
            status, out, err = self.run_cli(args)
            self.assertEqual(sorted(ran), sorted(re.findall(r"^(test_\w+) \(", out, re.M)),
                             (args, out))
            self.assertEqual("B set up\n" in out, "test_one_in_b" in ran, (args, out))

    def test_b_drops_a_passing_tests_output_and_keeps_a_failing_ones(self):
        status, out, err = self.run_cli(["-b"])
        self.assertEqual(1, status)
        self.assertNotIn("chatter of one", out)
        self.assertIn("Stdout:\nchatter of two\n", out)
        self.assertIn("Stderr:\nerr of four\n", out)
        status, out, err = self.run_cli([])
        self.assertIn("chatter of one", out)

    def test_q_v_and_f(self):
        for args, verbose in [(["-q"], False), (["-v"], True), ([], True)]:
            status, out, err = self.run_cli(args)
            self.assertEqual(verbose, "test_one_passes (__main__.A) ... " in out, args)
            self.assertIn("FAILED (failures=1, errors=1, skipped=1)", out, args)
        status, out, err = self.run_cli(["-f"])  # A.test_four_errs comes first
        self.assertIn("Ran 1 test in", out)
        self.assertIn("FAILED (errors=1)", out)

    def test_junit_xml_tells_the_fixtures_and_what_failed_outside_any_test(self):
        import xml.dom.minidom
        script = self.write("test_fixtures.py", """\
            import PyWindowProxy as P, qortest
            def setUpModule():
                P.PyEnableWindow(4242, 0)
            class C(qortest.TestCase):
                @classmethod
                def setUpClass(cls):
                    raise ValueError("no class today")
                def test_never(self):
                    pass
            if __name__ == "__main__":
                qortest.main()
            """)
        path = os.path.join(self.folder, "junit.xml")
        status, out, err = qorhost([script, "--junit-xml", path], self.folder)
        self.assertEqual(1, status, out + err)
        suite = xml.dom.minidom.parse(path).documentElement
        errors = dict([(c.getAttribute("name"), c.getElementsByTagName("error")[0])
                       for c in suite.getElementsByTagName("testcase")])
        self.assertEqual(["outside any test", "setUpClass (__main__.C)"], sorted(errors))
        self.assertEqual("2", suite.getAttribute("errors"))
        self.assertIn("ValueError: no class today", errors["setUpClass (__main__.C)"]
                      .getAttribute("message"))
        self.assertIn("NULL == pWnd id is 4242", errors["outside any test"].firstChild.data)

    def test_junit_xml_tells_each_test_from_main_and_from_discover(self):
        import xml.dom.minidom
        path = os.path.join(self.folder, "out", "junit.xml")
        runs = [(["--junit-xml", path], None, "__main__"),
                (["--junit-xml=" + path, "-b"], None, "__main__"),
                ([], {"QORTEST_JUNIT": path}, "__main__")]
        for args, env, module in runs + [("run.py", None, "test_cli")]:
            if os.path.exists(path):
                os.remove(path)
            if args == "run.py":
                status, out, err = qorhost(["run.py", "--junit-xml", path], self.folder)
            else:
                status, out, err = self.run_cli(args, env)
            self.assertEqual(1, status, (args, out, err))
            suite = xml.dom.minidom.parse(path).documentElement
            self.assertEqual(("testsuite", "5", "1", "1", "1"),
                             (suite.tagName, suite.getAttribute("tests"),
                              suite.getAttribute("failures"), suite.getAttribute("errors"),
                              suite.getAttribute("skipped")), args)
            cases = dict([(c.getAttribute("name"), c)
                          for c in suite.getElementsByTagName("testcase")])
            self.assertEqual(["test_four_errs", "test_one_in_b", "test_one_passes",
                              "test_three_skips", "test_two_fails"], sorted(cases))
            self.assertEqual(module + ".A", cases["test_two_fails"].getAttribute("classname"))
            float(cases["test_one_passes"].getAttribute("time"))
            self.assertEqual([], cases["test_one_passes"].childNodes)
            failure = cases["test_two_fails"].getElementsByTagName("failure")[0]
            self.assertIn(u'AssertionError: on <purpose> & "quoted" \ufffd \u4e2d',
                          failure.getAttribute("message"))
            self.assertIn(u"test_cli.py\", line 7, in test_two_fails",
                          failure.firstChild.data)
            error = cases["test_four_errs"].getElementsByTagName("error")[0]
            self.assertEqual("KeyError: 'x'", error.getAttribute("message"))
            skipped = cases["test_three_skips"].getElementsByTagName("skipped")[0]
            self.assertEqual("not today", skipped.getAttribute("message"))


FramesByModule = qortest.skipUnless("QORHOST" in os.environ, "needs $QORHOST")(FramesByModule)
CommandLine = qortest.skipUnless("QORHOST" in os.environ, "needs $QORHOST")(CommandLine)


if __name__ == "__main__":
    qortest.main()
