"""PyWindowProxy: reading and changing the attributes of one window.

Windows come from the host (``qorsim.host_window``) and are registered by
hand; what the GUI was asked is read back from its journal.
"""

import re

import PyWindowProxy as P
import qorsim
import qortest
from datamodel import TOO_LARGE

MISSING = 987654  # no window ever has this id here
PARSE_LOG = re.compile(
    r"^ QorPythonGUI/PythonWndRegFun\.cpp  [1-9][0-9]* Line PyArg_ParseTuple ERROR is (.*)$")


class WindowTest(qortest.WindowTest):
    PARSE_LOG = PARSE_LOG


ATTRIBUTES = [
    ("PyGetStyle", "CQorWnd", (), long, (), "exactly 1 argument", None, None),
    ("PySetStyle", "CQorWnd", (5,), 0L, (1,), "exactly 2 arguments", -18L, -17L),
    ("PyAddStyle2AllChild", "CQorWnd", (4,), 0L, (1, "x"), "integer", -18L, -17L),
    ("PyAddStyle", "CQorWnd", (2,), 0L, (1, None), "integer", -18L, -17L),
    ("PyGetFontSize", "CQorWnd", (), long, ("1",), "integer", -18L, -17L),
    ("PyGetFontName", "CQorWnd", (), str, (), "exactly 1 argument", -18L, -17L),
    ("PyGetGroupID", "CQorWnd", (), long, (1, 2), "exactly 1 argument", None, None),
    ("PySetGroupID", "CQorWnd", (3,), 0L, (1, 2 ** 31), TOO_LARGE, -18L, -17L),
    ("PyGetMouseOverDesc", "CQorWnd", (), str, ("1",), "integer", None, None),
    ("PySetMouseOverDesc", "CQorWnd", ("tip",), 0L, (1, None), "string", -18L, -17L),
    ("PyGetMsgFx", "CQorWnd", (1,), str, (1,), "exactly 2 arguments", None, None),
    ("PySetMsgFx", "CQorWnd", (1, "fx"), 0L, (1, "fx", 1), "integer", -18L, -17L),
    ("PyGetLockFlag", "CQorWnd", (), long, (), "exactly 1 argument", None, None),
    ("PySetLockFlag", "CQorWnd", (1,), 0L, (1, "x"), "integer", -18L, None),
    ("PySetActive", "CQorWnd", (), 0L, (1, 1), "exactly 1 argument", -18L, -17L),
    ("PySetFocus", "CQorWnd", (), 0L, (), "exactly 1 argument", -18L, -17L),
    ("PyGetQorWndWidth", "CQorWnd", (), long, ("1",), "integer", None, None),
    ("PyGetQorWndHeight", "CQorWnd", (), long, (), "exactly 1 argument", None, None),
    ("PyGetWndTextColor", "CQorWnd", (0, 0), long, (1, 0, 40000), "greater than maximum",
     None, None),
    ("PySetWndTextColor", "CQorWnd", (0, 0, 5), 0L, (1, 0, 0), "exactly 4 arguments",
     -18L, -17L),
    ("PyGetWndTextBcColor", "CQorWnd", (0, 0), long, (1, -40000, 0), "less than minimum",
     None, None),
    ("PySetWndTextBcColor", "CQorWnd", (0, 0, 5), 0L, (1, 0, 0, "c"), "integer", -18L, -17L),
    ("PyIsActive", "CQorWnd", (), bool, (), "exactly 1 argument", None, None),
    ("PyIsEnable", "CQorWnd", (), bool, ("1",), "integer", None, None),
    ("PyIsShow", "CQorWnd", (), bool, (1, 0), "exactly 1 argument", None, None),
    ("PyIsCreated", "CQorWnd", (), bool, (), "exactly 1 argument", None, None),
    ("PyEnableWindow", "CQorWnd", (1,), 0L, (1, 256), "greater than maximum", -18L, -17L),
    ("PyShowQorWnd", "CQorWnd", (1,), 0L, (1, -1), "less than minimum", -18L, -17L),
    ("PyShowQorWndToTop", "CQorWnd", (), 0L, (), "exactly 1 argument", -18L, -17L),
    ("PySetQorWndText", "CQorWnd", ("t",), 0L, (1,), "exactly 2 arguments", -18L, -17L),
    ("PyGetQorWndText", "CQorWnd", (), str, (), "exactly 1 argument", None, None),
    ("PyDrawWndBackground", "CQorWnd", (), 0L, ("1",), "integer", -18L, -17L),
    ("PySetFont", "CQorWnd", ("Arial", 14), long, (1, "Arial"), "exactly 3 arguments",
     -18L, -17L),
    ("PySetTransparent", "CQorWnd", (0.5,), 0L, (1, "x"), "float", -18L, -17L),
    ("PyGetTransparent", "CQorWnd", (), float, (), "exactly 1 argument", None, -17L),
    ("PyFadeQorWnd", "CQorWnd", (1, 200), None, (1, 1), "exactly 3 arguments", -18L, None),
    ("PySetFlashTime", "CQorFlashWnd", (500, 3, 1), 0L, (1, 500, 3, 300),
     "greater than maximum", -18L, -17L),
    ("PyStopFlash", "CQorFlashWnd", (), 0L, ("1",), "integer", -18L, -17L),
]


