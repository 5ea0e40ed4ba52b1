#!/usr/bin/env python3
"""qorhost --window where it cannot show one: no display, no window support
built in, or no script file. Each says so on standard error, runs nothing
and ends with status 2.

    check_no_display.py QORHOST BUILT_IN(0|1) SCRIPT
"""

import os
import subprocess
import sys


def main():
    qorhost, built, script = sys.argv[1], sys.argv[2] == "1", sys.argv[3]
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(name, None)
    no_screen = "needs a display" if built else "is not built in"
    cases = [
        (["--window", script], no_screen),
        (["--window", "--watch", script], no_screen),
        (["--watch", script], "--watch goes with --window"),
        (["--record", "test_x.py", script], "--record goes with --window"),
        (["--window", "--record", "test_x.py", script], no_screen),
    ]
    if built:
        cases.append((["--window", "-c", "print 1"], "runs a script file"))
    failures = 0
    for args, said in cases:
        run = subprocess.run([qorhost] + args, env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, timeout=60)
        err = run.stderr.decode("utf-8", "replace")
        ok = run.returncode == 2 and said in err and err.startswith("qorhost: ") \
            and not run.stdout
        if not ok:
            failures += 1
            print("FAILED %s: status %d, stderr %r, stdout %r"
                  % (" ".join(args), run.returncode, err, run.stdout))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
