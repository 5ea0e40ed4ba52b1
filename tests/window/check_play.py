#!/usr/bin/env python3
"""Plays the party planner by hand on a virtual screen: qorhost --window
shows it, xdotool types a name, adds and removes heroes, picks a quest,
rests on a button for its description, ticks Ready and starts the quest.
Checks what the script heard (its lines) and what the window shows.

    check_play.py QORHOST PARTY_DIALOG_PY [PICTURE.png]
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import WindowRun  # noqa: E402

# The dialog's place on the screen (samples/layouts/demo_dialog.json) and
# its controls' centres, in the window's points.
DX, DY = 120, 60
EDIT = (DX + 200, DY + 52)
ADD = (DX + 340, DY + 52)
REMOVE = (DX + 413, DY + 52)
MARSH = (DX + 318, DY + 74 + 82)  # "Lights over the marsh": the tree's fifth row
READY = (DX + 301, DY + 336)
START = (DX + 400, DY + 336)
FILL = "#b9a2e8"  # the readiness bar's fill
TIP = "#ffffcc"  # the description's box


def main():
    qorhost, dialog = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    keep = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
    with WindowRun() as run:
        screen, check, work = run.screen, run.check, run.work
        wid = run.start([qorhost, "--window", dialog])
        said, proc = run.said, run.proc
        check(said.wait_for("controls bound", proc), "the dialog loaded")
        first = screen.shot_when(wid, os.path.join(work, "first.png"),
                                 lambda p: p.at(DX + 200, DY + 20) == "#ffffff")
        check(first.at(DX + 200, DY + 20) == "#ffffff", "the title bar drawn white")
        check(first.count(FILL, (DX + 13, DY + 328, DX + 249, DY + 345)) == 0, "an empty bar")

        def enter(name, how="key"):
            screen.click(wid, *EDIT)
            screen.type(wid, name)
            if how == "key":
                screen.key(wid, "Return")
            else:
                screen.click(wid, *ADD)

        steps = [
            (lambda: enter("lyra"), "Lyra joins the party (1/4)"),
            (lambda: enter("bram", "button"), "Bram joins the party (2/4)"),
            (lambda: enter("cato"), "Cato joins the party (3/4)"),
            (lambda: enter("dara"), "Dara joins the party (4/4)"),
            (lambda: screen.click(wid, *REMOVE), "Dara leaves the party (3/4)"),
            (lambda: enter("edda"), "Edda joins the party (4/4)"),
            (lambda: screen.click(wid, *MARSH), "quest picked: Lights over the marsh"),
        ]
        for act, line in steps:
            act()
            check(said.wait_for(line, proc), "the script said %r" % line)

        # The pointer rests on Add: the script is asked for its description.
        screen.xdotool("mousemove", "--window", wid, ADD[0], ADD[1])
        tip_box = (ADD[0], ADD[1], ADD[0] + 200, ADD[1] + 60)
        tip = screen.shot_when(wid, os.path.join(work, "tip.png"),
                               lambda p: p.count(TIP, tip_box) > 200)
        check(tip.count(TIP, tip_box) > 200,
              "the description shown beside the pointer")
        if keep:  # the picture the README shows
            shutil.copy(os.path.join(work, "tip.png"), keep)
        full = tip.count(FILL, (DX + 13, DY + 328, DX + 249, DY + 345))
        check(full > 200 * 15, "the bar full (%d points filled)" % full)

        screen.click(wid, *READY)
        check(said.wait_for("Start is enabled", proc), "Ready enabled Start")
        screen.click(wid, *START)
        check(said.wait_for("the party sets out for 'Lights over the marsh'", proc),
              "the quest started")
        last = screen.shot_when(wid, os.path.join(work, "last.png"),
                                lambda p: p.at(DX + 340, DY + 43) == "#ffffff")
        # The name row is hidden now: not drawn, the dialog's white shows there.
        check(last.at(DX + 340, DY + 43) == "#ffffff", "Add not drawn once hidden")

        check("Traceback" not in run.end(), "no traceback")
    return run.report("played the party planner")


if __name__ == "__main__":
    sys.exit(main())
