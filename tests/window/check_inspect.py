#!/usr/bin/env python3
"""The live window's inspector on a virtual screen: F12 turns it on over
the shop (inspect_dialog.py); hovering a control boxes it and a click
prints its panel and locator and puts the locator on the clipboard, for a
disabled button, one in a disabled pane, a ticked check box and a label
without a name; a button in a hidden drawer only where the captions draw
it. Meanwhile the dialog hears nothing but the pointer leaving
it, and the session recorded (--record) holds only what was done after F12
turned the inspector off again.

    check_inspect.py QORHOST INSPECT_DIALOG_PY
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import WindowRun  # noqa: E402

DX, DY = 100, 80  # the shop's corner on the screen
BOX = "#e91e63"  # the stroke round the control inspected
BANNER = "#c2185b"
SELL = (DX + 140, DY + 40, DX + 240, DY + 70)

# (where the pointer goes, the lines printed on the click after it)
CASES = [
    ((DX + 190, DY + 55), ["qorhost: inspected shop/sell",
                           "    class  CQorWnd (script: __main__.Told), id ",
                           "    rect   (240, 120)-(340, 150), 100x30",
                           "    text   'Sell'",
                           "    state  disabled, visible",
                           "qorhost: copied self.find('shop/sell')",
                           "    or: qorsim.find(qorsim.root(), 'shop/sell')"]),
    ((DX + 80, DY + 155), ["qorhost: inspected shop/pane/deep",
                           "    state  disabled (shop/pane is disabled), visible",
                           "qorhost: copied self.find('shop/pane/deep')"]),
    ((DX + 90, DY + 101), ["qorhost: inspected shop/gift",
                           "    class  CQorCheckButton (script: __main__.Told), id ",
                           "    text   'Gift wrap'",
                           "    state  enabled, visible, checked=1",
                           "qorhost: copied self.find('shop/gift')"]),
    # The hidden drawer is not drawn, nor inspected: the shop is.
    ((DX + 70, DY + 225), ["qorhost: inspected shop",
                           "    rect   (100, 80)-(420, 340), 320x260",
                           "qorhost: copied self.find('shop')"]),
    ((DX + 240, DY + 101), ["qorhost: inspected (no name) in shop",
                            "    class  CQorWnd, id ",
                            "    text   'price: 5'",
                            "    note   it has no name of its own: this finds the named window"
                            " holding it",
                            "qorhost: copied self.find('shop')"]),
]


def lines_after(text, mark):
    return text[mark:].splitlines()


def has_lines(lines, want):
    """Each wanted line (a prefix) among the lines, in order."""
    k = 0
    for line in lines:
        if k < len(want) and line.startswith(want[k]):
            k += 1
    return k == len(want)


def clipboard(env):
    """The clipboard's text as another program on the screen reads it, or
    None where this Python has no tkinter to read it with."""
    reader = ("import tkinter\nr = tkinter.Tk()\nr.withdraw()\n"
              "print(r.clipboard_get(), end='')\n")
    try:
        got = subprocess.run([sys.executable, "-c", reader], env=env, timeout=30,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    except subprocess.TimeoutExpired:
        return "(the clipboard did not answer)"
    if b"No module named" in got.stderr:
        return None
    return got.stdout.decode() if got.returncode == 0 else got.stderr.decode()


def main():
    qorhost, dialog = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with WindowRun() as run:
        screen, check = run.screen, run.check
        test = run.path("test_shop.py")
        wid = run.start([qorhost, "--window", "--record", test, dialog])
        said = run.said
        check(said.wait_for("ready", run.proc), "the dialog started")
        screen.xdotool("mousemove", "--window", wid, DX + 70, DY + 55)
        check(said.wait_for("event OnMouseEnter buy", run.proc), "the dialog hears the pointer")

        screen.key(wid, "F12")
        check(said.wait_for("qorhost: inspector on", run.proc), "F12 turns the inspector on")
        on = said.text().index("qorhost: inspector on")
        for k, (at, want) in enumerate(CASES):
            screen.xdotool("mousemove", "--window", wid, *at)
            if k == 0:
                # The box round the control under the pointer, and the banner.
                ring = (SELL[0] - 2, SELL[1] - 2, SELL[2] + 2, SELL[3] + 2)
                shot = screen.shot_when(wid, run.path("inspect.png"),
                                        lambda p: p.count(BOX, ring) > 400)
                check(shot.count(BOX, ring) > 400,
                      "the box round shop/sell (%d pixels)" % shot.count(BOX, ring))
                check(shot.at(shot.width - 4, 4) == BANNER, "the inspector's banner")
            mark = len(said.text())
            screen.xdotool("click", 1)
            last = want[-1]  # printed last: the lines before it are there by then
            check(said.wait_for(last, run.proc, count=1 + said.text()[:mark].count(last)),
                  "a click on %s copies" % (at,))
            check(has_lines(lines_after(said.text(), mark), want),
                  "at %s: wanted %s, printed %s" % (at, want, lines_after(said.text(), mark)))
        got = clipboard(screen.env)
        if got is None:
            print("(no tkinter: the clipboard is not read back)")
        else:
            check(got == "self.find('shop')", "the clipboard holds %r" % got)
        # Keys and the wheel are the inspector's too.
        screen.type(wid, "ab")
        screen.xdotool("click", 4)

        screen.key(wid, "F12")
        check(said.wait_for("qorhost: inspector off", run.proc), "F12 turns it off")
        off = said.text().index("qorhost: inspector off")
        heard = [l for l in said.text()[on:off].splitlines() if l.startswith("event ")]
        check(heard == ["event OnMouseLeave buy "],
              "while inspecting the dialog heard only the pointer leave: %s" % heard)
        shot = screen.shot_when(wid, run.path("off.png"),
                                lambda p: p.at(p.width - 4, 4) != BANNER)
        check(shot.at(shot.width - 4, 4) != BANNER, "the banner gone")
        check(shot.count(BOX, (SELL[0] - 2, SELL[1] - 2, SELL[2] + 2, SELL[3] + 2)) == 0,
              "no box once off")
        # The dialog takes the mouse again, and the recorder records it.
        screen.click(wid, DX + 70, DY + 55)
        check(said.wait_for("event OnLButtonUp buy", run.proc), "the dialog hears clicks again")
        run.end()
        written = open(test).read() if os.path.exists(test) else ""
        sys.stdout.write(written)
        gestures = [l.strip() for l in written.splitlines() if l.strip().startswith("self.")
                    and not l.strip().startswith("self.assert")]
        check(len(gestures) == 1 and gestures[0].startswith("self.click('shop/buy', "),
              "the session holds the one click made after inspecting: %s" % gestures)
    # With the captions hidden windows are drawn, and inspected.
    with WindowRun() as shown:
        shown.screen.env["QORHOST_CAPTIONS"] = "1"
        wid = shown.start([qorhost, "--window", dialog])
        said = shown.said
        shown.check(said.wait_for("ready", shown.proc), "the dialog started (captions)")
        shown.screen.key(wid, "F12")
        shown.check(said.wait_for("qorhost: inspector on", shown.proc), "on (captions)")
        shown.screen.click(wid, DX + 70, DY + 225)
        want = ["qorhost: inspected shop/drawer/secret",
                "    state  enabled, hidden (shop/drawer is hidden)",
                "qorhost: copied self.find('shop/drawer/secret')"]
        shown.check(said.wait_for(want[-1], shown.proc), "the hidden button inspected")
        shown.check(has_lines(said.text().splitlines(), want),
                    "wanted %s, printed %s" % (want, said.text()))
        shown.end()
    run.failures += shown.failures
    return run.report("the inspector names controls and keeps the dialog out of it")


if __name__ == "__main__":
    sys.exit(main())
