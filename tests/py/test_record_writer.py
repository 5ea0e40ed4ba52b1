"""What --record writes, without a screen: the gestures the window hands
in become the kit's gestures by layout path (typing into one control one
type_text, a double click one gesture, keys by their names, chords as
text), the test ends checking what each control touched or changed shows
(or that it is gone), and the written test runs and passes from the game
tree's root. A path that would lead the written test to another control is
left out as a comment; the test compiles whatever the files are called;
a test that cannot be written is kept elsewhere, and the host told to end
with status 1."""
import os
import shutil
import StringIO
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
            # A list's row and a tree's node by their texts, as the host says it found them.
            ([("click", "gift/list", "Shield", 60, 43, 1)],
             "self.click(self.row('gift/list', 'Shield'))"),
            ([("click", "gift/tree", "Potions/Mana", 40, 56, 2),
              ("double_click", "gift/tree", "Potions/Mana", 40, 56, 2)],
             "self.double_click(self.node('gift/tree', 'Potions/Mana'))"),
            ([("right_click", "gift/tree", "", 8, 30, 0)], "self.right_click('gift/tree', 8, 30)"),
            ([], "pass  # nothing was done"),
        ]
        for notes, expected in cases:
            text = written(notes)
            self.assertIn(expected, text, (notes, text))
            compile(text, "test_gift_box.py", "exec")
        self.assertIn("class GiftBoxSession(qortest.SessionTest):", text)
        self.assertIn("script = '../dialog.py'", text)

    def test_the_checks_leave_out_what_only_restates_a_default_held_all_through(self):
        plain = {"class": "CQorWnd", "text": "", "enabled": True, "visible": True}
        box = dict(plain, **{"class": "CQorListBox", "rows": ["Sword", "Shield"], "selected": 1})
        tree = dict(plain, **{"class": "CQorTreeCtrl", "selected": None, "expanded": []})
        cases = [
            (None, dict(plain, text="Send"), "text='Send'"),
            (plain, plain, "visible=True"),  # nothing else: still there
            (dict(plain, enabled=False), plain, "enabled=True"),  # enabled on the way
            (dict(plain, text="x"), plain, "text=''"),  # emptied on the way
            (None, box, "rows=['Sword', 'Shield'], selected='Shield'"),
            (dict(box, selected=0), dict(box, selected=-1), "rows=['Sword', 'Shield'], "
                                                            "selected=-1"),
            (None, dict(tree, selected="Potions/Mana", expanded=["Potions"]),
             "selected='Potions/Mana', expanded=['Potions']"),
            (dict(plain, checked=1), dict(plain, checked=0), "checked=0"),
        ]
        try:
            for first, shown, expected in cases:
                W._first.clear()
                if first is not None:
                    W._first["d/c"] = first
                self.assertEqual(expected, W._keywords("d/c", shown), (first, shown))
        finally:
            W._first.clear()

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
            for line in ["self.assertShows('gift/amount', text='7')",
                         "self.assertShows('gift/send', text='Send', enabled=False)",
                         "self.assertShows('gift/status', text='sent 7')",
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

    def test_the_written_test_compiles_whatever_the_files_are_called(self):
        # test file, script: names in UTF-8 and in GBK, backslashes, quotes.
        cases = [("/g/tests/test_\xe5\x95\x86\xe5\xba\x97.py", "/g/\xe5\x95\x86\xe5\xba\x97.py"),
                 ("/g/tests/test_shop\xe5\x95\x86.py", "/g/shop.py"),
                 ("/g/tests/test_gbk.py", "/g/\xc9\xcc\xb5\xea.py"),
                 ("/g/tests/test_mixed.py", "/g/\xe5\x95\x86/\xc9\xcc.py"),
                 ("/g/tests/test_x.py", '/g/a\\x\\"""b.py')]
        for test, script in cases:
            text = written([("click", "", "", 1, 2)], test=test, script=script)
            scope = {"__name__": "written"}
            exec compile(text, "written.py", "exec") in scope
            self.assertIn("A session in qorhost --window with %s," % os.path.basename(script),
                          scope["__doc__"], text)
            sessions = [v for v in scope.values() if getattr(v, "script", None)]
            self.assertEqual(1, len(sessions), text)
            # Found again from the test's folder.
            here = os.path.dirname(os.path.abspath(test))
            self.assertEqual(os.path.normpath(os.path.abspath(script)),
                             os.path.normpath(os.path.join(here, sessions[0].script)))
            name = sessions[0].__name__
            self.assertTrue(name.endswith("Session") and name.isalnum(), name)

    def test_paths_between_folders(self):
        for path, start, expected in [
                ("/a/b/dialog.py", "/a/b/tests", "../dialog.py"),
                ("/a/b/tests/dialog.py", "/a/b/tests", "dialog.py"),
                ("/a/x/y/dialog.py", "/a/b", "../x/y/dialog.py"),
                # Nothing in common: the absolute path, as the system writes it.
                ("/elsewhere/dialog.py", "/a/b", os.path.abspath("/elsewhere/dialog.py"))]:
            self.assertEqual(expected, W._relative(path, start))



# A dialog whose panel holds an "ok" of its own; "first" puts the dialog's
# own "ok" before the panel, where qorsim.find meets it first.
def twins(first=False, name="dlg", zero=False):
    panel = {"name": "panel", "rect": [10, 10, zero and 10 or 60, 60], "children": [
        {"name": "ok", "text": "Inner", "rect": [0, 0, 20, 20]},
        {"name": "deep", "rect": [20, 20, 30, 30]}]}
    own = {"name": "ok", "text": "Outer", "rect": [70, 10, 100, 30]}
    return {"class": "CQorWnd", "name": name, "rect": [0, 0, 200, 100],
            "children": (first and [own, panel] or [panel, own]) +
            [{"name": "status", "rect": [100, 50, 190, 70]}]}


TWINS_SCRIPT = os.path.join(os.path.dirname(HERE), "fixtures", "twins", "twins.py")


class Naming(qortest.TestCase):
    """Whether a layout path, as qorsim.find follows it, names the one
    control it was taken from."""

    def setUp(self):
        from script.gameclient.gui import PyGUIProxy
        self.before = dict(PyGUIProxy.GetWndList())
        self.folder = tempfile.mkdtemp(prefix="qor_naming_")

    def tearDown(self):
        from script.gameclient.gui import PyGUIProxy
        listed = PyGUIProxy.GetWndList()
        for wid in sorted(listed.keys(), reverse=True):
            if self.before.get(wid) is not listed[wid] and PyGUIProxy.FindWnd(wid) is listed[wid]:
                listed[wid].delete()
        del W._record[:]
        del W._notes[:]
        shutil.rmtree(self.folder, ignore_errors=True)

    def open(self, layout):
        from script.gameclient.gui.PyWndBaseClass import PyWndBase
        dlg = PyWndBase.new("CQorWnd")
        self.assertEqual(1, dlg.load(qortest.layout_file(layout)))
        return dlg

    def test_paths_as_find_follows_them(self):
        another = "qorsim.find meets another control of that name first ('dlg/panel/ok')"
        cases = [  # the dialogs open, the path, why it does not name its control
            ([twins()], "dlg/ok", another),
            ([twins()], "dlg/panel/ok", None),
            ([twins()], "dlg/panel", None),
            ([twins()], "dlg", None),
            ([twins()], "", None),  # the root
            ([twins(first=True)], "dlg/ok", None),  # met first: it is the one
            ([twins(first=True)], "dlg/panel/ok", None),
            ([twins(), twins()], "dlg/panel/ok", "1 other control has the same path"),
            ([twins(), twins(), twins()], "dlg/status", "2 other controls have the same path"),
            ([twins(), twins(name="other")], "dlg/status", None),
            ([twins()], "dlg/gone", "qorsim.find finds no control by it"),
            ([twins(zero=True)], "dlg/panel/deep",
             "a window on its way has no size, and so no place in the GUI's picture"),
        ]
        for layouts, path, why in cases:
            opened = [self.open(layout) for layout in layouts]
            self.assertEqual(why, W.naming(path), (len(layouts), path))
            for dlg in opened:
                dlg.delete()

    def test_each_gesture_is_checked_as_the_gui_is_then(self):
        first, second = self.open(twins()), self.open(twins())
        W.record_start(os.path.join(self.folder, "test_x.py"), [])
        W.note("click", "dlg/status", "", 1, 1, 0, 0)  # two dialogs have it
        second.delete()
        W.note("click", "dlg/status", "", 2, 2, 0, 0)
        self.assertEqual(["1 other control has the same path", None],
                         [note[3] for note in W._notes])
        made = W._tree

        def no_picture():
            raise IOError(28, "No space left on device")
        W._tree = no_picture
        try:
            W.note("click", "dlg/status", "", 3, 3, 0, 0)
        finally:
            W._tree = made
        self.assertEqual("the GUI's picture, which shows where it leads, could not be taken "
                         "(No space left on device)", W._notes[-1][3])
        first.delete()

    def test_a_click_the_path_cannot_name_is_left_out_and_the_test_passes(self):
        tree = os.path.join(self.folder, "giftshop")
        shutil.copytree(FIXTURE, tree)
        os.mkdir(os.path.join(tree, "tests"))
        layout = os.path.join(tree, "twins.json")
        f = open(layout, "w")
        f.write(qortest.to_json(twins()))
        f.close()
        script = os.path.join(tree, "twins.py")
        shutil.copy(TWINS_SCRIPT, script)
        test = os.path.join(tree, "tests", "test_twins.py")
        qortest.run_script(script)
        root = qorsim.root()
        inner = qorsim.find(root, "dlg/panel/ok")
        W._script = script
        W.record_start(test, ["dlg", "dlg/panel", "dlg/panel/ok", "dlg/ok", "dlg/status"])
        # As the window hands them in: each noted as the GUI is then.
        W.note("click", "dlg/panel/ok", "", 5, 5, 0, 0)
        qorsim.click(inner, 5, 5)
        W.note("click", "dlg/ok", "", 5, 5, 0, 0)  # the dialog's own
        text = W.recorded_test(test, script, W._notes, ["dlg/status"])
        self.assertIn("        self.click('dlg/panel/ok', 5, 5)\n", text)
        self.assertIn("        # Left out: self.click('dlg/ok', 5, 5)\n", text)
        self.assertIn("# 'dlg/ok' is not checked: qorsim.find meets another control", text)
        self.assertIn("self.assertShows('dlg/status', text='inner pressed'", text)
        self.assertNotIn("        self.click('dlg/ok'", text)
        self.assertNotIn("self.assertShows('dlg/ok'", text)
        self.assertEqual([("gesture", "dlg/ok"), ("check", "dlg/ok")],
                         [left[:2] for left in W._left_out])
        f = open(test, "w")
        f.write(text)
        f.close()
        p = subprocess.Popen([HOST, "tests/test_twins.py"], cwd=tree, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT)
        out = p.communicate()[0]
        self.assertEqual(0, p.returncode, out)
        self.assertIn("Ran 1 test", out)


class Unwritten(qortest.TestCase):
    """A test that cannot be written where asked loses no session."""

    def setUp(self):
        self.streams = sys.stdout, sys.stderr
        sys.stdout, sys.stderr = StringIO.StringIO(), StringIO.StringIO()
        self.folder = tempfile.mkdtemp(prefix="qor_unwritten_")
        W._script = os.path.join(self.folder, "dialog.py")
        self.mkdtemp = tempfile.mkdtemp

    def tearDown(self):
        sys.stdout, sys.stderr = self.streams
        tempfile.mkdtemp = self.mkdtemp
        del W._record[:]
        del W._notes[:]
        shutil.rmtree(self.folder, ignore_errors=True)

    def finish(self, test):
        W.record_start(test, [])
        W.note("click", "", "", 300, 200, 0, 0)
        W.note("text", "", "abc", 0, 0, 0, 0)
        try:
            W.finish_recording([])
        except SystemExit, e:
            return e.code, sys.stdout.getvalue(), sys.stderr.getvalue()
        return None, sys.stdout.getvalue(), sys.stderr.getvalue()

    def test_written_where_asked(self):
        test = os.path.join(self.folder, "test_ok.py")
        code, out, err = self.finish(test)
        self.assertEqual((None, ""), (code, err))
        self.assertEqual("qorhost: the session (2 gestures) is written to %s\n" % test, out)
        self.assertTrue(os.path.isfile(test))

    def test_a_folder_that_is_not_there_sends_it_to_a_temporary_one(self):
        test = os.path.join(self.folder, "no such folder", "test_gift.py")
        expected = W.recorded_test(test, W._script, [["click", "", (300, 200), None],
                                                     ["text", "", "abc", None]])
        code, out, err = self.finish(test)
        self.assertEqual(1, code)
        lines = err.splitlines()
        self.assertEqual(1, len(lines), err)
        # The reason is the system's own words.
        head = "qorhost: the session (2 gestures) could not be written to %s (" % test
        self.assertTrue(lines[0].startswith(head), lines[0])
        kept = lines[0].split("); it is written to ")[-1].split(" instead")[0]
        try:
            self.assertEqual("test_gift.py", os.path.basename(kept))
            self.assertEqual(expected, open(kept).read())
        finally:
            shutil.rmtree(os.path.dirname(kept), ignore_errors=True)

    def test_nowhere_to_write_it_shows_it_whole(self):
        def no_room(*args, **kwargs):
            raise OSError(28, "No space left on device")
        tempfile.mkdtemp = no_room
        test = os.path.join(self.folder, "test_gift.py", "inside_a_file.py")
        open(os.path.join(self.folder, "test_gift.py"), "w").close()
        code, out, err = self.finish(test)
        self.assertEqual(1, code)
        self.assertIn("could not be written to %s (" % test, err)
        self.assertIn("), nor to a temporary folder; here it is:\n", err)
        self.assertIn("self.click('', 300, 200)\n        self.type_text('', 'abc')", err)
        self.assertTrue(err.endswith("    qortest.main()\n"), err[-200:])

    def test_a_test_that_cannot_be_made_tells_its_gestures(self):
        made = W.recorded_test
        W.recorded_test = lambda *args: 1 / 0
        try:
            code, out, err = self.finish(os.path.join(self.folder, "test_x.py"))
        finally:
            W.recorded_test = made
        self.assertEqual(1, code)
        self.assertIn("ZeroDivisionError", err)
        self.assertIn("its 2 gestures, as the window noted them:\n  ('click', '', (300, 200))\n"
                      "  ('text', '', 'abc')\n", err)


if __name__ == "__main__":
    qortest.main()
