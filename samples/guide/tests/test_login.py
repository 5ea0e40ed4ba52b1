"""The log-in dialog's tests: what a player does, and what the dialog makes of it."""
from __future__ import with_statement

import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.ui import login


class LoginTest(qortest.TestCase):
    def setUp(self):
        qortest.TestCase.setUp(self)
        self.dlg = login.Open()

    def tearDown(self):
        if not self.dlg.closed:
            self.dlg.Close()
        qortest.TestCase.tearDown(self)

    def test_ok_waits_for_a_name(self):
        # OK is disabled: a player cannot click it.
        self.assertShows(self.dlg.ok, enabled=False)
        with self.assertRaises(qorsim.NotActionable):
            qorsim.click(self.dlg.ok._Wid)
        self.assertIsNone(self.dlg.user)

    def test_a_name_and_enter_log_in(self):
        qorsim.type_text(self.dlg.name._Wid, "lyra")
        qorsim.click(self.dlg.remember._Wid)
        qorsim.key(self.dlg.name._Wid, qorsim.keys.RETURN)
        self.assertEqual("lyra", self.dlg.user)
        self.assertTrue(self.dlg.remembered)
        self.assertTrue(self.dlg.closed)

    def test_cancel_closes_without_a_name(self):
        qorsim.type_text(self.dlg.name._Wid, "bram")
        qorsim.click(self.dlg.cancel._Wid)
        self.assertTrue(self.dlg.closed)
        self.assertIsNone(self.dlg.user)

    def test_a_broken_handler_is_caught(self):
        def broken():
            raise KeyError("no such account")

        self.dlg.ok.pressed = broken
        qorsim.type_text(self.dlg.name._Wid, "x")
        with self.expectScriptError("no such account"):
            qorsim.click(self.dlg.ok._Wid)


if __name__ == "__main__":
    qortest.main()
