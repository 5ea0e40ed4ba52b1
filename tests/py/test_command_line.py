"""qorhost as the command line of the python it embeds (2.7, or the game's
2.5): the modes, sys.argv, sys.path and the exit statuses as python gives
them, with the library wired up in every mode; and script output that
survives a crash in order with the log."""
from __future__ import with_statement

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import textwrap
import unittest

import datamodel
import qortest

HOST = os.path.abspath(os.environ.get("QORHOST") or sys.executable)
# The interpreter the host embeds, run on its own.
PYTHON = os.environ.get("QOR_REFERENCE_PYTHON") or os.path.join(
    sys.prefix, "bin", "python%d.%d" % sys.version_info[:2])
# python2.5 -m with no such module exits with 255, 2.7 with 1. (2.5 has no
# sys.flags either, nor -3, -B, -R, -s or -b, which both refuse there.)
NO_MODULE_STATUS = 255 if sys.version_info[:2] < (2, 6) else 1
WINDOWS = sys.platform == "win32"


def exit_status(code):
    # Windows keeps all 32 bits of an exit code (Py_Main's -1 among them);
    # a POSIX parent sees the low byte.
    if WINDOWS:
        return code & 0xFF
    return code

# What the host's -h names after python's text: everything it reads itself.
HOST_NAMES = ("--window", "--watch", "QORHOST_SCRIPT_ROOT", "QORGUI_LAYOUT_DIR", "QORLOG_FILE",
              "QORHOST_LOG_LEVEL")

# Printed by each probe: what python sets up for the code it runs.
PROBE = ("import sys, warnings\n"
         "def f():\n"
         "    'doc'\n"
         "print getattr(sys, 'flags', None)\n"
         "print sys.warnoptions, [w[0] for w in warnings.filters]\n"
         "print sys.argv, repr(sys.path[0]), __debug__, f.__doc__\n")
WIRED = ("import sys, PyWindowProxy, game; "
         "print sys.argv, repr(sys.path[0]), sys.stdout is game, PyWindowProxy.PyNewWnd\n")


def run(program, args, stdin="", env=None, stderr=subprocess.PIPE):
    full = dict(os.environ)
    full.update(env or {})
    # Standard input from a file: a program that ends before reading a pipe
    # breaks it, which Python 2.5's communicate does not forgive.
    feed = tempfile.TemporaryFile()
    try:
        feed.write(stdin)
        feed.seek(0)
        p = subprocess.Popen([program] + list(args), stdin=feed,
                             stdout=subprocess.PIPE, stderr=stderr, env=full)
        out, err = p.communicate()
    finally:
        feed.close()
    if WINDOWS:  # text streams end lines in \r\n there, python's and the host's alike
        out = out.replace("\r\n", "\n")
        err = err and err.replace("\r\n", "\n")
    return p.returncode, out, err


def program_named(text):
    # Usage lines name the program as it was started.
    return re.sub(r"\S*python(2\.[57](-dbg)?|\.exe)", "PROGRAM", text.replace(HOST, "PROGRAM"))


def without_refs(err):
    # The debug interpreter adds "[N refs]" lines.
    return "".join(l for l in err.splitlines(True) if not l.startswith("[") or "refs]" not in l)


