#!/usr/bin/env python3
"""A person's mouse and keys on a window that tells what it hears
(probe_dialog.py), under qorhost --window on a virtual screen: each gesture
arrives as the GUI would send it, in window coordinates; the window is asked
for its cursor on entry and for its description when the pointer rests.

    check_probe.py QORHOST PROBE_DIALOG_PY
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import WindowRun  # noqa: E402

# (what the hand does, the lines the script must say after it, in order)
STEPS = [
    (("mousemove", 100, 100), ["OnMouseEnter ", "OnMouseMove 50 50", "OnSetCursor"]),
    ((), ["OnPreShowtMouseDesc"]),  # resting
    (("click", 3), ["OnRButtonDown 50 50", "OnRButtonUp 50 50"]),
    (("click", "--repeat", 2, "--delay", 80, 1),
     ["OnLButtonDown 50 50", "OnLButtonUp 50 50", "OnLButtonDBClick 50 50", "OnLButtonUp 50 50"]),
    (("click", 4), ["OnMouseWheel 0 120 50 50"]),
    (("click", 5), ["OnMouseWheel 0 -120 50 50"]),
    (("type", "a"), ["OnKeyDown 65 0", "OnChar 97 0", "OnKeyUp 65 0"]),
    # A character of two GBK bytes (0xC1FA) comes through the IME. xdotool
    # types it on a key it maps for the moment, and a client that reads the
    # key after the mapping is undone sees nothing: that step is tried again.
    (("type", "\u9f99"), ["OnKeyDown 229 0", "OnImeChar 49658 0", "OnKeyUp 229 0"]),
    (("mousedown", 1), ["OnLButtonDown 50 50"]),
    (("mousemove", 150, 120), ["OnMouseMove 100 70", "OnDrag 100 100 150 120"]),
    (("mousemove", 400, 400), ["OnMouseMove 350 350"]),  # held: the pad keeps the mouse
    (("mouseup", 1), ["OnLButtonUp 350 350", "OnMouseLeave "]),
]


def in_order(heard, want):
    """The wanted lines (as prefixes), in their order, among those heard."""
    k = 0
    for line in heard:
        if k < len(want) and line.startswith(want[k]):
            k += 1
    return k == len(want)


def main():
    qorhost, probe = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with WindowRun() as run:
        screen = run.screen
        wid = run.start([qorhost, "--window", probe])
        said = run.said
        run.check(said.wait_for("ready", run.proc), "the probe did not start")
        seen = 0  # lines of events checked so far
        for act, lines in STEPS:
            want = ["event " + line for line in lines]
            tries = 3 if act[:1] == ("type",) and not act[1].isascii() else 1
            for _ in range(tries):
                if act:
                    args = list(act)
                    if args[0] in ("mousemove", "type"):
                        args[1:1] = ["--window", wid]
                    screen.xdotool(*args)
                deadline = time.time() + 10 / tries
                while True:
                    events = [l for l in said.text().splitlines() if l.startswith("event ")]
                    if in_order(events[seen:], want) or time.time() > deadline:
                        break
                    time.sleep(0.05)
                if in_order(events[seen:], want):
                    break
            run.check(in_order(events[seen:], want),
                      "after %s: wanted %s, heard %s" % (act, want, events[seen:]))
            seen = len(events)
        run.end()
    return run.report("the probe heard every gesture")


if __name__ == "__main__":
    sys.exit(main())
