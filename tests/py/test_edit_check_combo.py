"""PyWindowProxy: the edit box, check button and combo box functions.

Each family is one table. Every function of it is called on a registered
window of its class (answer, and the GUI operations it caused, from the
journal), with arguments that do not parse, on a live window that is not
registered, and on a registered window of another class.
"""

import re

import PyWindowProxy as P
import qorsim
import qortest

BAD_ARGS = -18L
NOT_FOUND = -17L
PARSE_LOG = re.compile(
    r"^ QorPythonGUI/PythonWndRegFun\.cpp  [1-9][0-9]* Line PyArg_ParseTuple ERROR is \S")
CHINESE = "\xd6\xd0\xce\xc4"  # GBK bytes: they must come back as they went


class Case(object):
    """`fn(wid, *args)` on a window set up by the (function, args) pairs of
    `prep` answers `answer` and makes the GUI note exactly `journal`; bad
    arguments answer `on_bad`, and a window that is not registered, or not
    of the class served, `on_missing`."""

    def __init__(self, fn, args, answer, journal, on_bad, on_missing, prep):
        self.fn, self.args, self.answer, self.journal = fn, args, answer, journal
        self.on_bad, self.on_missing, self.prep = on_bad, on_missing, prep


def case(fn, args, answer, journal, on_bad=BAD_ARGS, on_missing=NOT_FOUND, prep=()):
    return Case(fn, args, answer, journal, on_bad, on_missing, prep)


# (class served, a class it does not serve or None, cases)
EDIT = ("CQorEditBox", "CQorWnd", [
    case("PySetMaxTextLenght", (5,), 0L, [("SetMaxTextLenght", 5)]),
    case("PyGetMaxTextLenght", (), 7L, [("GetMaxTextLenght",)],
         prep=[("PySetMaxTextLenght", (7,))]),
    case("PyInsertStr", (CHINESE,), 0L, [("InsertStr", CHINESE)]),
    case("PySelect", (1, -1), 0L, [("Select", 1, -1)]),
    case("PyDisableIme", (2,), 0L, [("DisableIme", True)]),
    # The script names no first line: 0 is always passed.
    case("PyGetLineCount", (), 3L, [("GetLineCount", 0)], prep=[("PyInsertStr", ("a\nb\nc",))]),
    case("PySetEnableAutoChangeLine", (-2,), 0L, [("SetEnableAutoChangeLine", -2)]),
])

CHECK = ("CQorCheckButton", "CQorEditBox", [
    case("PySetCheck", (-3,), 0L, [("SetCheck", -3)]),
    # The stored state comes back unchanged, sign included.
    case("PyGetCheck", (), -3L, [("GetCheck",)], prep=[("PySetCheck", (-3,))]),
])

TWO_ITEMS = [("PyComboBoxAddItem", ("first", 0, 0, 0, 0)),
             ("PyComboBoxAddItem", (CHINESE, 0, 0, 0, 0))]

COMBO = ("CQorComboBox", "CQorWnd", [
    case("PyComboBoxInsertItem", (1, CHINESE, 1, -2, 3, -4), 1L,
         [("InsertItem", 1, CHINESE, 1, -2, 3, -4)], prep=TWO_ITEMS),
    case("PyComboBoxAddItem", (CHINESE, 1, -2, 3, -4), 2L,
         [("AddItem", CHINESE, 1, -2, 3, -4)], prep=TWO_ITEMS),
    case("PyComboBoxRemoveAllItem", (), 0L, [("RemoveAllItem",)], prep=TWO_ITEMS),
    case("PyComboBoxRemoveItem", (0,), 1L, [("RemoveItem", 0)], prep=TWO_ITEMS),
    case("PyComboBoxRemoveItemByText", (CHINESE,), 0L, [("RemoveItemByText", CHINESE)],
         prep=TWO_ITEMS),
    case("PyComboBoxGetItemNum", (), 2L, [("GetItemNum",)], prep=TWO_ITEMS),
    case("PyComboBoxSetItemHeight", (20,), 0L, [("SetItemHeight", 20)]),
    case("PyComboBoxGetCurrentSel", (), 1L, [("GetCurrentSel",)],
         prep=TWO_ITEMS + [("PyComboBoxSetSel", (1,))]),
    # A script's selection is always made with notification.
    case("PyComboBoxSetSel", (3,), 0L, [("SetSel", 3, True)]),
    case("PyComboBoxGetSelText", (), CHINESE, [("GetSelText",)], on_bad=None, on_missing=None,
         prep=TWO_ITEMS + [("PyComboBoxSetSel", (1,))]),
    case("PyComboBoxGetItemText", (1,), CHINESE, [("GetItemText", 1)], on_missing=None,
         prep=TWO_ITEMS),
])

