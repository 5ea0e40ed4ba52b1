"""qorsim holds no window past its end, and deletes none the GUI holds or is
taking down already: the root a script deleted is no longer answered, a
scroll bar goes only with its window, and a window whose deletion has begun
is not deleted again from inside it. Each would free a window twice or read
a freed one."""
import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui import PyGUIProxy
from script.gameclient.gui.PyWndBaseClass import PyWndBase


class Ends(PyWndBase):
    """Inside its end, asks the GUI to delete each window of `tries`, and
    notes what each attempt raised."""

    def __init__(self, wid, tries=()):
        PyWndBase.__init__(self, wid)
        self.tries = list(tries)
        self.raised = []

    def OnPreDestroy(self):
        tries, self.tries = self.tries, []
        for wid in tries:
            try:
                qorsim.delete_window(wid)
            except ValueError, e:
                self.raised.append(str(e))
        PyWndBase.OnPreDestroy(self)


class QorsimWindows(qortest.TestCase):
    def created(self, parent=0):
        wid = P.PyNewWnd("CQorWnd")
        self.assertEqual(1, P.PyCreateWnd(wid, "", 0, 0, 50, 50, 0, parent, "", 0, 0))
        return wid

    def test_a_root_the_scripts_deleted_is_no_longer_answered(self):
        root = qorsim.root()
        wid = self.created()
        qorsim.set_root(wid)
        try:
            self.assertEqual(wid, qorsim.root())
            self.assertEqual(0, P.PyDeleteWnd(wid))
            self.assertEqual(0, qorsim.root())
        finally:
            qorsim.set_root(root)
        self.assertEqual(root, qorsim.root())

    def test_a_scroll_bar_goes_only_with_its_window(self):
        wid = self.created()
        bars = [P.PyGetHScrollBar(wid), P.PyGetVScrollBar(wid)]
        for bar in bars:
            self.assertRaisesRegexp(ValueError, "is a scroll bar", qorsim.delete_window, bar)
        self.assertEqual(bars, [P.PyGetHScrollBar(wid), P.PyGetVScrollBar(wid)])
        self.assertEqual(0, P.PyDeleteWnd(wid))
        self.assertEqual([], [bar for bar in bars if qorsim.lookup(bar)])

    def test_a_window_being_deleted_is_not_deleted_again_from_inside(self):
        # The GUI deletes a dialog; as the end of the child it owns is told,
        # the scripts ask the GUI to delete the dialog, and the child, again.
        path = qortest.layout_file({"rect": [0, 0, 90, 90],
                                    "children": [{"name": "c", "rect": [0, 0, 9, 9]}]})
        dlg = P.PyNewWnd("CQorWnd")
        self.assertEqual(1, P.PyCreateWndResFile(dlg, path, 0))
        child = P.PyGetDlgChild(dlg, "c")  # reached: it carries the library's handler
        ends = PyGUIProxy.AddWnd(Ends(child, [dlg, child]))
        outer = PyGUIProxy.AddWnd(Ends(dlg))
        qorsim.delete_window(dlg)
        self.assertEqual(None, PyGUIProxy.FindWnd(child))
        self.assertEqual(None, PyGUIProxy.FindWnd(dlg))
        self.assertEqual(["window %d is being deleted" % w for w in (dlg, child)], ends.raised)
        self.assertEqual([], outer.raised)
        for wid in (dlg, child):
            self.assertRaisesRegexp(ValueError, "no window", qorsim.delete_window, wid)

    def test_a_window_whose_end_would_go_untold_is_the_scripts_to_delete(self):
        # Never created, or destroyed by the scripts: the GUI holds it not,
        # and deleting it would leave the library's id naming freed memory.
        never = P.PyNewWnd("CQorListBox")
        destroyed = self.created()
        self.assertEqual(1, P.PyDestoryWnd(destroyed))
        for wid in (never, destroyed):
            self.assertRaisesRegexp(ValueError, "PyDeleteWnd deletes it", qorsim.delete_window, wid)
            self.assertTrue(qorsim.lookup(wid))
            self.assertEqual(0, P.PyDeleteWnd(wid))
        # The host's own windows are the host's to delete, registered or not.
        host = qorsim.host_window("CQorWnd")
        qorsim.register(host)
        qorsim.unregister(host)
        qorsim.delete_window(host)

    def test_a_dialog_the_gui_deletes_while_it_drops_its_layout(self):
        # Loading a layout again takes the old one down; a child's end has
        # the GUI delete the dialog itself.
        path = qortest.layout_file({"rect": [0, 0, 90, 90],
                                    "children": [{"name": "c", "rect": [0, 0, 9, 9]}]})
        dlg = P.PyNewWnd("CQorWnd")
        self.assertEqual(1, P.PyCreateWndResFile(dlg, path, 0))
        child = P.PyGetDlgChild(dlg, "c")
        PyGUIProxy.AddWnd(Ends(child, [dlg]))
        self.assertEqual(0, P.PyCreateWndResFile(dlg, path, 0))
        self.assertFalse(qorsim.lookup(dlg))
        self.assertRaisesRegexp(ValueError, "no window", qorsim.delete_window, dlg)


if __name__ == "__main__":
    qortest.main()
