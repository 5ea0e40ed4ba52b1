"""assertLooksLike: a dialog's picture against a reference kept beside the
test. A match passes (and clears what an earlier failure left); a mismatch
fails naming both files and leaves the picture now and a difference
picture; a missing reference fails with the way to write it; the reference
is written only on purpose (QORTEST_UPDATE_PICTURES=1)."""
from __future__ import with_statement

import os
import shutil
import tempfile
import xml.etree.ElementTree as ET

import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui.PyWndBaseClass import PyWndBase

SVG = "{http://www.w3.org/2000/svg}"
DIALOG = {
    "class": "CQorWnd", "name": "gift", "text": "A gift", "rect": [60, 60, 300, 180],
    "children": [
        {"name": "label", "text": "Amount:", "rect": [10, 40, 70, 60]},
        {"class": "CQorEditBox", "name": "amount", "text": "12", "rect": [80, 40, 200, 60]},
        {"name": "ok", "text": "OK", "rect": [10, 80, 70, 104]},
    ],
}


class Pictures(qortest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.layout = qortest.layout_file(DIALOG, "gift.json")

    def setUp(self):
        qortest.TestCase.setUp(self)
        self.pictures = tempfile.mkdtemp(prefix="qor_refs_")
        self.update = os.environ.pop(qortest.UPDATE_PICTURES, None)
        self.dlg = self.open()

    def tearDown(self):
        self.close(self.dlg)
        if self.update is not None:
            os.environ[qortest.UPDATE_PICTURES] = self.update
        else:
            os.environ.pop(qortest.UPDATE_PICTURES, None)
        shutil.rmtree(self.pictures, ignore_errors=True)
        qortest.TestCase.tearDown(self)

    def open(self):
        dlg = PyWndBase.new("CQorWnd")
        self.assertEqual(1, dlg.load(self.layout))
        dlg.amount = dlg.child("amount")
        dlg.ok = dlg.child("ok")
        return dlg

    def close(self, dlg):
        dlg.amount.delete()
        dlg.ok.delete()
        dlg.delete()

    def path(self, name):
        return os.path.join(self.pictures, name)

    def failure(self, *args):
        """The message assertLooksLike fails with."""
        try:
            self.assertLooksLike(*args)
        except AssertionError, e:
            return str(e)
        self.fail("assertLooksLike passed")

    def keep(self, name="gift"):
        os.environ[qortest.UPDATE_PICTURES] = "1"
        try:
            self.assertLooksLike(self.dlg, name)
        finally:
            del os.environ[qortest.UPDATE_PICTURES]

    def read(self, name):
        f = open(self.path(name), "rb")
        try:
            return f.read()
        finally:
            f.close()

    def test_a_missing_reference_fails_and_says_how_to_write_it(self):
        message = self.failure(self.dlg, "gift")
        self.assertIn(self.path("gift.svg"), message)
        self.assertIn("QORTEST_UPDATE_PICTURES=1", message)
        self.assertFalse(os.path.exists(self.path("gift.svg")))  # never written silently
        self.assertEqual(qorsim.picture(self.dlg._Wid, "gift"), self.read("gift.new.svg"))

    def test_the_reference_is_written_on_purpose_and_then_matches(self):
        self.failure(self.dlg, "gift")
        self.keep()
        self.assertEqual(qorsim.picture(self.dlg._Wid, "gift"), self.read("gift.svg"))
        self.assertFalse(os.path.exists(self.path("gift.new.svg")))
        self.assertLooksLike(self.dlg, "gift")
        # The picture holds no window ids: the dialog made again matches.
        self.close(self.dlg)
        self.dlg = self.open()
        self.assertLooksLike(self.dlg._Wid, "gift")

    def test_a_difference_fails_naming_both_files_and_marks_the_window(self):
        self.keep()
        qorsim.type_text(self.dlg.amount._Wid, "5")
        message = self.failure(self.dlg, "gift")
        for shown in (self.path("gift.svg"), self.path("gift.new.svg"),
                      self.path("gift.diff.svg"), "1 window (amount)"):
            self.assertIn(shown, message)
        self.assertEqual(qorsim.picture(self.dlg._Wid, "gift"), self.read("gift.new.svg"))
        diff = ET.fromstring(self.read("gift.diff.svg"))
        marked = [r.get("data-key") for r in diff.getiterator(SVG + "rect")
                  if r.get("class") == "changed"]
        key = [w["key"] for w in qortest.picture_windows(self.read("gift.svg"))
               if w["name"] == "amount"]
        self.assertEqual(key * 2, marked)  # on the reference and on the picture now
        # Mended: the files the failure left go.
        P.PySetQorWndText(self.dlg.amount._Wid, "12")
        P.PySelect(self.dlg.amount._Wid, 0, 0)
        qorsim.key(self.dlg.amount._Wid, qorsim.keys.HOME)
        self.assertLooksLike(self.dlg, "gift")
        self.assertFalse(os.path.exists(self.path("gift.new.svg")))
        self.assertFalse(os.path.exists(self.path("gift.diff.svg")))

    def test_windows_that_come_and_go_are_named(self):
        self.keep()
        P.PyShowQorWnd(self.dlg.ok._Wid, 0)
        self.assertIn("1 window (ok)", self.failure(self.dlg, "gift"))
        # A window only in one of them: "gone" from the reference, "new" now.
        old = self.read("gift.svg")
        fewer = qorsim.picture(self.dlg.amount._Wid, "gift")
        text, differing = qortest.picture_difference(old, fewer)
        self.assertIn("label (gone)", differing)
        text, differing = qortest.picture_difference(fewer, old)
        self.assertIn("label (new)", differing)
        ET.fromstring(text)  # well-formed

    def test_the_reference_lies_beside_the_test_file(self):
        self.assertEqual(os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures"),
                         qortest._pictures_folder(_Beside("test_nothing")))
        self.assertRaises(ValueError, self.assertLooksLike, self.dlg, "../gift")


class _Beside(qortest.TestCase):
    def test_nothing(self):
        pass


if __name__ == "__main__":
    qortest.main()
