"""Turns one run of qorbench (its JSON output) and the callgrind counts that
scripts/bench.sh took into tables of figures and ratios (bench/RESULTS.md keeps
them through bench/results.py --take-classic).

    python3 bench/report.py TIMES.json [INSTR.txt]

Each benchmark is a group of variants timed by turns within every iteration
(counters ns_<variant>, new_<variant>); figures are medians over the
repetitions, and a ratio is taken between variants of the same group, so
that both sides come from the same moments of the run. INSTR.txt holds one
line per case: "<case> <instructions per call> <C++ allocations per call>".
"""

from __future__ import print_function

import json
import sys

ROWS = ["PyGetStyle", "PySetWindowRect", "PyGetWindowRect", "PyQorListBoxAddItem",
        "PyWndOnMouseMove"]
SIZES = [10, 1000, 100000]
SHAPES = ["flat", "balanced10", "chain", "comb"]


def load_runs(path):
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            continue
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"])
        # Without repetitions there is no median: the one run stands.
        if b.get("run_type") == "aggregate" or name not in runs:
            runs[name] = b
    return data.get("context", {}), runs


def load_instr(path):
    instr = {}
    if not path:
        return instr
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2:
                instr[parts[0]] = float(parts[1])
    return instr


def ratio(a, b):
    if a is None or b is None or b == 0:
        return None
    return a / b


def fmt(v, digits=1):
    return "n/a" if v is None else "%.*f" % (digits, v)


def verdict(value, limit, at_most=True):
    if value is None:
        return ""
    return "ok" if (value <= limit if at_most else value >= limit) else "MISS"


def table(head, rows):
    print("| " + " | ".join(head) + " |")
    print("|" + "|".join("---" for _ in head) + "|")
    for r in rows:
        print("| " + " | ".join(r) + " |")
    print()


