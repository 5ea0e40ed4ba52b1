"""The list control, second list control and list box functions."""
from __future__ import with_statement

import PyWindowProxy as P
import qorsim
import qortest
from apirows import BAD, MISSING, NONE, ZERO, Row, RowChecks, Windows, answers, assertAnswer
from script.gameclient.gui.PyWndBaseClass import PyRect


class ListCtrlRows(RowChecks, qortest.TestCase):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]
    CLASS, OTHER = "CQorListCtrl", "CQorListCtrl2"

    def prepare(self, c):
        P.PyListCtrlInsertColumn(c.wid, 0, "Name", 80)
        P.PyListCtrlInsertColumn(c.wid, 1, "Level", 40)
        P.PyListCtrlInsertItem(c.wid, 0, 7)
        P.PyListCtrlInsertItem(c.wid, 1, 8)
        P.PyListCtrlSetSubItem(c.wid, 0, 0, "Ann")
        P.PyListCtrlSetSubItem(c.wid, 1, 0, "Bob")
        P.PyListCtrlSelectItem(c.wid, 1)

    def row(name, args, check, on_parse=BAD, on_missing=MISSING):
        return Row(name, args, check, on_parse, on_missing, "pWnd")

    ROWS = [
        row("PyListCtrlInsertColumn", lambda c: (c.wid, 2, "Guild", 60),
            answers(2L, ("InsertColumn", 2, "Guild", 60))),
        row("PyListCtrlInsertItem", lambda c: (c.wid, 2, 9),
            answers(2L, ("InsertItem", 2, 9), [("PyListCtrlGetItemCount", (), 3L)])),
        row("PyListCtrlSetSubItem", lambda c: (c.wid, 1, 1, "12"),
            answers(0L, ("SetSubItem", 1, 1, "12"), [("PyListCtrlGetSubItemText", (1, 1), "12")])),
        row("PyListCtrlGetSelectItem", lambda c: (c.wid,), answers(1L, ("GetSelectItem",))),
        row("PyListCtrlDeleteAllItem", lambda c: (c.wid,),
            answers(0L, ("DeleteAllItem",), [("PyListCtrlGetItemCount", (), 0L)])),
        row("PyListCtrlDeleteItem", lambda c: (c.wid, 0),
            answers(0L, ("DeleteItem", 0), [("PyListCtrlGetSubItemText", (0, 0), "Bob")])),
        row("PyListCtrlGetItemCount", lambda c: (c.wid,), answers(2L, ("GetItemCount",))),
        row("PyListCtrlGetSubItemText", lambda c: (c.wid, 0, 0),
            answers("Ann", ("GetSubItemText", 0, 0)), NONE, NONE),
        row("PyListCtrlSelectItem", lambda c: (c.wid, 0),
            answers(0L, ("SelectItem", 0), [("PyListCtrlGetSelectItem", (), 0L)])),
    ]
    del row


def adopted_cell(test, c, got):
    test.assertIs(type(got), long)
    test.assertTrue(qorsim.lookup(got), "the cell is registered")
    test.assertEqual(qorsim.journal(c.wid)[:1], [("GetSubItem", 0, 1)])


