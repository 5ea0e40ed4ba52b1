"""A layout the GUI cannot load is reported on its own channel, whatever
refused it: the JSON reader (a number no double holds, in well-formed
JSON), the file (a folder named for it), or the layout's own checks. So a
strict test that loads such a dialog fails, naming the file and why."""
from __future__ import with_statement

import os
import tempfile
import unittest

import PyWindowProxy as P
import qorsim
import qortest

# Each malformed layout: its text (None: a folder is named instead) and
# what the report says of it.
MALFORMED = [
    ('{"rect": [0, 0, 10, 1e400]}', r'is refused: .*number overflow'),
    ('{"show": -1e400}', r'is refused: .*number overflow'),
    ('{"children": [{"style": 1e999}]}', r'is refused: .*number overflow'),
    (None, r'is a folder, not a file'),
    ('{"rect": [0, 0, 10, 10.5]}', r'is refused: the top window has a "rect" value'),
    ('{"children": [', r'is no JSON: '),
]


class LayoutFaults(qortest.TestCase):
    def setUp(self):
        qortest.TestCase.setUp(self)
        self.folder = tempfile.mkdtemp(prefix="qor_layouts_")
        self.wid = P.PyNewWnd("CQorWnd")

    def tearDown(self):
        P.PyDeleteWnd(self.wid)
        for name in os.listdir(self.folder):
            os.remove(os.path.join(self.folder, name))
        os.rmdir(self.folder)
        qortest.TestCase.tearDown(self)

    def layout(self, text, k):
        if text is None:
            return self.folder
        path = os.path.join(self.folder, "bad%d.json" % k)
        f = open(path, "w")
        try:
            f.write(text)
        finally:
            f.close()
        return path

    def test_each_refusal_is_reported_with_the_file_and_why(self):
        for k, (text, says) in enumerate(MALFORMED):
            path = self.layout(text, k)
            qorsim.clear_gui_faults()
            with_file = r'^layout file "%s" %s' % (path.replace("\\", "\\\\"), says)
            with self.expectGuiFault(with_file, count=1):
                loaded = P.PyCreateWndResFile(self.wid, path, 0)
            self.assertEqual(0, loaded, text)
            self.assertEqual(1, len(qorsim.gui_faults()), (text, qorsim.gui_faults()))

    def test_a_strict_test_loading_a_malformed_dialog_fails(self):
        path = self.layout(MALFORMED[0][0], 0)
        wid = self.wid

        class Inner(qortest.TestCase):
            def test_it(self):
                P.PyCreateWndResFile(wid, path, 0)
        result = unittest.TestResult()
        Inner("test_it").run(result)
        self.assertEqual(1, len(result.failures), result.errors)
        message = result.failures[0][1]
        self.assertTrue("the scripts or the GUI failed" in message, message)
        self.assertTrue(path in message and "number overflow" in message, message)


if __name__ == "__main__":
    qortest.main()
