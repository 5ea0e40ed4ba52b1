#!/usr/bin/env python3
"""qorhost --window --watch on a virtual screen: the script, a module of
the user's it imports and the layout it loads are edited in turn; each
save takes the dialog down and runs the script again in the same process
and window, which shows the change. A save that raises shows its traceback
and leaves the window open for the next one; so does a handler that raises
on a click. A script reached through a symbolic link imports the modules
beside the file itself, as `qorhost FILE` does, and a save of one runs it
again too.

    check_watch.py QORHOST
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import WindowRun  # noqa: E402

SCRIPT = '''\
import os
import words
import PyWindowProxy as P
from script.gameclient.gui import PyGUIProxy
from script.gameclient.gui.PyWndBaseClass import PyWndBase

panel = PyWndBase.new("CQorWnd")
panel.load(os.path.join(os.path.dirname(os.path.abspath(__file__)), "panel.json"), 0)
P.PySetQorWndText(panel._Wid, words.LABEL)
print "shown: %s, %d listed" % (words.LABEL, PyGUIProxy.CheckWndListLen())
'''
HANDLER = '''
def fail(x, y):
    raise ValueError("the handler failed on purpose")
panel.OnLButtonUp = fail
'''
LINKED = '''\
import words
print "linked: %s" % words.LABEL
'''
LAYOUT = '{"class": "CQorWnd", "name": "panel", "text": "", "rect": [%d, 20, %d, 120]}\n'
WHITE, GROUND, ERROR = "#ffffff", "#f6f7f9", "#fff0f0"
LEFT, RIGHT = (120, 100), (420, 100)  # a point inside each place of the panel


def write(path, text):
    # A new modification time even on a coarse clock.
    before = os.stat(path).st_mtime if os.path.exists(path) else None
    with open(path, "w") as f:
        f.write(text)
    if before is not None and os.stat(path).st_mtime == before:
        os.utime(path, (before + 1, before + 1))


def watched(qorhost):
    with WindowRun() as run:
        screen, check, work = run.screen, run.check, run.work
        script, words, layout = (run.path(n) for n in ("main.py", "words.py", "panel.json"))
        write(script, SCRIPT)
        write(words, 'LABEL = "alpha"\n')
        write(layout, LAYOUT % (20, 220))
        wid = run.start([qorhost, "--window", "--watch", script])
        said, proc = run.said, run.proc
        check(said.wait_for("shown: alpha, 1 listed", proc), "the first run")
        pic = screen.shot_when(wid, os.path.join(work, "1.png"), lambda p: p.at(*LEFT) == WHITE)
        check(pic.at(*LEFT) == WHITE and pic.at(*RIGHT) == GROUND, "the panel on the left")

        time.sleep(0.3)
        write(words, 'LABEL = "beta"\n')  # the user's module
        check(said.wait_for("shown: beta, 1 listed", proc), "the module reloaded")

        write(layout, LAYOUT % (320, 520))  # the layout
        check(said.wait_for("shown: beta, 1 listed", proc, count=2), "run again for the layout")
        pic = screen.shot_when(wid, os.path.join(work, "2.png"), lambda p: p.at(*RIGHT) == WHITE)
        check(pic.at(*RIGHT) == WHITE and pic.at(*LEFT) == GROUND, "the panel moved right")

        # The script, raising a GBK text (two Chinese characters).
        write(script, SCRIPT + 'raise RuntimeError("broken on purpose \\xb4\\xed\\xce\\xf3")\n')
        check(said.wait_for("RuntimeError: broken on purpose", proc), "the traceback told")
        pic = screen.shot_when(wid, os.path.join(work, "3.png"),
                               lambda p: p.at(5, p.height - 5) == ERROR)
        check(pic.at(5, pic.height - 5) == ERROR, "the traceback shown in the window")
        check(proc.poll() is None, "the window open after a failed run")

        write(script, SCRIPT.replace("shown:", "back:"))
        check(said.wait_for("back: beta, 1 listed", proc), "the next save runs again")
        pic = screen.shot_when(wid, os.path.join(work, "4.png"),
                               lambda p: p.at(5, p.height - 5) == GROUND)
        check(pic.at(5, pic.height - 5) == GROUND, "the traceback gone")
        # A handler that raises on a click: its traceback shows in the window
        # as a failed run's does, until the next run.
        write(script, SCRIPT.replace("shown:", "clickable:") + HANDLER)
        check(said.wait_for("clickable: beta, 1 listed", proc), "the run with a handler")
        screen.click(wid, *RIGHT)
        check(said.wait_for("ValueError: the handler failed on purpose", proc),
              "the handler's traceback told")
        pic = screen.shot_when(wid, os.path.join(work, "5.png"),
                               lambda p: p.at(5, p.height - 5) == ERROR)
        check(pic.at(5, pic.height - 5) == ERROR, "the handler's traceback shown in the window")
        check(proc.poll() is None, "the window open after a handler raised")
        write(script, SCRIPT.replace("shown:", "again:"))
        check(said.wait_for("again: beta, 1 listed", proc), "the next save runs again")
        pic = screen.shot_when(wid, os.path.join(work, "6.png"),
                               lambda p: p.at(5, p.height - 5) == GROUND)
        check(pic.at(5, pic.height - 5) == GROUND, "the handler's traceback gone")

        check(screen.find_window("qorhost") == wid, "the same window throughout")

        run.end()
    return run.report("watched and reloaded")


def linked(qorhost):
    # links/main.py -> ../real/main.py, which imports real/words.py.
    with WindowRun() as run:
        real, links = run.path("real"), run.path("links")
        os.mkdir(real)
        os.mkdir(links)
        write(os.path.join(real, "main.py"), LINKED)
        words = os.path.join(real, "words.py")
        write(words, 'LABEL = "alpha"\n')
        script = os.path.join(links, "main.py")
        os.symlink(os.path.join("..", "real", "main.py"), script)
        run.start([qorhost, "--window", "--watch", script])
        said, proc = run.said, run.proc
        run.check(said.wait_for("linked: alpha", proc), "the module beside the linked file imported")
        time.sleep(0.3)
        write(words, 'LABEL = "beta"\n')
        run.check(said.wait_for("linked: beta", proc), "the module beside the linked file watched")
        run.end()
    return run.report("a linked script watched and reloaded")


def main():
    qorhost = os.path.abspath(sys.argv[1])
    return max(watched(qorhost), linked(qorhost))


if __name__ == "__main__":
    sys.exit(main())