class ListCtrl2Rows(RowChecks, qortest.TestCase):
    # The library's refusals these tests provoke and check (ids of no window or
    # of another class, arguments of the wrong type or number); rows without cells.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is",
                 r'"no_such_row\.layout" cannot be opened']
    CLASS, OTHER = "CQorListCtrl2", "CQorListCtrl"

    def prepare(self, c):
        P.PyQorListCtrl2InsertColumn(c.wid, 0, 50)
        P.PyQorListCtrl2InsertColumn(c.wid, 1, 60)
        P.PyQorListCtrl2InsertItem(c.wid, 0, 20)
        P.PyQorListCtrl2InsertItem(c.wid, 1, 22)
        P.PyQorListCtrl2SelectItem(c.wid, 1)

    def value(name, args, check):
        return Row(name, args, check, NONE, NONE, "pListCtrl2")

    def action(name, args, check):
        return Row(name, args, check, BAD, BAD, "pListCtrl2")

    ROWS = [
        value("PyQorListCtrl2InsertColumn", lambda c: (c.wid, 2, 70),
              answers(2L, ("InsertColumn", 2, 70), [("PyQorListCtrl2GetSubItemCount", (), 3L)])),
        value("PyQorListCtrl2InsertItem", lambda c: (c.wid, 2, 24),
              answers(2L, ("InsertItem", 2, 24), [("PyQorListCtrl2GetItemCount", (), 3L)])),
        value("PyQorListCtrl2InsertItemFromRes", lambda c: (c.wid, 0, "no_such_row.layout"),
              answers(0L, ("InsertItemFromRes", 0, "no_such_row.layout"))),
        action("PyQorListCtrl2SetItemHeight", lambda c: (c.wid, 1, 30),
               answers(0L, ("SetItemHeight", 1, 30))),
        Row("PyQorListCtrl2GetSubItem", lambda c: (c.wid, 0, 1), adopted_cell, ZERO, ZERO,
            "pWnd", adopts=True),
        value("PyQorListCtrl2GetSelectItem", lambda c: (c.wid, 0),
              answers(1L, ("GetSelectItem", 0))),
        value("PyQorListCtrl2GetSelectSubItem", lambda c: (c.wid, 1, 0),
              answers(-1L, ("GetSelectSubItem", 1, 0))),
        action("PyQorListCtrl2DeleteAllItem", lambda c: (c.wid,),
               answers(0L, ("DeleteAllItem",), [("PyQorListCtrl2GetItemCount", (), 0L),
                                                ("PyQorListCtrl2GetSubItemCount", (), 2L)])),
        action("PyQorListCtrl2DeleteAllItemAndWidth", lambda c: (c.wid,),
               answers(0L, ("DeleteAllItemAndWidth",),
                       [("PyQorListCtrl2GetSubItemCount", (), 0L)])),
        action("PyQorListCtrl2DeleteItem", lambda c: (c.wid, 0),
               answers(0L, ("DeleteItem", 0), [("PyQorListCtrl2GetItemCount", (), 1L)])),
        value("PyQorListCtrl2GetItemCount", lambda c: (c.wid,), answers(2L, ("GetItemCount",))),
        value("PyQorListCtrl2GetSubItemCount", lambda c: (c.wid,),
              answers(2L, ("GetSubItemCount",))),
        action("PyQorListCtrl2SelectItem", lambda c: (c.wid, 0),
               answers(0L, ("SelectItem", 0), [("PyQorListCtrl2GetSelectItem", (0,), 0L)])),
        action("PyQorListCtrl2ResetSelect", lambda c: (c.wid,),
               answers(0L, ("ResetSelect",), [("PyQorListCtrl2GetSelectItem", (0,), -1L)])),
        action("PyQorListCtrl2ResetItem", lambda c: (c.wid,),
               answers(0L, ("ResetItem",), [("PyQorListCtrl2GetItemCount", (), 0L)])),
    ]
    del value, action


