"""A game tree's tests (script/gameclient/ui beside a tests/ folder without
__init__.py) run from the tree's root every way a developer runs them: one
file, one test by name, unittest's discovery; and a package entry put on
sys.path after start-up still reaches the script packages."""
from __future__ import with_statement

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import qortest

HOST = os.path.abspath(os.environ.get("QORHOST") or sys.executable)
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
HAS_DISCOVERY = hasattr(unittest.TestLoader, "discover")


def run(args, cwd):
    p = subprocess.Popen([HOST] + args, cwd=cwd, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE)
    out, err = p.communicate()
    return p.returncode, out, err


def ran(text):
    found = re.findall(r"^Ran (\d+) tests? in", text, re.M)
    if found:
        return int(found[-1])
    return None


class GameTree(qortest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Copies: Python 2.5 writes compiled files beside the sources.
        cls.folder = tempfile.mkdtemp(prefix="qor-gametree-")
        cls.tree = os.path.join(cls.folder, "gametree")
        cls.guide = os.path.join(cls.folder, "guide")
        shutil.copytree(os.path.join(SOURCE, "tests", "fixtures", "gametree"), cls.tree)
        shutil.copytree(os.path.join(SOURCE, "samples", "guide"), cls.guide)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def check(self, cases):
        for where, args, tests in cases:
            status, out, err = run(args, where)
            self.assertEqual((0, tests), (status, ran(out + err)), (where, args, out + err))

    def test_one_file_and_one_test_by_name(self):
        tests = os.path.join(self.tree, "tests")
        self.check([
            (self.tree, ["tests/test_gift.py"], 2),
            (self.guide, ["tests/test_login.py"], 4),
            (tests, ["test_gift.py"], 2),  # the tree is found above the file
            (self.folder, [os.path.join(tests, "test_gift.py")], 2),
            (self.tree, ["tests/test_gift.py", "GiftTest.test_a_click_opens_it"], 1),
        ])

    @qortest.skipUnless(HAS_DISCOVERY, "Python 2.5 has no unittest discovery")
    def test_unittest_from_the_tree_s_root(self):
        self.check([
            (self.tree, ["-m", "unittest", "discover", "-s", "tests"], 2),
            (self.tree, ["-m", "unittest", "discover"], 2),
            (self.guide, ["-m", "unittest", "discover"], 5),  # with its picture test
            (self.tree, ["-m", "unittest", "tests.test_gift.GiftTest.test_it_starts_shut"], 1),
            (self.tree, ["-m", "unittest", "tests.test_gift"], 2),
        ])
        # Not silently: sys.stderr names the folder and what was done.
        status, out, err = run(["-m", "unittest", "discover"], self.tree)
        self.assertIn("tests has no __init__.py", out + err)

    @qortest.skipUnless(HAS_DISCOVERY, "Python 2.5 has no unittest discovery")
    def test_discovery_still_fails_what_fails(self):
        # What the folder adds is held to its results: a broken test fails
        # the run, and a tree with tests found at its top is left as it is.
        tree = os.path.join(self.folder, "broken")
        shutil.copytree(self.tree, tree)
        with open(os.path.join(tree, "tests", "test_broken.py"), "w") as f:
            f.write("import unittest\n"
                    "class T(unittest.TestCase):\n"
                    "    def test_fails(self):\n"
                    "        self.fail('broken')\n")
        status, out, err = run(["-m", "unittest", "discover"], tree)
        self.assertEqual((1, 3), (status, ran(out + err)), out + err)
        with open(os.path.join(tree, "test_top.py"), "w") as f:
            f.write("import unittest\n"
                    "class T(unittest.TestCase):\n"
                    "    def test_passes(self):\n"
                    "        pass\n")
        status, out, err = run(["-m", "unittest", "discover"], tree)
        self.assertEqual((0, 1), (status, ran(out + err)), out + err)
        self.assertNotIn("__init__.py", out + err)

    def test_a_tree_put_on_the_path_later_joins_the_packages(self):
        # The library imported "script" before the script ran; a tree the
        # script adds still spans it, as it would a package imported later.
        code = ("import sys; sys.path.append(%r)\n"
                "from script.gameclient.ui import gift\n"
                "from script.gameclient.gui import PyGUIProxy\n"
                "print gift.__file__.startswith(%r)\n" % (self.tree, self.tree))
        status, out, err = run(["-c", code], self.folder)
        self.assertEqual((0, "True\n"), (status, out), err)


if __name__ == "__main__":
    qortest.main()
