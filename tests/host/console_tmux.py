#!/usr/bin/env python3
"""A person at qorhost's console and at pdb, played through tmux: the keys
go in with send-keys, the screen comes back with capture-pane.

    console_tmux.py QORHOST [VERSION]     (the interpreter's, "2.7" by default)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

HOST = os.path.abspath(sys.argv[1])
VERSION = sys.argv[2] if len(sys.argv) > 2 else "2.7"
TIMEOUT = float(os.environ.get("QOR_TMUX_TIMEOUT", "60"))


class Screen:
    made = 0

    def __init__(self, folder, command):
        # A server of its own each: the last one may still be going away.
        Screen.made += 1
        self.socket = os.path.join(folder, "tmux-%d" % Screen.made)
        # Set before the pane starts: a host that ends at once keeps its pane.
        self.conf = os.path.join(folder, "tmux.conf")
        with open(self.conf, "w") as f:
            f.write("set -g remain-on-exit on\nset -g history-limit 5000\n")
        self.tmux("new-session", "-d", "-s", "t", "-x", "120", "-y", "50",
                  "-c", folder, '%s; echo "[host ended: $?]"' % command)

    def tmux(self, *args):
        # A CI job may have no terminal type at all; tmux wants one.
        env = dict(os.environ, TERM=os.environ.get("TERM") or "xterm")
        return subprocess.run(["tmux", "-S", self.socket, "-f", self.conf] + list(args),
                              check=True, capture_output=True, text=True, env=env).stdout

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "t", *keys)

    def line(self, text):
        self.tmux("send-keys", "-t", "t", "-l", text)
        self.keys("Enter")

    def text(self):
        return self.tmux("capture-pane", "-p", "-J", "-t", "t", "-S", "-5000")

    def wait(self, what, count=1):
        """Waits until `what` shows `count` times; answers the screen."""
        end = time.time() + TIMEOUT
        while True:
            screen = self.text()
            if screen.count(what) >= count:
                return screen
            if time.time() > end:
                raise AssertionError("waited for %r x%d; the screen:\n%s" % (what, count, screen))
            time.sleep(0.05)

    def status(self):
        """The host's exit status, which the shell around it shows."""
        screen = self.wait("[host ended: ")
        return int(screen.rsplit("[host ended: ", 1)[1].split("]", 1)[0])

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True)


def check(cond, screen, what):
    if not cond:
        raise AssertionError(what + "; the screen:\n" + screen)


def console(folder):
    startup = os.path.join(folder, "startup.py")
    with open(startup, "w") as f:
        f.write("started = 'from PYTHONSTARTUP'\n")
    s = Screen(folder, "env PYTHONSTARTUP=%s %s" % (startup, HOST))
    try:
        screen = s.wait(">>> ")
        check("Python %s." % VERSION in screen and 'Type "help", "copyright"' in screen, screen, "no banner")
        s.line("import sys, PyWindowProxy; print started, repr(sys.path[0])")
        s.wait("from PYTHONSTARTUP ''")
        s.line("x = 6 * 7")
        s.line("x")
        s.wait("\n42\n")
        # History: Up recalls the last line.
        s.keys("Up")
        s.keys("Enter")
        s.wait("\n42\n", 2)
        # A blank line ends a block, which runs.
        s.line("for i in range(2):")
        s.wait("... ")
        s.line("    print 'round', i")
        s.line("")
        screen = s.wait("round 1")
        check("round 0" in screen, screen, "the block lost a line")
        # Ctrl-C at a prompt, and in the middle of a block.
        s.keys("C-c")
        s.wait("KeyboardInterrupt")
        s.line("if x:")
        s.keys("C-c")
        s.wait("KeyboardInterrupt", 2)
        s.line("print 'still', x")
        s.wait("still 42")
        # raw_input keeps an empty line; code.interact goes on past a blank line.
        s.line("r = raw_input('say: ')")
        s.wait("say: ")
        s.line("")
        s.line("print 'got %r' % r")
        s.wait("got ''")
        s.line("import code; code.interact(banner='inner', local={'y': 5})")
        s.wait("inner")
        s.line("")
        s.line("y + 1")
        s.wait("\n6\n")
        s.keys("C-d")
        s.line("print 'back'")
        s.wait("back")
        s.line("raise SystemExit(3)")
        status = s.status()
        check(status == 3, s.text(), "exit status %d" % status)
    finally:
        s.close()


PDB_SCRIPT = """\
a = 1
b = a + 1
c = b + 1
d = c + 1
print 'done', d
"""


def pdb(folder):
    script = os.path.join(folder, "steps.py")
    with open(script, "w") as f:
        f.write(PDB_SCRIPT)
    s = Screen(folder, "%s -m pdb %s" % (HOST, script))
    try:
        s.wait("(Pdb) ")
        s.line("n")
        s.wait("-> b = a + 1")
        # Enter repeats the last command.
        s.line("")
        s.wait("-> c = b + 1")
        s.line("")
        s.wait("-> d = c + 1")
        s.line("p b, c")
        s.wait("(2, 3)")
        s.keys("Up", "Up")  # history: "p b, c", then "n"
        s.keys("Enter")
        s.wait("-> print 'done', d")
        s.line("c")
        s.wait("done 4")
        s.wait("(Pdb) ", 6)
        s.line("q")
        status = s.status()
        check(status == 0, s.text(), "exit status %d" % status)
    finally:
        s.close()


def main():
    if not shutil.which("tmux"):
        print("tmux is not installed")
        return 77
    folder = tempfile.mkdtemp(prefix="qor-tmux-")
    try:
        console(folder)
        pdb(folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("console and pdb behave")
    return 0


if __name__ == "__main__":
    sys.exit(main())
