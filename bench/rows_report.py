"""The tables by time and by instructions of every row and event, and the
script side, of one run of scripts/bench.sh (printed; the kept figures are
the test builds' counts, bench/ROWS.md).

    python3 bench/rows_report.py ROWS_TIMES.json ROWS_INSTR.txt SCRIPT_TIMES.json SCRIPT_INSTR.txt

ROWS_*: qorrows in its own mode (Google Benchmark JSON with aggregates, and
bench/instr.py's "CASE.VARIANT COUNT" lines); SCRIPT_*: the same with
QORBENCH_SCRIPTS=shipped. A case is within target when lib/floor is at
most 1.15 for a function and 1.10 for an event, by time (medians) and by
instructions, told apart. A function's ratio leaves the bare Python loop
(its 'loop' variant) out of both sides, as an event's has none on either;
an event the handler dispatches to no script is listed apart.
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
        if b.get("undispatched"):
            out[name]["undispatched"] = True
    return out


def instr(path):
    out = {}
    for line in open(path):
        tag, count = line.split()
        case, variant = tag.rsplit(".", 1)
        out.setdefault(case, {})[variant] = float(count)
    return out


def ratio(m):
    """lib/floor, the bare loop (a function's 'loop') taken off both sides."""
    loop = m.get("loop", 0.0)
    if "lib" not in m or not m.get("floor") or m["floor"] <= loop:
        return float("nan")
    return (m["lib"] - loop) / (m["floor"] - loop)


def rows_tables(times, counts):
    lines = []
    tally = {"row": [0, 0], "event": [0, 0]}
    misses = {"time": [], "instr": []}
    apart = []
    for kind, title, head in [
            ("row", "Functions", "function"), ("event", "Events", "event")]:
        lim = TARGET[kind]
        lines.append("#### %s (lib/floor <= %.2f)\n" % (title, lim))
        if kind == "row":
            lines.append("The bare loop (loop ns, loop instr) is taken off both sides of each "
                         "ratio: (lib - loop) / (floor - loop).\n")
            lines.append("| %s | lib ns | floor ns | loop ns | lib/floor |  | lib instr "
                         "| floor instr | loop instr | instr lib/floor |  |" % head)
            lines.append("|---|---|---|---|---|---|---|---|---|---|---|")
        else:
            lines.append("| %s | lib ns | floor ns | lib/floor |  | lib instr | floor instr "
                         "| instr lib/floor |  |" % head)
            lines.append("|---|---|---|---|---|---|---|---|---|")
        for case in sorted(c for c in times if c.startswith(kind + ".")):
            t, n = times[case], counts.get(case, {})
            name = case.split(".", 1)[1]
            if t.get("undispatched"):
                apart.append((name, t, n))
                continue
            r, ri = ratio(t), ratio(n)
            ok, oki = r <= lim, ri <= lim
            tally[kind][0 if ok else 1] += 1
            if not ok:
                misses["time"].append((kind, name, r, ri))
            if not oki:
                misses["instr"].append((kind, name, r, ri))
            mark = lambda good: "ok" if good else "MISS"
            if kind == "row":
                lines.append("| %s | %.1f | %.1f | %.1f | %.3f | %s | %.0f | %.0f | %.0f | %.3f "
                             "| %s |" % (name, t["lib"], t["floor"], t.get("loop", 0), r,
                                         mark(ok), n.get("lib", 0), n.get("floor", 0),
                                         n.get("loop", 0), ri, mark(oki)))
            else:
                lines.append("| %s | %.1f | %.1f | %.3f | %s | %.0f | %.0f | %.3f | %s |" % (
                    name, t["lib"], t["floor"], r, mark(ok), n.get("lib", 0),
                    n.get("floor", 0), ri, mark(oki)))
        lines.append("")
    if apart:
        lines.append("#### Events the handler dispatches to no script (listed apart, not "
                     "counted)\n")
        lines.append("| event | lib ns | bare call ns | lib instr | bare call instr |")
        lines.append("|---|---|---|---|---|")
        for name, t, n in apart:
            lines.append("| %s | %.1f | %.1f | %.0f | %.0f |" % (
                name, t["lib"], t["floor"], n.get("lib", 0), n.get("floor", 0)))
        lines.append("")
    summary = ["| | counted | within target by time | by instructions |", "|---|---|---|---|"]
    for kind, name in (("row", "functions"), ("event", "events")):
        total = sum(tally[kind])
        within_i = total - sum(1 for k, _, _, _ in misses["instr"] if k == kind)
        summary.append("| %s | %d | %d | %d |" % (name, total, tally[kind][0], within_i))
    summary.append("")
    for how in ("time", "instr"):
        summary.append("Misses by %s: " % ("time" if how == "time" else "instructions") + (
            ", ".join("%s %.3f (instr %.3f)" % (c, r, ri) for _, c, r, ri in misses[how])
            or "none") + "\n")
    return summary + lines


def script_tables(times, counts):
    lines = ["#### Script side\n",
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
