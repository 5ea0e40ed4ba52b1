"""A dialog of the game's own, built on the library's script windows."""
from script.gameclient.gui.PyWndBaseClass import PyWndBase

import PyWindowProxy as P


class MyDialog(PyWndBase):
    clicks = 0

    def OnLButtonUp(self, x, y):
        PyWndBase.OnLButtonUp(self, x, y)
        self.clicks += 1
        P.PySetQorWndText(self._Wid, "clicked %d" % self.clicks)


def Open():
    dlg = MyDialog.new("CQorWnd")
    P.PyCreateWnd(dlg._Wid, "", 10, 10, 100, 40, 0, 0, "", 0, 0)
    return dlg