class Table(WindowTest):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]

    def test_every_function_answers_its_own_values(self):
        for name, cls, args, ok, bad, complaint, onParse, onMissing in ATTRIBUTES:
            fn = getattr(P, name)
            wid = self.host(cls)

            qorsim.clear_log()
            self.assertAnswer(ok, fn(wid, *args))
            self.assertEqual([], qorsim.log(), name)
            self.assertNoLeak(lambda: fn(wid, *args))

            qorsim.clear_log()
            self.assertAnswer(onParse, fn(*bad))
            self.assertIn(complaint, self.assertParseLogged(), name)
            self.assertNoLeak(lambda: fn(*bad))

            qorsim.clear_log()
            self.assertAnswer(onMissing, fn(MISSING, *args))
            self.assertLogEquals([(3, " %s  ERROR  NULL == pWnd id is %d" % (name, MISSING))])
            self.assertNoLeak(lambda: fn(MISSING, *args))

    def test_a_window_of_another_class_is_no_flash_window(self):
        for name, cls, args, _, _, _, _, onMissing in ATTRIBUTES:
            if cls == "CQorWnd":
                continue
            fn = getattr(P, name)
            for other in ("CQorWnd", "CQorEditBox"):
                wid = self.host(other)
                qorsim.clear_log()
                self.assertAnswer(onMissing, fn(wid, *args))
                self.assertLogEquals([(3, " %s  ERROR  NULL == pWnd id is %d" % (name, wid))])
                self.assertEqual([], self.calls(wid, name[2:]))
                self.assertNoLeak(lambda: fn(wid, *args))

    def test_window_functions_serve_every_class(self):
        for cls in ("CQorFlashWnd", "CQorEditBox", "CQorScrollBar"):
            wid = self.host(cls)
            self.assertAnswer(0L, P.PySetGroupID(wid, 9))
            self.assertAnswer(9L, P.PyGetGroupID(wid))


# setter and its arguments, getter and its arguments, what the getter then answers
ROUND_TRIPS = [
    (("PySetStyle", 0x80000000), ("PyGetStyle",), -2147483648L),
    (("PySetStyle", 0x7FFFFFFF), ("PyGetStyle",), 2147483647L),
    (("PySetLockFlag", 0xFFFFFFFF), ("PyGetLockFlag",), -1L),
    (("PySetLockFlag", -1), ("PyGetLockFlag",), -1L),  # "I" takes -1 as all bits set
    (("PySetLockFlag", 6), ("PyGetLockFlag",), 6L),
    (("PySetGroupID", -5), ("PyGetGroupID",), -5L),
    (("PySetMouseOverDesc", "\xc4\xe3\xba\xc3"), ("PyGetMouseOverDesc",), "\xc4\xe3\xba\xc3"),
    (("PySetMsgFx", 3, "click.fx"), ("PyGetMsgFx", 3), "click.fx"),
    (("PySetMsgFx", 3, "click.fx"), ("PyGetMsgFx", 4), ""),
    (("PySetWndTextColor", 1, 2, 0xFF000000), ("PyGetWndTextColor", 1, 2), 4278190080L),
    (("PySetWndTextBcColor", -1, 0, -1), ("PyGetWndTextBcColor", -1, 0), 4294967295L),
    (("PySetQorWndText", "abc"), ("PyGetQorWndText",), "abc"),
    (("PySetQorWndText", "\xb4\xb0\xbf\xda"), ("PyGetQorWndText",), "\xb4\xb0\xbf\xda"),
    (("PySetTransparent", 0.25), ("PyGetTransparent",), 0.25),
    (("PyEnableWindow", 0), ("PyIsEnable",), False),
    (("PyEnableWindow", 2), ("PyIsEnable",), True),
    (("PyEnableWindow", True), ("PyIsEnable",), True),
    (("PyShowQorWnd", 0), ("PyIsShow",), False),
    (("PyShowQorWnd", 255), ("PyIsShow",), True),
    (("PySetActive",), ("PyIsActive",), True),
    (("PySetFont", "Arial", 16), ("PyGetFontName",), "Arial"),
    (("PySetFont", "Arial", 16), ("PyGetFontSize",), 16L),
]


