"""What the game takes quietly and a strict test does not: a float where the
library reads an integer, an event method under a name no event has, a
child that is not there; and child(name, cls), which answers a cls."""
from __future__ import with_statement

import os
import re
import sys
import unittest
import warnings

import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui import PyGUIProxy
from script.gameclient.gui.PyWndBaseClass import PyWndBase
from hostfolder import FolderTest, qorhost

KIT_FRAME = re.compile(r"[\\/]qortest[\\/]\w+\.py")


def run_inner(body, **attrs):
    """Runs `body(test)` as the one test of a fresh qortest.TestCase class;
    answers the unittest result."""
    attrs["test_it"] = lambda self: body(self)
    result = unittest.TestResult()
    type("Inner", (qortest.TestCase,), attrs)("test_it").run(result)
    return result


def line_of(fn, below=0):
    """The line a function starts on (plus `below`): where its misuse is told."""
    return fn.func_code.co_firstlineno + below


class Inner(qortest.TestCase):
    def assertOneReport(self, result, place, text, msg=None):
        """The result is one failure, told at `place` (a line of this file)
        with `text`, and no frame of the kit's."""
        self.assertEqual((1, 0), (len(result.failures), len(result.errors)),
                         msg or (result.failures + result.errors))
        message = result.failures[0][1]
        self.assertIn("(1 cause)", message)
        self.assertIn("test_game_rules.py:%d (in " % place, message)
        self.assertIn(text, message)
        self.assertNotRegexpMatches(message, KIT_FRAME)


class Heard(PyWndBase):
    def OnLButtonDown(self, x, y):
        self.heard.append((x, y))


