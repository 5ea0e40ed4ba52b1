"""Windows the GUI deletes while a script call takes another window down.

A dialog's children and scroll bars that a script reached (and so
registered) die with the dialog's layout or with the dialog itself; their
ids must leave the registry with them, so that a later call answers "not
found" instead of reaching into freed memory.
"""
import qorsim
import qortest
import PyWindowProxy as P

NOT_FOUND = -17


class Teardown(qortest.TestCase):
    # The library's refusals these tests provoke and check: ids of no window or of another class.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is"]

    def dialog(self):
        wid = P.PyNewWnd("CQorWnd")
        self.assertEqual(P.PyCreateWndResFile(wid, "small.json", 0), 1)
        label = P.PyGetDlgChild(wid, "label")
        inner = P.PyGetDlgChild(wid, "inner")
        bar = P.PyGetHScrollBar(inner)
        for child in (label, inner, bar):
            self.assertTrue(qorsim.lookup(child))
        return wid, (label, inner, bar)

    def assertGone(self, ids):
        for child in ids:
            self.assertFalse(qorsim.lookup(child), child)
            self.assertEqual(P.PySetStyle(child, 1), NOT_FOUND)

    def test_deleting_a_dialog_takes_its_reached_children_along(self):
        wid, ids = self.dialog()
        self.assertEqual(P.PyDeleteWnd(wid), 0)
        self.assertGone(ids)

    def test_destroying_a_dialog_keeps_its_id_but_not_its_layouts(self):
        wid, ids = self.dialog()
        self.assertEqual(P.PyDestoryWnd(wid), 1)
        self.assertGone(ids)
        self.assertTrue(qorsim.lookup(wid))
        self.assertEqual(P.PySetStyle(wid, 1), 0)
        P.PyDeleteWnd(wid)

    def test_rebuilding_or_reloading_a_dialog_drops_the_old_children(self):
        for rebuild in (lambda w: P.PyReCreateRes(w, "small.json"),
                        lambda w: P.PyCreateWndResFile(w, "small.json", 0)):
            wid, ids = self.dialog()
            self.assertEqual(rebuild(wid), 1)
            self.assertGone(ids)
            again = P.PyGetDlgChild(wid, "label")
            self.assertNotIn(again, (0, NOT_FOUND))
            self.assertEqual(P.PyDeleteWnd(wid), 0)

    def test_a_destroyed_child_still_goes_with_its_parent(self):
        wid, ids = self.dialog()
        label = ids[0]
        self.assertEqual(P.PyDestoryWnd(label), 1)
        self.assertTrue(qorsim.lookup(label))  # destroyed, still usable
        self.assertEqual(P.PyDeleteWnd(wid), 0)
        self.assertGone(ids)

    def test_list_cells_reached_by_a_script_leave_with_their_rows(self):
        wid = P.PyNewWnd("CQorListCtrl2")
        P.PyQorListCtrl2InsertColumn(wid, 0, 40)
        P.PyQorListCtrl2InsertItem(wid, 0, 20)
        cell = P.PyQorListCtrl2GetSubItem(wid, 0, 0)
        self.assertTrue(qorsim.lookup(cell))
        P.PyQorListCtrl2DeleteAllItem(wid)
        self.assertGone([cell])
        P.PyDeleteWnd(wid)

    def test_the_scripts_hear_of_each_end_before_the_id_goes(self):
        wid, ids = self.dialog()
        heard = []
        import script.gameclient.gui.PyGUIProxy as proxy
        # The handler holds the function object it bound: change what it runs.
        fn = proxy.OnPreDestroy
        saved = fn.func_code, fn.func_defaults
        hear = lambda w, _heard=heard, _lookup=qorsim.lookup: _heard.append((w, _lookup(w)))
        fn.func_code, fn.func_defaults = hear.func_code, hear.func_defaults
        try:
            P.PyDeleteWnd(wid)
        finally:
            fn.func_code, fn.func_defaults = saved
        self.assertEqual(sorted(heard), sorted((i, True) for i in ids))

    def test_no_reference_left_behind(self):
        def cycle():
            wid, ids = self.dialog()
            P.PyDeleteWnd(wid)
        self.assertNoLeak(cycle, repeat=50)


if __name__ == "__main__":
    qortest.main()
