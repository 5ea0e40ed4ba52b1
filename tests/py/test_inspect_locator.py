"""The live window's inspector, without a screen: the locator it copies
for a control (as a SessionTest finds it, by the path the recorder names
it by), the note when that path leads elsewhere or names a window holding
the control, and what a click prints."""
import StringIO
import sys

import qorhost_window as W
import qorsim
import qortest
from script.gameclient.gui.PyWndBaseClass import PyWndBase


class Panel(PyWndBase):
    pass


# A dialog whose panel holds an "ok" before the dialog's own.
TWINS = {"class": "CQorWnd", "name": "dlg", "rect": [0, 0, 200, 100], "children": [
    {"name": "panel", "rect": [10, 10, 60, 60], "children": [
        {"name": "ok", "text": "Inner", "rect": [0, 0, 20, 20]},
        {"text": "nameless", "rect": [20, 20, 40, 40]}]},
    {"name": "ok", "text": "Outer", "rect": [70, 10, 100, 30]}]}


class Locator(qortest.TestCase):
    def setUp(self):
        qortest.TestCase.setUp(self)
        self.dlg = PyWndBase.new("CQorWnd")
        self.assertEqual(1, self.dlg.load(qortest.layout_file(TWINS)))
        self.panel = self.dlg.child("panel", Panel)

    def tearDown(self):
        self.dlg.delete()
        qortest.TestCase.tearDown(self)

    def test_locators_and_their_notes(self):
        def by_text(text):
            # The dialog's windows have the ids after its own.
            for wid in range(self.dlg._Wid, self.dlg._Wid + 50):
                try:
                    if qorsim.shows(wid)["text"] == text:
                        return wid
                except ValueError:
                    pass
            self.fail("no window shows %r" % text)
        panel = qorsim.find(qorsim.root(), "dlg/panel")
        script = "%s.Panel" % Panel.__module__
        cases = [  # the window, the path the window names it by, named, the answers
            (by_text("Inner"), "dlg/panel/ok", 1, ("self.find('dlg/panel/ok')", "", "")),
            (panel, "dlg/panel", 1, ("self.find('dlg/panel')", "", script)),
            (by_text("Outer"), "dlg/ok", 1,
             ("self.find('dlg/ok')",
              "qorsim.find meets another control of that name first ('dlg/panel/ok')", "")),
            (by_text("nameless"), "dlg/panel", 0,
             ("self.find('dlg/panel')", "it has no name of its own: this finds the named window"
              " holding it (dashed), as a recorded gesture names it, with a point in it", "")),
            (qorsim.root(), "", 1, ("self.find('')", "", "")),
        ]
        for wid, path, named, expected in cases:
            self.assertEqual(expected, W.inspect_locator(wid, path, named), (wid, path))
        # A window beside the root, which no path reaches: no locator.
        beside = PyWndBase.new("CQorWnd")
        try:
            locator, note, script = W.inspect_locator(beside._Wid, "", 1)
            self.assertEqual(("", "PyWndBase"), (locator, script))
            self.assertTrue(note.startswith("neither it nor a window holding it has a name"), note)
        finally:
            beside.delete()

    def test_what_a_click_prints(self):
        panel = "dlg/ok\nclass  CQorWnd, id 7\nstate  enabled, visible\n"
        cases = [  # the locator, why the clipboard took nothing, the last lines printed
            ("self.find('dlg/ok')", "",
             ["qorhost: copied self.find('dlg/ok')",
              "    or: qorsim.find(qorsim.root(), 'dlg/ok')"]),
            ("self.find('dlg/ok')", "No clipboard",
             ["qorhost: locator (the clipboard took nothing: No clipboard): self.find('dlg/ok')",
              "    or: qorsim.find(qorsim.root(), 'dlg/ok')"]),
            ("self.find('')", "", ["qorhost: copied self.find('')", "    or: qorsim.root()"]),
            ("", "", ["qorhost: no locator to copy"]),
        ]
        for locator, not_copied, last in cases:
            out = StringIO.StringIO()
            was, sys.stdout = sys.stdout, out
            try:
                W.inspect_report(panel, locator, not_copied)
            finally:
                sys.stdout = was
            lines = out.getvalue().splitlines()
            self.assertEqual(["qorhost: inspected dlg/ok", "    class  CQorWnd, id 7",
                              "    state  enabled, visible"], lines[:3])
            self.assertEqual(last, lines[3:], locator)


if __name__ == "__main__":
    qortest.main()
