#!/usr/bin/env python3
"""qorhost --window --record on a virtual screen: a person (xdotool) types
an amount into the gift dialog, mends it with Backspace, ticks "Wrap it"
and sends; closing the window writes the session as a qortest test, which
then runs again from the game tree's root, headless, and passes. The same
test fails once the dialog behaves otherwise.

Then a dialog whose panel holds an "ok" before its own "ok", run from a
script with a name that is not ASCII: the click on its own "ok" is written
as a comment (its path leads qorsim.find to the panel's), and the test
compiles and passes. Then clicks on a list's row and a tree's node: the
test names them by their texts (the tree's expander by its point) and
passes. Last, a test path that cannot be written: the host
says so in one line, writes the session to a temporary folder, and exits
with status 1.

    check_record.py QORHOST GAME_TREE
"""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import WindowRun  # noqa: E402

TESTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The dialog's place (script/gameclient/ui/gift.json) and its controls' centres.
DX, DY = 100, 80
AMOUNT = (DX + 144, DY + 52)
WRAP = (DX + 40, DY + 87)
SEND = (DX + 52, DY + 125)

# A dialog whose panel's "ok" comes before its own, as qorsim.find meets them.
TWINS_LAYOUT = """{
  "class": "CQorWnd", "name": "dlg", "text": "Twins", "rect": [100, 80, 400, 260],
  "children": [
    {"name": "panel", "text": "", "rect": [12, 40, 140, 100], "children": [
      {"name": "ok", "text": "Inner", "rect": [10, 10, 90, 40]}]},
    {"name": "ok", "text": "Outer", "rect": [160, 50, 240, 80]},
    {"name": "status", "text": "", "rect": [12, 120, 288, 142]}
  ]
}
"""
INNER = (DX + 12 + 50, DY + 40 + 25)
OUTER = (DX + 200, DY + 65)
SHOP = "\u5546\u5e97.py"  # "shop", in the file system's UTF-8


