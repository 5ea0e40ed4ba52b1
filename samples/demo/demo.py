"""A minute with QorGUIPyProxy.

    sh scripts/demo.sh [PICTURE.svg]        # or: qorhost samples/demo/demo.py [PICTURE.svg]

Two sides talk through the library.  The game's script, party_dialog.py,
builds a dialog from a layout and reacts to its events through the built-in
module PyWindowProxy.  This file is the host: it plays the player with the
gestures of qorsim (click, type_text, key, wheel, drag), which the GUI turns
into the events a player's hand would make, sent to the window under the
pointer through the library's script handler; the quest is clicked in
the tree by its text (qorsim.node finds its place).  It ends with the host's two
diagnostics and a picture of the windows (demo.svg, or the path given).
"""

import os
import sys

import PyWindowProxy as P
import qorsim

sys.dont_write_bytecode = True  # leave the samples folder as it is (Python 2.6 on)
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import party_dialog  # noqa: E402  (found beside this file)
from script.gameclient.gui import PyGUIProxy  # noqa: E402

problems = []


def step(number, text):
    print
    print "%d. %s" % (number, text)


def host(text):
    print "   host:   " + text


def expect(ok, what):
    """The demo checks its own story, so that a test can run it."""
    if not ok:
        problems.append(what)
        print "   !! expected: " + what


def note(entry):
    """A journal entry as a call: what the window's own handling was given."""
    return "%s(%s)" % (entry[0], ", ".join(str(v) for v in entry[1:]))


def click(wnd):
    """A click on the window; answers the id of the window that took it."""
    return qorsim.click(wnd._Wid)


def type_text(wnd, text, enter=False):
    qorsim.type_text(wnd._Wid, text)
    if enter:
        qorsim.key(wnd._Wid, qorsim.keys.RETURN)


def gbk_console(call):
    """Runs a diagnostic and answers what it wrote, as unicode.

    The diagnostics write GBK bytes to the process's standard output (the
    game's console speaks GBK), so the demo catches them in a file and shows
    them in UTF-8.  sys.__stdout__ is still the C library's stdout, which
    the script output and the diagnostics share: flushing it flushes both.
    """
    import tempfile

    sys.__stdout__.flush()
    saved = os.dup(1)
    capture = tempfile.TemporaryFile()
    os.dup2(capture.fileno(), 1)
    try:
        call()
    finally:
        sys.__stdout__.flush()
        os.dup2(saved, 1)
        os.close(saved)
    capture.seek(0)
    text = capture.read().decode("gbk", "replace")
    capture.close()
    return text


def show(text):
    for line in text.splitlines():
        print "   " + line.encode("utf-8")


