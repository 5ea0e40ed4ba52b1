"""Gestures: each one sends what the GUI would, in its order, to the window
under the pointer; hidden and disabled windows take no input; a held button
keeps the mouse on its window; a check button's click ticks it and tells
its parents. A gesture refuses what a player could not do (a hidden,
disabled or covered control), sending nothing, unless asked raw; its values
are read alike on every build, and its window may come as a target."""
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
        {"name": "panel", "rect": [140, 40, 190, 70], "show": False,
         "children": [{"name": "inner", "rect": [5, 5, 30, 20]}]},
        {"name": "off", "rect": [140, 80, 190, 110],  # disabled in setUp
         "children": [{"name": "offkid", "rect": [5, 5, 30, 20]}]},
    ],
}


def names(children):
    """The names of the windows of a layout, children after their parents."""
    found = []
    for child in children:
        found.append(child["name"])
        found.extend(names(child.get("children", [])))
    return found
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
        for name in names(DIALOG["children"]):
            wnd = self.dlg.child(name, Recorder)
            wnd.name = name
            self.w[name] = wnd
        P.PyEnableWindow(self.w["disabled"]._Wid, 0)
        P.PyEnableWindow(self.w["off"]._Wid, 0)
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
            # Raw (force=True), a gesture goes where the GUI's routing takes it.
            ("a hidden window is passed through",
             lambda: qorsim.click(self.wid("hidden"), 5, 5, force=True), "dlg",
             [("dlg", "OnMouseEnter", ()), ("dlg", "OnMouseMove", (75, 15)),
              ("dlg", "OnLButtonDown", (75, 15)), ("dlg", "OnLButtonUp", (75, 15))]),
            ("a disabled window is passed through",
             lambda: qorsim.click(self.wid("disabled"), 5, 5, force=True), "dlg",
             [("dlg", "OnMouseEnter", ()), ("dlg", "OnMouseMove", (135, 15)),
              ("dlg", "OnLButtonDown", (135, 15)), ("dlg", "OnLButtonUp", (135, 15))]),
            ("the later sibling lies on top",
             lambda: qorsim.click(self.wid("under"), 60, 20, force=True), "over",
             [("over", "OnMouseEnter", ()), ("over", "OnMouseMove", (20, 10)),
              ("over", "OnLButtonDown", (20, 10)), ("over", "OnLButtonUp", (20, 10))]),
            ("a window's own controls lie on it", lambda: qorsim.click(self.wid("dlg"), 30, 20),
             B,
             [(B, "OnMouseEnter", ()), (B, "OnMouseMove", (20, 10)),
              (B, "OnLButtonDown", (20, 10)), (B, "OnLButtonUp", (20, 10))]),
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
            ("no raw keys for a disabled window",
             lambda: qorsim.type_text(self.wid("disabled"), "a", force=True), None, []),
            ("no raw keys for a hidden window",
             lambda: qorsim.key(self.wid("hidden"), qorsim.keys.RETURN, force=True), None, []),
            ("nothing under the point", lambda: qorsim.click(self.wid("dlg"), -50, -50), None, []),
        ]
        for what, gesture, took, expected in rows:
            qorsim.hover(None)
            del EVENTS[:]
            answer = gesture()
            self.assertEqual(expected, EVENTS, what)
            self.assertEqual(None if took is None else self.wid(took), answer, what)

    def test_a_gesture_refuses_what_a_player_cannot_do(self):
        self.assertTrue(issubclass(qorsim.NotActionable, AssertionError))
        pointer = [
            ("click", lambda w, x, y: qorsim.click(w, x, y)),
            ("double_click", lambda w, x, y: qorsim.double_click(w, x, y)),
            ("right_click", lambda w, x, y: qorsim.right_click(w, x, y)),
            ("hover", lambda w, x, y: qorsim.hover(w, x, y)),
            ("drag", lambda w, x, y: qorsim.drag(w, (x, y), (x + 40, y + 3), 2)),
            ("wheel", lambda w, x, y: qorsim.wheel(w, 120, x, y)),
        ]
        keyboard = [
            ("type_text", lambda w, x, y: qorsim.type_text(w, "a")),
            ("key", lambda w, x, y: qorsim.key(w, "ctrl+a")),
        ]
        hidden = '"dlg/hidden" is hidden'
        inner = '"dlg/panel/inner" is hidden: its parent "dlg/panel" is hidden'
        disabled = '"dlg/disabled" is disabled'
        offkid = '"dlg/off/offkid" is disabled: its parent "dlg/off" is disabled'
        # The control, the point aimed at in it, and why a pointer gesture
        # and a keyboard one are refused (None: a player can do it).
        cases = [
            ("hidden", (5, 5), hidden, hidden),
            ("inner", (5, 5), inner, inner),
            ("disabled", (5, 5), disabled, disabled),
            ("offkid", (5, 5), offkid, offkid),
            ("under", (60, 20), '"dlg/under" is covered at (60, 20) by "dlg/over"', None),
            ("button", (80, 5),
             '"dlg/button" is not at (80, 5), which lies outside it: "dlg" is there', None),
            ("under", (5, 5), None, None),
            ("dlg", (30, 20), None, None),  # its button lies there: a part of it
        ]
        for name, (x, y), why_pointer, why_keys in cases:
            for (gesture, do), why in [(p, why_pointer) for p in pointer] + \
                    [(k, why_keys) for k in keyboard]:
                what = (name, (x, y), gesture)
                qorsim.hover(self.wid("check"))  # a pointer that moved would leave it
                at = P.PyGetCursorPos(self.wid("dlg"))
                del EVENTS[:]
                qorsim.clear_journal()
                qorsim.record(1)
                try:
                    try:
                        answer = do(self.wid(name), x, y)
                    except qorsim.NotActionable, e:
                        self.assertEqual(why, str(e), what)
                    else:
                        self.assertEqual(None, why, what)
                        self.assertNotEqual(None, answer, what)
                        self.assertNotEqual([], EVENTS, what)
                        continue
                finally:
                    qorsim.record(0)
                self.assertEqual([], EVENTS, what)
                self.assertEqual([], [(w, e) for w in self.w.values()
                                      for e in qorsim.journal(w._Wid)], what)
                now = P.PyGetCursorPos(self.wid("dlg"))
                self.assertEqual((at._x, at._y), (now._x, now._y), what)

    def test_a_raw_gesture_and_the_screen_are_not_refused(self):
        # The root stands for the screen: a point on it reaches what lies there.
        self.assertEqual(self.wid("over"), qorsim.click(qorsim.root(), 180, 190))
        self.assertEqual(self.wid("dlg"), qorsim.wheel(self.wid("inner"), 120, force=True))
        self.assertEqual(self.wid("dlg"), qorsim.drag(self.wid("offkid"), (5, 5), (9, 9),
                                                      force=True))
        self.assertEqual(None, qorsim.hover(None, force=False))  # the pointer goes away
        self.assertRaises(TypeError, qorsim.click, self.wid("button"), forse=True)

    def test_gestures_read_their_values_alike_on_every_build(self):
        B = self.wid("button")
        refused = [
            (lambda: qorsim.click(B, 20.5, 37.0), TypeError,
             "click: x must be an int, not float 20.5"),
            (lambda: qorsim.double_click(B, 1, 2.0), TypeError,
             "double_click: y must be an int, not float 2.0"),
            (lambda: qorsim.right_click(B + 0.5), TypeError,
             "right_click: wid must be an int, not float %s" % (B + 0.5)),
            (lambda: qorsim.hover((B, 1.5, 2)), TypeError,
             "hover: x must be an int, not float 1.5"),
            (lambda: qorsim.drag(B, (1, 1), (5.25, 5)), TypeError,
             "drag: x2 must be an int, not float 5.25"),
            (lambda: qorsim.drag(B, (1, 1), (5, 5), 2.0), TypeError,
             "drag: steps must be an int, not float 2.0"),
            (lambda: qorsim.drag(B, 1, (5, 5)), TypeError,
             "drag: the start must be a pair (x1, y1), not int 1"),
            (lambda: qorsim.wheel(B, 120.0), TypeError,
             "wheel: delta must be an int, not float 120.0"),
            (lambda: qorsim.type_text(B * 1.0, "a"), TypeError,
             "type_text: wid must be an int, not float %s" % (B * 1.0)),
            (lambda: qorsim.key(B, 13.0), TypeError, "key: the key must be a code, a chord's text "
             "(\"ctrl+a\") or a tuple of codes, not float 13.0"),
            (lambda: qorsim.click(B, "1", 2), TypeError, "click: x must be an int, not str '1'"),
            (lambda: qorsim.click(B, 2 ** 40, 2), OverflowError,
             "click: x must fit an int, not 1099511627776"),
            (lambda: qorsim.click(B, 1), TypeError, "click: give both x and y, or neither"),
            (lambda: qorsim.click(B, 1, 2, 3), TypeError,
             "click takes wid[, x, y] or a target (wid, x, y), not 4 values"),
        ]
        for call, kind, text in refused:
            try:
                call()
            except kind, e:
                self.assertEqual(text, str(e))
            else:
                self.fail("no %s: %s" % (kind.__name__, text))
        self.assertEqual([], EVENTS)
        # A long (and a bool) is an int.
        for call in [lambda: qorsim.click(long(B), 3L, 4L),
                     lambda: qorsim.drag(B, (3L, 4L), (3, 4), 1L),
                     lambda: qorsim.wheel(B, 120L, 3L, 4)]:
            qorsim.hover(None)
            del EVENTS[:]
            self.assertEqual(B, call())
            self.assertEqual(("button", "OnMouseMove", (3, 4)), EVENTS[1])
        self.assertEqual(B, qorsim.click(B, True, False))
        self.assertEqual(("button", "OnLButtonUp", (1, 0)), EVENTS[-1])

    def test_a_target_names_the_window_and_the_point(self):
        # As a locator answers it: (wid, x, y), the point in the window.
        B = self.wid("button")
        pairs = [
            (lambda: qorsim.click(B, 3, 4), lambda: qorsim.click((B, 3, 4))),
            (lambda: qorsim.double_click(B, 3, 4), lambda: qorsim.double_click((B, 3, 4))),
            (lambda: qorsim.right_click(B, 3, 4), lambda: qorsim.right_click((B, 3, 4))),
            (lambda: qorsim.hover(B, 3, 4), lambda: qorsim.hover((B, 3, 4))),
            (lambda: qorsim.drag(B, (3, 4), (40, 12), 2),
             lambda: qorsim.drag((B, 3, 4), (40, 12), 2)),
            (lambda: qorsim.wheel(B, -120, 3, 4), lambda: qorsim.wheel((B, 3, 4), -120)),
            (lambda: qorsim.type_text(B, "a"), lambda: qorsim.type_text((B, 3, 4), "a")),
            (lambda: qorsim.key(B, "ctrl+a"), lambda: qorsim.key((B, 3, 4), "ctrl+a")),
        ]
        for plain, target in pairs:
            heard = []
            for gesture in (plain, target):
                qorsim.hover(None)
                del EVENTS[:]
                self.assertEqual(B, gesture())
                heard.append(list(EVENTS))
            self.assertEqual(heard[0], heard[1])
            self.assertNotEqual([], heard[0])
        self.assertEqual(self.wid("over"), qorsim.click((self.wid("under"), 60, 20), force=True))
        for call, text in [
                (lambda: qorsim.click((self.wid("under"), 60, 20)),
                 '"dlg/under" is covered at (60, 20) by "dlg/over"'),
                (lambda: qorsim.click((B, 3)),
                 "click: a target is (wid, x, y), not tuple (%d, 3)" % B),
                (lambda: qorsim.click((B, 3, 4), 5, 6),
                 "click takes wid[, x, y] or a target (wid, x, y), not 3 values"),
                (lambda: qorsim.drag((B, 3, 4), (5, 6), (7, 8)),
                 "drag: steps must be an int, not tuple (7, 8)")]:
            try:
                call()
            except (TypeError, qorsim.NotActionable), e:
                self.assertEqual(text, str(e))
            else:
                self.fail("not refused: " + text)

    def test_visible_is_what_the_player_sees(self):
        import qorhost_window
        inner, panel = self.wid("inner"), self.wid("panel")
        self.assertIs(True, P.PyIsShow(inner))  # its own flag: its panel is closed
        self.assertIs(False, qorsim.shows(inner)["visible"])
        self.assertShows(inner, visible=False)
        with self.assertRaises(AssertionError) as failed:
            self.assertShows(inner, visible=True)
        self.assertIn("visible: expected True, shows False", str(failed.exception))
        # What --record writes at the end of a session, as it checks each control.
        self.assertEqual([("dlg/panel/inner", "visible=False")],
                         qorhost_window._finals(["dlg/panel/inner"]))
        P.PyShowQorWnd(panel, 1)
        self.assertShows(inner, visible=True)
        P.PyShowQorWnd(inner, 0)
        self.assertShows(inner, visible=False)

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
                            lambda: qorsim.click(self.wid("check")),
                            lambda: qorsim.click((B, 1, 2), force=True),
                            lambda: self.assertRaises(qorsim.NotActionable, qorsim.click,
                                                      self.wid("under"), 60, 20),
                            lambda: self.assertRaises(qorsim.NotActionable, qorsim.key,
                                                      self.wid("offkid"), "ctrl+a"),
                            lambda: self.assertRaises(TypeError, qorsim.drag, (B, 1, 1),
                                                      [2.5, 1])]:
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
