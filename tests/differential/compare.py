#!/usr/bin/env python3
"""The differential test: the same seeded sessions on several builds, their
answers and log lines compared line by line with those of the reference.
The reference for what a script sees is the game's own: the 32-bit build
against Python 2.5. Any difference fails, except values that are addresses
by nature (handles read as H in the sessions; object addresses in reprs are
masked here).

    compare.py REFERENCE_QORHOST OTHER_QORHOST... [--seeds 1,2,3] [--calls N]

Sessions: fuzz_driver.py with each seed, edge_session.py (every function
over the edge values of its integer arguments), and the demo.
"""

import argparse
import difflib
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ADDRESS = re.compile(r" at 0x[0-9a-fA-F]+")


def masked(text):
    return ADDRESS.sub(" at 0x?", text)


def run(host, script, args, work, name):
    """The session's record: the file it wrote, or its standard output."""
    env = dict(os.environ, PYTHONPATH=os.path.join(ROOT, "tests", "py"),
               PYTHONDONTWRITEBYTECODE="1", QOR_SOURCE_ROOT=ROOT)
    out = os.path.join(work, name)
    cmd = [host, script] + [a.replace("{out}", out) for a in args]
    proc = subprocess.run(cmd, cwd=work, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=900)
    body = proc.stdout
    # A session that stopped before writing its record is told by its output.
    if "{out}" in " ".join(args) and os.path.exists(out):
        with open(out, "rb") as f:
            body = f.read()
    return proc.returncode, masked(body.decode("latin-1")).splitlines()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("reference")
    parser.add_argument("others", nargs="+")
    parser.add_argument("--seeds", default="1,2,3")
    parser.add_argument("--calls", type=int, default=30000)
    opts = parser.parse_args()
    opts.reference = os.path.abspath(opts.reference)
    others = [os.path.abspath(o) for o in opts.others]
    py = os.path.join(ROOT, "tests", "py")
    sessions = [("fuzz seed %s" % s, os.path.join(py, "fuzz_driver.py"),
                 ["--seed", s, "--calls", str(opts.calls), "--answers", "{out}"])
                for s in opts.seeds.split(",")]
    sessions.append(("edge values", os.path.join(py, "edge_session.py"), ["{out}"]))
    sessions.append(("demo", os.path.join(ROOT, "samples", "demo", "demo.py"), []))
    passed = failed = 0
    for title, script, args in sessions:
        with tempfile.TemporaryDirectory() as work:
            rc_a, a = run(opts.reference, script, args, work, "reference.txt")
            for other in others:
                rc_b, b = run(other, script, args, work, "other.txt")
                problems = []
                if rc_a != 0 or rc_b != 0:
                    problems.append("exit status %d and %d" % (rc_a, rc_b))
                if a != b:
                    diff = list(difflib.unified_diff(a, b, "reference", "other", n=2,
                                                     lineterm=""))
                    problems.append("%d lines against %d differ:\n%s"
                                    % (len(a), len(b), "\n".join(diff[:40])))
                if problems:
                    failed += 1
                    print("FAIL %s, %s: %s" % (title, other, "; ".join(problems)))
                else:
                    passed += 1
                    print("ok   %s, %s: %d lines alike" % (title, other, len(a)))
    print("differential: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