# Served by every window class.
ANY_WINDOW = ("CQorWnd", None, [
    # The key is unsigned: -1 arrives as 4294967295; the other two stay signed.
    case("PyIsHookShortcut", (-1, -1, -1), False, [("IsHookShortcut", 4294967295L, -1, -1)],
         on_missing=None),
])

FAMILIES = [EDIT, CHECK, COMBO, ANY_WINDOW]


class WindowTest(qortest.WindowTest):
    """Host windows, registered by hand, journalled, and cleaned up."""

    def prepared(self, cls, c):
        wid = self.host(cls)
        for fn, args in c.prep:
            getattr(P, fn)(wid, *args)
        qorsim.clear_journal()
        qorsim.clear_log()
        return wid

    def assertAnswer(self, got, expected, what):
        self.assertEqual(got, expected, "%s answered %r" % (what, got))
        # -18 as an int, or 1 for True, would be a different answer.
        self.assertIs(type(got), type(expected), "%s answered %r" % (what, got))

    def bad_calls(self, wid, c):
        """Argument tuples that do not parse: none, an id that is no int,
        one value too many."""
        return [(), ("x",) + c.args, (wid,) + c.args + (0,)]

    def missing_ids(self, cls, other):
        """Ids that must be answered as no window: a live window nobody
        registered and, where the class matters, a registered other one."""
        ids = [self.host(cls, register=False)]
        if other:
            ids.append(self.host(other))
        return ids


class FamilyTest(WindowTest):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]

    def test_success(self):
        for cls, _, cases in FAMILIES:
            for c in cases:
                wid = self.prepared(cls, c)
                self.assertAnswer(getattr(P, c.fn)(wid, *c.args), c.answer, c.fn)
                self.assertEqual(qorsim.journal(wid), c.journal, c.fn)
                self.assertLogEquals([])

    def test_arguments_that_do_not_parse(self):
        for cls, _, cases in FAMILIES:
            for c in cases:
                wid = self.prepared(cls, c)
                for args in self.bad_calls(wid, c):
                    qorsim.clear_log()
                    self.assertAnswer(getattr(P, c.fn)(*args), c.on_bad, "%s%r" % (c.fn, args))
                    lines = qorsim.log()
                    self.assertEqual(len(lines), 1, lines)
                    self.assertEqual(lines[0][0], 3)
                    self.assertRegexpMatches(lines[0][1], PARSE_LOG)
                self.assertEqual(qorsim.journal(wid), [], c.fn)

    def test_window_not_registered_or_of_another_class(self):
        for cls, other, cases in FAMILIES:
            for c in cases:
                for wid in self.missing_ids(cls, other):
                    qorsim.clear_log()
                    qorsim.clear_journal()
                    self.assertAnswer(getattr(P, c.fn)(wid, *c.args), c.on_missing, c.fn)
                    self.assertLogEquals([(3, " %s  ERROR  NULL == pWnd id is %d" % (c.fn, wid))])
                    self.assertEqual(qorsim.journal(wid), [], c.fn)

    def test_every_path_keeps_the_reference_counts(self):
        for cls, other, cases in FAMILIES:
            for c in cases:
                fn = getattr(P, c.fn)
                wid = self.prepared(cls, c)
                calls = [lambda: fn(wid, *c.args)]
                calls += [lambda a=a: fn(*a) for a in self.bad_calls(wid, c)]
                calls += [lambda w=w: fn(w, *c.args) for w in self.missing_ids(cls, other)]
                for call in calls:
                    self.assertNoLeak(call)


