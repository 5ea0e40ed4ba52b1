# -*- coding: utf-8 -*-
"""The party planner: the game's script behind samples/layouts/demo_dialog.json.

This is the part a script author writes.  The dialog and its controls are
script windows (subclasses of ``PyWndBase``): the GUI reports each event of
a window to its method of the same name, and the methods drive the GUI
through the built-in module ``PyWindowProxy``.  An event a method leaves
alone, or hands on with ``PyWndBase.<event>(self, ...)``, goes on to the
window's own handling.

What the script says goes through ``print``, which the library routes to
the host's standard output.

Run on its own it opens the dialog, to be played by hand:

    qorhost --window samples/demo/party_dialog.py
"""

from __future__ import absolute_import

import PyWindowProxy as P

from script.gameclient.gui.PyWndBaseClass import PyPos, PyWndBase

VK_RETURN = 13  # Windows' VK_RETURN; tests press qorsim.keys.RETURN, not this
MSG_CHECKED = 1  # what the Ready box tells its dialog when it is ticked
STYLE_DEFAULT = 0x10  # the look of the button that Enter would press
PARTY_SIZE = 4
ACTIVITY_LINES = 6  # the "What happened" list keeps the latest lines
GREEN = 0xFF2F8A2F

QUESTS = [
    ("Chapter 1: Rats & Ruins", ["The old mill (Lv <5)", "The miller's debt"]),
    # Texts are GBK bytes, as everywhere in the game: 龙门客栈, the Dragon Gate Inn.
    ("Chapter 2: Into the Fens",
     ["Lights over the marsh", "The drowned bell", "\xc1\xfa\xc3\xc5\xbf\xcd\xd5\xbb (Dragon Gate Inn)"]),
]
ROLES = ["warden", "scout", "healer", "bard"]


def say(text):
    print "   script: " + text


class Button(PyWndBase):
    """A plain window used as a push button: a click is a left-button release."""

    def __init__(self, wid):
        PyWndBase.__init__(self, wid)
        self.clicked = None

    def OnSetCursor(self):
        PyWndBase.OnSetCursor(self)
        return 1  # the hand: this can be pressed

    def OnLButtonUp(self, x, y):
        PyWndBase.OnLButtonUp(self, x, y)  # the window's own handling first
        if not P.PyIsEnable(self._Wid):
            say("'%s' is disabled: the click does nothing" % P.PyGetQorWndText(self._Wid))
        elif self.clicked:
            self.clicked()


class NameEdit(PyWndBase):
    """The hero's name: letters only, the first one a capital; Enter adds."""

    def __init__(self, wid):
        PyWndBase.__init__(self, wid)
        self.entered = None

    def OnChar(self, ch, flags):
        # Not handed on: the edit box would type every character itself;
        # this one types only letters, and capitalises the first.
        letter = chr(ch) if ch < 128 and chr(ch).isalpha() else None
        if letter is None:
            say("%r is no letter: left out of the name" % chr(ch & 0xFF))
            return
        if not P.PyGetQorWndText(self._Wid):
            letter = letter.upper()
        P.PyInsertStr(self._Wid, letter)

    def OnKeyDown(self, key, flags):
        PyWndBase.OnKeyDown(self, key, flags)
        if key == VK_RETURN and self.entered:
            self.entered()


class TitleBar(PyWndBase):
    """Dragging the title moves the whole dialog, kept on the screen."""

    dialog = None

    def OnDrag(self, x1, y1, x2, y2):
        PyWndBase.OnDrag(self, x1, y1, x2, y2)  # the title's own drag handling
        rect = P.PyGetWindowRect(self.dialog._Wid)
        left = max(0, rect._left + x2 - x1)
        top = max(0, rect._top + y2 - y1)
        P.PySetWindowRect(self.dialog._Wid, left, top, left + rect.Width(), top + rect.Height())
        # The GUI is told where the drag really got to.
        return PyPos(x1 + left - rect._left, y1 + top - rect._top)