class ListBoxRows(RowChecks, qortest.TestCase):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]
    CLASS, OTHER = "CQorListBox", "CQorComboBox"

    def prepare(self, c):
        P.PyQorListBoxAddItem(c.wid, "red", 1, 2, 3, 4)
        P.PyQorListBoxAddItem(c.wid, "green", 0, 0, 0, 0)
        P.PyQorListBoxSetSel(c.wid, 1)

    def row(name, args, check, on_fail=BAD):
        return Row(name, args, check, on_fail, on_fail, "pListBox")

    def sets(op, *values):
        return answers(0L, (op,) + values)

    ROWS = [
        row("PyQorListBoxInsertItem", lambda c: (c.wid, 1, "blue", 5, 6, 7, 8),
            answers(1L, ("InsertItem", 1, "blue", 5, 6, 7, 8),
                    [("PyQorListBoxGetItemText", (1,), "blue")])),
        row("PyQorListBoxAddItem", lambda c: (c.wid, "cyan", 1, 2, 3, 4),
            answers(2L, ("AddItem", "cyan", 1, 2, 3, 4))),
        row("PyQorListBoxRemoveAllItem", lambda c: (c.wid,),
            answers(0L, ("RemoveAllItem",), [("PyQorListBoxGetItemsCount", (), 0L)])),
        # The GUI answers the items left (1): the script gets 0 all the same.
        row("PyQorListBoxRemoveItem", lambda c: (c.wid, 0),
            answers(0L, ("RemoveItem", 0), [("PyQorListBoxGetItemText", (0,), "green")])),
        row("PyQorListBoxRemoveItemByText", lambda c: (c.wid, "red"),
            answers(0L, ("RemoveItemByText", "red"), [("PyQorListBoxGetItemsCount", (), 1L)])),
        row("PyQorListBoxSetSel", lambda c: (c.wid, 0), sets("SetSel", 0, True)),
        # No GUI call: the client rectangle is written directly.
        row("PyQorListBoxSetClient", lambda c: (c.wid, PyRect(1, 2, 3, 4)),
            lambda test, c, got: (assertAnswer(test, got, 0L),
                                  test.assertEqual(qorsim.journal(c.wid), []))),
        row("PyQorListBoxSetItemTextColor", lambda c: (c.wid, 0xFF00FF00, 1),
            sets("SetItemTextColor", 0xFF00FF00, True)),
        row("PyQorListBoxSetItemTextBcColor", lambda c: (c.wid, 0x11223344, 0),
            sets("SetItemTextBcColor", 0x11223344, False)),
        row("PyQorListBoxSetItemBkColor", lambda c: (c.wid, 0x80000000, 1),
            sets("SetItemBkColor", 0x80000000, True)),
        row("PyQorListBoxSetItemTextAlign", lambda c: (c.wid, 2), sets("SetItemTextAlign", 2)),
        row("PyQorListBoxSetItemHeight", lambda c: (c.wid, 24), sets("SetItemHeight", 24)),
        row("PyQorListBoxGetCurrentSel", lambda c: (c.wid,), answers(1L, ("GetCurrentSel",))),
        row("PyQorListBoxGetCurrentMouseOn", lambda c: (c.wid,),
            answers(-1L, ("GetCurrentMouseOn",))),
        row("PyQorListBoxGetSelText", lambda c: (c.wid,), answers("green", ("GetSelText",)),
            NONE),
        row("PyQorListBoxGetItemText", lambda c: (c.wid, 0), answers("red", ("GetItemText", 0)),
            NONE),
        row("PyQorListBoxGetItemsCount", lambda c: (c.wid,), answers(2L, ("GetItemsCount",))),
        row("PyQorListBoxSetItemColor", lambda c: (c.wid, 0, 1, 2, 3, 4),
            sets("SetItemColor", 0, 1, 2, 3, 4)),
        row("PyQorListBoxSetItemImage", lambda c: (c.wid, "ui/row.png", 1),
            sets("SetItemImage", "ui/row.png", True)),
        row("PyQorListBoxSetItemSelectFx", lambda c: (c.wid, "fx/glow"),
            sets("SetItemSelectFx", "fx/glow")),
    ]
    del row, sets


class AttrLog(object):
    """A rectangle that notes every attribute read, and lacks `missing`."""

    def __init__(self, missing=None):
        self.__dict__["reads"] = []
        self.__dict__["missing"] = missing
        self.__dict__["sides"] = dict(_left=1, _top=2, _right=3, _bottom=4)

    def __getattr__(self, name):
        self.reads.append(name)
        if name == self.missing or name not in self.sides:
            raise AttributeError(name)
        return self.sides[name]


