#!/usr/bin/env python3
"""Instruction counts of the library's key paths against a committed baseline.

    python3 tests/instr_guard.py QORROWS BASELINE [--update]

Counts instructions per call under callgrind (bench/instr.py, one valgrind
process per CPU, a few seconds) for the paths in BASELINE (the "script." ones
through the shipped script framework, as plain Python) and fails when one
grows more than 10% over its baseline. Counts are exact for one build of one
machine's toolchain, so the baseline belongs to the normal build
(RelWithDebInfo, 64-bit) that scripts/test.sh makes.

A change that makes a path dearer on purpose (or a new toolchain) updates the
baseline, and the commit says why:

    python3 tests/instr_guard.py build/normal/bench/qorrows tests/instr_baseline.txt --update
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "bench"))
import instr  # noqa: E402

LIMIT = 1.10


def read_baseline(path):
    head, counts = [], {}
    for line in open(path):
        if line.startswith("#") or not line.strip():
            head.append(line)
            continue
        tag, count = line.split()[:2]
        counts[tag] = float(count)
    return head, counts


def main(argv):
    update = "--update" in argv
    binary, baseline = [a for a in argv if a != "--update"][:2]
    head, want = read_baseline(baseline)
    cases = sorted(set(tag.rsplit(".", 1)[0] for tag in want))
    # The script side's cases run with the shipped framework, the rest with
    # the benchmark's own script functions.
    got = instr.count(binary, [c for c in cases if not c.startswith("script.")])
    shipped = [c for c in cases if c.startswith("script.")]
    if shipped:
        got.update(instr.count(binary, shipped, shipped=True))
    if update:
        with open(baseline, "w") as f:
            f.writelines(head)
            for tag in sorted(want):
                f.write("%s %.1f\n" % (tag, got[tag]))
        print("instr_guard: baseline written to %s" % baseline)
        return 0
    failed = []
    print("%-44s %10s %10s %7s" % ("path", "baseline", "now", "ratio"))
    for tag in sorted(want):
        now = got.get(tag)
        if now is None:
            failed.append("%s: not measured" % tag)
            continue
        ratio = now / want[tag]
        mark = "" if ratio <= LIMIT else "  GREW"
        print("%-44s %10.1f %10.1f %7.3f%s" % (tag, want[tag], now, ratio, mark))
        if ratio > LIMIT:
            failed.append("%s: %.1f instructions a call, baseline %.1f (x%.3f)"
                          % (tag, now, want[tag], ratio))
    if failed:
        print("instr_guard: more than %d%% over the baseline:\n  %s" % (
            round((LIMIT - 1) * 100), "\n  ".join(failed)))
        print("On purpose? Update the baseline (see the top of tests/instr_guard.py).")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