class PartyList(PyWndBase):
    """The wheel moves the selection, one row per notch."""

    def OnMouseWheel(self, keys, delta, x, y):
        PyWndBase.OnMouseWheel(self, keys, delta, x, y)
        count = P.PyListCtrlGetItemCount(self._Wid)
        if count <= 0:
            return
        row = P.PyListCtrlGetSelectItem(self._Wid) - delta // 120
        row = min(max(row, 0), count - 1)
        P.PyListCtrlSelectItem(self._Wid, row)
        say("the wheel selects row %d: %s" % (row, P.PyListCtrlGetSubItemText(self._Wid, row, 0)))


class QuestTree(PyWndBase):
    """Chapters and their quests; a click on a quest picks it."""

    def Fill(self):
        self.chapters = []  # the chapters' nodes: a click on one picks nothing
        quests = 0
        for chapter, titles in QUESTS:
            top = P.PyQorTreeCtrlInsertNode(self._Wid, 0, chapter, 0, 0)
            self.chapters.append(top)
            for title in titles:
                P.PyQorTreeCtrlInsertNode(self._Wid, top, title, 0, 0)
                quests += 1
            P.PyQorTreeCtrlExpandNode(self._Wid, top, 1)
        return len(self.chapters), quests

    def OnLClickNode(self, node):
        # The GUI names the node clicked as InsertNode answered it; it has
        # already selected it.
        PyWndBase.OnLClickNode(self, node)
        if node in self.chapters:
            return
        self.dialog.quest = P.PyQorTreeCtrlGetNodeText(self._Wid, node)
        self.dialog.Log("Quest picked: %s" % self.dialog.quest)
        say("quest picked: %s" % self.dialog.quest)