class CommandLine(qortest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="qor-cmdline-")
        cls.probe = os.path.join(cls.folder, "probe.py")
        with open(cls.probe, "w") as f:
            f.write(PROBE)
        with open(os.path.join(cls.folder, "probemod.py"), "w") as f:
            f.write(PROBE)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def script(self, name, source):
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            f.write(textwrap.dedent(source))
        return path

    def test_options_set_what_python_sets(self):
        # The same options give the same flags, warnings, argv and path[0]
        # as python2.7 itself (the probe leaves out the host's own modules).
        env = {"PYTHONWARNINGS": "always::UserWarning"}
        options = [[], ["-O"], ["-OO"], ["-bb"], ["-3"], ["-Qnew"], ["-Qwarnall"], ["-E", "-s"],
                   ["-S"], ["-B"], ["-R"], ["-tt"], ["-U"], ["-u"],
                   ["-W", "error", "-W", "ignore::DeprecationWarning"], ["-EO", "-Wd"]]
        # The hash secret, and the warnings made before the interpreter starts.
        # A str hash is a C long wide: compared only against a reference as wide.
        same_width = datamodel.POINTER_BITS == datamodel.REFERENCE_POINTER_BITS
        hashed = "hash('a'), " if same_width else ""
        cases = [({"PYTHONHASHSEED": "7"}, ["-c", "print %ssys.flags.hash_randomization" % hashed]),
                 ({"PYTHONHASHSEED": "7"}, ["-E", "-Wd", "-c", "print %ssys.warnoptions" % hashed]),
                 ({"PYTHONHASHSEED": "0"}, ["-R", "-Wd", "-c", "print sys.flags.hash_randomization"])]
        if not hasattr(getattr(sys, "flags", None), "hash_randomization"):
            cases = []  # an interpreter without a hash secret (2.5)
        for extra, args in cases:
            args[-1] = "import sys; " + args[-1]
            self.assertEqual(run(HOST, args, env=extra)[:2], run(PYTHON, args, env=extra)[:2], args)
        modes = [[self.probe, "x", "-O"], ["-c", PROBE, "a"],
                 ["-m", "probemod", "y"], ["-", "z"]]
        if not hasattr(sys, "gettotalrefcount"):
            options.append(["-d"])  # the debug interpreter's parser then prints its steps
        for opts in options:
            for mode in modes:
                args = opts + mode
                stdin = PROBE if mode[0] == "-" else ""
                cwd = os.getcwd()
                os.chdir(self.folder)
                try:
                    want = run(PYTHON, args, stdin)
                    got = run(HOST, args, stdin)
                finally:
                    os.chdir(cwd)
                # Where python fails, its traceback is on standard output here.
                self.assertEqual(got[:2] if not want[0] else got[0], want[:2] if not want[0] else want[0],
                                 (args, got[2][-2000:]))

    def test_the_library_is_wired_up_in_every_mode(self):
        mod = self.script("wired.py", WIRED)
        cwd = os.getcwd()
        os.chdir(self.folder)
        try:
            for args, stdin, argv, path0 in [
                    ([mod, "a"], "", [mod, "a"], self.folder),
                    (["-c", WIRED, "b"], "", ["-c", "b"], ""),
                    (["-m", "wired", "c"], "", [mod, "c"], ""),
                    # (Windows' 2.5 puts the working folder first for "-", as
                    # python.exe does: not compared there.)
                    (["-", "d"], WIRED, ["-", "d"], None if WINDOWS else ""),
                    ([], WIRED, [""], ""),
                    (["-i", "-c", "pass"], WIRED, ["-c"], "")]:
                status, out, err = run(HOST, args, stdin)
                self.assertEqual(status, 0, (args, out, err))
                if path0 is None:
                    self.assertIn("%r " % (argv,), out, args)
                    self.assertIn(" True <built-in", out, args)
                else:
                    self.assertIn("%r %r True <built-in" % (argv, path0), out, args)
        finally:
            os.chdir(cwd)

    def test_qorsim_is_made_on_first_import_and_its_hook_is_already_in_place(self):
        # Built on the first import; sys.excepthook is its excepthook from the
        # start, and stays the same object once the module is made.
        code = ("import sys\n"
                "print '=', 'qorsim' in sys.modules, sys.excepthook.__module__\n"
                "hook = sys.excepthook\n"
                "try:\n"
                "    1 / 0\n"
                "except ZeroDivisionError:\n"
                "    hook(*sys.exc_info())\n"
                "import qorsim\n"
                "print '=', qorsim.excepthook is hook, qorsim.keys.RETURN, qorsim.key('ctrl+a')\n"
                "import qorsim.keys\n"
                "print '=', qorsim.keys is sys.modules['qorsim.keys']\n")
        status, out, err = run(HOST, ["-c", code])
        self.assertEqual(status, 0, (out, err))
        said = [line for line in out.splitlines() if line.startswith("= ")]
        self.assertEqual(["= False qorsim", "= True 13 (17, 65)", "= True"], said, out)
        self.assertIn("ZeroDivisionError", out)

    def test_an_error_text_holding_a_nul_is_shown_up_to_it(self):
        # "game" refuses a NUL as the game's does (a script's own write
        # raises); a traceback shows the text before it, and its line ends.
        code = ("import sys\n"
                "try:\n"
                "    sys.stderr.write('a\\0b')\n"
                "except TypeError:\n"
                "    print 'refused'\n"
                "raise ValueError('before\\0after')\n")
        status, out, err = run(HOST, ["-c", code])
        self.assertEqual(status, 1, (out, err))
        self.assertEqual(["refused", "ValueError: before"], out.splitlines()[:1] + out.splitlines()[-1:])
        self.assertTrue(out.endswith("ValueError: before\n"), out)

    def test_script_root_follows_the_script_folder_and_executable_is_the_host(self):
        cwd = os.getcwd()
        os.chdir(self.folder)  # a folder without script packages of its own
        try:
            status, out, err = run(HOST, ["-c", "import sys, script; print sys.executable; "
                                          "import os; print sys.path.index(os.path.dirname(script.__path__[0]))"])
        finally:
            os.chdir(cwd)
        self.assertEqual(status, 0, err)
        exe, index = out.split()
        self.assertEqual(os.path.normcase(os.path.realpath(exe)), os.path.normcase(os.path.realpath(HOST)))
        # After sys.path[0] and the user's own $PYTHONPATH entries.
        user = [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p]
        self.assertEqual(index, str(1 + len(user)))

    def test_exit_statuses(self):
        cases = [
            (["-c", "pass"], "", 0),
            (["-c", "raise KeyError(1)"], "", 1),
            (["-c", "import sys; sys.exit(7)"], "", 7),
            (["-c", "import sys; sys.exit('why')"], "", 1),
            (["-c", "raise SystemExit"], "", 0),
            (["-m", "no_such_module_here"], "", NO_MODULE_STATUS),
            ([os.path.join(self.folder, "missing.py")], "", 2),
            (["-z"], "", 2),
            (["-Qbad", "-c", "pass"], "", 2),
            (["-c"], "", 2),
            (["-h"], "", 0),
            (["--help"], "", 0),
            (["-V"], "", 0),
            (["--version"], "", 0),
            # Piped input runs as a script: it stops at the error.
            ([], "raise ValueError('x')\nprint 'after'\n", 1),
            (["-"], "import sys\nsys.exit(5)\n", 5),
            # -i goes on to the console after the script, and exit() ends it.
            (["-i", "-c", "raise KeyError(1)"], "print 'more'\n", 0),
            (["-i", "-c", "pass"], "raise SystemExit(6)\n", 6),
        ]
        for args, stdin, status in cases:
            got, out, err = run(HOST, args, stdin)
            want = run(PYTHON, args, stdin)
            self.assertEqual(exit_status(got), status, (args, out, err))
            self.assertEqual(exit_status(want[0]), status, args)
        self.assertNotIn("after", run(HOST, [], "raise ValueError('x')\nprint 'after'\n")[1])

    def test_usage_and_version_texts_are_python_s_then_the_host_s(self):
        # Python's text word for word, the host's own after it; a usage
        # error's hint names qorhost.
        def same(got, want):
            self.assertEqual(got, want)

        def hint(got, want):
            self.assertEqual(got, want.replace("Try `python -h'", "Try `qorhost -h'"))

        def version(got, want):
            self.assertEqual(got[:len(want)], want)
            self.assertTrue(re.match(r"qorhost, the stand-in game client of "
                                     r"QorGUIPyProxy \d+\.\d+\.\d+\n\Z", got[len(want):]), got)

        def help_text(got, want):
            self.assertEqual(got[:len(want)], want)
            own = got[len(want):]
            self.assertTrue(own.startswith("\nqorhost, the stand-in game client"), own)
            for name in HOST_NAMES:
                self.assertTrue(re.search(r"^%s *:" % name, own, re.M), (name, own))

        cases = [
            (["-h"], help_text, same),
            (["--help"], help_text, same),
            (["-V"], same, version),
            (["--version"], same, version),
            (["-z"], same, hint),
            (["--windwo", "x.py"], same, hint),
            (["-Qbad"], same, hint),
            (["-c"], same, hint),
            (["-V", "-z"], same, hint),
            (["/nonexistent/x.py"], same, same),
        ]
        for args, out, err in cases:
            got = run(HOST, args)
            want = run(PYTHON, args)
            self.assertEqual(got[0], want[0], args)
            out(program_named(got[1]), program_named(want[1]))
            err(program_named(without_refs(got[2])), program_named(without_refs(want[2])))

    def test_unittest_main_and_its_command_line(self):
        self.script("test_sample.py", """
            import sys, unittest
            class T(unittest.TestCase):
                def test_one(self):
                    sys.stdout.flush()
                def test_two(self):
                    self.assertEqual(1, 1)
            if __name__ == "__main__":
                unittest.main()
        """)
        status, out, err = run(HOST, [os.path.join(self.folder, "test_sample.py")])
        self.assertEqual(status, 0, out + err)
        self.assertIn("Ran 2 tests", out)
        if not hasattr(unittest.TestLoader, "discover"):
            # Python 2.5's -m unittest, given the module, runs none of its
            # tests (they derive from another copy of unittest than the one
            # running, __main__): the host does as that python does.
            cwd = os.getcwd()
            os.chdir(self.folder)
            try:
                got, want = [run(p, ["-m", "unittest", "test_sample"]) for p in (HOST, PYTHON)]
            finally:
                os.chdir(cwd)
            self.assertEqual(0, want[0], want)
            self.assertEqual(0, got[0], got)
            ran = [re.findall(r"Ran \d+ tests?", r[1] + r[2]) for r in (got, want)]
            self.assertEqual(1, len(ran[1]), want)
            self.assertEqual(ran[1], ran[0], got)
            return
        status, out, err = run(HOST, ["-m", "unittest", "discover", "-s", self.folder,
                                      "-p", "test_sample.py"])
        self.assertEqual(status, 0, out + err)
        self.assertIn("Ran 2 tests", out)
        self.assertIn("OK", out)

    def test_startup_file_only_for_the_console_without_a_terminal_reads_game(self):
        startup = self.script("startup.py", "print 'from startup'\n")
        # No terminal: standard input is a script; PYTHONSTARTUP is for people.
        status, out, err = run(HOST, [], "print 'piped'\n", env={"PYTHONSTARTUP": startup})
        self.assertEqual((status, out), (0, "piped\n"), err)
        # raw_input reads through "game" when no person types: a blank line
        # is the end, as in the game.
        status, out, err = run(HOST, ["-c", "print repr(raw_input('p> '))\nraw_input()"], "\n")
        self.assertEqual(status, 1)
        self.assertTrue(out.startswith("p> "), out)
        self.assertIn("EOFError", out)