class ListCases(qortest.TestCase):
    # The library's refusals these tests provoke and check (arguments of the
    # wrong type or number); rows without cells.
    tolerated = [r"PyArg_ParseTuple ERROR is", r'"no_such_row\.layout" cannot be opened']

    def setUp(self):
        super(ListCases, self).setUp()
        self.windows = Windows()
        qorsim.clear_journal()

    def tearDown(self):
        qorsim.record(0)
        self.windows.close()
        super(ListCases, self).tearDown()

    def journal_of(self, wid, call):
        qorsim.clear_journal()
        qorsim.record(1)
        try:
            got = call()
        finally:
            qorsim.record(0)
        return got, qorsim.journal(wid)

    def test_each_family_answers_an_unknown_id_its_own_way(self):
        cases = [
            ("PyListCtrlInsertItem", (0, 0), MISSING, "pWnd"),
            ("PyQorListBoxInsertItem", (0, "x", 0, 0, 0, 0), BAD, "pListBox"),
            ("PyQorListCtrl2GetItemCount", (), NONE, "pListCtrl2"),
            ("PyQorListCtrl2GetSubItem", (0, 0), ZERO, "pWnd"),
        ]
        for name, rest, want, who in cases:
            qorsim.clear_log()
            assertAnswer(self, getattr(P, name)(4321987, *rest), want, name)
            self.assertLogEquals([(3, " %s  ERROR  NULL == %s id is 4321987" % (name, who))])

    def test_sub_item_is_adopted_once(self):
        ctrl = self.windows.make("CQorListCtrl2")
        P.PyQorListCtrl2InsertColumn(ctrl, 0, 50)
        P.PyQorListCtrl2InsertItem(ctrl, 0, 20)
        qorsim.clear_journal()
        qorsim.record(1)
        first = P.PyQorListCtrl2GetSubItem(ctrl, 0, 0)
        self.windows.track(first)
        second = P.PyQorListCtrl2GetSubItem(ctrl, 0, 0)
        qorsim.record(0)
        self.assertIs(type(first), long)
        self.assertNotEqual(first, 0)
        self.assertEqual(second, first)
        self.assertTrue(qorsim.lookup(first))
        # The handler goes on once, before the entry; the second call touches nothing.
        self.assertEqual(qorsim.journal(first), [("RegisterPyHandler", True)])
        qorsim.fire(first, "OnMouseEnter")  # the cell now reports to the scripts
        self.assertEqual(qorsim.log(), [])

    def test_sub_item_registered_already_is_left_alone(self):
        ctrl = self.windows.make("CQorListCtrl2")
        P.PyQorListCtrl2InsertColumn(ctrl, 0, 50)
        qorsim.set_next_id(880001)  # the id of the row's one cell
        P.PyQorListCtrl2InsertItem(ctrl, 0, 20)
        self.windows.register(880001)  # by the host: an entry, no handler
        got, journal = self.journal_of(880001, lambda: P.PyQorListCtrl2GetSubItem(ctrl, 0, 0))
        assertAnswer(self, got, 880001L)
        self.assertEqual(journal, [])
        with self.assertRaises(ValueError):  # still carries no handler
            qorsim.fire(880001, "OnMouseEnter")

    def test_no_sub_item_answers_zero_and_registers_nothing(self):
        ctrl = self.windows.make("CQorListCtrl2")
        P.PyQorListCtrl2InsertColumn(ctrl, 0, 50)
        P.PyQorListCtrl2InsertItemFromRes(ctrl, 0, "no_such_row.layout")  # a row without cells
        self.assertFalse(qorsim.lookup(0))
        for item, sub in [(0, 0), (5, 0), (0, 3), (-1, -1)]:
            qorsim.clear_log()
            assertAnswer(self, P.PyQorListCtrl2GetSubItem(ctrl, item, sub), ZERO)
            self.assertLogEquals([])
        self.assertFalse(qorsim.lookup(0))

    def test_sub_item_after_bad_arguments_is_zero(self):
        ctrl = self.windows.make("CQorListCtrl2")
        for args in [(ctrl,), (ctrl, 0, "0"), (ctrl, 0, 0, 0), (ctrl, 2 ** 31, 0)]:
            qorsim.clear_log()
            assertAnswer(self, P.PyQorListCtrl2GetSubItem(*args), ZERO, repr(args))
            self.assertEqual(len(qorsim.log()), 1)

    def test_client_rect_reads_all_sides_before_testing_any(self):
        box = self.windows.make("CQorListBox")
        for missing in ["_left", "_right", "_top", "_bottom", None]:
            rect = AttrLog(missing)
            qorsim.clear_log()
            got = P.PyQorListBoxSetClient(box, rect)
            assertAnswer(self, got, BAD if missing else ZERO, missing)
            self.assertEqual(rect.reads, ["_left", "_right", "_top", "_bottom"], missing)
            self.assertLogEquals([])

    def test_colours_as_unsigned_or_negative_arrive_alike(self):
        box = self.windows.make("CQorListBox")
        P.PyQorListBoxAddItem(box, "a", 0, 0, 0, 0)
        got, journal = self.journal_of(
            box, lambda: P.PyQorListBoxSetItemColor(box, 0, 4294967295, -1, 4294967295L, -1L))
        assertAnswer(self, got, ZERO)
        self.assertEqual(journal, [("SetItemColor", 0) + (4294967295,) * 4])
        for name in ["PyQorListBoxSetItemTextColor", "PyQorListBoxSetItemTextBcColor",
                     "PyQorListBoxSetItemBkColor"]:
            _, a = self.journal_of(box, lambda: getattr(P, name)(box, -1, 0))
            _, b = self.journal_of(box, lambda: getattr(P, name)(box, 4294967295, 0))
            self.assertEqual(a, b)
            self.assertEqual(a[0][1], 4294967295)

    def test_flags_are_bytes_and_any_nonzero_is_true(self):
        box = self.windows.make("CQorListBox")
        for name in ["PyQorListBoxSetItemTextColor", "PyQorListBoxSetItemTextBcColor",
                     "PyQorListBoxSetItemBkColor"]:
            fn = getattr(P, name)
            for flag in [256, -1]:
                qorsim.clear_log()
                got, journal = self.journal_of(box, lambda: fn(box, 5, flag))
                assertAnswer(self, got, BAD, "%s flag %d" % (name, flag))
                self.assertEqual(journal, [])
                self.assertEqual(len(qorsim.log()), 1)
            for flag, want in [(2, True), (255, True), (0, False)]:
                got, journal = self.journal_of(box, lambda: fn(box, 5, flag))
                assertAnswer(self, got, ZERO)
                self.assertIs(journal[0][2], want, "%s flag %d" % (name, flag))
        _, journal = self.journal_of(box, lambda: P.PyQorListBoxSetItemImage(box, "a.png", 2))
        self.assertIs(journal[0][2], True)

    def test_set_sel_always_notifies(self):
        box = self.windows.make("CQorListBox")
        for index in [0, 1, -1, 99]:
            _, journal = self.journal_of(box, lambda: P.PyQorListBoxSetSel(box, index))
            self.assertEqual(journal, [("SetSel", index, True)])
            self.assertIs(journal[0][2], True)

    def test_remove_item_answers_zero_whatever_the_box_says(self):
        box = self.windows.make("CQorListBox")
        P.PyQorListBoxAddItem(box, "only", 0, 0, 0, 0)
        for index in [5, 0, 0]:  # no such item, the last item, an empty box
            assertAnswer(self, P.PyQorListBoxRemoveItem(box, index), ZERO)
        assertAnswer(self, P.PyQorListBoxGetItemsCount(box), 0L)

    def test_gui_results_pass_unchanged(self):
        ctrl = self.windows.make("CQorListCtrl")
        assertAnswer(self, P.PyListCtrlInsertItem(ctrl, 5, 0), -1L)
        assertAnswer(self, P.PyListCtrlSetSubItem(ctrl, 0, 0, "x"), -1L)
        assertAnswer(self, P.PyListCtrlGetSubItemText(ctrl, 3, 3), "")
        box = self.windows.make("CQorListBox")
        assertAnswer(self, P.PyQorListBoxGetSelText(box), "")  # no selection: empty
        assertAnswer(self, P.PyQorListBoxInsertItem(box, 4, "x", 0, 0, 0, 0), -1L)

    def test_texts_with_nul_or_of_wrong_type_are_parse_failures(self):
        box = self.windows.make("CQorListBox")
        ctrl = self.windows.make("CQorListCtrl")
        cases = [
            (P.PyQorListBoxAddItem, (box, "a\0b", 0, 0, 0, 0), BAD),
            (P.PyQorListBoxRemoveItemByText, (box, 5), BAD),
            (P.PyListCtrlInsertColumn, (ctrl, 0, None, 10), BAD),
            (P.PyListCtrlGetSubItemText, (ctrl, "0", 0), NONE),
            (P.PyListCtrlInsertItem, (ctrl, 2 ** 31, 0), BAD),
        ]
        for fn, args, want in cases:
            qorsim.clear_log()
            assertAnswer(self, fn(*args), want, repr(args))
            lines = qorsim.log()
            self.assertEqual(len(lines), 1)
            self.assertRegexpMatches(
                lines[0][1], r"^ QorPythonGUI/PythonOtherWndRegFun\.cpp  \d+ Line "
                r"PyArg_ParseTuple ERROR is \S")

    def test_keywords_are_refused_before_the_function_runs(self):
        box = self.windows.make("CQorListBox")
        with self.assertRaises(TypeError):
            P.PyQorListBoxGetItemsCount(wid=box)
        self.assertLogEquals([])


if __name__ == "__main__":
    qortest.main()
