"""Turns one run of qorbench (its JSON output) and the callgrind counts that
scripts/bench.sh took into the tables of figures and ratios of RESULTS.md.

    python2.7 bench/report.py TIMES.json [INSTR.txt]

INSTR.txt holds one line per case: "<case> <instructions per call>
<C++ allocations per call>". Times are medians over the repetitions of the
run; ratios are taken between figures of the same run.
"""

from __future__ import print_function

import json
import sys

ROWS = ["PyGetStyle", "PySetWindowRect", "PyGetWindowRect", "PyQorListBoxAddItem",
        "PyWndOnMouseMove"]
SIZES = [10, 1000, 100000]
SHAPES = ["flat", "balanced10", "chain", "comb"]


def load_times(path):
    with open(path) as f:
        data = json.load(f)
    per_call = {}
    news = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") != "median" or b.get("error_occurred"):
            continue
        name = b.get("run_name", b["name"])
        scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
        t = b["real_time"] * scale
        if "nodes" in b:
            per_call[name] = t / b["nodes"]
            news[name] = b.get("cxx_new_per_walk", 0.0)
        else:
            per_call[name] = t / b.get("calls", 1.0)
            news[name] = b.get("cxx_new_per_call", 0.0)
    return data.get("context", {}), per_call, news


def load_instr(path):
    instr = {}
    if not path:
        return instr
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2:
                instr[parts[0]] = (float(parts[1]), float(parts[2]) if len(parts) > 2 else 0.0)
    return instr


def ratio(a, b):
    if a is None or b is None or b == 0:
        return None
    return a / b


def fmt(v, digits=1):
    if v is None:
        return "n/a"
    return "%.*f" % (digits, v)


def verdict(value, limit, at_most=True):
    if value is None:
        return ""
    ok = value <= limit if at_most else value >= limit
    return "ok" if ok else "MISS"


def table(head, rows):
    print("| " + " | ".join(head) + " |")
    print("|" + "|".join("---" for _ in head) + "|")
    for r in rows:
        print("| " + " | ".join(r) + " |")
    print()


def main(argv):
    context, t, news = load_times(argv[1])
    instr = load_instr(argv[2] if len(argv) > 2 else None)
    ins = lambda k: instr.get(k, (None, None))[0]

    print("Machine: %s CPUs at %s MHz, load average %s; %s build of the benchmark library."
          % (context.get("num_cpus", "?"), context.get("mhz_per_cpu", "?"),
             ", ".join("%.2f" % x for x in context.get("load_avg", [])) or "?",
             context.get("library_build_type", "?")))
    print("Times are medians in ns per call; instructions (callgrind) per call.")
    print()

    print("### 1. Event dispatch: OnMouseMove into a script function that does nothing")
    print()
    lib, lim = t.get("event.OnMouseMove.lib"), t.get("event.OnMouseMove.limit")
    il, im = ins("event.OnMouseMove.lib"), ins("event.OnMouseMove.limit")
    r = ratio(lib, lim)
    table(["", "lib ns", "limit ns", "lib/limit (<= 1.05)", "", "lib instr", "limit instr",
           "instr ratio", "C++ new/call"],
          [["OnMouseMove", fmt(lib), fmt(lim), fmt(r, 3), verdict(r, 1.05), fmt(il, 0),
            fmt(im, 0), fmt(ratio(il, im), 3), fmt(news.get("event.OnMouseMove.lib"), 2)]])

    print("### 2. Script to GUI: a Python loop of calls")
    print()
    empty = t.get("loop.empty")
    print("The loop alone (`for _ in xrange(n): pass`): %s ns per pass. `net` takes it off both"
          " sides." % fmt(empty))
    print()
    rows = []
    irows = []
    for row in ROWS:
        k = lambda v: "api.%s.%s" % (row, v)
        lib, lim, flo, ct = t.get(k("lib")), t.get(k("limit")), t.get(k("floor")), t.get(k("ctypes"))
        r = ratio(lib, lim)
        net = ratio(lib - empty, lim - empty) if None not in (lib, lim, empty) else None
        c = ratio(ct, lib)
        rows.append([row, fmt(lib), fmt(lim), fmt(flo), fmt(ct), fmt(r, 3), verdict(r, 1.15),
                     fmt(net, 3), fmt(ratio(lib, flo), 3), fmt(c, 2), verdict(c, 3.0, False),
                     fmt(news.get(k("lib")), 2)])
        il, im, ifl, ic = ins(k("lib")), ins(k("limit")), ins(k("floor")), ins(k("ctypes"))
        irows.append([row, fmt(il, 0), fmt(im, 0), fmt(ifl, 0), fmt(ic, 0), fmt(ratio(il, im), 3),
                      fmt(ratio(il, ifl), 3), fmt(ratio(ic, il), 2)])
    table(["function", "lib", "limit", "floor", "ctypes", "lib/limit (<= 1.15)", "",
           "net lib/limit", "lib/floor", "ctypes/lib (>= 3)", "", "C++ new/call"], rows)
    table(["function", "lib instr", "limit instr", "floor instr", "ctypes instr", "lib/limit",
           "lib/floor", "ctypes/lib"], irows)
    ev = t.get("api.PySetWindowRect.lib_with_event")
    print("PySetWindowRect on a window made by PyNewWnd (the GUI raises OnSetWindowRect into the"
          " scripts from inside the call): %s ns." % fmt(ev))
    print()

    print("### 3. Scale")
    print()
    rows = []
    for label, base in [("OnMouseMove event", "scale.event.OnMouseMove")] + [
            (r, "scale.api." + r) for r in ROWS] + [
            ("OnMouseMove event, 1024 ids spread", "spread.event.OnMouseMove"),
            ("PyGetStyle, 1024 ids spread", "spread.api.PyGetStyle")]:
        v = [t.get("%s/%d" % (base, n)) for n in SIZES]
        r = ratio(v[2], v[0])
        rows.append([label] + [fmt(x) for x in v] + [fmt(r, 3), verdict(r, 1.5)])
    table(["ns per call, registered windows:", "10", "1,000", "100,000",
           "100,000 / 10 (<= 1.5)", ""], rows)

    rows = []
    for shape in SHAPES + ["floor"]:
        v = [t.get("tree.%s/%d" % (shape, n)) for n in (1000, 100000)]
        r = ratio(v[1], v[0])
        label = ("list of as many longs (no tree)" if shape == "floor"
                 else "PyGetTreeNodeAllChildNode, %s" % shape)
        rows.append([label, fmt(v[0], 2), fmt(v[1], 2), fmt(r, 2), verdict(r, 1.5),
                     fmt(news.get("tree.%s/100000" % shape), 1)])
    table(["ns per node", "1,000 nodes", "100,000 nodes", "ratio", "linear",
           "C++ new per walk (100,000)"], rows)

    rows = [["Init, script modules imported already", fmt(ratio(t.get("startup.Init.imported"), 1e3), 1)],
            ["Init, script modules imported afresh", fmt(ratio(t.get("startup.Init.fresh_import"), 1e3), 1)]]
    table(["start-up", "us"], rows)


if __name__ == "__main__":
    main(sys.argv)