class LogEcho(qortest.TestCase):
    # A window destroyed gives the one level-2 line; a call on no window a
    # level-3 one. Standard error shows the failures unless asked for more;
    # qorsim.log() and a log file keep every line.
    SCRIPT = ("import PyWindowProxy as P, qorsim\n"
              "from script.gameclient.gui.PyWndBaseClass import PyWndBase\n"
              "w = PyWndBase.new('CQorWnd')\n"
              "P.PyCreateWnd(w._Wid, '', 0, 0, 10, 10, 0, 0, '', 0, 0)\n"
              "w.delete()\n"
              "P.PySetQorWndText(4242, 'x')\n"
              "print sorted(set([level for level, _ in qorsim.log()]))\n")

    def test_standard_error_shows_level_3_unless_asked(self):
        folder = tempfile.mkdtemp(prefix="qor-log-")
        try:
            path = os.path.join(folder, "log.txt")
            cases = [
                ({}, ["[3]"]),
                ({"QORHOST_LOG_LEVEL": "2"}, ["[2]", "[3]"]),
                ({"QORHOST_LOG_LEVEL": "0"}, ["[2]", "[3]"]),
                ({"QORHOST_LOG_LEVEL": "4"}, []),
                ({"QORHOST_LOG_LEVEL": "two"}, ["[3]"]),
                ({"QORLOG_FILE": path}, []),
                ({"QORLOG_FILE": path, "QORHOST_LOG_LEVEL": "3"}, []),
            ]
            for env, shown in cases:
                status, out, err = run(HOST, ["-c", self.SCRIPT], env=env)
                self.assertEqual((0, "[2, 3]\n"), (status, out), (env, err))
                levels = [l[:3] for l in without_refs(err).splitlines()]
                self.assertEqual(shown, levels, (env, err))
                if "QORLOG_FILE" in env:
                    f = open(path)
                    try:
                        self.assertEqual(["[2]", "[3]"], [l[:3] for l in f.read().splitlines()])
                    finally:
                        f.close()
                    os.remove(path)
        finally:
            shutil.rmtree(folder)


class Crash(qortest.TestCase):
    def test_output_survives_an_abort_in_order_with_the_log(self):
        folder = tempfile.mkdtemp(prefix="qor-crash-")
        try:
            path = os.path.join(folder, "crash.py")
            with open(path, "w") as f:
                f.write(textwrap.dedent("""
                    import os, sys, PyWindowProxy
                    print "first line"
                    sys.stdout.write("partial ")
                    PyWindowProxy.PyDeleteWnd(987654)
                    print "second line"
                    os.abort()
                """))
            status, out, _ = run(HOST, [path], stderr=subprocess.STDOUT)
        finally:
            shutil.rmtree(folder)
        # abort() ends a Windows program with the C runtime's exit code 3.
        self.assertEqual(status, 3 if WINDOWS else -signal.SIGABRT, out)
        order = [out.find(t) for t in ("first line\n", "partial ", "987654", "second line\n")]
        self.assertNotIn(-1, order, out)
        self.assertEqual(order, sorted(order), out)


if __name__ == "__main__":
    qortest.main()