class Floats(Inner):
    """A float into an integer unit: the game truncates it after a warning
    that 2.7 hides and 2.5 prints, and either way the test passed."""

    def setUp(self):
        Inner.setUp(self)
        self.wnd = Heard.new("CQorWnd")
        self.wnd.heard = []
        self.wid = self.wnd._Wid
        self.assertEqual(1, P.PyCreateWnd(self.wid, "", 0, 0, 40, 20, 0, 0, "", 0, 0))
        qorsim.record(1)
        qorsim.clear_journal()

    def tearDown(self):
        qorsim.record(0)
        self.wnd.delete()
        Inner.tearDown(self)

    def test_each_float_fails_at_the_authors_line_with_its_value_and_truncation(self):
        wid, third = self.wid, 100 / 3.0
        rows = [
            (lambda t: P.PyEnableWindow(wid, 1.0),
             "PyEnableWindow: argument 2 is the float 1.0, which the game truncates to 1",
             ("EnableWindow", 1)),
            (lambda t: P.PySetWindowRect(wid, 100 / 3.0, 0, 100, 20),
             "PySetWindowRect: argument 2 is the float %r, which the game truncates to 33"
             % third, ("SetWindowRect", "(33, 0, 100, 20)")),
            # "I" takes the low 32 bits of what is left.
            (lambda t: P.PySetStyle(wid, -7.9),
             "PySetStyle: argument 2 is the float %r, which the game truncates to "
             "4294967289" % -7.9, ("SetStyle", 4294967289)),
            # From a table of calls, as a test's rows make them.
            (lambda t: getattr(P, "PySetWindowRect")(*(wid, 0, 2.5, 100, 20)),
             "PySetWindowRect: argument 3 is the float 2.5, which the game truncates to 2",
             ("SetWindowRect", "(0, 2, 100, 20)")),
            # Through the framework, which hands the value on.
            (lambda t: PyWndBase.OnLButtonDown(self.wnd, 3.75, 4),
             "PyWndOnLButtonDown: argument 2 is the float 3.75, which the game truncates "
             "to 3", None),
        ]
        for body, text, done in rows:
            qorsim.clear_journal()
            self.assertOneReport(run_inner(body), line_of(body), text, text)
            # The call did what the game does with it, and logged nothing.
            if done:
                self.assertEqual([done], qorsim.journal(wid)[:1], text)
            self.assertEqual([], qorsim.log(), text)

    def test_two_floats_in_one_call_are_two_causes_and_a_loop_tells_each_call(self):
        wid = self.wid

        def body(t):
            for left in (1.5, 2.5):
                P.PySetWindowRect(wid, left, 0, 9.5, 20)

        message = run_inner(body).failures[0][1]
        self.assertIn("(3 causes)", message)
        for text in ["argument 2 is the float 1.5, which the game truncates to 1",
                     "argument 2 is the float 2.5, which the game truncates to 2",
                     "argument 4 is the float 9.5, which the game truncates to 9\n  (2 times)"]:
            self.assertIn("test_game_rules.py:%d (in body): PySetWindowRect: %s"
                          % (line_of(body, 2), text), message)

    def test_a_value_that_cannot_be_read_exactly_still_fails_naming_the_call(self):
        wid = self.wid
        body = lambda t: P.PyEnableWindow(wid, len("ab") * 0.5)  # noqa: E731 (a call inside)
        self.assertOneReport(run_inner(body), line_of(body),
                             "PyEnableWindow: an argument is a float where the game reads an "
                             "integer, which it truncates (integer argument expected, got "
                             "float)")

    def test_a_place_that_warned_before_the_test_still_fails_it(self):
        wid = self.wid
        body = lambda t: P.PyEnableWindow(wid, 1.0)  # noqa: E731
        with Quiet():
            warnings.simplefilter("default")
            body(None)  # the place is now in the module's registry, as a plain run leaves it
        self.assertTrue(run_inner(body, strict=False).wasSuccessful())
        self.assertOneReport(run_inner(body), line_of(body), "truncates to 1")

    def test_a_test_that_means_it_says_so_and_nothing_changes_outside(self):
        wid = self.wid
        rows = [
            ("expected", lambda t: t.expectWarning("PyEnableWindow: .* truncates to 1"), 1, True),
            ("expected twice", lambda t: t.expectWarning("truncates", count=2), 1, False),
            ("expected, none came", lambda t: t.expectWarning("truncates"), 0, False),
            ("allowed", lambda t: t.allowWarning("the float"), 1, True),
            ("allowed, none came", lambda t: t.allowWarning("the float"), 0, True),
            ("allowed another", lambda t: t.allowWarning("no such child"), 1, False),
        ]
        for what, declare, calls, passes in rows:
            def body(t):
                with declare(t):
                    for _ in range(calls):
                        P.PyEnableWindow(wid, 1.0)
            self.assertEqual(passes, run_inner(body).wasSuccessful(), what)
        shown, filters = warnings.showwarning, warnings.filters[:]
        self.assertTrue(run_inner(lambda t: P.PyEnableWindow(wid, 1.0),
                                  strict=False).wasSuccessful())
        self.assertTrue(run_inner(lambda t: P.PyEnableWindow(wid, 1.0),
                                  tolerated=["the float 1.0"]).wasSuccessful())
        # The warning comes as it came, to a showwarning of the test's own.
        seen = []

        def own(message, category, filename, lineno, file=None, line=None):
            seen.append((str(message), category, os.path.basename(filename), lineno))

        def body(t):
            kits = warnings.showwarning
            warnings.showwarning = own
            try:
                P.PyEnableWindow(wid, 1.0)
            finally:
                warnings.showwarning = kits
        self.assertTrue(run_inner(body).wasSuccessful())
        self.assertEqual([("integer argument expected, got float", DeprecationWarning,
                           "test_game_rules.py", line_of(body, 4))], seen)
        # What the test found, it leaves.
        self.assertTrue(warnings.showwarning is shown)
        self.assertEqual(filters, warnings.filters)


