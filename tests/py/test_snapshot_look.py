"""The picture draws each control as a player sees it: a plain window as a
panel, a button or a label by how it is used, an edit box with its caret
while it has the keyboard, hover, pressed and focus states, hidden windows
left out; the captions (class, id, name) only when asked for."""
from __future__ import with_statement

import os
import xml.etree.ElementTree as ET

import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui.PyWndBaseClass import PyWndBase

SVG = "{http://www.w3.org/2000/svg}"
DIALOG = {
    "class": "CQorWnd", "name": "dlg", "text": "Gift", "rect": [40, 40, 300, 200],
    "children": [
        {"name": "label", "text": "Amount:", "rect": [10, 40, 70, 60]},
        {"class": "CQorEditBox", "name": "amount", "text": "12", "rect": [80, 40, 200, 60]},
        {"class": "CQorCheckButton", "name": "agree", "text": "I agree", "rect": [10, 70, 120, 90]},
        {"name": "ok", "text": "OK", "rect": [10, 120, 70, 144]},
        {"name": "status", "text": "ready", "rect": [10, 100, 140, 116]},
        {"name": "help", "text": "?", "rect": [260, 4, 276, 20]},
        {"name": "gone", "text": "Gone", "rect": [80, 120, 140, 144], "show": False},
        {"name": "box", "rect": [150, 100, 250, 150],
         "children": [{"name": "inner", "text": "inside", "rect": [4, 4, 90, 20]}]},
    ],
}


class Clicked(PyWndBase):
    def OnLButtonUp(self, x, y):
        PyWndBase.OnLButtonUp(self, x, y)


def _all_text(element):
    """An element's text with its children's (2.5's ElementTree has no itertext)."""
    return (element.text or "") + "".join([_all_text(c) + (c.tail or "") for c in element])


class Look(qortest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.layout = qortest.layout_file(DIALOG)
        cls.folder = os.path.dirname(cls.layout)  # the snapshots go beside it

    def setUp(self):
        qortest.TestCase.setUp(self)
        qorsim.hover(None)
        self.dlg = PyWndBase.new("CQorWnd")
        self.assertEqual(1, self.dlg.load(self.layout))
        # Taken by the script: the edit box, the check box; OK and help take
        # their clicks (buttons), the status line only shows a text (a label).
        self.amount = self.dlg.child("amount")
        self.agree = self.dlg.child("agree")
        self.ok = self.dlg.child("ok", Clicked)
        self.status = self.dlg.child("status")
        self.help = self.dlg.child("help")
        self.help.OnLButtonUp = lambda x, y: None
        self.listed = [self.amount, self.agree, self.ok, self.status, self.help]

    def tearDown(self):
        qorsim.hover(None)
        for wnd in self.listed:
            wnd.delete()
        self.dlg.delete()
        qortest.TestCase.tearDown(self)

    def windows(self, captions=0):
        """name -> the window's group in the picture."""
        root = ET.fromstring(qorsim.picture(self.dlg._Wid, "look", captions))
        found = {}
        for g in root.getiterator(SVG + "g"):
            if "wnd" in g.get("class", "").split():
                found[g.get("data-name")] = g
        return found

    def classes(self, group):
        return [e.get("class") for e in group.getiterator() if e.get("class")]

    def texts(self, group):
        return [_all_text(t) for t in group.getiterator(SVG + "text")]

    def test_each_control_is_drawn_as_what_it_is(self):
        g = self.windows()
        # (window, a class its drawing holds, one it must not hold)
        for name, has, lacks in [
                ("dlg", "title", "button"),
                ("box", None, "button"),    # holds a window: a panel
                ("label", "txt", "button"),  # no script took it
                ("inner", "txt", "button"),
                ("ok", "button", "title"),
                ("help", "button", "title"),     # a click method of its own
                ("status", "txt", "button"),     # taken, but its clicks are not
                ("agree", "checkbox", "tick"),
                ("amount", "txt", "caret")]:
            drawn = self.classes(g[name])
            if has:
                self.assertIn(has, drawn, "%s: %r" % (name, drawn))
            self.assertNotIn(lacks, drawn, "%s: %r" % (name, drawn))
        self.assertEqual(["OK"], self.texts(g["ok"]))
        self.assertEqual(["Amount:"], self.texts(g["label"]))

    def test_the_state_the_hand_left(self):
        qorsim.click(self.agree._Wid)
        g = self.windows()
        self.assertIn("tick", self.classes(g["agree"]))
        self.assertIn("focus", self.classes(g["agree"]))  # the click gave it the keyboard
        # The caret where the keyboard types: after "1", once at the end and left.
        qorsim.click(self.amount._Wid)
        qorsim.key(self.amount._Wid, qorsim.keys.END)
        qorsim.key(self.amount._Wid, qorsim.keys.LEFT)
        g = self.windows()
        self.assertNotIn("focus", self.classes(g["agree"]))
        self.assertEqual(["1|2"], self.texts(g["amount"]))
        # Under the pointer, then pressed: another face each time.
        plain = ET.tostring(self.windows()["ok"])
        qorsim.hover(self.ok._Wid)
        over = ET.tostring(self.windows()["ok"])
        self.assertNotEqual(plain, over)
        P.PyEnableWindow(self.ok._Wid, 0)
        self.assertIn("txt off", self.classes(self.windows()["ok"]))

    def test_hidden_windows_and_captions(self):
        g = self.windows()
        self.assertEqual("none", g["gone"].get("display"))
        self.assertFalse([t for t in self.texts(g["ok"]) if "CQorWnd" in t])
        g = self.windows(captions=1)
        self.assertEqual(None, g["gone"].get("display"))
        self.assertIn("CQorWnd ok", " ".join(self.texts(g["ok"])) + " ")
        # A reference picture has no ids; a snapshot has them.
        self.assertFalse("data-wid" in qorsim.picture(self.dlg._Wid))
        path = os.path.join(self.folder, "all.svg")
        qorsim.snapshot(path, "all", 1)
        f = open(path)
        text = f.read()
        f.close()
        self.assertIn('data-wid="%d"' % self.ok._Wid, text)
        self.assertIn("CQorWnd #%d ok" % self.ok._Wid, text)

    def test_the_environment_asks_for_captions(self):
        path = os.path.join(self.folder, "env.svg")
        old = os.environ.get("QORHOST_CAPTIONS")
        os.environ["QORHOST_CAPTIONS"] = "1"
        try:
            qorsim.snapshot(path)
        finally:
            if old is None:
                del os.environ["QORHOST_CAPTIONS"]
            else:
                os.environ["QORHOST_CAPTIONS"] = old
        f = open(path)
        text = f.read()
        f.close()
        self.assertIn("CQorEditBox #%d amount" % self.amount._Wid, text)
        self.assertIn("dashed: hidden", text)


if __name__ == "__main__":
    qortest.main()
