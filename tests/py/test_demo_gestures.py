"""The demo's party planner (samples/demo/party_dialog.py), driven as a
player would drive it: typing, clicks, the wheel, a drag. Strict: a script
function that raised on the way would fail the test."""
import os
import sys

import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui import PyGUIProxy

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "samples", "demo"))
import party_dialog  # noqa: E402

VK_RETURN = qorsim.keys.RETURN  # the code the GUI sends, not the dialog's own guess


class PartyPlanner(qortest.TestCase):
    def setUp(self):
        qortest.TestCase.setUp(self)
        self.dlg = party_dialog.Open()
        self.closed = False

    def tearDown(self):
        qorsim.hover(None)
        if not self.closed:
            self.dlg.Close()
        qortest.TestCase.tearDown(self)

    def text(self, wnd):
        return P.PyGetQorWndText(wnd._Wid)

    def names(self):
        return [P.PyListCtrlGetSubItemText(self.dlg.party._Wid, r, 0)
                for r in range(self.dlg.Count())]

    def test_a_party_of_four_sets_out(self):
        d = self.dlg
        qorsim.type_text(d.edit._Wid, "lyra")
        self.assertEqual("Lyra", self.text(d.edit))  # the script capitalises
        qorsim.key(d.edit._Wid, VK_RETURN)
        self.assertEqual(["Lyra"], self.names())

        qorsim.type_text(d.edit._Wid, "bram7")  # the digit is no letter: left out
        self.assertEqual(d.add._Wid, qorsim.click(d.add._Wid))
        for name in ("cato\n", "dara\n", "finn\n"):  # Enter adds; the fifth finds no room
            qorsim.type_text(d.edit._Wid, name)
        self.assertEqual(["Lyra", "Bram", "Cato", "Dara"], self.names())

        # Two notches back over the list select Bram; Remove takes him out.
        self.assertEqual(d.party._Wid, qorsim.wheel(d.party._Wid, 240))
        self.assertEqual(1, P.PyListCtrlGetSelectItem(d.party._Wid))
        qorsim.click(d.remove._Wid)
        qorsim.type_text(d.edit._Wid, "edda\n")
        self.assertEqual(["Lyra", "Cato", "Dara", "Edda"], self.names())
        self.assertEqual(100, P.PyProgressGetPos(d.readiness._Wid))

        # A chapter picks nothing; a quest, found by its texts, is picked.
        qorsim.click(qorsim.node(d.quests._Wid, "Chapter 1: Rats & Ruins"))
        self.assertIsNone(d.quest)
        quest = "Chapter 2: Into the Fens/Lights over the marsh"
        self.assertEqual(d.quests._Wid, qorsim.click(qorsim.node(d.quests._Wid, quest)))
        self.assertEqual("Lights over the marsh", d.quest)
        self.assertShows(d.quests, selected=quest)

        # The title bar dragged up and left past the screen's edge: the
        # dialog follows and stays on the screen.
        self.assertEqual(d.title._Wid, qorsim.drag(d.title._Wid, (80, 15), (0, -100), 4))
        rect = P.PyGetWindowRect(d._Wid)
        self.assertEqual((40, 0), (rect._left, rect._top))

        # Start is disabled: a player cannot click it; the raw click falls
        # through to the dialog.
        self.assertRaises(qorsim.NotActionable, qorsim.click, d.start._Wid)
        self.assertEqual(d._Wid, qorsim.click(d.start._Wid, force=True))
        self.assertEqual("Party planner (4/4)", self.text(d.title))

        # Ticking Ready tells the dialog, which enables Start.
        self.assertEqual(d.ready._Wid, qorsim.click(d.ready._Wid))
        self.assertEqual(1, P.PyGetCheck(d.ready._Wid))
        self.assertIs(True, P.PyIsEnable(d.start._Wid))
        qorsim.click(d.start._Wid)
        self.assertEqual("On the road: Lights over the marsh", self.text(d.title))
        self.assertIs(False, P.PyIsShow(d.edit._Wid))

        # The close button sits in the title bar; its click deletes the dialog.
        self.assertEqual(d.close._Wid, qorsim.click(d.close._Wid))
        self.closed = True
        self.assertEqual(0, PyGUIProxy.CheckWndListLen())
        self.assertFalse(qorsim.lookup(d._Wid))

    def test_hovering_over_the_dialog_enters_and_leaves_its_controls(self):
        d = self.dlg
        qorsim.record(1)
        try:
            qorsim.hover(d.add._Wid)
            qorsim.hover(d.remove._Wid)
            add = [e[0] for e in qorsim.journal(d.add._Wid) if e[0].startswith("OnMouse")]
            remove = [e[0] for e in qorsim.journal(d.remove._Wid) if e[0].startswith("OnMouse")]
        finally:
            qorsim.record(0)
            qorsim.clear_journal()
        # The controls' script windows hand each event on to the window's own handling.
        self.assertEqual(["OnMouseEnter", "OnMouseMove", "OnMouseLeave"], add)
        self.assertEqual(["OnMouseEnter", "OnMouseMove"], remove)


if __name__ == "__main__":
    qortest.main()
