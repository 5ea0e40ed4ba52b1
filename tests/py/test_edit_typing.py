"""The edit box types for itself: characters go in at the caret, over the
selection; Backspace, Delete, Left, Right, Home and End edit as a player
expects. The script still hears every key and character, and one that does
not hand a character on keeps it out of the box."""
from __future__ import with_statement


import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui import PyGUIProxy
from script.gameclient.gui.PyWndBaseClass import PyWndBase

K = qorsim.keys
DRAGON = u"\u9f99".encode("gbk")  # two bytes, 0xC1 0xFA
DIALOG = {
    "class": "CQorWnd", "name": "dlg", "rect": [50, 50, 350, 200],
    "children": [{"class": "CQorEditBox", "name": "edit", "rect": [10, 10, 200, 34]}],
}


def type_(text):
    return ("type", text)


def key(vk):
    return ("key", vk)


# (what it shows, the text first set, the selection set (from, to) or None,
#  the gestures, the text then)
EDITING = [
    ("typed characters go in one after the other", "", None,
     [type_("lyra")], "lyra"),
    ("control characters type nothing", "", None,
     [type_("a\tb\nc\x1b")], "abc"),
    ("Backspace takes the character before the caret", "bram", None,
     [key(K.BACK), key(K.BACK)], "br"),
    ("Backspace typed as a character does it once", "bram", None,
     [type_("\b")], "bra"),
    ("Backspace at the start and Delete at the end do nothing", "ab", None,
     [key(K.DELETE), key(K.HOME), key(K.BACK), type_("<")], "<ab"),
    ("Left and Right move the caret a character", "acd", None,
     [key(K.LEFT), key(K.LEFT), type_("b"), key(K.RIGHT), key(K.RIGHT), key(K.RIGHT), type_("e")],
     "abcde"),
    ("Home, End and Delete", "bcx", None,
     [key(K.HOME), type_("a"), key(K.END), key(K.LEFT), key(K.DELETE), type_("d")], "abcd"),
    ("a GBK character is one step, two bytes", "a" + DRAGON + "b", None,
     [key(K.LEFT), key(K.LEFT), type_("x"), key(K.RIGHT), key(K.BACK)], "ax" + "b"),
    ("a character typed through the IME", "ab", None,
     [key(K.LEFT), type_(u"\u9f99")], "a" + DRAGON + "b"),
    ("typing replaces the selection", "hello world", (0, 5),
     [type_("bye")], "bye world"),
    ("Backspace and Delete take the selection whole", "hello world", (5, 11),
     [key(K.DELETE), type_("!")], "hello!"),
    ("Left collapses the selection to its start", "hello", (1, 4),
     [key(K.LEFT), type_("_")], "h_ello"),
]


class Listed(PyWndBase):
    """Hears every key event and hands each on, as the default methods do."""

    heard = None

    def OnKeyDown(self, k, flags):
        self.heard.append(("OnKeyDown", k))
        PyWndBase.OnKeyDown(self, k, flags)

    def OnChar(self, ch, flags):
        self.heard.append(("OnChar", ch))
        PyWndBase.OnChar(self, ch, flags)

    def OnKeyUp(self, k, flags):
        self.heard.append(("OnKeyUp", k))
        PyWndBase.OnKeyUp(self, k, flags)

    def OnMatchMaxTextLength(self):
        self.heard.append(("OnMatchMaxTextLength",))
        PyWndBase.OnMatchMaxTextLength(self)


class DigitsOnly(Listed):
    """A filter: characters other than digits are not handed on."""

    def OnChar(self, ch, flags):
        self.heard.append(("OnChar", ch))
        if chr(ch & 0xFF).isdigit():
            PyWndBase.OnChar(self, ch, flags)


