#!/usr/bin/env python3
"""PyGetStyle on ids spread over the registry stays flat as the registry grows.

    python3 tests/flat_guard.py QORBENCH [--bound B]

Runs qorbench's spread case (1024 ids drawn from every registered window,
shuffled: bench/qorbench.cpp, SpreadVariants) at 10 and at 100,000
registered windows under callgrind's cache simulation, with the caches
given here rather than the machine's, so that the figures are exact and the
same on every machine. Per call of the library (lib) and of its floor (the
same GetStyle reached through a pointer table), it takes the instructions
and the misses of the first level (I1, D1) and of the last (LL), the
difference of two blocks of calls (bench/instr.py), each block after a pass
of its own so that both start from the cache a steady loop leaves; the
registry is filled before the simulation starts, so a run takes a second
or two.

The estimated cost of a call is the usual one of the simulation's tools:
instructions + 10 a first-level miss + 100 a last-level miss. The norm is
(lib / floor at 100,000) / (lib / floor at 10): the floor visits the same
windows, so what grows in the norm is the library's lookup of the id. It
fails when the norm passes BOUND, and prints every figure either way.

The time-based figure of the same case is the "PyGetStyle, ids spread" row
of the classic suite's Scale table (bench/RESULTS.md), which the test
command does not run. The simulation sees what the lookup reads and where
it misses, not what a miss costs on a given processor (a translation miss,
two misses in a row that a processor cannot overlap), so its norm is the
lower of the two.
"""
import argparse
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "bench"))
import instr  # noqa: E402

# A common desktop processor's: 32 KiB, 8-way first levels and an 8 MiB,
# 16-way last level, 64-byte lines. The 1024 windows a pass visits and their
# registry slots (some 130 KB) overflow the first level at 100,000 windows
# and fit the last one, as they fit the machines the classic suite ran on.
CACHES = ["--cache-sim=yes", "--I1=32768,8,64", "--D1=32768,8,64", "--LL=8388608,16,64"]
SIZES = (10, 100000)
CASE = "spread.PyGetStyle/%d"
PASS = 1024  # a block is whole passes over the spread ids
BLOCKS = (PASS, 3 * PASS)
L1, LL = ("I1mr", "D1mr", "D1mw"), ("ILmr", "DLmr", "DLmw")
# Measured on the normal build (64-bit, RelWithDebInfo): 1.027, the
# library's one registry slot a call (about one D1 miss a call more than the
# floor at 100,000 windows, none at 10); on the i386 build, whose slots are
# smaller, 1.014. What moves the figure without a
# change to the lookup is small: the heap's layout moves a window's lines by
# a few tenths of a miss a call (under 0.01), and the toolchain's code
# counts on both sizes alike. The bound leaves some two misses a call of
# room over the measure, and no more: the same registry on a node-based
# table (std::unordered_map, a bucket and a node) measured 1.056, on a tree
# (std::map) 1.36, both over it.
BOUND = 1.05


def cost(events):
    """The estimated cost of one call from its events per call."""
    return (events["Ir"] + 10 * sum(events.get(e, 0.0) for e in L1)
            + 100 * sum(events.get(e, 0.0) for e in LL))


def norm(got):
    """(norm, {(size, variant): cost}) of the events per call of each case."""
    costs = {}
    for size in SIZES:
        for variant in ("lib", "floor"):
            tag = "%s.%s" % (CASE % size, variant)
            if tag not in got:
                raise KeyError("%s was not measured" % tag)
            costs[(size, variant)] = cost(got[tag])
    small, big = SIZES
    ratio = dict((s, costs[(s, "lib")] / costs[(s, "floor")]) for s in SIZES)
    return ratio[big] / ratio[small], costs


def report(got, bound):
    """The lines to print, and whether the norm is within the bound."""
    value, costs = norm(got)
    lines = ["%-34s %9s %7s %7s %7s %9s" % ("per call", "instr", "L1 miss", "LL miss", "",
                                               "est. cost")]
    for size in SIZES:
        for variant in ("lib", "floor"):
            ev = got["%s.%s" % (CASE % size, variant)]
            lines.append("%-34s %9.1f %7.3f %7.3f %7s %9.1f" % (
                "%s (%s)" % (CASE % size, variant), ev["Ir"],
                sum(ev.get(e, 0.0) for e in L1), sum(ev.get(e, 0.0) for e in LL), "",
                costs[(size, variant)]))
    ok = value <= bound
    lines.append("flat_guard: norm (lib/floor at %d) / (lib/floor at %d) = %.3f, bound %.2f: %s"
                 % (SIZES[1], SIZES[0], value, bound, "ok" if ok else "OVER"))
    if not ok:
        lines.append("flat_guard: the library's lookup of a spread id grows with the registry; "
                     "the figures above say where (misses or instructions)")
    return lines, ok


def measure(binary):
    with tempfile.TemporaryDirectory() as out:
        return instr.run(binary, [CASE % s for s in SIZES], False, out, blocks=BLOCKS,
                         tool_args=CACHES + ["--instr-atstart=no"], events=True)


def main(argv):
    parser = argparse.ArgumentParser(prog="flat_guard")
    parser.add_argument("binary", help="bench/qorbench of the build")
    parser.add_argument("--bound", type=float, default=BOUND)
    opts = parser.parse_args(argv)
    lines, ok = report(measure(opts.binary), opts.bound)
    print("\n".join(lines))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