class Quiet(object):
    """Warnings shown nowhere in the block; the filters and showwarning put
    back after (2.5 has no warnings.catch_warnings)."""

    def __enter__(self):
        self.saved = warnings.filters[:], warnings.showwarning
        warnings.showwarning = lambda *args: None

    def __exit__(self, *exc_info):
        warnings.filters[:], warnings.showwarning = self.saved


class EventNames(Inner):
    """A method named like an event but none never runs: the class is told
    where it stands, with the nearest event."""

    def test_a_misnamed_event_fails_at_the_class_naming_the_nearest_event(self):
        def up(t):
            class Dlg(PyWndBase):
                def OnLButtonUP(self, x, y):
                    pass

        def down(t):
            class Dlg(PyWndBase):
                def OnLbuttonDown(self, x, y):
                    pass

        def click(t):
            class Button(Heard):  # below an author's class too
                @staticmethod
                def OnClick():
                    pass

        rows = [(up, "class Dlg: OnLButtonUP is no event, so it never runs; the nearest event "
                     "is OnLButtonUp"),
                (down, "class Dlg: OnLbuttonDown is no event, so it never runs; the nearest "
                       "event is OnLButtonDown"),
                (click, "class Button: OnClick is no event, so it never runs; the nearest "
                        "event is On")]
        for body, text in rows:
            self.assertOneReport(run_inner(body), line_of(body, 1), text)

    def test_events_helpers_declared_and_the_frameworks_own_names_pass(self):
        def body(t):
            class Dlg(PyWndBase):
                notEvents = ("OnBuy",)
                OnCount = 0  # no method

                def OnBuy(self):
                    pass

                def Online(self):  # no capital after On
                    pass

                def OnChildMsg(self, *values):
                    pass

            # Every name the framework's class defines, defined again.
            names = [n for n in vars(PyWndBase) if n.startswith("On")]
            type("Every", (PyWndBase,), dict((n, lambda self, *a: None) for n in names))

        self.assertTrue(run_inner(body).wasSuccessful(), run_inner(body).failures)
        # The framework's own On methods are the events the library calls.
        events = set(r["script"] for r in qorsim.events_table())
        own = set(n for n in vars(PyWndBase) if n.startswith("On"))
        self.assertEqual(set(), own - events)
        self.assertTrue(run_inner(lambda t: type("Dlg", (PyWndBase,), {"OnClick": lambda s: 0}),
                                  strict=False).wasSuccessful())