def main(argv):
    context, runs = load_runs(argv[1])
    instr = load_instr(argv[2] if len(argv) > 2 else None)

    def ns(run, variant):
        return runs.get(run, {}).get("ns_" + variant)

    def new(run, variant):
        return runs.get(run, {}).get("new_" + variant)

    print("Machine: %s CPUs at %s MHz, load average %s (Google Benchmark itself: %s build)."
          % (context.get("num_cpus", "?"), context.get("mhz_per_cpu", "?"),
             ", ".join("%.2f" % x for x in context.get("load_avg", [])) or "?",
             context.get("library_build_type", "?")))
    print("Times: ns per call, medians over the repetitions. Instructions: callgrind, per call.")
    print()

    print("### 1. Event dispatch: OnMouseMove into a script function that does nothing")
    print()
    ev = "event.OnMouseMove"
    lib, lim, dr = ns(ev, "lib"), ns(ev, "limit"), ns(ev, "direct")
    il, im, idr = (instr.get(ev + ".lib"), instr.get(ev + ".limit"), instr.get(ev + ".direct"))
    r = ratio(lib, lim)
    print("limit: PyObject_CallFunction(fn, \"iii\", ...) of the same function, bare. direct:"
          " the tuple of three ints built in place and PyObject_Call, the least any dispatcher"
          " can do.")
    print()
    table(["", "lib", "limit", "direct", "lib/limit (<= 1.05)", "", "lib/direct", "lib instr",
           "limit instr", "direct instr", "instr lib/limit", "instr lib/direct",
           "C++ new/call"],
          [["OnMouseMove", fmt(lib), fmt(lim), fmt(dr), fmt(r, 3), verdict(r, 1.05),
            fmt(ratio(lib, dr), 3), fmt(il, 0), fmt(im, 0), fmt(idr, 0), fmt(ratio(il, im), 3),
            fmt(ratio(il, idr), 3), fmt(new(ev, "lib"), 2)]])

    print("### 2. Script to GUI: a Python loop of calls")
    print()
    print("limit: a bare built-in with the same format, parsed by PyArg_ParseTuple, answering a"
          " long. direct: the same built-in reading the tuple in place, the least any built-in"
          " can do. floor: direct plus the same GUI operation on a window it holds and the same"
          " answer. loop: the Python loop alone, taken off both sides for `net`.")
    print()
    rows, crows, irows = [], [], []
    for row in ROWS:
        run = "api." + row
        v = dict((k, ns(run, k)) for k in ("lib", "limit", "direct", "floor", "empty", "ctypes",
                                           "ctypes_typed", "ctypes_wrapped"))
        r = ratio(v["lib"], v["limit"])
        net = (ratio(v["lib"] - v["empty"], v["limit"] - v["empty"])
               if None not in (v["lib"], v["limit"], v["empty"]) else None)
        rows.append([row, fmt(v["lib"]), fmt(v["limit"]), fmt(v["direct"]), fmt(v["floor"]),
                     fmt(v["empty"]), fmt(r, 3), verdict(r, 1.15), fmt(net, 3),
                     fmt(ratio(v["lib"], v["direct"]), 3), fmt(ratio(v["lib"], v["floor"]), 3),
                     fmt(new(run, "lib"), 2)])
        rt, rw = ratio(v["ctypes_typed"], v["lib"]), ratio(v["ctypes_wrapped"], v["lib"])
        crows.append([row, fmt(v["ctypes"]), fmt(v["ctypes_typed"]), fmt(v["ctypes_wrapped"]),
                      fmt(ratio(v["ctypes"], v["lib"]), 2), fmt(rt, 2), verdict(rt, 3.0, False),
                      fmt(rw, 2), verdict(rw, 3.0, False),
                      fmt(ratio(v["ctypes"], v["direct"]), 2),
                      fmt(ratio(v["ctypes_wrapped"], v["floor"]), 2)])
        i = dict((k, instr.get("%s.%s" % (run, k))) for k in ("lib", "limit", "direct", "floor",
                                                             "ctypes", "ctypes_typed"))
        irows.append([row, fmt(i["lib"], 0), fmt(i["limit"], 0), fmt(i["direct"], 0),
                      fmt(i["floor"], 0), fmt(i["ctypes"], 0), fmt(i["ctypes_typed"], 0),
                      fmt(ratio(i["lib"], i["limit"]), 3), fmt(ratio(i["lib"], i["direct"]), 3),
                      fmt(ratio(i["lib"], i["floor"]), 3), fmt(ratio(i["ctypes"], i["lib"]), 2),
                      fmt(ratio(i["ctypes_typed"], i["lib"]), 2)])
    table(["function", "lib", "limit", "direct", "floor", "loop", "lib/limit (<= 1.15)", "",
           "net lib/limit", "lib/direct", "lib/floor", "C++ new/call"], rows)
    print("Against ctypes: bare = no argtypes, typed = argtypes and restype declared, wrapped ="
          " typed behind a Python function that answers as the library does (for"
          " PyGetWindowRect the scripts' own rectangle). The last two columns bound what any"
          " bridge could reach: bare against direct, wrapped against floor.")
    print()
    table(["function", "bare", "typed", "wrapped", "bare/lib", "typed/lib (>= 3)", "",
           "wrapped/lib (>= 3)", "", "bare/direct", "wrapped/floor"], crows)
    print("Instructions per call (callgrind):")
    print()
    table(["function", "lib", "limit", "direct", "floor", "ctypes bare", "ctypes typed",
           "lib/limit", "lib/direct", "lib/floor", "bare/lib", "typed/lib"], irows)
    print("PySetWindowRect on a window made by PyNewWnd, whose handler the GUI calls back with"
          " OnSetWindowRect from inside the call: %s ns (same group)."
          % fmt(ns("api.PySetWindowRect", "lib_with_event")))
    print()

    print("### 3. Scale")
    print()
    print("Each group times the call (lib) by turns with its yardstick: the bare call of the"
          " script function for the event, `direct` for the functions; `norm` is"
          " (lib/yardstick at 100,000) / (lib/yardstick at 10), which the machine's drift"
          " between groups does not move. Spread: 1024 ids drawn from all registered windows;"
          " for PyGetStyle the yardstick is the floor reaching the same windows through a"
          " pointer table, so that what is left is the lookup.")
    print()
    rows = []
    cases = ([("OnMouseMove event", "scale.event.OnMouseMove", "limit")]
             + [(r, "scale.api." + r, "direct") for r in ROWS]
             + [("OnMouseMove event, ids spread", "spread.event.OnMouseMove", "limit"),
                ("PyGetStyle, ids spread", "spread.api.PyGetStyle", "floor")])
    for label, base, yard in cases:
        lib = [ns("%s/%d" % (base, n), "lib") for n in SIZES]
        ref = [ns("%s/%d" % (base, n), yard) for n in SIZES]
        raw = ratio(lib[2], lib[0])
        norm = ratio(ratio(lib[2], ref[2]), ratio(lib[0], ref[0]))
        rows.append([label] + [fmt(x) for x in lib] + [yard] + [fmt(x) for x in ref]
                    + [fmt(raw, 3), fmt(norm, 3), verdict(norm, 1.5)])
    table(["ns per call at 10 / 1,000 / 100,000 windows", "10", "1,000", "100,000", "yardstick",
           "10", "1,000", "100,000", "100,000 / 10", "norm (<= 1.5)", ""], rows)

    print("Tree walk, ns per node, of a tree walked before. GUI: the same"
          " GetFirstChildNode/GetNextChildNode walk in C++ alone; floor: a list of as many"
          " longs; rest: lib less GUI (the library and the list it fills); norm: (lib/GUI at"
          " 100,000) / (lib/GUI at 1,000), as the groups above: the GUI's own walk costs more"
          " a node in a larger tree, which is the machine's memory, not the library.")
    print()
    rows = []
    for shape in SHAPES:
        g = ["tree.%s/%d" % (shape, n) for n in (1000, 100000)]
        lib = [ns(x, "lib") for x in g]
        gui = [ns(x, "gui_only") for x in g]
        flo = [ns(x, "floor") for x in g]
        rest = [None if None in (a, b) else a - b for a, b in zip(lib, gui)]
        r = ratio(lib[1], lib[0])
        norm = ratio(ratio(lib[1], gui[1]), ratio(lib[0], gui[0]))
        rows.append([shape, fmt(lib[0], 1), fmt(lib[1], 1), fmt(r, 2), fmt(norm, 2),
                     verdict(norm, 1.5),
                     fmt(gui[0], 1), fmt(gui[1], 1), fmt(rest[0], 1), fmt(rest[1], 1),
                     fmt(ratio(rest[1], rest[0]), 2), fmt(flo[0], 1), fmt(flo[1], 1),
                     fmt(new(g[0], "lib"), 3), fmt(new(g[1], "lib"), 3)])
    table(["shape", "lib 1,000", "lib 100,000", "ratio", "norm", "(<= 1.5)", "GUI 1,000",
           "GUI 100,000", "rest 1,000", "rest 100,000", "rest ratio", "floor 1,000",
           "floor 100,000", "C++ new/walk 1,000", "C++ new/walk 100,000"], rows)

    def us(name):
        b = runs.get(name)
        if not b:
            return None
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b.get("time_unit", "ns")]
        return b["real_time"] * scale

    table(["start-up (Init binding)", "us"],
          [["script modules imported already", fmt(us("startup.Init.imported"), 1)],
           ["script modules imported afresh", fmt(us("startup.Init.fresh_import"), 1)]])


if __name__ == "__main__":
    main(sys.argv)
