"""How the log-in dialog looks, against the pictures kept in tests/pictures."""
import qorsim
import qortest
from script.gameclient.ui import login


class LoginLook(qortest.TestCase):
    def setUp(self):
        qortest.TestCase.setUp(self)
        self.dlg = login.Open()

    def tearDown(self):
        qorsim.hover(None)
        if not self.dlg.closed:
            self.dlg.Close()
        qortest.TestCase.tearDown(self)

    def test_a_name_typed(self):
        qorsim.click(self.dlg.remember._Wid)
        qorsim.click(self.dlg.name._Wid)  # the box has the keyboard: its caret shows
        qorsim.type_text(self.dlg.name._Wid, "lyra")
        self.assertLooksLike(self.dlg, "login_a_name_typed")


if __name__ == "__main__":
    qortest.main()
