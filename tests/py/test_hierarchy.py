"""PyWindowProxy: sending messages and walking from a window to its relatives.

Windows come from the host (``qorsim.host_window``), registered by hand, and
are loaded from a small layout written for the test, so that no window here
carries the script handler unless the function under test installed it.
"""

import re

import PyWindowProxy as P
import qorsim
import qortest
from datamodel import TOO_LARGE
from script.gameclient.gui import PyGUIProxy
from script.gameclient.gui.PyWndBaseClass import PyWndBase

MISSING = 987654  # no window ever has this id here
PARSE_LOG = re.compile(
    r"^ QorPythonGUI/PythonWndRegFun\.cpp  [1-9][0-9]* Line PyArg_ParseTuple ERROR is (.*)$")

# dlg > panel > ok, and two more children of dlg; "hidden" starts hidden.
DIALOG = {
    "class": "CQorWnd", "name": "dlg", "text": "Dialog", "rect": [30, 40, 330, 240],
    "children": [
        {"class": "CQorWnd", "name": "panel", "text": "", "rect": [10, 20, 210, 120],
         "children": [
             {"class": "CQorCheckButton", "name": "ok", "text": "OK", "rect": [5, 5, 55, 25]},
         ]},
        {"class": "CQorEditBox", "name": "hidden", "text": "", "rect": [10, 130, 210, 150],
         "show": False},
        {"class": "CQorWnd", "name": "slot", "text": "slot text", "rect": [220, 20, 290, 60]},
    ],
}


class Listener(PyWndBase):
    """A script window that keeps the events it receives."""

    def __init__(self, wid):
        PyWndBase.__init__(self, wid)
        self.events = []

    def OnChildMsg(self, senderAddress, senderWid, param1, param2, param3):
        self.events.append(("OnChildMsg", senderAddress, senderWid, param1, param2, param3))

    def OnLButtonDown(self, x, y):
        self.events.append(("OnLButtonDown", x, y))


class WindowTest(qortest.WindowTest):
    PARSE_LOG = PARSE_LOG
    DIALOG = DIALOG

    def listen(self, wid):
        listener = Listener(wid)
        PyGUIProxy.AddWnd(listener)
        self._listed.append(wid)
        return listener

    def hasHandler(self, wid):
        # fire refuses a window that carries no script handler.
        try:
            qorsim.fire(wid, "OnMouseEnter")
        except ValueError:
            return False
        return True


FAILURES = [
    ("PySendMessage", (1, 2, 3), "exactly 4 arguments", -18L, (1, 2, 3), -17L),
    ("PySendMsgToParent", (1, 0, 1, 2, "3"), "integer", -18L, (0, 1, 2, 3), -17L),
    ("PyGetRootWnd", ("1",), "integer", 0L, (), 0L),
    ("PyGetModuleWnd", (), "exactly 1 argument", 0L, (), 0L),
    ("PyGetParent", (None,), "integer", 0L, (), 0L),
    ("PyGetDlgChild", (1, 2), "string", 0L, ("ok",), 0L),
    ("PyGetResWnd", (1, "0"), "integer", 0L, (0,), 0L),
    ("PyGetHScrollBar", (1, 2), "exactly 1 argument", 0L, (), 0L),
    ("PyGetVScrollBar", (2 ** 40,), TOO_LARGE, 0L, (), 0L),
]