class EditBoxTest(WindowTest):
    # The library's refusals these tests provoke and check: arguments of the wrong type or number.
    tolerated = [r"PyArg_ParseTuple ERROR is"]

    def test_ime_flag_is_a_byte_and_any_nonzero_byte_disables(self):
        wid = self.host("CQorEditBox")
        for value, passed in [(0, False), (1, True), (2, True), (255, True)]:
            qorsim.clear_journal()
            self.assertEqual(P.PyDisableIme(wid, value), 0)
            self.assertEqual(qorsim.journal(wid), [("DisableIme", passed)], value)
        for value in (256, -1):
            qorsim.clear_journal()
            qorsim.clear_log()
            self.assertAnswer(P.PyDisableIme(wid, value), BAD_ARGS, value)
            self.assertRegexpMatches(qorsim.log()[0][1], PARSE_LOG)
            self.assertEqual(qorsim.journal(wid), [])

    def test_line_count_of_an_empty_box_is_one_line(self):
        wid = self.host("CQorEditBox")
        self.assertAnswer(P.PyGetLineCount(wid), 1L, "PyGetLineCount")
        self.assertEqual(qorsim.journal(wid), [("GetLineCount", 0)])

    def test_hook_shortcut_serves_every_window_class(self):
        wid = self.host("CQorEditBox")
        self.assertIs(P.PyIsHookShortcut(wid, 65, 0, 0), False)
        self.assertEqual(qorsim.journal(wid), [("IsHookShortcut", 65L, 0, 0)])

    def test_hook_shortcut_answers_the_window_answer_as_a_bool(self):
        wid = self.host("CQorWnd")
        P.PyRegisterAccelKey(wid, 1, 0, 0, 65, 7, 0)  # the window now hooks key 65
        self.assertIs(P.PyIsHookShortcut(wid, 65, 0, 0), True)
        self.assertIs(P.PyIsHookShortcut(wid, 66, 0, 0), False)

    def test_text_with_a_nul_does_not_parse(self):
        wid = self.host("CQorEditBox")
        self.assertAnswer(P.PyInsertStr(wid, "a\0b"), BAD_ARGS, "PyInsertStr")
        self.assertEqual(qorsim.journal(wid), [])


class ComboBoxTest(WindowTest):
    # The library's refusals these tests provoke and check: arguments of the wrong type or number.
    tolerated = [r"PyArg_ParseTuple ERROR is"]

    def test_insert_item_with_six_arguments_does_not_parse(self):
        wid = self.host("CQorComboBox")
        self.assertAnswer(P.PyComboBoxInsertItem(wid, 0, "a", 1, 2, 3), BAD_ARGS, "insert")
        self.assertRegexpMatches(qorsim.log()[0][1], PARSE_LOG)
        self.assertIn("7", qorsim.log()[0][1])  # the parser's own word on the count
        self.assertEqual(qorsim.journal(wid), [])

    def test_item_text_answers_none_for_no_window_and_bad_args_for_bad_arguments(self):
        self.assertIsNone(P.PyComboBoxGetItemText(987654, 0))
        self.assertLogEquals([(3, " PyComboBoxGetItemText  ERROR  NULL == pWnd id is 987654")])
        self.assertAnswer(P.PyComboBoxGetItemText(987654, "0"), BAD_ARGS, "bad args")

    def test_sel_text_without_a_selection_is_empty(self):
        wid = self.host("CQorComboBox")
        P.PyComboBoxAddItem(wid, "only", 0, 0, 0, 0)
        self.assertAnswer(P.PyComboBoxGetSelText(wid), "", "PyComboBoxGetSelText")

    def test_item_text_of_an_index_without_item_is_empty(self):
        wid = self.host("CQorComboBox")
        self.assertAnswer(P.PyComboBoxGetItemText(wid, 5), "", "PyComboBoxGetItemText")

    def test_results_of_the_gui_reach_the_script_uninterpreted(self):
        wid = self.host("CQorComboBox")
        # No item 4: the GUI's own -1 is the answer, not a code of ours.
        self.assertAnswer(P.PyComboBoxRemoveItem(wid, 4), -1L, "remove")
        self.assertAnswer(P.PyComboBoxInsertItem(wid, 9, "x", 0, 0, 0, 0), -1L, "insert")
        self.assertAnswer(P.PyComboBoxGetCurrentSel(wid), -1L, "sel")

    def test_items_keep_their_texts_through_insert_remove_and_select(self):
        wid = self.host("CQorComboBox")
        for text in ("a", "b", "c"):
            P.PyComboBoxAddItem(wid, text, 0, 0, 0, 0)
        P.PyComboBoxInsertItem(wid, 0, CHINESE, 0, 0, 0, 0)
        P.PyComboBoxRemoveItemByText(wid, "b")
        texts = [P.PyComboBoxGetItemText(wid, k) for k in range(P.PyComboBoxGetItemNum(wid))]
        self.assertEqual(texts, [CHINESE, "a", "c"])
        P.PyComboBoxSetSel(wid, 2)
        self.assertEqual(P.PyComboBoxGetSelText(wid), "c")


if __name__ == "__main__":
    qortest.main()