def main():
    qorhost, fixture = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with WindowRun() as run:
        screen, check = run.screen, run.check
        tree = run.path("giftshop")
        shutil.copytree(fixture, tree)
        os.mkdir(os.path.join(tree, "tests"))
        test = os.path.join(tree, "tests", "test_gift.py")
        wid = run.start([qorhost, "--window", "--record", test, os.path.join(tree, "dialog.py")])
        screen.click(wid, *AMOUNT)
        screen.type(wid, "120")
        screen.key(wid, "BackSpace")
        screen.type(wid, "5")
        screen.click(wid, *WRAP)
        screen.click(wid, *SEND)
        # The window shows the status once the script set it; then close it.
        status = (DX + 12, DY + 148, DX + 200, DY + 170)
        screen.shot_when(wid, run.path("sent.png"),
                         lambda p: p.count("#ffffff", status) < 188 * 22 - 50)
        said = run.end()
        check("is written to %s" % test in said, "the session written")
        written = open(test).read() if os.path.exists(test) else ""
        sys.stdout.write(written)
        for line in ["self.click('gift/amount', ",
                     "self.type_text('gift/amount', '120\\x085')",
                     "self.click('gift/wrap', ", "self.click('gift/send', ",
                     "self.assertShows('gift/amount', text='125')",
                     "self.assertShows('gift/wrap', text='Wrap it', checked=1)",
                     "self.assertShows('gift/send', text='Send', enabled=False)",
                     # Changed by the session without being touched.
                     "self.assertShows('gift/status', text='sent 125 (wrapped)')",
                     "Run it again with: qorhost tests/test_gift.py (from the game tree's root)",
                     "script = '../dialog.py'"]:
            check(line in written, "the test holds %r" % line)

        # From the game tree's root, as a person runs it.
        again = subprocess.run([qorhost, "tests/test_gift.py"], cwd=tree, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, timeout=120)
        out = again.stdout.decode("utf-8", "replace")
        sys.stdout.write(out)
        check(again.returncode == 0 and "Ran 1 test" in out and "OK" in out,
              "the written test passes (status %d)" % again.returncode)

        # It checks what it says: a dialog that no longer disables Send fails it.
        gift = os.path.join(tree, "script", "gameclient", "ui", "gift.py")
        with open(gift) as f:
            source = f.read()
        with open(gift, "w") as f:
            f.write(source.replace("P.PyEnableWindow(self.send._Wid, 0)", "pass"))
        broken = subprocess.run([qorhost, "tests/test_gift.py"], cwd=tree,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        out = broken.stdout.decode("utf-8", "replace")
        check(broken.returncode != 0 and "enabled: expected False, shows True" in out,
              "the written test fails on a changed dialog")

        twins(run, qorhost, tree)
        bag(run, qorhost, tree)
        unwritable(run, qorhost, tree)
    return run.report("recorded four sessions; three ran again, one was kept elsewhere")


def close(run):
    """Closes the window as by hand; answers the status and what the host said."""
    run.proc.terminate()
    status = run.proc.wait(20)
    text = run.said.text()
    sys.stdout.write(text)
    return status, text


def twins(run, qorhost, tree):
    check = run.check
    with open(os.path.join(tree, "twins.json"), "w") as f:
        f.write(TWINS_LAYOUT)
    script = os.path.join(tree, SHOP)
    shutil.copy(os.path.join(TESTS, "fixtures", "twins", "twins.py"), script)
    test = os.path.join(tree, "tests", "test_twins.py")
    wid = run.start([qorhost, "--window", "--record", test, script])
    run.screen.click(wid, *INNER)
    run.screen.click(wid, *OUTER)
    status = (DX + 12, DY + 120, DX + 288, DY + 142)
    run.screen.shot_when(wid, run.path("inner.png"),
                         lambda p: p.count("#ffffff", status) < 276 * 22 - 30)
    ended, said = close(run)
    check(ended == 0, "the twins' session ends cleanly (status %d)" % ended)
    written = open(test, encoding="utf-8").read() if os.path.exists(test) else ""
    sys.stdout.write(written)
    for line in ["self.click('dlg/panel/ok', ",
                 "# Left out: self.click('dlg/ok', ",
                 "# 'dlg/ok' is not checked: qorsim.find meets another control of that name "
                 "first ('dlg/panel/ok').",
                 "self.assertShows('dlg/status', text='inner pressed'",
                 "with %s, written by --record" % SHOP]:
        check(line in written, "the twins' test holds %r" % line)
    check("\n        self.click('dlg/ok'" not in written
          and "self.assertShows('dlg/ok'" not in written,
          "no gesture on, nor check of, the panel's ok in the dialog's name")
    check("qorhost: the test leaves a gesture on 'dlg/ok' out, as a comment" in said,
          "the person is told of the click left out")
    again = subprocess.run([qorhost, "tests/test_twins.py"], cwd=tree, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=120)
    out = again.stdout.decode("utf-8", "replace")
    sys.stdout.write(out)
    check(again.returncode == 0 and "Ran 1 test" in out,
          "the twins' test compiles and passes (status %d)" % again.returncode)


def bag(run, qorhost, tree):
    """A list's row and a tree's node are written by their texts; the click
    on the tree's expander by its point, as no text finds the expander."""
    check = run.check
    for name in ("bag.json", "bag.py"):
        shutil.copy(os.path.join(TESTS, "fixtures", "bag", name), os.path.join(tree, name))
    test = os.path.join(tree, "tests", "test_bag.py")
    wid = run.start([qorhost, "--window", "--record", test, os.path.join(tree, "bag.py")])
    # Apart by more than the double-click time: each is a click of its own.
    for x, y in [(12 + 64, 40 + 43),  # the list's second row: Shield
                 (150 + 8, 40 + 30),  # the tree's first expander: Potions
                 (150 + 40, 40 + 56)]:  # its second leaf, now shown: Mana
        run.screen.click(wid, DX + x, DY + y)
        time.sleep(0.8)
    status = (DX + 12, DY + 150, DX + 288, DY + 172)
    run.screen.shot_when(wid, run.path("picked.png"),
                         lambda p: p.count("#ffffff", status) < 276 * 22 - 30)
    ended, said = close(run)
    check(ended == 0, "the bag's session ends cleanly (status %d)" % ended)
    written = open(test).read() if os.path.exists(test) else ""
    sys.stdout.write(written)
    for line in ["self.click(self.row('bag/items', 'Shield'))",
                 "self.click('bag/tree', 8, 30)",
                 "self.click(self.node('bag/tree', 'Potions/Mana'))",
                 "self.assertShows('bag/items', rows=['Sword', 'Shield', 'Bow'], "
                 "selected='Shield')",
                 "self.assertShows('bag/tree', selected='Potions/Mana', expanded=['Potions'])",
                 "self.assertShows('bag/status', text='Mana picked')"]:
        check(line in written, "the bag's test holds %r" % line)
    check("enabled=True" not in written, "no check restates a default held all through")
    again = subprocess.run([qorhost, "tests/test_bag.py"], cwd=tree, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, timeout=120)
    out = again.stdout.decode("utf-8", "replace")
    sys.stdout.write(out)
    check(again.returncode == 0 and "Ran 1 test" in out,
          "the bag's test passes (status %d)" % again.returncode)


def unwritable(run, qorhost, tree):
    check = run.check
    test = os.path.join(tree, "no such folder", "test_gift.py")
    wid = run.start([qorhost, "--window", "--record", test, os.path.join(tree, "dialog.py")])
    run.screen.click(wid, *AMOUNT)
    run.screen.type(wid, "7")
    run.screen.shot(wid, run.path("typed.png"))
    ended, said = close(run)
    check(ended == 1, "an unwritten session ends with status 1 (%d)" % ended)
    lines = [line for line in said.splitlines() if "could not be written to %s" % test in line]
    check(len(lines) == 1, "one line says the test could not be written")
    elsewhere = lines and lines[0].split("; it is written to ")[-1].split(" instead")[0] or ""
    check(os.path.isfile(elsewhere), "the session is in %r" % elsewhere)
    if os.path.isfile(elsewhere):
        kept = open(elsewhere).read()
        check("self.type_text('gift/amount', '7')" in kept, "with the typing")
        shutil.rmtree(os.path.dirname(elsewhere), ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