class Failures(WindowTest):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]

    def test_bad_arguments_are_logged_and_answered_without_raising(self):
        for name, bad, complaint, answer, _, _ in FAILURES:
            fn = getattr(P, name)
            qorsim.clear_log()
            self.assertAnswer(answer, fn(*bad))
            self.assertIn(complaint, self.assertParseLogged(), name)
            self.assertNoLeak(lambda: fn(*bad))

    def test_an_unknown_id_is_logged_and_answered(self):
        for name, _, _, _, tail, answer in FAILURES:
            fn = getattr(P, name)
            qorsim.clear_log()
            self.assertAnswer(answer, fn(MISSING, *tail))
            self.assertLogEquals([(3, " %s  ERROR  NULL == pWnd id is %d" % (name, MISSING))])
            self.assertNoLeak(lambda: fn(MISSING, *tail))

    def test_child_for_wnd_names_the_id_that_is_missing(self):
        present = self.host()
        cases = [
            ((MISSING, present, "slot"), " PyGetChildForWnd  ERROR  NULL == pWnd nParentId is %d"
             % MISSING),
            ((present, MISSING, "slot"), " PyGetChildForWnd  ERROR  NULL == pWnd nChildId is %d"
             % MISSING),
            ((MISSING, MISSING + 1, "slot"),
             " PyGetChildForWnd  ERROR  NULL == pWnd nParentId is %d" % MISSING),
        ]
        for args, message in cases:
            qorsim.clear_log()
            self.assertAnswer(0L, P.PyGetChildForWnd(*args))
            self.assertLogEquals([(3, message)])
            self.assertNoLeak(lambda: P.PyGetChildForWnd(*args))
        qorsim.clear_log()
        self.assertAnswer(0L, P.PyGetChildForWnd(present, present))
        self.assertIn("exactly 3 arguments", self.assertParseLogged())
        self.assertNoLeak(lambda: P.PyGetChildForWnd(present, present))


class Messaging(WindowTest):
    def test_send_message_hands_on_the_bits_and_answers_the_result(self):
        wid = self.host()
        P.PySetQorWndText(wid, "seven c")
        # -1 and -2 reach the GUI as the unsigned values with the same bits.
        for args in [(0, 0, 0), (-1, -2, -3), (0x7FFFFFFF, 1, -2147483648)]:
            qorsim.clear_journal()
            answer = P.PySendMessage(wid, *args)
            self.assertIs(long, type(answer))
            expected = (args[0] & 0xFFFFFFFF, args[1] & 0xFFFFFFFF, args[2])
            self.assertEqual([expected], self.calls(wid, "SendMessageA"))
        # The GUI's answer comes back as it is: 0x0E asks for the text's length.
        self.assertEqual((long, 7L), (type(answer), P.PySendMessage(wid, 0x0E, 0, 0)))
        self.assertAnswer(0L, P.PySendMessage(wid, 0x0F, 0, 0))
        self.assertNoLeak(lambda: P.PySendMessage(wid, 1, 2, 3))

    def test_send_msg_to_parent_reaches_the_parents_script_window(self):
        dlg = self.loaded()
        panel = self.child(dlg, "panel")
        ok = self.child(dlg, "ok")
        listener = self.listen(panel)
        # The second value is taken and dropped: both calls send one record.
        self.assertAnswer(0L, P.PySendMsgToParent(ok, 999, 1, 2, 3))
        self.assertAnswer(0L, P.PySendMsgToParent(ok, 0, 1, 2, 3))
        self.assertEqual(2, len(listener.events))
        first, second = listener.events
        self.assertEqual(first, second)
        self.assertEqual(("OnChildMsg", ok, 1, 2, 3), first[:1] + first[2:])
        self.assertNotEqual(0, first[1])  # the sender's address

        del listener.events[:]
        P.PySendMsgToParent(ok, 0, -1, 0, 2 ** 31 - 1)
        self.assertEqual([(ok, 0xFFFFFFFF, 0, 2 ** 31 - 1)], [e[2:] for e in listener.events])
        # The listener keeps nothing across calls, so only a leak can move the count.
        self.assertNoLeak(lambda: (P.PySendMsgToParent(ok, 0, 1, 2, 3), listener.events.pop()))

    def test_send_msg_to_parent_without_a_parent_handler_runs_the_parents_own(self):
        dlg = self.loaded()
        ok = self.child(dlg, "ok")
        panel = P.PyGetParent(ok)
        self.assertFalse(self.hasHandler(panel))
        qorsim.clear_journal()
        self.assertAnswer(0L, P.PySendMsgToParent(ok, 5, 7, 8, 9))
        self.assertEqual([(ok, 7L, 8L, 9L)], self.calls(panel, "OnChildMsg"))


