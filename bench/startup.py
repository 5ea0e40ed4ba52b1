#!/usr/bin/env python3
"""Start-up time of qorhost against python2.7: `qorhost -c pass` and
`python2.7 -c pass`, run by turns (so both meet the same moments of a
noisy machine), wall-clock medians and their ratio.

    startup.py QORHOST [PYTHON] [--runs N]
"""
import argparse
import os
import statistics
import subprocess
import time


def once(cmd, env):
    start = time.perf_counter()
    subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, env=env, check=True)
    return time.perf_counter() - start


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("qorhost")
    ap.add_argument("python", nargs="?", default="/usr/bin/python2.7")
    ap.add_argument("--runs", type=int, default=200)
    a = ap.parse_args()
    env = dict(os.environ)
    host = [a.qorhost, "-c", "pass"]
    python = [a.python, "-c", "pass"]
    for _ in range(10):  # warm the page cache
        once(host, env)
        once(python, env)
    times = {"qorhost": [], "python": []}
    for i in range(a.runs):
        pair = [("qorhost", host), ("python", python)]
        if i % 2:
            pair.reverse()
        for name, cmd in pair:
            times[name].append(once(cmd, env))
    q = statistics.median(times["qorhost"])
    p = statistics.median(times["python"])
    print("| command | median | runs |")
    print("|---|---|---|")
    print("| `qorhost -c pass` | %.2f ms | %d |" % (q * 1e3, a.runs))
    print("| `%s -c pass` | %.2f ms | %d |" % (os.path.basename(a.python), p * 1e3, a.runs))
    print("")
    print("Ratio qorhost / python2.7: %.2f (target: within 1.5)" % (q / p))


if __name__ == "__main__":
    main()
