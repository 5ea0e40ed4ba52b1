"""Gestures: each one sends what the GUI would, in its order, to the window
under the pointer; hidden and disabled windows take no input; a held button
keeps the mouse on its window; a check button's click ticks it and tells
its parents."""
from __future__ import with_statement


import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui import PyGUIProxy
from script.gameclient.gui.PyWndBaseClass import PyWndBase

DIALOG = {
    "class": "CQorWnd", "name": "dlg", "rect": [100, 100, 300, 250],
    "children": [
        {"name": "button", "rect": [10, 10, 60, 30]},
        {"class": "CQorCheckButton", "name": "check", "rect": [10, 40, 60, 60]},
        {"name": "hidden", "rect": [70, 10, 120, 30], "show": False},
        {"name": "disabled", "rect": [130, 10, 180, 30]},
        {"name": "under", "rect": [10, 70, 90, 110]},
        {"name": "over", "rect": [50, 80, 130, 120]},  # later: above "under"
    ],
}
EVENTS = []  # (window name, event, values) as the scripts heard them


class Recorder(PyWndBase):
    """Notes every event, then lets the window handle it as its own."""

    name = "?"
    quiet = False  # for the leak checks: a growing list would count as a leak

    def __getattribute__(self, attr):
        value = PyWndBase.__getattribute__(self, attr)
        if not attr.startswith("On") or not callable(value) or Recorder.quiet:
            return value
        me = self

        def noted(*args):
            shown = args[1:] if attr == "OnChildMsg" else args  # not the address
            EVENTS.append((PyWndBase.__getattribute__(me, "name"), attr, tuple(shown)))
            return value(*args)

        return noted