class PartyDialog(PyWndBase):
    """The dialog: binds its controls once the layout is loaded."""

    quest = None
    joined = 0

    def OnResCreate(self, resInfo):
        PyWndBase.OnResCreate(self, resInfo)
        self.title = self.child("title", TitleBar)
        self.title.dialog = self
        self.close = self.child("close", Button)  # inside the title bar
        self.edit = self.child("name_edit", NameEdit)
        self.edit.entered = self.AddHero
        self.add = self.child("add", Button)
        self.add.clicked = self.AddHero
        self.remove = self.child("remove", Button)
        self.remove.clicked = self.RemoveHero
        self.party = self.child("party", PartyList)
        self.quests = self.child("quests", QuestTree)
        self.quests.dialog = self
        self.activity = self.child("activity")
        self.readiness = self.child("readiness")
        self.ready = self.child("ready")
        self.start = self.child("start", Button)
        self.start.clicked = self.Start
        self.controls = [self.title, self.close, self.edit, self.add, self.remove, self.party,
                         self.quests, self.activity, self.readiness, self.ready, self.start]

        for column, (title, width) in enumerate([("Name", 90), ("Role", 80), ("Lv", 40)]):
            P.PyListCtrlInsertColumn(self.party._Wid, column, title, width)
        chapters, quests = self.quests.Fill()
        P.PyProgressSetRange(self.readiness._Wid, 0, 100)
        P.PySetMaxTextLenght(self.edit._Wid, 12)
        P.PyEnableWindow(self.start._Wid, 0)
        for wnd, desc in [(self.add, "Add the name typed (or press Enter)"),
                          (self.remove, "Remove the selected hero"),
                          (self.ready, "Tick when the party is full and a quest picked"),
                          (self.start, "Set out on the quest picked")]:
            P.PySetMouseOverDesc(wnd._Wid, desc)
        say("loaded %s: %d controls bound, %d chapters with %d quests in the tree"
            % (resInfo, len(self.controls), chapters, quests))

    def Log(self, line):
        P.PyQorListBoxAddItem(self.activity._Wid, line, 0, 0, 0, 0)
        if P.PyQorListBoxGetItemsCount(self.activity._Wid) > ACTIVITY_LINES:
            P.PyQorListBoxRemoveItem(self.activity._Wid, 0)

    def Count(self):
        return P.PyListCtrlGetItemCount(self.party._Wid)

    def Update(self):
        count = self.Count()
        P.PyProgressSetPos(self.readiness._Wid, count * 100 // PARTY_SIZE)
        P.PySetQorWndText(self.title._Wid, "Party planner (%d/%d)" % (count, PARTY_SIZE))

    def AddHero(self):
        name = P.PyGetQorWndText(self.edit._Wid)
        if not name:
            say("no name typed: nobody joins")
            return
        count = self.Count()
        if count >= PARTY_SIZE:
            say("the party is full: %s stays home" % name)
            P.PySetQorWndText(self.edit._Wid, "")
            return
        # A newcomer takes the first role nobody in the party has.
        taken = [P.PyListCtrlGetSubItemText(self.party._Wid, r, 1) for r in range(count)]
        role = [r for r in ROLES if r not in taken][0]
        self.joined += 1
        row = P.PyListCtrlInsertItem(self.party._Wid, count, 0)
        for column, text in enumerate([name, role, str(1 + 2 * self.joined)]):
            P.PyListCtrlSetSubItem(self.party._Wid, row, column, text)
        P.PyListCtrlSelectItem(self.party._Wid, row)
        P.PySetQorWndText(self.edit._Wid, "")
        self.Update()
        self.Log("%s joins as the %s" % (name, role))
        say("%s joins the party (%d/%d); readiness %d%%"
            % (name, self.Count(), PARTY_SIZE, P.PyProgressGetPos(self.readiness._Wid)))

    def RemoveHero(self):
        row = P.PyListCtrlGetSelectItem(self.party._Wid)
        if row < 0:
            say("nobody selected: nobody leaves")
            return
        name = P.PyListCtrlGetSubItemText(self.party._Wid, row, 0)
        P.PyListCtrlDeleteItem(self.party._Wid, row)
        self.Update()
        self.Log("%s leaves the party" % name)
        say("%s leaves the party (%d/%d)" % (name, self.Count(), PARTY_SIZE))

    def OnChildMsg(self, senderAddress, senderWid, param1, param2, param3):
        if senderWid == self.ready._Wid and param1 == MSG_CHECKED:
            ready = param2 != 0 and self.Count() == PARTY_SIZE and self.quest is not None
            P.PyEnableWindow(self.start._Wid, 1 if ready else 0)
            if ready:
                # The start button now looks like the one to press.
                P.PyAddStyle(self.start._Wid, STYLE_DEFAULT)
                P.PySetWndTextColor(self.start._Wid, 0, 0, GREEN)
            say("'Ready' told the dialog it is ticked: Start is %s (style 0x%x)"
                % ("enabled" if ready else "still disabled", P.PyGetStyle(self.start._Wid)))
        # On up the tree: the dialog's own handling passes it to its parent.
        PyWndBase.OnChildMsg(self, senderAddress, senderWid, param1, param2, param3)

    def OnSetWindowRect(self):
        PyWndBase.OnSetWindowRect(self)
        rect = P.PyGetWindowRect(self._Wid)
        say("the dialog now lies at (%d, %d), %dx%d"
            % (rect._left, rect._top, rect.Width(), rect.Height()))

    def Start(self):
        P.PySetQorWndText(self.title._Wid, "On the road: %s" % self.quest)
        for wnd in (self.edit, self.add, self.remove):
            P.PyShowQorWnd(wnd._Wid, 0)  # no more changes to the party
        P.PyEnableWindow(self.start._Wid, 0)
        self.Log("The party of %d sets out: %s" % (self.Count(), self.quest))
        say("the party sets out for '%s'; the name row is hidden" % self.quest)

    def Close(self):
        """Off the window lists: the controls first (the GUI owns them and
        deletes them with the dialog), then the dialog, which the script made."""
        for wnd in self.controls:
            wnd.delete()
        self.delete()


def Open():
    """Makes the dialog and loads its layout under the root window."""
    dialog = PartyDialog.new("CQorWnd")
    loaded = dialog.load("demo_dialog.json", 0)
    if loaded != 1:
        raise RuntimeError("demo_dialog.json did not load (%r)" % (loaded,))
    dialog.close.clicked = dialog.Close
    return dialog


if __name__ == "__main__":
    Open()
