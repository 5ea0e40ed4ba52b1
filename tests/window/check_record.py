#!/usr/bin/env python3
"""qorhost --window --record on a virtual screen: a person (xdotool) types
an amount into the gift dialog, mends it with Backspace, ticks "Wrap it"
and sends; closing the window writes the session as a qortest test, which
then runs again from the game tree's root, headless, and passes. The same
test fails once the dialog behaves otherwise.

    check_record.py QORHOST GAME_TREE
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import WindowRun  # noqa: E402

# The dialog's place (script/gameclient/ui/gift.json) and its controls' centres.
DX, DY = 100, 80
AMOUNT = (DX + 144, DY + 52)
WRAP = (DX + 40, DY + 87)
SEND = (DX + 52, DY + 125)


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
                     "self.assertShows('gift/amount', text='125', enabled=True, visible=True)",
                     "self.assertShows('gift/wrap', text='Wrap it', enabled=True, visible=True, "
                     "checked=1)",
                     "self.assertShows('gift/send', text='Send', enabled=False, visible=True)",
                     # Changed by the session without being touched.
                     "self.assertShows('gift/status', text='sent 125 (wrapped)', enabled=True, "
                     "visible=True)",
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
    return run.report("recorded a session and ran it again")


if __name__ == "__main__":
    sys.exit(main())