class Gestures(qortest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.path = qortest.layout_file(DIALOG)

    def setUp(self):
        qortest.TestCase.setUp(self)
        self.dlg = Recorder.new("CQorWnd")
        self.dlg.name = "dlg"
        self.assertEqual(1, self.dlg.load(self.path, 0))
        self.w = {"dlg": self.dlg}
        for child in DIALOG["children"]:
            wnd = self.dlg.child(child["name"], Recorder)
            wnd.name = child["name"]
            self.w[child["name"]] = wnd
        P.PyEnableWindow(self.w["disabled"]._Wid, 0)
        qorsim.hover(None)
        del EVENTS[:]

    def tearDown(self):
        qorsim.hover(None)
        if self.dlg is not None:
            self.closeAll()
        qortest.TestCase.tearDown(self)

    def wid(self, name):
        return self.w[name]._Wid

    def test_messages_name_a_control_by_its_layout_path(self):
        self.assertEqual("dlg/button", qorsim.path(self.wid("button")))
        self.assertEqual('"dlg/check"', qortest.control_name(self.w["check"]))
        self.assertEqual(None, qorsim.path(qorsim.root()))
        unnamed = P.PyNewWnd("CQorCheckButton")
        self.addCleanup(P.PyDeleteWnd, unnamed)
        self.assertEqual(None, qorsim.path(unnamed))
        self.assertEqual("CQorCheckButton #%d" % unnamed, qortest.control_name(unnamed))
        self.assertEqual("window 987654321", qortest.control_name(987654321))
        with self.assertRaises(AssertionError) as failed:
            self.assertShows(self.wid("button"), text="nope")
        self.assertTrue(str(failed.exception).startswith('"dlg/button" '), str(failed.exception))

    def test_each_gesture_sends_its_sequence(self):
        # Dialog at (100, 100); the button at (110, 110) to (160, 130), its centre (25, 10).
        B = "button"
        rows = [
            ("click", lambda: qorsim.click(self.wid(B)), B,
             [(B, "OnMouseEnter", ()), (B, "OnMouseMove", (25, 10)),
              (B, "OnLButtonDown", (25, 10)), (B, "OnLButtonUp", (25, 10))]),
            ("click at a point", lambda: qorsim.click(self.wid(B), 3, 4), B,
             [(B, "OnMouseEnter", ()), (B, "OnMouseMove", (3, 4)),
              (B, "OnLButtonDown", (3, 4)), (B, "OnLButtonUp", (3, 4))]),
            ("double click", lambda: qorsim.double_click(self.wid(B)), B,
             [(B, "OnMouseEnter", ()), (B, "OnMouseMove", (25, 10)),
              (B, "OnLButtonDown", (25, 10)), (B, "OnLButtonUp", (25, 10)),
              (B, "OnLButtonDBClick", (25, 10)), (B, "OnLButtonUp", (25, 10))]),
            ("right click", lambda: qorsim.right_click(self.wid(B)), B,
             [(B, "OnMouseEnter", ()), (B, "OnMouseMove", (25, 10)),
              (B, "OnRButtonDown", (25, 10)), (B, "OnRButtonUp", (25, 10))]),
            ("wheel", lambda: qorsim.wheel(self.wid(B), -240), B,
             [(B, "OnMouseEnter", ()), (B, "OnMouseMove", (25, 10)),
              (B, "OnMouseWheel", (0, -240, 25, 10))]),
            ("hover, then elsewhere", lambda: (qorsim.hover(self.wid(B)),
                                               qorsim.hover(self.wid("dlg"), 150, 5))[1], "dlg",
             [(B, "OnMouseEnter", ()), (B, "OnMouseMove", (25, 10)),
              (B, "OnMouseLeave", ()), ("dlg", "OnMouseEnter", ()),
              ("dlg", "OnMouseMove", (150, 5))]),
            ("moving within a window only moves", lambda: (qorsim.hover(self.wid(B), 1, 1),
                                                           qorsim.hover(self.wid(B), 2, 2))[1], B,
             [(B, "OnMouseEnter", ()), (B, "OnMouseMove", (1, 1)), (B, "OnMouseMove", (2, 2))]),
            ("a hidden window is passed through", lambda: qorsim.click(self.wid("hidden"), 5, 5),
             "dlg",
             [("dlg", "OnMouseEnter", ()), ("dlg", "OnMouseMove", (75, 15)),
              ("dlg", "OnLButtonDown", (75, 15)), ("dlg", "OnLButtonUp", (75, 15))]),
            ("a disabled window is passed through",
             lambda: qorsim.click(self.wid("disabled"), 5, 5), "dlg",
             [("dlg", "OnMouseEnter", ()), ("dlg", "OnMouseMove", (135, 15)),
              ("dlg", "OnLButtonDown", (135, 15)), ("dlg", "OnLButtonUp", (135, 15))]),
            ("the later sibling lies on top", lambda: qorsim.click(self.wid("under"), 60, 20),
             "over",
             [("over", "OnMouseEnter", ()), ("over", "OnMouseMove", (20, 10)),
              ("over", "OnLButtonDown", (20, 10)), ("over", "OnLButtonUp", (20, 10))]),
            ("drag in two steps", lambda: qorsim.drag(self.wid(B), (5, 5), (45, 15), 2), B,
             [(B, "OnMouseEnter", ()), (B, "OnMouseMove", (5, 5)), (B, "OnLButtonDown", (5, 5)),
              (B, "OnMouseMove", (25, 10)), (B, "OnDrag", (115, 115, 135, 120)),
              (B, "OnMouseMove", (45, 15)), (B, "OnDrag", (135, 120, 155, 125)),
              (B, "OnLButtonUp", (45, 15))]),
            ("a held button keeps the mouse", lambda: qorsim.drag(self.wid(B), (5, 5), (80, 5)), B,
             [(B, "OnMouseEnter", ()), (B, "OnMouseMove", (5, 5)), (B, "OnLButtonDown", (5, 5)),
              (B, "OnMouseMove", (80, 5)), (B, "OnDrag", (115, 115, 190, 115)),
              (B, "OnLButtonUp", (80, 5)),
              # Released over the dialog: only now does the pointer leave the button.
              (B, "OnMouseLeave", ()), ("dlg", "OnMouseEnter", ())]),
            ("type text", lambda: qorsim.type_text(self.wid(B), "aB1 \n"), B,
             [(B, "OnKeyDown", (65, 0)), (B, "OnChar", (97, 0)), (B, "OnKeyUp", (65, 0)),
              (B, "OnKeyDown", (66, 0)), (B, "OnChar", (66, 0)), (B, "OnKeyUp", (66, 0)),
              (B, "OnKeyDown", (49, 0)), (B, "OnChar", (49, 0)), (B, "OnKeyUp", (49, 0)),
              (B, "OnKeyDown", (32, 0)), (B, "OnChar", (32, 0)), (B, "OnKeyUp", (32, 0)),
              (B, "OnKeyDown", (13, 0)), (B, "OnChar", (13, 0)), (B, "OnKeyUp", (13, 0))]),
            # GBK: one character of two bytes (dragon) comes through the IME as one code.
            ("type GBK text", lambda: qorsim.type_text(self.wid(B), "\xc1\xfa!"), B,
             [(B, "OnKeyDown", (0xE5, 0)), (B, "OnImeChar", (0xC1FA, 0)), (B, "OnKeyUp", (0xE5, 0)),
              (B, "OnKeyDown", (0x31, 0)), (B, "OnChar", (33, 0)), (B, "OnKeyUp", (0x31, 0))]),
            ("type unicode text", lambda: qorsim.type_text(self.wid(B), u"\u9f99"), B,
             [(B, "OnKeyDown", (0xE5, 0)), (B, "OnImeChar", (0xC1FA, 0)),
              (B, "OnKeyUp", (0xE5, 0))]),
            ("a key", lambda: qorsim.key(self.wid(B), qorsim.keys.LEFT), B,
             [(B, "OnKeyDown", (0x25, 0)), (B, "OnKeyUp", (0x25, 0))]),
            ("no keys for a disabled window", lambda: qorsim.type_text(self.wid("disabled"), "a"),
             None, []),
            ("no keys for a hidden window",
             lambda: qorsim.key(self.wid("hidden"), qorsim.keys.RETURN), None, []),
            ("nothing under the point", lambda: qorsim.click(self.wid("dlg"), -50, -50), None, []),
        ]
        for what, gesture, took, expected in rows:
            qorsim.hover(None)
            del EVENTS[:]
            answer = gesture()
            self.assertEqual(expected, EVENTS, what)
            self.assertEqual(None if took is None else self.wid(took), answer, what)

    def test_a_check_button_ticks_and_tells_its_parents(self):
        C = "check"
        qorsim.click(self.wid(C))
        self.assertEqual(
            [(C, "OnMouseEnter", ()), (C, "OnMouseMove", (25, 10)), (C, "OnLButtonDown", (25, 10)),
             (C, "OnLButtonUp", (25, 10)), (C, "OnCheck", (1,)),
             ("dlg", "OnChildMsg", (self.wid(C), 1, 1, 0))], EVENTS)
        self.assertEqual(1, P.PyGetCheck(self.wid(C)))
        del EVENTS[:]
        qorsim.click(self.wid(C))
        self.assertEqual([(C, "OnCheck", (0,)), ("dlg", "OnChildMsg", (self.wid(C), 1, 0, 0))],
                         [e for e in EVENTS if e[1] in ("OnCheck", "OnChildMsg")])
        self.assertEqual(0, P.PyGetCheck(self.wid(C)))

    def test_a_click_released_elsewhere_ticks_nothing(self):
        qorsim.drag(self.wid("check"), (5, 5), (5, 60))
        self.assertEqual([], [e for e in EVENTS if e[1] == "OnCheck"])
        self.assertEqual(0, P.PyGetCheck(self.wid("check")))

    def test_windows_without_a_script_handler_handle_gestures_themselves(self):
        wid = qorsim.host_window()  # the host's windows carry no handler
        qorsim.register(wid)
        P.PySetWindowRect(wid, 500, 500, 520, 520)
        qorsim.unregister(wid)
        qorsim.clear_journal()
        qorsim.record(1)
        try:
            self.assertEqual(wid, qorsim.click(wid, 2, 3))
            ops = [e for e in qorsim.journal(wid) if e[0].startswith("On")]
        finally:
            qorsim.record(0)
            qorsim.hover(None)
            qorsim.delete_window(wid)
        self.assertEqual([("OnMouseEnter",), ("OnMouseMove", 2, 3), ("OnLButtonDown", 2, 3),
                          ("OnLButtonUp", 2, 3)], ops)
        self.assertEqual([], EVENTS)

    def test_a_window_deleted_by_its_script_ends_the_gesture(self):
        test = self

        class Closer(Recorder):
            def OnLButtonDown(self, x, y):
                Recorder.OnLButtonDown(self, x, y)
                test.closeAll()  # the dialog goes, and the button with it

        btn = self.w["button"]
        closer = Closer(btn._Wid)
        closer.name = "closer"
        PyGUIProxy.AddWnd(closer)
        self.assertEqual(btn._Wid, qorsim.click(btn._Wid))
        self.assertEqual(["OnMouseEnter", "OnMouseMove", "OnLButtonDown"],
                         [e[1] for e in EVENTS if e[0] == "closer"])
        self.assertFalse(qorsim.lookup(btn._Wid))

    def closeAll(self):
        for name, wnd in self.w.items():
            if name != "dlg":
                PyGUIProxy.RemoveWnd(wnd._Wid)
        self.dlg.delete()
        self.w = {}
        self.dlg = None

    def test_gestures_leave_no_reference_behind(self):
        B = self.wid("button")
        Recorder.quiet = True
        try:
            for gesture in [lambda: qorsim.click(B), lambda: qorsim.double_click(B, 1, 2),
                            lambda: qorsim.right_click(B), lambda: qorsim.hover(B),
                            lambda: qorsim.hover(None),
                            lambda: qorsim.drag(B, (1, 1), (90, 9), 3),
                            lambda: qorsim.wheel(B, 120),
                            lambda: qorsim.key(B, qorsim.keys.RETURN),
                            lambda: qorsim.key(B, "ctrl+shift+a"),
                            lambda: qorsim.type_text(B, "a\xc1\xfa\n"),
                            lambda: qorsim.type_text(B, u"\u9f99x"),
                            lambda: qorsim.click(self.wid("check"))]:
                self.assertNoLeak(gesture, repeat=20)
        finally:
            Recorder.quiet = False

    def test_unknown_windows_and_bad_arguments_raise(self):
        for call in [lambda: qorsim.click(987654), lambda: qorsim.type_text(987654, "a"),
                     lambda: qorsim.key(987654, qorsim.keys.RETURN),
                     lambda: qorsim.wheel(987654, 120)]:
            self.assertRaises(ValueError, call)
        self.assertRaises(TypeError, qorsim.click, self.wid("button"), 1)
        self.assertRaises(ValueError, qorsim.wheel, self.wid("button"), 40000)
        self.assertRaises(TypeError, qorsim.type_text, self.wid("button"), 5)
        # Points past the int range wrap, as the GUI's own sums do, and hit nothing here.
        far = [(2 ** 31 - 1, 2 ** 31 - 1), (-2 ** 31 + 1, -2 ** 31 + 1)]
        for x, y in far:
            self.assertIsNone(qorsim.click(self.wid("button"), x, y))
        self.assertEqual(self.wid("button"), qorsim.drag(self.wid("button"), (1, 1), far[0], 3))


if __name__ == "__main__":
    qortest.main()
