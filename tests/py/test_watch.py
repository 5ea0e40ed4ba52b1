"""What --watch runs again after a save, without a window: the script side
of the live window (qorhost_window) driven by a small host script, on a
user tree with a package of its own beside ours and modules reached
through other modules."""
import os
import subprocess
import textwrap

import qortest
from hostfolder import FolderTest

DRIVER = """\
import os, sys, time
import qorhost_window as w

def save(rel, text):
    path = os.path.join(HERE, rel)
    before = os.stat(path).st_mtime
    open(path, "w").write(text)
    while os.stat(path).st_mtime == before:  # a new time even on a coarse clock
        time.sleep(0.01)
        open(path, "w").write(text)

def again():
    moved = w.changed([])
    print "moved:", sorted(os.path.basename(p) for p in moved)
    text = w.rerun(moved, [])
    print "raised:", text.strip().splitlines()[-1:] if text else None

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "game")
w.start(os.path.join(HERE, "main.py"), [])
save("script/gameclient/ui/words.py", "LABEL = 'two'\\n")
save("deep.py", "X = 2\\n")
again()
save("deep.py", "X = (\\n")
again()
save("deep.py", "X = 3\\n")
again()
"""

# The game's tree in game/; the driver beside it, a module of its own (the
# script runs in __main__, whose names each run clears).
FILES = {
    "game/script/__init__.py": "",
    "game/script/gameclient/__init__.py": "",
    "game/script/gameclient/ui/__init__.py": "",
    "game/script/gameclient/ui/words.py": "LABEL = 'one'\n",
    "game/helper.py": "import deep\nVALUE = deep.X\n",
    "game/deep.py": "X = 1\n",
    "game/main.py": textwrap.dedent("""\
        from script.gameclient.ui import words
        from script.gameclient.gui import PyGUIProxy
        import helper
        print "shown:", words.LABEL, helper.VALUE, PyGUIProxy.CheckWndListLen()
        """),
    "driver.py": DRIVER,
    "drive.py": "import driver\n",
}


# A script reached through a link (links/main.py -> ../real/main.py), which
# imports the module beside the file itself, as `qorhost FILE` would find it.
LINK_DRIVER = """\
import os, sys, time
import qorhost_window as w

HERE = os.path.dirname(os.path.abspath(__file__))
words = os.path.join(HERE, "real", "words.py")
w.start(os.path.join(HERE, "links", "main.py"), [])
print "first on the path:", sys.path[0] == os.path.realpath(os.path.join(HERE, "real"))
before = os.stat(words).st_mtime
while os.stat(words).st_mtime == before:  # a new time even on a coarse clock
    time.sleep(0.01)
    open(words, "w").write("LABEL = 'two'\\n")
moved = w.changed([])
print "moved:", sorted(os.path.basename(p) for p in moved)
text = w.rerun(moved, [])
print "raised:", text or None
"""


# A class decorator, applied after the class (Python 2.5 has no class decorators).
NEEDS_HOST = qortest.skipUnless("QORHOST" in os.environ, "needs $QORHOST, the host to run")


class WatchTest(FolderTest):
    prefix = "qor_watch_"

    def tree(self, name):
        folder = os.path.join(self.folder, name)
        for rel, text in FILES.items():
            path = os.path.join(folder, rel)
            if not os.path.isdir(os.path.dirname(path)):
                os.makedirs(os.path.dirname(path))
            open(path, "w").write(text)
        return folder

    def test_every_user_module_runs_afresh_and_a_broken_one_stays_watched(self):
        # Without compiled files, and with them, as the game's Python 2.5
        # always writes them: one saved within the second of the last
        # compile must not pass for the new source.
        for name, bytecode in (("uncompiled", {"PYTHONDONTWRITEBYTECODE": "1"}), ("compiled", {})):
            folder = self.tree(name)
            # The game's tree on the path from the start, as when the live
            # window runs game/main.py itself.
            env = dict(os.environ, PYTHONPATH=os.path.join(folder, "game"))
            env.pop("PYTHONDONTWRITEBYTECODE", None)
            env.update(bytecode)
            p = subprocess.Popen([os.environ["QORHOST"], "drive.py"], cwd=folder, env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            out = p.communicate()[0]
            self.assertEqual(0, p.returncode, (name, out))
            lines = [l for l in out.splitlines()
                     if l.split(":")[0] in ("shown", "moved", "raised")]
            self.assertEqual([
                "shown: one 1 0",
                "moved: ['deep.py', 'words.py']",
                "shown: two 2 0",
                "raised: None",
                "moved: ['deep.py']",
                "raised: ['SyntaxError: invalid syntax']",
                "moved: ['deep.py']",
                "shown: two 3 0",
                "raised: None",
            ], lines, (name, out))

    def test_a_linked_script_imports_and_watches_beside_the_file_itself(self):
        if not hasattr(os, "symlink"):
            self.skipTest("no symbolic links here")
        folder = os.path.join(self.folder, "linked")
        for rel, text in (("real/main.py", "import words\nprint 'shown:', words.LABEL\n"),
                          ("real/words.py", "LABEL = 'one'\n"), ("driver.py", LINK_DRIVER),
                          ("drive.py", "import driver\n")):
            path = os.path.join(folder, rel)
            if not os.path.isdir(os.path.dirname(path)):
                os.makedirs(os.path.dirname(path))
            open(path, "w").write(text)
        os.mkdir(os.path.join(folder, "links"))
        os.symlink(os.path.join("..", "real", "main.py"), os.path.join(folder, "links", "main.py"))
        p = subprocess.Popen([os.environ["QORHOST"], "drive.py"], cwd=folder,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        out = p.communicate()[0]
        self.assertEqual(0, p.returncode, out)
        lines = [l for l in out.splitlines()
                 if l.split(":")[0] in ("shown", "first on the path", "moved", "raised")]
        self.assertEqual(["shown: one", "first on the path: True", "moved: ['words.py']",
                          "shown: two", "raised: None"], lines, out)


WatchTest = NEEDS_HOST(WatchTest)


if __name__ == "__main__":
    qortest.main()
