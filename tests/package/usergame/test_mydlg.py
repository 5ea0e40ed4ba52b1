"""The game's own test: its dialog and the library's modules in one script,
run by the installed qorhost with qortest."""
from __future__ import with_statement

import os

import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui import PyGUIProxy
from script.gameclient.ui import mydlg

HERE = os.path.dirname(os.path.abspath(__file__))


class MyDialogTest(qortest.TestCase):
    def test_a_click_counts(self):
        self.assertTrue(os.path.abspath(mydlg.__file__).startswith(HERE), mydlg.__file__)
        self.assertFalse(os.path.abspath(PyGUIProxy.__file__).startswith(HERE))
        dlg = mydlg.Open()
        try:
            self.assertEqual(dlg._Wid, qorsim.click(dlg._Wid))
            self.assertEqual("clicked 1", P.PyGetQorWndText(dlg._Wid))
        finally:
            dlg.delete()

    def test_a_missing_layout_is_expected(self):
        dlg = mydlg.MyDialog.new("CQorWnd")
        try:
            with self.expectGuiFault("cannot be opened"):
                self.assertEqual(0, dlg.load("nowhere.json"))
        finally:
            dlg.delete()


if __name__ == "__main__":
    qortest.main()