class Children(Inner):
    LAYOUT = {"name": "shop", "rect": [0, 0, 200, 100], "children": [
        {"name": "total", "rect": [0, 0, 50, 20]},
        {"name": "buy", "rect": [60, 0, 110, 20]},
        {"name": "panel", "children": [{"name": "amount", "rect": [0, 30, 50, 50]}]},
    ]}

    def setUp(self):
        Inner.setUp(self)
        self.listed = set(PyGUIProxy.GetWndList())
        self.dlg = PyWndBase.new("CQorWnd")
        self.assertEqual(1, self.dlg.load(qortest.layout_file(self.LAYOUT, "shop.json")))
        self.dlg.show()

    def tearDown(self):
        qorsim.hover(None)
        self.dlg.delete()
        for wid in set(PyGUIProxy.GetWndList()) - self.listed:
            PyGUIProxy.FindWnd(wid).delete()
        Inner.tearDown(self)

    def test_a_missing_child_is_still_none_and_fails_at_the_authors_line(self):
        answers = []
        body = lambda t: answers.append(self.dlg.child("totl"))  # noqa: E731
        self.assertOneReport(run_inner(body), line_of(body),
                             'child("totl") of "shop": no such child; the names there: '
                             '"total", "buy", "panel", "amount"')
        self.assertEqual([None], answers)

    def test_a_child_that_may_be_missing_says_so(self):
        def expected(t):
            with t.expectWarning('child\\("totl"\\)'):
                t.assertIsNone(self.dlg.child("totl"))

        rows = [("optional", lambda t: t.assertIsNone(self.dlg.child("totl", optional=True)),
                 {}),
                ("expected", expected, {}),
                ("not strict", lambda t: self.dlg.child("totl"), {"strict": False})]
        for what, body, attrs in rows:
            self.assertTrue(run_inner(body, **attrs).wasSuccessful(), what)

    def test_child_with_a_class_answers_one_that_hears_the_events(self):
        plain = self.dlg.child("total")
        heard = self.dlg.child("total", Heard)
        self.assertTrue(type(heard) is Heard)
        self.assertTrue(PyGUIProxy.FindWnd(heard._Wid) is heard)
        self.assertTrue(self.dlg.child("total") is heard)
        self.assertTrue(self.dlg.child("total", PyWndBase) is heard)  # one already
        heard.heard = []
        qorsim.click(heard._Wid, 5, 5)
        self.assertEqual([(5, 5)], heard.heard)
        self.assertEqual(plain._Wid, heard._Wid)

    def test_the_new_object_leaves_the_list_with_the_window_it_was_bound_to(self):
        # Found through the panel, taken as a class of the script's through
        # a window that goes nowhere: it still leaves with the panel, whose
        # delete frees no window (the layout made it), so no end is told.
        panel = self.dlg.child("panel")
        panel.find("amount")
        heard = PyWndBase(qorsim.root()).find("shop/panel/amount", Heard)
        self.assertTrue(type(heard) is Heard)
        panel.delete()
        self.assertTrue(PyGUIProxy.FindWnd(heard._Wid) is None)
        self.assertTrue(qorsim.lookup(heard._Wid))  # the window itself is there

    def test_a_window_listed_as_another_class_of_the_scripts_refuses_a_second(self):
        first = self.dlg.child("buy", Heard)
        other = type("Other", (PyWndBase,), {})
        try:
            self.dlg.child("buy", other)
        except TypeError:
            text = str(sys.exc_info()[1])
        else:
            self.fail("no TypeError")
        self.assertEqual("window %d is listed as Heard; it cannot be a Other too (one object "
                         "hears its events)" % first._Wid, text)
        self.assertTrue(PyGUIProxy.FindWnd(first._Wid) is first)


class Host(FolderTest):
    """A class defined outside any test: told at the run's end, wherever it
    was defined, before the kit was loaded or after; nothing in a plain run."""

    prefix = "qor_rules_"

    def run_host(self, name, text):
        status, out, err = qorhost([self.write(name, text)], self.folder)
        return status, out + err

    def test_a_class_outside_any_test_fails_the_run_at_its_line(self):
        for kit_first in (True, False):
            status, out = self.run_host("test_dlg.py", """\
                %s
                from script.gameclient.gui.PyWndBaseClass import PyWndBase
                %s

                class Dlg(PyWndBase):
                    def OnLButtonUP(self, x, y):
                        pass

                class T(qortest.TestCase):
                    def test_nothing(self):
                        pass

                qortest.main()
                """ % (kit_first and "import qortest" or "", kit_first and "" or "import qortest"))
            self.assertEqual(1, status, out)
            self.assertIn("outside any test", out)
            self.assertIn("test_dlg.py:5 (in <module>): class Dlg: OnLButtonUP is no event", out)

    def test_a_plain_run_tells_nothing(self):
        status, out = self.run_host("plain.py", """\
            import qortest
            import PyWindowProxy as P
            from script.gameclient.gui.PyWndBaseClass import PyWndBase

            class Dlg(PyWndBase):
                def OnLButtonUP(self, x, y):
                    pass

            print Dlg.new("CQorWnd").child("nothing")
            """)
        self.assertEqual((0, "None\n"), (status, out))


Host = qortest.skipUnless("QORHOST" in os.environ, "needs $QORHOST, the host to run")(Host)


if __name__ == "__main__":
    qortest.main()
