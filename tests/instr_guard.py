#!/usr/bin/env python3
"""Instruction counts of every function and event against a committed baseline.

    python3 tests/instr_guard.py QORROWS [--baseline FILE] [--records OUT]
                                 [--jobs N] [--update]

Counts, under callgrind (bench/instr.py), the instructions per call of every
variant of every case qorrows lists: each of the 200 functions of
PyWindowProxy (the library, its floor and the bare loop), each of the 41
events (the library and its floor), the guard's failure and tree-walk paths,
and the "script." paths (an event through PyGUIProxy, a PyWndBase method,
PyGetWindowRect with the factory) with the shipped script framework, as
plain Python. With a baseline it fails when the library's side ("lib") of a
path grows more than 10% over it, naming each with its count, baseline and
ratio, and when a path is measured but not in the baseline or in the
baseline but not measured. With --records it writes every count as JSON,
with the bytes a tree node holds (qorrows --memory), which bench/results.py
holds RESULTS.md's tables against.

The count of a call is the difference of two blocks of calls, so it is exact,
and it repeats exactly for one build however the guard is started: the
measured processes get a fixed environment and directory, and the cases go
to the same valgrind processes whatever N is (N of them run at once; default:
the CPUs, at most 4; the test command runs 2, about half a minute). Counts
belong to one build of one toolchain, so the baseline is the normal build's
(RelWithDebInfo, 64-bit, no sanitizers) that scripts/test.sh makes.

A change that makes a path dearer on purpose (or a new toolchain, or a merge
of others' changes) takes the whole baseline again, and the commit says why:

    cmake --build build/normal --target instr_baseline

(which builds qorrows and runs this script with --update).
"""
import argparse
import json
import os
import platform
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "bench"))
import instr  # noqa: E402

LIMIT = 1.10
VARIANT = "lib"


def read_baseline(path):
    head, counts = [], {}
    for line in open(path):
        if line.startswith("#") or not line.strip():
            head.append(line)
            continue
        tag, count = line.split()[:2]
        counts[tag] = float(count)
    return head, counts


def measure(binary, jobs):
    """{CASE.VARIANT: instructions per call} of every case, both frameworks."""
    got = instr.count(binary, instr.list_cases(binary), jobs)
    # The script side's cases run with the shipped framework, the rest with
    # the benchmark's own script functions.
    got.update(instr.count(binary, instr.list_cases(binary, shipped=True), jobs, shipped=True))
    return got


def write_records(path, binary, got):
    """Every count, by case and variant, and the events listed apart."""
    cases = {}
    for tag, count in got.items():
        case, variant = tag.rsplit(".", 1)
        cases.setdefault(case, {})[variant] = round(count, 1)
    apart = subprocess.run([os.path.abspath(binary), "--list-apart"], check=True,
                           capture_output=True, text=True, env=instr.client_env(False),
                           cwd="/").stdout.split()
    memory = {}
    for line in subprocess.run([os.path.abspath(binary), "--memory"], check=True,
                               capture_output=True, text=True, env=instr.client_env(False),
                               cwd="/").stdout.splitlines():
        name, value = line.split()
        memory[name] = float(value)
    bits = subprocess.run(["file", "-b", os.path.realpath(binary)], capture_output=True,
                          text=True).stdout
    model = "i386" if "32-bit" in bits else platform.machine()
    with open(path, "w") as f:
        json.dump({"data_model": model, "cases": cases, "apart": apart, "memory": memory},
                  f, indent=1, sort_keys=True)
        f.write("\n")


def main(argv):
    parser = argparse.ArgumentParser(prog="instr_guard")
    parser.add_argument("binary", help="bench/qorrows of the normal build")
    parser.add_argument("--baseline", help="tests/instr_baseline.txt")
    parser.add_argument("--records", help="write every count here as JSON")
    parser.add_argument("--jobs", type=int, default=None)
    parser.add_argument("--update", action="store_true", help="write the baseline instead")
    opts = parser.parse_args(argv)
    binary, baseline, jobs, update = opts.binary, opts.baseline, opts.jobs, opts.update
    start = time.time()
    every = measure(binary, jobs)
    if opts.records:
        write_records(opts.records, binary, every)
    if not baseline:
        return 0
    head, want = read_baseline(baseline)
    got = dict((t, c) for t, c in every.items() if t.endswith("." + VARIANT))
    took = "%d paths in %.0f s on %d jobs" % (len(got), time.time() - start,
                                               jobs or instr.default_jobs())
    if update:
        with open(baseline, "w") as f:
            f.writelines(head)
            for tag in sorted(got):
                f.write("%s %.1f\n" % (tag, got[tag]))
        print("instr_guard: baseline written to %s (%s)" % (baseline, took))
        return 0
    grew, missing = [], []
    for tag in sorted(set(want) | set(got)):
        if tag not in got:
            missing.append("%s: in the baseline, not measured" % tag)
        elif tag not in want:
            missing.append("%s: measured (%.1f), not in the baseline" % (tag, got[tag]))
        elif got[tag] / want[tag] > LIMIT:
            grew.append((got[tag] / want[tag], tag))
    shrank = sorted(t for t in want if t in got and got[t] / want[t] < 1 / LIMIT)
    print("instr_guard: %s" % took)
    if shrank:
        print("instr_guard: %d paths more than %d%% under the baseline (time to take it "
              "again?): %s" % (len(shrank), round((LIMIT - 1) * 100), " ".join(shrank)))
    if grew or missing:
        if grew:
            print("instr_guard: %d path%s more than %d%% over the baseline:"
                  % (len(grew), "" if len(grew) == 1 else "s", round((LIMIT - 1) * 100)))
            print("  %-44s %10s %10s %7s" % ("path", "now", "baseline", "ratio"))
            for ratio, tag in sorted(grew, reverse=True):
                print("  %-44s %10.1f %10.1f %7.3f" % (tag, got[tag], want[tag], ratio))
        for line in missing:
            print("instr_guard: %s" % line)
        print("On purpose? Take the baseline again (see the top of tests/instr_guard.py).")
        return 1
    worst = max((got[t] / want[t], t) for t in want)
    print("instr_guard: all within %d%% of the baseline (highest: %s x%.3f)"
          % (round((LIMIT - 1) * 100), worst[1], worst[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