class Values(WindowTest):
    def test_what_a_setter_sets_its_getter_reads(self):
        for setter, getter, expected in ROUND_TRIPS:
            wid = self.host()
            getattr(P, setter[0])(wid, *setter[1:])
            answer = getattr(P, getter[0])(wid, *getter[1:])
            self.assertEqual((type(expected), expected), (type(answer), answer),
                             "%r then %r" % (setter, getter))

    def test_each_selector_and_each_colour_is_kept_apart(self):
        wid = self.host()
        before = [P.PyGetWndTextColor(wid, 2, 1), P.PyGetWndTextColor(wid, 1, 0),
                  P.PyGetWndTextBcColor(wid, 1, 2)]
        P.PySetWndTextColor(wid, 1, 2, 0x12345678)
        self.assertAnswer(0x12345678L, P.PyGetWndTextColor(wid, 1, 2))
        self.assertEqual(before, [P.PyGetWndTextColor(wid, 2, 1), P.PyGetWndTextColor(wid, 1, 0),
                                  P.PyGetWndTextBcColor(wid, 1, 2)])

    def test_the_colour_selector_reaches_the_gui_packed(self):
        wid = self.host()
        for first, second, packed in [(1, 2, 131073), (-1, 0, 65535), (0, -1, 0xFFFF0000),
                                      (-32768, 32767, 0x7FFF8000)]:
            qorsim.clear_journal()
            P.PySetWndTextColor(wid, first, second, 10)
            P.PyGetWndTextColor(wid, first, second)
            P.PySetWndTextBcColor(wid, first, second, 20)
            P.PyGetWndTextBcColor(wid, first, second)
            self.assertEqual([(packed, 10)], self.calls(wid, "SetWndTextColor"))
            self.assertEqual([(packed,)], self.calls(wid, "GetWndTextColor"))
            self.assertEqual([(packed, 20)], self.calls(wid, "SetWndTextBcColor"))
            self.assertEqual([(packed,)], self.calls(wid, "GetWndTextBcColor"))

    def test_unsigned_arguments_reach_the_gui_with_their_bits(self):
        wid = self.host()
        flash = self.host("CQorFlashWnd")
        P.PySetStyle(wid, -1)
        P.PyAddStyle(wid, 2 ** 31)
        P.PyAddStyle2AllChild(wid, 2 ** 32 + 3)  # "I" keeps the low 32 bits
        P.PySetLockFlag(wid, -2)
        P.PySetFont(wid, "SimSun", -1)
        P.PySetFlashTime(flash, -1, -1, 255)
        self.assertEqual([(0xFFFFFFFF,)], self.calls(wid, "SetStyle"))
        self.assertEqual([(0x80000000,)], self.calls(wid, "AddStyle"))
        self.assertEqual([(3,)], self.calls(wid, "AddStyle2AllChild"))
        self.assertEqual([(0xFFFFFFFE,)], self.calls(wid, "SetLockFlag"))
        self.assertEqual([("SimSun", 0xFFFFFFFF)], self.calls(wid, "SetFont"))
        self.assertEqual([(0xFFFFFFFF, -1, 255)], self.calls(flash, "SetFlashTime"))

    def test_a_byte_is_any_non_zero_value_up_to_255(self):
        wid = self.host()
        for value, shown in [(0, False), (1, True), (2, True), (255, True), (True, True),
                             (False, False)]:
            self.assertAnswer(0L, P.PyShowQorWnd(wid, value))
            self.assertAnswer(0L, P.PyEnableWindow(wid, value))
            self.assertIs(shown, P.PyIsShow(wid))
            self.assertIs(shown, P.PyIsEnable(wid))
        # Out of the byte's range: refused, and the window stays as it was.
        for value in (256, -1, 2 ** 31):
            qorsim.clear_log()
            self.assertAnswer(-18L, P.PyEnableWindow(wid, value))
            self.assertParseLogged()
            self.assertIs(False, P.PyIsEnable(wid))

    def test_fading_takes_any_non_zero_direction_and_answers_none(self):
        wid = self.host()
        for direction, duration, expected in [(1, 200, (True, 200)), (-7, 0, (True, 0)),
                                              (0, -1, (False, 0xFFFFFFFF))]:
            qorsim.clear_journal()
            self.assertIsNone(P.PyFadeQorWnd(wid, direction, duration))
            self.assertEqual([expected], self.calls(wid, "FadeQorWnd"))

    def test_set_font_answers_its_result_as_a_long(self):
        wid = self.host()
        self.assertAnswer(1L, P.PySetFont(wid, "Arial", 16))
        answer = P.PySetFont(wid, "", 0)
        self.assertIs(long, type(answer))
        self.assertIn(answer, (0L, 1L))

    def test_style_bits_add_up_and_reach_all_children(self):
        dlg = self.loaded({
            "class": "CQorWnd", "name": "dlg", "text": "", "rect": [0, 0, 100, 100],
            "children": [
                {"class": "CQorWnd", "name": "a", "text": "", "rect": [0, 0, 10, 10],
                 "children": [{"class": "CQorWnd", "name": "b", "text": "",
                               "rect": [0, 0, 5, 5]}]},
            ]})
        a, b = self.child(dlg, "a"), self.child(dlg, "b")
        P.PySetStyle(dlg, 1)
        P.PyAddStyle(dlg, 4)
        self.assertAnswer(5L, P.PyGetStyle(dlg))
        P.PyAddStyle2AllChild(dlg, 0x80000000)
        # Every descendant gets the bit, which reads as a negative number.
        self.assertAnswer(-2147483648L, P.PyGetStyle(a))
        self.assertAnswer(-2147483648L, P.PyGetStyle(b))

    def test_text_stops_at_an_embedded_nul(self):
        # A script cannot pass a NUL through "s": the layout file carries it.
        dlg = self.loaded({
            "class": "CQorWnd", "name": "dlg", "text": "", "rect": [0, 0, 100, 100],
            "children": [{"class": "CQorWnd", "name": "label", "text": u"ab\u0000cd",
                          "rect": [0, 0, 10, 10]}]})
        label = self.child(dlg, "label")
        self.assertAnswer(5L, P.PySendMessage(label, 0x0E, 0, 0))  # the GUI holds all five
        self.assertAnswer("ab", P.PyGetQorWndText(label))
        self.assertNoLeak(lambda: P.PyGetQorWndText(label))

    def test_created_only_once_built(self):
        wid = self.host()
        self.assertIs(False, P.PyIsCreated(wid))
        dlg = self.loaded({"class": "CQorWnd", "name": "dlg", "text": "", "rect": [0, 0, 9, 9]})
        self.assertIs(True, P.PyIsCreated(dlg))

    def test_focus_top_and_background_reach_the_gui(self):
        wid = self.host()
        P.PySetFocus(wid)
        P.PyShowQorWndToTop(wid)
        P.PyDrawWndBackground(wid)
        ops = [entry[0] for entry in qorsim.journal(wid)]
        for op in ("SetFocus", "ShowQorWndToTop", "DrawWndBackground"):
            self.assertIn(op, ops)

    def test_flash_windows_start_and_stop(self):
        flash = self.host("CQorFlashWnd")
        self.assertAnswer(0L, P.PySetFlashTime(flash, 500, 3, 1))
        self.assertAnswer(0L, P.PyStopFlash(flash))
        ops = [entry[0] for entry in qorsim.journal(flash)]
        self.assertEqual(["SetFlashTime", "StopFlash"],
                         [op for op in ops if op in ("SetFlashTime", "StopFlash")])


if __name__ == "__main__":
    qortest.main()
