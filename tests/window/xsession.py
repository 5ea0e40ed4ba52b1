"""A virtual screen for the window tests: Xvfb on a display number it picks
itself, xdotool for the person's hand, ImageMagick's import for pictures.

Exits 77 (skipped) when Xvfb is not installed at all; the other tools
must be there.
"""

import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77


class Screen:
    def __init__(self):
        if not shutil.which("Xvfb"):
            print("SKIP: Xvfb is not installed")
            sys.exit(SKIP)
        for tool in ("xdotool", "import", "convert", "identify"):
            if not shutil.which(tool):
                raise RuntimeError("%s is not installed (scripts/setup.sh installs it)" % tool)
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            ready, _, _ = select.select([r], [], [], 0.5)
            if ready:
                chunk = os.read(r, 16)
                if not chunk:
                    break
                number += chunk
        os.close(r)
        if not number.strip():
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip())
        self.env.pop("WAYLAND_DISPLAY", None)

    def close(self):
        if self.xvfb.poll() is None:
            self.xvfb.terminate()
            self.xvfb.wait(10)

    def xdotool(self, *args):
        return subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=30).stdout.decode()

    def find_window(self, name, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            # Shown windows only: a window made and gone again while the
            # program sets up would be found otherwise.
            found = self.xdotool("search", "--onlyvisible", "--name", name).split()
            if found:
                return found[0]
            time.sleep(0.1)
        raise RuntimeError("no window named %r appeared" % name)

    def click(self, wid, x, y, button=1):
        self.xdotool("mousemove", "--window", wid, x, y)
        time.sleep(0.05)
        self.xdotool("click", button)

    def type(self, wid, text):
        self.xdotool("type", "--window", wid, "--delay", 30, text)

    def key(self, wid, name):
        self.xdotool("key", "--window", wid, name)

    def shot(self, wid, path, timeout=30):
        """A picture of the window, saved to path; answers its pixels."""
        subprocess.run(["import", "-window", wid, path], env=self.env, check=True,
                       timeout=timeout)
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                              stdout=subprocess.PIPE, timeout=30).stdout.split()
        raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                             stdout=subprocess.PIPE, timeout=30).stdout
        return Picture(int(size[0]), int(size[1]), raw)

    def shot_when(self, wid, path, ready, timeout=10):
        """A picture taken again until it shows what `ready` looks for (the
        window draws a moment after the script's change), or the last one."""
        deadline = time.time() + timeout
        while True:
            picture = self.shot(wid, path)
            if ready(picture) or time.time() > deadline:
                return picture
            time.sleep(0.1)


class Picture:
    def __init__(self, width, height, raw):
        self.width, self.height, self.raw = width, height, raw

    def at(self, x, y):
        k = (y * self.width + x) * 3
        return "#%02x%02x%02x" % tuple(self.raw[k:k + 3])

    def count(self, colour, box):
        left, top, right, bottom = box
        return sum(1 for y in range(top, bottom) for x in range(left, right)
                   if self.at(x, y) == colour)


class Output:
    """A process's output file, read as it grows."""

    def __init__(self, path):
        self.path = path

    def text(self):
        with open(self.path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def wait_for(self, what, proc, count=1, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.text().count(what) >= count:
                return True
            if proc.poll() is not None:
                break
            time.sleep(0.05)
        return False


class WindowRun:
    """One run of qorhost on a virtual screen: a work folder, the host's
    output in a file of it, and the failures the checks found.

        with WindowRun() as run:
            run.start([qorhost, "--window", script])
            run.check(run.said.wait_for("ready", run.proc), "it started")
            ...
            run.end()  # the window closed as by hand, and a clean status
        return run.report("what passing means")
    """

    def __init__(self):
        self.failures = []
        self.screen = Screen()
        self.work = tempfile.mkdtemp()
        self.proc = None
        self.said = None
        self.wid = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
        self.screen.close()
        shutil.rmtree(self.work, ignore_errors=True)
        return False

    def path(self, name):
        return os.path.join(self.work, name)

    def start(self, command):
        """Starts the host and finds its window; answers the window's id."""
        log = self.path("out.txt")
        with open(log, "wb") as out:
            self.proc = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT,
                                         env=self.screen.env)
        self.said = Output(log)
        # Found is not yet drawn: on a busy machine the first gestures would
        # reach a window that takes no input yet, or one the program made and
        # dropped while it set up. The window is looked for again until it
        # has drawn: the screen's ground shows where it was black.
        deadline = time.time() + 30
        while True:
            try:
                self.wid = self.screen.find_window("qorhost")
            except RuntimeError:
                # Most often the host ended first: what it said tells why.
                sys.stdout.write("the host's output:\n%s\n" % self.said.text())
                raise
            try:
                picture = self.screen.shot(self.wid, self.path("first.png"), timeout=5)
                if picture.at(1, 1) != "#000000" or time.time() > deadline:
                    break
            except (subprocess.CalledProcessError, subprocess.TimeoutExpired):
                if time.time() > deadline:
                    raise
            time.sleep(0.1)
        return self.wid

    def check(self, ok, what):
        if not ok:
            self.failures.append(what)
            print("FAILED: " + what)
        return ok

    def end(self):
        """Closes the window (SDL makes the signal a quit) and checks the
        host ends cleanly; writes what it said and answers it."""
        self.proc.terminate()
        self.check(self.proc.wait(20) == 0, "a clean end (status %s)" % self.proc.returncode)
        text = self.said.text()
        sys.stdout.write(text)
        return text

    def report(self, passed):
        if self.failures:
            print("%d failure(s)" % len(self.failures))
            return 1
        print(passed)
        return 0
