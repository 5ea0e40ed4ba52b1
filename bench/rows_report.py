#!/usr/bin/env python3
"""The tables of RESULTS.md for every row and event, and the script side.

    python3 bench/rows_report.py ROWS_TIMES.json ROWS_INSTR.txt SCRIPT_TIMES.json SCRIPT_INSTR.txt

ROWS_*: qorrows in its own mode (Google Benchmark JSON with aggregates, and
bench/instr.py's "CASE.VARIANT COUNT" lines); SCRIPT_*: the same with
QORBENCH_SCRIPTS=shipped. A case is within target when lib/floor, by time
(medians), is at most 1.15 for a function and 1.10 for an event.
"""
import json
import sys

TARGET = {"row": 1.15, "event": 1.10}


def medians(path):
    out = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name", "median") != "median":
            continue
        name = b.get("run_name", b["name"]).replace("_median", "")
        out[name] = {k[3:]: v for k, v in b.items() if k.startswith("ns_")}
    return out


def instr(path):
    out = {}
    for line in open(path):
        tag, count = line.split()
        case, variant = tag.rsplit(".", 1)
        out.setdefault(case, {})[variant] = float(count)
    return out


def rows_tables(times, counts):
    lines = []
    tally = {"row": [0, 0], "event": [0, 0]}
    misses = []
    for kind, title, head in [
            ("row", "Functions", "function"), ("event", "Events", "event")]:
        lim = TARGET[kind]
        lines.append("### %s (lib/floor <= %.2f)\n" % (title, lim))
        lines.append("| %s | lib ns | floor ns | lib/floor |  | lib instr | floor instr "
                     "| instr lib/floor |" % head)
        lines.append("|---|---|---|---|---|---|---|---|")
        for case in sorted(c for c in times if c.startswith(kind + ".")):
            t, n = times[case], counts.get(case, {})
            r = t["lib"] / t["floor"]
            ri = n["lib"] / n["floor"] if n.get("floor") else float("nan")
            ok = r <= lim
            tally[kind][0 if ok else 1] += 1
            if not ok:
                misses.append((case, r, ri))
            lines.append("| %s | %.1f | %.1f | %.3f | %s | %.0f | %.0f | %.3f |" % (
                case.split(".", 1)[1], t["lib"], t["floor"], r, "ok" if ok else "MISS",
                n.get("lib", 0), n.get("floor", 0), ri))
        lines.append("")
    summary = ["| | within target | missed |", "|---|---|---|"]
    for kind, name in (("row", "functions"), ("event", "events")):
        summary.append("| %s | %d | %d |" % (name, tally[kind][0], tally[kind][1]))
    summary.append("")
    summary.append("Misses by time: " + (", ".join(
        "%s %.3f (instr %.3f)" % (c, r, ri) for c, r, ri in misses) or "none") + "\n")
    return summary + lines


def script_tables(times, counts):
    lines = ["### Script side\n",
             "| path | lib ns | yardstick | ns | lib/yardstick | lib instr | yardstick instr "
             "| instr lib/yardstick |",
             "|---|---|---|---|---|---|---|---|"]
    for case, sticks in (("script.event", ("direct", "floor")), ("script.method", ("direct",)),
                         ("script.rect", ("direct",))):
        t, n = times.get(case, {}), counts.get(case, {})
        for s in sticks:
            if s not in t:
                continue
            lines.append("| %s | %.1f | %s | %.1f | %.2f | %.0f | %.0f | %.2f |" % (
                case, t["lib"], s, t[s], t["lib"] / t[s], n.get("lib", 0), n.get(s, 0),
                n.get("lib", 0) / n[s] if n.get(s) else float("nan")))
    lines.append("")
    return lines


def main(argv):
    out = rows_tables(medians(argv[0]), instr(argv[1]))
    if len(argv) > 3:
        out += script_tables(medians(argv[2]), instr(argv[3]))
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1:])