def main(picture):
    qorsim.echo_log(0)  # log lines are shown where they matter, not as they come
    print "QorGUIPyProxy demo: a game script drives a GUI dialog, the host plays the"
    print "player, and the library carries every call and event between them."

    step(1, "The script opens the party planner from a layout.")
    dialog = party_dialog.Open()
    host("dialog #%d under the root window #%d; the script lists %d windows"
         % (dialog._Wid, qorsim.root(), PyGUIProxy.CheckWndListLen()))
    qorsim.record(1)  # from here on the GUI notes what is called on each window

    step(2, "The player types 'lyra' into the name box and presses Enter.")
    type_text(dialog.edit, "lyra")
    host("the name box reads %r" % P.PyGetQorWndText(dialog.edit._Wid))
    type_text(dialog.edit, "", enter=True)
    expect(dialog.Count() == 1, "Lyra in the party")

    step(3, "A second name, with a slip of the finger, added with the Add button.")
    type_text(dialog.edit, "bram7")
    click(dialog.add)

    step(4, "Two more fill the party; a fifth finds no room.")
    for name in ("cato", "dara", "finn"):
        type_text(dialog.edit, name, enter=True)
    expect(dialog.Count() == 4, "a party of four")

    step(5, "The wheel turns back two notches over the list; Remove takes Bram out.")
    qorsim.wheel(dialog.party._Wid, 240)
    click(dialog.remove)
    type_text(dialog.edit, "edda", enter=True)
    expect(dialog.Count() == 4, "the party full again")
    expect(P.PyProgressGetPos(dialog.readiness._Wid) == 100, "readiness at 100")

    step(6, "The player clicks a quest in the tree.")
    # The node found by its path of texts; the GUI selects it and tells the
    # script which node it was.
    quest = qorsim.node(dialog.quests._Wid, "Chapter 2: Into the Fens/Lights over the marsh")
    expect(qorsim.click(quest) == dialog.quests._Wid, "the tree took the click")
    expect(dialog.quest == "Lights over the marsh", "the quest picked")

    step(7, "The player drags the title bar up and left, past the screen's edge.")
    # From (80, 15) on the title to 80 left and 115 up: past the top of the screen.
    took = qorsim.drag(dialog.title._Wid, (80, 15), (0, -100))
    expect(took == dialog.title._Wid, "the title took the drag")
    handed_on = [e for e in qorsim.journal(dialog.title._Wid) if e[0] == "OnDrag"]
    expect(bool(handed_on), "the drag handed on to the title")
    if handed_on:
        host("the title's own handling ran too: %s" % note(handed_on[-1]))
    rect = P.PyGetWindowRect(dialog._Wid)
    expect((rect._left, rect._top) == (40, 0), "the dialog kept on the screen at (40, 0)")

    step(8, "Start is pressed too early; then the player ticks Ready.")
    try:
        click(dialog.start)
        expect(False, "the early click refused")
    except qorsim.NotActionable, e:
        host("a player cannot click it: %s" % e)
    took = qorsim.click(dialog.start._Wid, force=True)
    host("the raw click (force=True) went to the window beneath it, #%d" % took)
    expect(took == dialog._Wid, "the early raw click taken by the dialog")
    # The box ticks itself (its own handling of OnCheck), then tells its dialog.
    click(dialog.ready)
    climbed = [e for e in qorsim.journal(qorsim.root()) if e[0] == "OnChildMsg"]
    expect(bool(climbed), "the child message handed on to the root window")
    if climbed:
        host("handed on, it climbed to the root window's own handling: %s" % note(climbed[-1]))
    expect(P.PyGetCheck(dialog.ready._Wid) == 1, "Ready ticked")
    expect(P.PyIsEnable(dialog.start._Wid) is True, "Start enabled once ready")

    step(9, "Start quest.")
    click(dialog.start)
    expect(P.PyIsShow(dialog.edit._Wid) is False, "the name row hidden")
    host("the title reads %r" % P.PyGetQorWndText(dialog.title._Wid))

    step(10, "A script's mistakes are answered and logged, never raised.")
    qorsim.clear_log()
    host("PySetQorWndText(4242, 'hi') -> %d" % P.PySetQorWndText(4242, "hi"))
    host("PyShowQorWnd('dialog') -> %d" % P.PyShowQorWnd("dialog"))
    for level, message in qorsim.log():
        host("log, level %d: %r" % (level, message))
    expect(len(qorsim.log()) == 2, "two log lines for two mistakes")

    step(11, "A picture of the windows.")
    drawn = qorsim.snapshot(picture, "QorGUIPyProxy demo: the party planner")
    host("%s: %d windows, hidden ones not shown (QORHOST_CAPTIONS=1 shows them dashed)"
         % (picture, drawn))

    step(12, "The host's diagnostics: the scripts' window list against the registry.")
    text = gbk_console(lambda: (qorsim.check_window_info(), qorsim.print_wnd_num()))
    show(text)  # the script count ended without a line end; show() ends it
    expect(u"\u7a97\u53e3 ID:%d    CQorWnd" % dialog._Wid in text, "the dialog's line")
    host("the registry also holds the root window, which is the host's own")

    step(13, "The player closes the dialog.")
    click(dialog.close)
    text = gbk_console(qorsim.print_wnd_num)
    show(text)
    expect(text.endswith("Python Window Num is:0"), "no script window left")
    qorsim.record(0)

    print
    if problems:
        print "The demo went wrong in %d places:" % len(problems)
        for p in problems:
            print "   " + p
        return 1
    print "The end: every event reached the script, every call reached the GUI."
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "demo.svg"))
