"""The log-in dialog of docs/guide.md: a name box, a check box, OK and Cancel."""
import os

import PyWindowProxy as P
from script.gameclient.gui.PyWndBaseClass import PyWndBase

LAYOUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "login.json")
VK_RETURN = 13  # Windows' VK_RETURN; tests press qorsim.keys.RETURN, not this


class Button(PyWndBase):
    """A plain window used as a push button: a click is a left-button release."""

    pressed = None

    def OnLButtonUp(self, x, y):
        PyWndBase.OnLButtonUp(self, x, y)  # the window's own handling first
        if self.pressed:
            self.pressed()


class NameBox(PyWndBase):
    """The name: the edit box types it; a name enables OK, Enter presses it."""

    dialog = None

    def OnChar(self, ch, flags):
        PyWndBase.OnChar(self, ch, flags)  # the box's own handling types it
        if P.PyGetQorWndText(self._Wid):
            P.PyEnableWindow(self.dialog.ok._Wid, 1)  # a name: OK can be pressed

    def OnKeyDown(self, key, flags):
        PyWndBase.OnKeyDown(self, key, flags)
        if key == VK_RETURN:
            self.dialog.Ok()


class LoginDialog(PyWndBase):
    user = None  # the name, once OK was pressed
    remembered = False
    closed = False

    def OnResCreate(self, resInfo):
        # The layout is loaded: bind the controls by name.
        PyWndBase.OnResCreate(self, resInfo)
        self.name = self.child("user", NameBox)
        self.name.dialog = self
        self.remember = self.child("remember")
        self.ok = self.child("ok", Button)
        self.ok.pressed = self.Ok
        self.cancel = self.child("cancel", Button)
        self.cancel.pressed = self.Close
        self.controls = [self.name, self.remember, self.ok, self.cancel]
        P.PyEnableWindow(self.ok._Wid, 0)  # nothing typed yet

    def Ok(self):
        name = P.PyGetQorWndText(self.name._Wid)
        if not name:
            return
        self.user = name
        self.remembered = P.PyGetCheck(self.remember._Wid) == 1
        self.Close()

    def Close(self):
        # Off the window list: the controls (the GUI deletes them with the
        # dialog), then the dialog, which the script made.
        for wnd in self.controls:
            wnd.delete()
        self.delete()
        self.closed = True


def Open():
    dlg = LoginDialog.new("CQorWnd")
    if dlg.load(LAYOUT) != 1:
        raise RuntimeError("%s did not load" % LAYOUT)
    return dlg