class EditTyping(qortest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.layout = qortest.layout_file(DIALOG)

    def setUp(self):
        qortest.TestCase.setUp(self)
        self.dlg = PyWndBase.new("CQorWnd")
        self.assertEqual(1, self.dlg.load(self.layout))

    def tearDown(self):
        for wid in list(PyGUIProxy.GetWndList()):
            if wid != self.dlg._Wid:
                PyGUIProxy.GetWndList()[wid].delete()
        self.dlg.delete()
        qortest.TestCase.tearDown(self)

    def edit(self, cls=PyWndBase):
        wnd = self.dlg.child("edit", cls)
        wnd.heard = []
        return wnd._Wid

    def play(self, wid, gestures):
        for kind, value in gestures:
            if kind == "type":
                self.assertEqual(wid, qorsim.type_text(wid, value))
            else:
                self.assertEqual(wid, qorsim.key(wid, value))

    def test_editing_with_and_without_a_script_window(self):
        # The default methods hand every event on; so does one of the script's own.
        for listed in (PyWndBase, Listed):
            for what, first, selection, gestures, then in EDITING:
                wid = self.edit(listed)
                P.PySetQorWndText(wid, first)
                if selection:
                    P.PySelect(wid, selection[0], selection[1])
                self.play(wid, gestures)
                self.assertEqual(then, P.PyGetQorWndText(wid),
                                 "%s (%s)" % (what, listed.__name__))
                self.dlg.child("edit").delete()

    def test_the_script_hears_the_same_events(self):
        box = self.dlg.child("edit", Listed)
        box.heard = []
        qorsim.type_text(box._Wid, "a\b")
        qorsim.key(box._Wid, K.LEFT)
        self.assertEqual([("OnKeyDown", 65), ("OnChar", 97), ("OnKeyUp", 65),
                          ("OnKeyDown", 8), ("OnChar", 8), ("OnKeyUp", 8),
                          ("OnKeyDown", K.LEFT), ("OnKeyUp", K.LEFT)], box.heard)
        self.assertShows(box, text="")

    def test_a_script_that_keeps_a_character_keeps_it_out(self):
        box = self.dlg.child("edit", DigitsOnly)
        box.heard = []
        qorsim.type_text(box._Wid, "a1b2")
        self.assertShows(box, text="12")
        self.assertEqual(4, len([e for e in box.heard if e[0] == "OnChar"]))

    def test_typing_stops_at_the_limit_and_tells_the_script(self):
        box = self.dlg.child("edit", Listed)
        box.heard = []
        P.PySetMaxTextLenght(box._Wid, 3)
        qorsim.type_text(box._Wid, "abcd")
        qorsim.type_text(box._Wid, u"\u9f99")
        self.assertShows(box, text="abc")
        self.assertEqual(2, box.heard.count(("OnMatchMaxTextLength",)))
        # Half a character never goes in: one byte of room is no room for two.
        P.PySetMaxTextLenght(box._Wid, 4)
        qorsim.type_text(box._Wid, u"\u9f99")
        self.assertShows(box, text="abc")
        qorsim.key(box._Wid, K.BACK)
        qorsim.type_text(box._Wid, u"\u9f99")
        self.assertShows(box, text="ab" + DRAGON)

    def test_a_disabled_box_types_nothing(self):
        wid = self.edit()
        P.PyEnableWindow(wid, 0)
        self.assertRaises(qorsim.NotActionable, qorsim.type_text, wid, "x")
        self.assertRaises(qorsim.NotActionable, qorsim.key, wid, K.BACK)
        # Typed raw, the keys reach nothing: the GUI gives a disabled box none.
        self.assertIsNone(qorsim.type_text(wid, "x", force=True))
        self.assertIsNone(qorsim.key(wid, K.BACK, force=True))
        self.assertShows(wid, text="", enabled=False)

    def test_a_box_no_script_knows_types_too(self):
        # No handler on it: the GUI hands the events to the box's own handling.
        # The journal holds what was asked of the box; its typing is none of it.
        wid = qorsim.find(self.dlg._Wid, "edit")
        qorsim.clear_journal()
        qorsim.record(1)
        try:
            qorsim.type_text(wid, "z")
        finally:
            qorsim.record(0)
        ops = [entry[0] for entry in qorsim.journal(wid)]
        self.assertIn("OnChar", ops)
        self.assertNotIn("InsertStr", ops)
        self.assertShows(wid, text="z")


if __name__ == "__main__":
    qortest.main()
