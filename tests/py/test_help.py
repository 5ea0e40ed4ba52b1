"""help() in qorhost: a function of PyWindowProxy, whose docstring the
library leaves empty, shows its record (signature, what it does, its
answers); everything else is pydoc's as python has it."""
from __future__ import with_statement

import os
import subprocess
import sys

import PyWindowProxy
import qorsim
import qortest

HOST = os.path.abspath(os.environ.get("QORHOST") or sys.executable)


def helped(code, *options):
    env = dict(os.environ)
    env.pop("PAGER", None)  # standard output is no terminal: pydoc pages plainly
    p = subprocess.Popen([HOST] + list(options) + ["-c", "import PyWindowProxy as P\n" + code],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
    out, err = p.communicate()
    return p.returncode, out, err


class Help(qortest.TestCase):
    def test_an_empty_docstring_gives_the_record(self):
        cases = [
            ("PyGetQorWndText", ["PyGetQorWndText(wid: int)", "Answers the window's text.",
                                 "Answers the window's text up to its first NUL, a str.",
                                 "Bad arguments: None.", "Unknown id: None."]),
            # Failures of its own, and no window to look up.
            ("PyNewWnd", ["PyNewWnd(type: str)",
                          "When the GUI has no window class of that name: None."]),
            # It reads no arguments.
            ("PyScrollBarSetBar", ["PyScrollBarSetBar(*args)", "Answers 0."]),
            # A window of another class.
            ("PyStopFlash", ["Unknown id, or a window that is not a "]),
        ]
        for name, lines in cases:
            self.assertEqual("", getattr(PyWindowProxy, name).__doc__ or "", name)
            status, out, err = helped("help(P.%s)" % name)
            self.assertEqual(0, status, err)
            said = [l.strip() for l in out.splitlines()]
            for line in lines:
                self.assertTrue([l for l in said if l.startswith(line)], (name, line, out))

    def test_the_module_page_has_every_record_and_the_rest_is_pydoc_s(self):
        status, out, err = helped("help(P)")
        self.assertEqual(0, status, err)
        for row in qorsim.rows():
            if not getattr(PyWindowProxy, row["name"]).__doc__:
                self.assertIn(row["summary"], out, row["name"])
        # A docstring of its own, help's repr, and others' functions stay python's.
        code = ("import pydoc\n"
                "help(len)\n"
                "print repr(help)\n"
                "for f in (len, P.PySetFont):\n"
                "    print pydoc.getdoc(f) == f.__doc__\n")
        status, out, err = helped(code)
        self.assertEqual(0, status, err)
        self.assertIn("len(object) -> integer", out)
        self.assertTrue(out.endswith("\nType help() for interactive help, or help(object) for "
                                     "help about object.\nTrue\nTrue\n"), out)
        # Without site there is no help() to change.
        status, out, err = helped("print 'help' in dir(__builtins__)", "-S")
        self.assertEqual((0, "False\n"), (status, out), err)


if __name__ == "__main__":
    qortest.main()