class Walking(WindowTest):
    # The library's refusals these tests provoke and check: ids of no window or of another class.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is"]

    def test_root_module_and_parent_answer_ids_without_registering(self):
        dlg = self.loaded()
        ok = self.child(dlg, "ok")
        panel = P.PyGetParent(ok)
        self.assertIs(long, type(panel))
        self.assertNotIn(panel, (0, dlg, ok))
        # Answered, not adopted: other functions refuse the id until it is registered.
        self.assertFalse(qorsim.lookup(panel))
        self.assertAnswer(-17L, P.PySetGroupID(panel, 1))
        qorsim.register(panel)
        self.adopted(panel)
        self.assertAnswer(long(dlg), P.PyGetParent(panel))
        self.assertAnswer(long(dlg), P.PyGetModuleWnd(ok))
        self.assertAnswer(long(qorsim.root()), P.PyGetRootWnd(ok))
        self.assertAnswer(long(qorsim.root()), P.PyGetParent(dlg))
        for fn in (P.PyGetRootWnd, P.PyGetModuleWnd, P.PyGetParent):
            self.assertNoLeak(lambda: fn(ok))

    def test_a_window_without_a_parent_answers_zero(self):
        alone = self.host()
        self.assertAnswer(0L, P.PyGetParent(alone))
        self.assertEqual([], qorsim.log())

    def test_dlg_child_adopts_the_child_it_finds(self):
        dlg = self.loaded()
        qorsim.clear_journal()
        ok = self.adopted(P.PyGetDlgChild(dlg, "ok"))
        self.assertIs(long, type(ok))
        self.assertTrue(qorsim.lookup(ok))
        self.assertTrue(self.hasHandler(ok))
        self.assertEqual([(True,)], self.calls(ok, "RegisterPyHandler"))

        # Found again: the same id, the handler installed once more, and
        # still one entry, which one unregister takes away.
        self.assertAnswer(ok, P.PyGetDlgChild(dlg, "ok"))
        self.assertEqual([(True,), (True,)], self.calls(ok, "RegisterPyHandler"))
        qorsim.unregister(ok)
        self.assertFalse(qorsim.lookup(ok))

    def test_dlg_child_of_an_unknown_name_answers_zero_quietly(self):
        dlg = self.loaded()
        for name in ("nobody", "", "OK"):
            self.assertAnswer(0L, P.PyGetDlgChild(dlg, name))
        self.assertEqual([], qorsim.log())
        self.assertNoLeak(lambda: P.PyGetDlgChild(dlg, "nobody"))
        self.assertNoLeak(lambda: P.PyGetDlgChild(dlg, "ok"))

    def test_an_adopted_child_is_not_the_scripts_to_free(self):
        dlg = self.loaded()
        ok = self.child(dlg, "ok")
        self.assertAnswer(0L, P.PyDeleteWnd(ok))
        self.assertFalse(qorsim.lookup(ok))
        # Still alive, still the dialog's: it can be found and adopted again.
        self.assertAnswer(ok, P.PyGetDlgChild(dlg, "ok"))
        self.assertTrue(qorsim.lookup(ok))

    def test_child_for_wnd_binds_and_adopts_the_child(self):
        dlg = self.loaded()
        mine = self.host()
        self.assertFalse(self.hasHandler(mine))
        qorsim.clear_journal()
        self.assertAnswer(1L, P.PyGetChildForWnd(dlg, mine, "slot"))
        self.assertTrue(self.hasHandler(mine))
        self.assertTrue(qorsim.lookup(mine))
        self.assertEqual([(True,)], self.calls(mine, "RegisterPyHandler"))
        # The bound window now stands for the named child.
        self.assertAnswer(long(mine), P.PyGetDlgChild(dlg, "slot"))
        self.assertNoLeak(lambda: P.PyGetChildForWnd(dlg, mine, "slot"))

    def test_child_for_wnd_of_an_unknown_name_answers_zero_and_adopts_nothing(self):
        dlg = self.loaded()
        mine = self.host()
        qorsim.clear_journal()
        self.assertAnswer(0L, P.PyGetChildForWnd(dlg, mine, "nobody"))
        self.assertFalse(self.hasHandler(mine))
        self.assertEqual([], self.calls(mine, "RegisterPyHandler"))
        self.assertEqual([], qorsim.log())

    def test_res_wnd_adopts_the_resource_window(self):
        dlg = self.loaded()
        found = []
        for index in range(4):
            wid = P.PyGetResWnd(dlg, index)
            self.assertIs(long, type(wid))
            if wid:
                self.adopted(wid)
                self.assertTrue(qorsim.lookup(wid))
                self.assertTrue(self.hasHandler(wid))
                # Reachable by every other function at once.
                self.assertIsInstance(P.PyIsShow(wid), bool)
                found.append(wid)
        self.assertEqual(4, len(set(found)))
        hidden = P.PyGetDlgChild(dlg, "hidden")
        self.assertIn(hidden, found)
        self.assertIs(False, P.PyIsShow(hidden))
        for index in (4, 99, -1):
            self.assertAnswer(0L, P.PyGetResWnd(dlg, index))
        self.assertEqual([], qorsim.log())
        self.assertNoLeak(lambda: P.PyGetResWnd(dlg, 0))
        self.assertNoLeak(lambda: P.PyGetResWnd(dlg, 99))

    def test_res_wnd_of_a_window_without_a_layout_answers_zero(self):
        self.assertAnswer(0L, P.PyGetResWnd(self.host(), 0))

    def test_scroll_bars_are_adopted_once(self):
        wid = self.host()
        bars = []
        for fn in (P.PyGetHScrollBar, P.PyGetVScrollBar):
            bar = self.adopted(fn(wid))
            self.assertIs(long, type(bar))
            self.assertNotIn(bar, (0, wid))
            self.assertTrue(qorsim.lookup(bar))
            self.assertTrue(self.hasHandler(bar))
            # Again: the same bar, and a registered bar is left untouched.
            self.assertAnswer(bar, fn(wid))
            self.assertEqual([(True,)], self.calls(bar, "RegisterPyHandler"))
            self.assertAnswer(long(wid), P.PyGetParent(bar))
            bars.append(bar)
        self.assertNotEqual(bars[0], bars[1])
        self.assertNoLeak(lambda: P.PyGetHScrollBar(wid))

    def test_a_scroll_bar_has_no_scroll_bars(self):
        bar = self.host("CQorScrollBar")
        self.assertAnswer(0L, P.PyGetHScrollBar(bar))
        self.assertAnswer(0L, P.PyGetVScrollBar(bar))
        self.assertEqual([], qorsim.log())


