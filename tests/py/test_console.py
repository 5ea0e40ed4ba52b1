"""The scripts' standard streams: the built-in module "game" on the process's
own standard input and output. Byte-exact cases run a child host with its
streams piped."""
from __future__ import with_statement

import os
import shutil
import subprocess
import sys
import tempfile
import textwrap

import game
import qortest


def host_program():
    host = os.environ.get("QORHOST")
    if host:
        return host
    # By hand: the host that runs us is the one to start.
    if os.path.basename(sys.executable) == "qorhost":
        return sys.executable
    return None


class Child(object):
    """Runs a script in a fresh host, input piped in, both outputs caught."""

    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def run(self, source, stdin=""):
        self.count += 1
        path = os.path.join(self.folder, "child%d.py" % self.count)
        with open(path, "w") as f:
            f.write(textwrap.dedent(source))
        # Standard input from a file, not a pipe that a child ending early
        # would break (Python 2.5's communicate does not forgive that).
        feed = tempfile.TemporaryFile()
        try:
            feed.write(stdin)
            feed.seek(0)
            p = subprocess.Popen([host_program(), path], stdin=feed,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            out, err = p.communicate()
        finally:
            feed.close()
        return p.returncode, out, err


class InProcess(qortest.TestCase):
    def test_method_flags_and_gbk_docstrings(self):
        redirect = u"\u91cd\u5b9a\u5411IO".encode("gbk")
        self.assertEqual(game.readline.__doc__, redirect)
        self.assertEqual(game.write.__doc__, redirect)
        self.assertEqual(game.isatty.__doc__, u"\u7ec8\u7aef\u7c7b\u578b".encode("gbk"))
        self.assertIsNone(game.__doc__)
        # readline and isatty take nothing; write a positional tuple.
        for fn, args in ((game.readline, (1,)), (game.isatty, (0,))):
            with self.assertRaises(TypeError) as caught:
                fn(*args)
            self.assertIn("takes no arguments (1 given)", str(caught.exception))
        with self.assertRaises(TypeError) as caught:
            game.write(text="x")
        self.assertIn("takes no keyword arguments", str(caught.exception))

    def test_isatty_is_the_int_zero(self):
        r = game.isatty()
        self.assertIs(type(r), int)
        self.assertEqual(r, 0)
        self.assertNoLeak(game.isatty)

    def test_write_refuses_what_is_no_single_plain_string(self):
        # The parser's error reaches the script; nothing is printed or logged.
        cases = [
            ((), "function takes exactly 1 argument (0 given)"),
            (("a", "b"), "function takes exactly 1 argument (2 given)"),
            ((1,), "must be string, not int"),
            ((None,), "must be string, not None"),
            (("a\0b",), "must be string without null bytes, not str"),
        ]
        for args, text in cases:
            with self.assertRaises(TypeError) as caught:
                game.write(*args)
            self.assertIn(text, str(caught.exception), args)
        self.assertEqual(self.messages(), [])

    def test_flush_takes_nothing_and_answers_none(self):
        self.assertIsNone(game.flush())
        with self.assertRaises(TypeError) as caught:
            game.flush(1)
        self.assertIn("takes no arguments (1 given)", str(caught.exception))
        self.assertIsNone(game.flush.__doc__)
        self.assertNoLeak(game.flush)

    def test_write_answers_none_without_a_leak(self):
        self.assertIsNone(game.write(""))
        self.assertNoLeak(lambda: game.write(""))


class Piped(qortest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="qor-console-")
        cls.child = Child(cls.folder)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def setUp(self):
        qortest.TestCase.setUp(self)
        if host_program() is None:
            self.skipTest("QORHOST names no host program")

    READ = """
        import game
        got = [game.readline() for _ in range(%d)]
        game.write(repr(got))
    """

    def test_readline(self):
        # input, number of calls, what they answer
        cases = [
            ("abc\ndef\n", 3, ["abc", "def", ""]),
            ("\n", 2, ["", ""]),
            ("abc", 2, ["abc", ""]),
            ("", 2, ["", ""]),
            ("\n\nx\n", 3, ["", "", "x"]),
            # blanks are not skipped; a carriage return is no line end
            (" a\tb \r\n", 1, [" a\tb \r"]),
            # bytes as they come, NUL and high bytes included
            ("\xc4\xe3\x00z\n", 1, ["\xc4\xe3\x00z"]),
            ("x" * 100000 + "\ny\n", 2, ["x" * 100000, "y"]),
        ]
        for stdin, calls, expected in cases:
            status, out, err = self.child.run(self.READ % calls, stdin)
            self.assertEqual((status, out), (0, repr(expected)), (stdin[:20], err))

    def test_standard_streams_are_the_module(self):
        status, out, err = self.child.run("""
            import sys, game
            got = (sys.stdout is game, sys.stderr is game, sys.stdin is game,
                   sys.stdin.readline(), sys.stdin.readline())
            game.write(repr(got))
        """, "one\ntwo")
        self.assertEqual((status, out), (0, repr((True, True, True, "one", "two"))), err)

    def test_the_script_finds_sys_and_game_bound_without_importing_them(self):
        # As the game's "import sys,game;sys.stdout=game;..." left them in
        # __main__, before the script ran.
        status, out, err = self.child.run("""
            game.write(repr((sys.__name__, game.__name__, sys.stdout is game)))
        """)
        self.assertEqual((status, out), (0, repr(("sys", "game", True))), err)

    def test_write_prints_exactly_its_bytes(self):
        status, out, err = self.child.run("""
            import game
            game.write("<")
            one = game.write("x")
            none = game.write("")
            game.write(">")
            game.write("\\xc4\\xe3")
            game.write("|%r %r" % (one, none))
        """)
        self.assertEqual((status, out), (0, "<x>\xc4\xe3|None None"), err)

    def test_print_and_refused_writes(self):
        status, out, err = self.child.run("""
            import sys, game
            print "hi", 5
            print >> sys.stderr, "to stderr"
            for args in ((), (1,), ("a", "b"), ("a\\0b",)):
                try:
                    game.write(*args)
                except TypeError:
                    game.write("T")
        """)
        self.assertEqual((status, out), (0, "hi 5\nto stderr\nTTTT"), err)

    def test_traceback_printed_by_the_library_reaches_standard_output(self):
        status, out, err = self.child.run("""
            import qorsim
            from script.gameclient.gui import PyGUIProxy
            from script.gameclient.gui.PyWndBaseClass import PyWndBase

            class Broken(PyWndBase):
                def OnLButtonDown(self, x, y):
                    raise RuntimeError("broken handler %d" % x)

            wnd = Broken.new("CQorWnd")
            qorsim.fire(wnd.GetWid(), "OnLButtonDown", 42, 0)
            import game
            game.write("after:%d" % wnd.GetWid())
            wnd.delete()
        """)
        self.assertEqual(status, 0, out + err)
        self.assertIn("Traceback (most recent call last):\n", out)
        self.assertIn("RuntimeError: broken handler 42\n", out)
        # Printed when the event failed, not when the host ended.
        self.assertLess(out.index("Traceback"), out.index("after:"))
        wid = int(out.rsplit("after:", 1)[1])
        # The event's failure is logged; the traceback itself is not on stderr.
        self.assertNotIn("Traceback", err)
        self.assertIn(" CWndPyHandler::OnLButtonDown  Error  NULL == ret wid is %d " % wid, err)

    def test_uncaught_error_of_a_script_reaches_standard_output(self):
        status, out, err = self.child.run("""
            raise KeyError("left uncaught")
        """)
        self.assertEqual(status, 1)
        self.assertIn("KeyError: 'left uncaught'", out)
        self.assertNotIn("KeyError", err)


if __name__ == "__main__":
    qortest.main()
