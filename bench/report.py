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

    print("Machine: %s CPUs at %s MHz, load average %s (Google Benchmark itself: %s build)."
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
    crows = []
    irows = []
    for row in ROWS:
        k = lambda v: "api.%s.%s" % (row, v)
        lib, lim, flo = t.get(k("lib")), t.get(k("limit")), t.get(k("floor"))
        direct = t.get(k("direct"))
        r = ratio(lib, lim)
        net = ratio(lib - empty, lim - empty) if None not in (lib, lim, empty) else None
        rows.append([row, fmt(lib), fmt(lim), fmt(direct), fmt(flo), fmt(r, 3), verdict(r, 1.15),
                     fmt(net, 3), fmt(ratio(lib, direct), 3), fmt(ratio(lib, flo), 3),
                     fmt(news.get(k("lib")), 2)])
        bare, typed, wrapped = t.get(k("ctypes")), t.get(k("ctypes_typed")), t.get(k("ctypes_wrapped"))
        rt = ratio(typed, lib)
        crows.append([row, fmt(bare), fmt(typed), fmt(wrapped), fmt(ratio(bare, lib), 2),
                      fmt(rt, 2), verdict(rt, 3.0, False), fmt(ratio(wrapped, lib), 2),
                      fmt(ratio(bare, lim), 2)])
        il, im, ifl = ins(k("lib")), ins(k("limit")), ins(k("floor"))
        idr, ib, it = ins(k("direct")), ins(k("ctypes")), ins(k("ctypes_typed"))
        irows.append([row, fmt(il, 0), fmt(im, 0), fmt(idr, 0), fmt(ifl, 0), fmt(ib, 0),
                      fmt(it, 0), fmt(ratio(il, im), 3), fmt(ratio(il, idr), 3),
                      fmt(ratio(il, ifl), 3), fmt(ratio(ib, il), 2), fmt(ratio(it, il), 2)])
    print("limit parses with PyArg_ParseTuple; direct reads the tuple in place (the least a"
          " built-in can do); floor is direct plus the same GUI operation and answer.")
    print()
    table(["function", "lib", "limit", "direct", "floor", "lib/limit (<= 1.15)", "",
           "net lib/limit", "lib/direct", "lib/floor", "C++ new/call"], rows)
    print("Against ctypes (ns per call): bare = no argtypes, typed = argtypes and restype"
          " declared, wrapped = typed behind a Python function answering as the library does.")
    print()
    table(["function", "bare", "typed", "wrapped", "bare/lib", "typed/lib (>= 3)", "",
           "wrapped/lib", "bare/limit"], crows)
    print("Instructions per call (callgrind):")
    print()
    table(["function", "lib", "limit", "direct", "floor", "ctypes bare", "ctypes typed",
           "lib/limit", "lib/direct", "lib/floor", "bare/lib", "typed/lib"], irows)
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
    for shape in SHAPES:
        v = [t.get("tree.%s/%d" % (shape, n)) for n in (1000, 100000)]
        g = [t.get("tree.gui_only.%s/%d" % (shape, n)) for n in (1000, 100000)]
        r = ratio(v[1], v[0])
        rest = [None if None in (x, y) else x - y for x, y in zip(v, g)]
        rows.append(["PyGetTreeNodeAllChildNode, %s" % shape, fmt(v[0], 2), fmt(v[1], 2),
                     fmt(r, 2), verdict(r, 1.5), fmt(g[0], 2), fmt(g[1], 2), fmt(rest[0], 2),
                     fmt(rest[1], 2), fmt(news.get("tree.%s/1000" % shape), 1),
                     fmt(news.get("tree.%s/100000" % shape), 1)])
    f = [t.get("tree.floor/%d" % n) for n in (1000, 100000)]
    rows.append(["floor: a list of as many longs, no tree", fmt(f[0], 2), fmt(f[1], 2),
                 fmt(ratio(f[1], f[0]), 2), "", "", "", "", "", "", ""])
    print("ns per node; `GUI` is the same GetFirstChildNode/GetNextChildNode walk in C++"
          " alone, `rest` the walk less that (the library and the list it fills).")
    print()
    table(["tree walk", "1,000 nodes", "100,000 nodes", "ratio", "(<= 1.5)", "GUI 1,000",
           "GUI 100,000", "rest 1,000", "rest 100,000", "C++ new/walk 1,000",
           "C++ new/walk 100,000"], rows)

    rows = [["Init, script modules imported already", fmt(ratio(t.get("startup.Init.imported"), 1e3), 1)],
            ["Init, script modules imported afresh", fmt(ratio(t.get("startup.Init.fresh_import"), 1e3), 1)]]
    table(["start-up", "us"], rows)


if __name__ == "__main__":
    main(sys.argv)