class Scenario(WindowTest):
    """A script's walk over a dialog loaded from a layout."""

    def test_walk_a_dialog_and_change_what_it_finds(self):
        dlg = self.loaded()
        panel = self.child(dlg, "panel")
        ok = self.child(panel, "ok")
        bar = self.adopted(P.PyGetVScrollBar(panel))
        self.assertAnswer(long(panel), P.PyGetParent(ok))
        self.assertAnswer(long(dlg), P.PyGetModuleWnd(ok))

        # The child's events now reach its script window.
        button = self.listen(ok)
        qorsim.fire(ok, "OnLButtonDown", 3, 4)
        self.assertEqual([("OnLButtonDown", 3, 4)], button.events)

        qorsim.clear_journal()
        self.assertEqual("OK", P.PyGetQorWndText(ok))
        P.PySetQorWndText(ok, "Go")
        P.PyAddStyle(ok, 0x10)
        P.PySetWndTextColor(ok, 0, 1, 0xFF00FF00)
        P.PyShowQorWnd(bar, 0)
        P.PySetWindowRect(ok, 6, 6, 66, 26)
        rect = P.PyGetWindowRect(ok)
        screen = P.PyWndToScreen(ok, 0, 0, 60, 20)

        self.assertEqual("Go", P.PyGetQorWndText(ok))
        self.assertEqual(0x10, P.PyGetStyle(ok) & 0x10)
        self.assertEqual(0xFF00FF00, P.PyGetWndTextColor(ok, 0, 1))
        self.assertIs(False, P.PyIsShow(bar))
        self.assertEqual((6, 6, 66, 26), rect.AsTuple())
        # On the screen: offset by the dialog, the panel and the button.
        root = P.PyGetWindowRect(qorsim.root())
        dx = root._left + 30 + 10 + 6
        dy = root._top + 40 + 20 + 6
        self.assertEqual((dx, dy, dx + 60, dy + 20), screen.AsTuple())

        ops = [entry[0] for entry in qorsim.journal(ok)]
        for op in ("GetQorWndText", "SetQorWndText", "AddStyle", "SetWndTextColor",
                   "SetWindowRect", "GetWindowRect", "WndToScreen"):
            self.assertIn(op, ops)
        self.assertEqual([(False,)], self.calls(bar, "ShowQorWnd"))
        self.assertEqual([("(6, 6, 66, 26)",)], self.calls(ok, "SetWindowRect"))


if __name__ == "__main__":
    qortest.main()
