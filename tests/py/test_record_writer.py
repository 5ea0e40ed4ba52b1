"""What --record writes, without a screen: the gestures the window hands
in become the kit's gestures by layout path (typing into one control one
type_text, a double click one gesture, keys by their names, chords as
text), the test ends checking what each control touched or changed shows
(or that it is gone), and the written test runs and passes from the game
tree's root."""
import os
import shutil
import subprocess
import sys
import tempfile

import qorhost_window as W
import qorsim
import qortest

HOST = os.path.abspath(os.environ.get("QORHOST") or sys.executable)
HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(os.path.dirname(HERE), "fixtures", "giftshop")
K = qorsim.keys


def written(notes, changed=(), test="/tree/tests/test_gift_box.py", script="/tree/dialog.py"):
    del W._notes[:]
    for note in notes:
        W.note(*(list(note) + [0] * (7 - len(note))))
    return W.recorded_test(test, script, W._notes, changed)


class Writer(qortest.TestCase):
    def test_gestures_as_the_test_writes_them(self):
        cases = [
            ([("text", "gift/amount", "12"), ("text", "gift/amount", "\b5\n")],
             "self.type_text('gift/amount', '12\\x085\\n')"),
            ([("text", "gift/amount", "1"), ("text", "gift/note", "x"), ("text", "gift/amount", "2")],
             "self.type_text('gift/amount', '1')\n        self.type_text('gift/note', 'x')\n"
             "        self.type_text('gift/amount', '2')"),
            ([("click", "gift/list", "", 5, 30), ("double_click", "gift/list", "", 5, 30)],
             "self.double_click('gift/list', 5, 30)"),
            ([("right_click", "gift/list", "", 1, 2)], "self.right_click('gift/list', 1, 2)"),
            ([("drag", "gift/title", "", 10, 5, 60, 25)],
             "self.drag('gift/title', (10, 5), (60, 25))"),
            ([("wheel", "gift/list", "", -120, 4, 9)], "self.wheel('gift/list', -120, 4, 9)"),
            ([("key", "gift/amount", "", K.LEFT), ("key", "gift/amount", "", K.F5)],
             "self.key('gift/amount', qorsim.keys.LEFT)\n"
             "        self.key('gift/amount', qorsim.keys.F5)"),
            ([("key", "gift/amount", "", K.A, 1), ("key", "gift/amount", "", K.D1, 1, 0, 1)],
             "self.key('gift/amount', 'ctrl+a')\n        self.key('gift/amount', 'ctrl+shift+1')"),
            ([("key", "gift/amount", "", 0x5D)], "self.key('gift/amount', 0x5D)"),  # no name
            ([("click", "", "", 300, 200)], "self.click('', 300, 200)"),  # the root: the screen
            ([], "pass  # nothing was done"),
        ]
        for notes, expected in cases:
            text = written(notes)
            self.assertIn(expected, text, (notes, text))
            compile(text, "test_gift_box.py", "exec")
        self.assertIn("class GiftBoxSession(qortest.SessionTest):", text)
        self.assertIn("script = '../dialog.py'", text)

    def test_the_checks_at_the_end_name_what_is_gone(self):
        text = written([("click", "nowhere/at/all", "", 1, 1)], changed=["nor/here"])
        self.assertIn("self.assertGone('nowhere/at/all')", text)
        self.assertIn("self.assertGone('nor/here')", text)

    def test_the_written_test_runs_from_the_game_tree(self):
        from script.gameclient.gui import PyGUIProxy
        folder = tempfile.mkdtemp(prefix="qor_record_")
        before = dict(PyGUIProxy.GetWndList())
        try:
            tree = os.path.join(folder, "giftshop")
            shutil.copytree(FIXTURE, tree)
            os.mkdir(os.path.join(tree, "tests"))
            test = os.path.join(tree, "tests", "test_gift.py")
            script = os.path.join(tree, "dialog.py")
            # The session played here, as the window would have: what the
            # dialog shows at its end is what the test checks.
            qortest.run_script(script)
            root = qorsim.root()
            paths = ["gift/amount", "gift/wrap", "gift/send", "gift/status"]
            W._first.clear()
            W._first.update(W._showing(paths))
            qorsim.click(qorsim.find(root, "gift/amount"))
            qorsim.type_text(qorsim.find(root, "gift/amount"), "70\b")
            qorsim.click(qorsim.find(root, "gift/send"))
            notes = [("click", "gift/amount", "", 56, 12), ("text", "gift/amount", "70\b"),
                     ("click", "gift/send", "", 40, 13)]
            last = W._showing(paths)
            text = written(notes, [p for p in paths if last[p] != W._first[p]], test, script)
            for line in ["self.assertShows('gift/amount', text='7', enabled=True, visible=True)",
                         "self.assertShows('gift/send', text='Send', enabled=False, visible=True)",
                         "self.assertShows('gift/status', text='sent 7', enabled=True, "
                         "visible=True)",
                         "qorhost tests/test_gift.py (from the game tree's root)"]:
                self.assertIn(line, text)
            self.assertNotIn("gift/wrap", text)  # neither touched nor changed
            f = open(test, "w")
            f.write(text)
            f.close()
            p = subprocess.Popen([HOST, "tests/test_gift.py"], cwd=tree, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT)
            out = p.communicate()[0]
            self.assertEqual(0, p.returncode, out)
            self.assertIn("Ran 1 test", out)
        finally:
            listed = PyGUIProxy.GetWndList()
            for wid in sorted(listed.keys(), reverse=True):
                if before.get(wid) is not listed[wid]:
                    listed[wid].delete()
            shutil.rmtree(folder, ignore_errors=True)

    def test_paths_between_folders(self):
        for path, start, expected in [
                ("/a/b/dialog.py", "/a/b/tests", "../dialog.py"),
                ("/a/b/tests/dialog.py", "/a/b/tests", "dialog.py"),
                ("/a/x/y/dialog.py", "/a/b", "../x/y/dialog.py"),
                # Nothing in common: the absolute path, as the system writes it.
                ("/elsewhere/dialog.py", "/a/b", os.path.abspath("/elsewhere/dialog.py"))]:
            self.assertEqual(expected, W._relative(path, start))


if __name__ == "__main__":
    qortest.main()
