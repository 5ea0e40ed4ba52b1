#!/usr/bin/env python3
"""Writes the generated tables of bench/RESULTS.md and bench/ROWS.md from
the bench's records, and checks them.

    python3 bench/results.py                 write the tables into the pages
    python3 bench/results.py --check         exit 1 when a page is not what
                                             the records make
    python3 bench/results.py --check --fresh RECORDS.json
                                             ... or when a fresh run's counts
                                             are not the committed ones
    python3 bench/results.py --take RECORDS.json
                                             keep a fresh run's counts as the
                                             records, and write the page
    python3 bench/results.py --take-classic BUILD/bench-out/classic.md
                                             keep the classic suite's tables
                                             that scripts/bench.sh printed

The records (bench/records/):
  rows-<model>.json  every function's, event's and script path's
                     instructions per call, by variant, as tests/instr_guard.py
                     --records writes them (the normal build for x86_64, the
                     i386 build for i386); the test command counts them again
                     in each build and holds the committed records to them
                     (each ratio the page shows within TOLERANCE)
  classic.json       one run of the classic suite (qorbench: the five
                     functions, scale, trees, ctypes; and the start-up), kept
                     as scripts/bench.sh printed it, with its commit

A generated block of a page lies between "<!-- generated: NAME -->" and
"<!-- end: NAME -->"; the rest of a page is prose.
"""
import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PAGES = [os.path.join(HERE, "RESULTS.md"), os.path.join(HERE, "ROWS.md")]
RECORDS = os.path.join(HERE, "records")
MODELS = (("x86_64", "64-bit"), ("i386", "i386"))
BOUND = {"row": 1.15, "event": 1.10}
# The heap a tree node holds through the library's rows, against the GUI's
# own: what the handle table adds to a node stays under half of it.
MEMORY_BOUND = ("memory.tree_node.lib", "memory.tree_node.gui", 1.50)
BOUNDS = os.path.join(HERE, "bounds.txt")


def bounds():
    """{case: (bound, why)} of the cases that have their own."""
    own = {}
    for line in read_text(BOUNDS).splitlines():
        if line.strip() and not line.startswith("#"):
            case, bound, why = line.split(None, 2)
            own[case] = (float(bound), why.strip())
    return own


def bound_of(case, own):
    """A case's bound: its own, or its kind's (a script path has none but its own)."""
    return own[case][0] if case in own else BOUND.get(case.split(".", 1)[0], float("inf"))
# How far a fresh count's ratio may stray from the committed record's: the
# counts of rows that hash addresses move a little with the heap's layout,
# which the build's folder moves.
TOLERANCE = 0.05
BLOCK = re.compile(r"(<!-- generated: (\S+) -->\n)(.*?)(<!-- end: \2 -->)", re.S)


def read_text(path):
    with open(path) as f:
        return f.read()


def load_json(path):
    with open(path) as f:
        return json.load(f)


def rows_record(model):
    path = os.path.join(RECORDS, "rows-%s.json" % model)
    return load_json(path) if os.path.exists(path) else None


def ratio(case, v):
    """lib/floor; for a function, the bare loop taken off both sides."""
    if case.startswith("row."):
        loop = v.get("loop", 0.0)
        return (v["lib"] - loop) / (v["floor"] - loop)
    return v["lib"] / v["floor"]


def counted(rec, kind):
    """(name, ratio, lib, floor) of each counted case of a kind."""
    out = []
    for case in sorted(rec["cases"]):
        if not case.startswith(kind + ".") or case in rec["apart"]:
            continue
        v = rec["cases"][case]
        out.append((case.split(".", 1)[1], ratio(case, v), v["lib"], v["floor"]))
    return out


def median(xs):
    xs = sorted(xs)
    n = len(xs)
    return (xs[n // 2] + xs[(n - 1) // 2]) / 2.0


def table(head, rows):
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    lines += ["| " + " | ".join(r) + " |" for r in rows]
    return lines


def block_rows_summary(recs):
    head = [""] + [label for model, label in MODELS if recs.get(model)]
    rows = []
    for kind, what in (("row", "functions"), ("event", "events")):
        cells = [[], [], []]
        for model, _ in MODELS:
            rec = recs.get(model)
            if not rec:
                continue
            got = counted(rec, kind)
            within = sum(1 for _, r, _, _ in got if r <= BOUND[kind])
            worst = max(got, key=lambda g: g[1])
            cells[0].append("%d of %d" % (within, len(got)))
            cells[1].append("%.3f" % median([g[1] for g in got]))
            cells[2].append("%.3f (%s)" % (worst[1], worst[0]))
        rows.append(["%s within %.2f of their floor" % (what, BOUND[kind])] + cells[0])
        own = [c for c in bounds() if c.startswith(kind + ".")]
        rows.append(["%s with a bound of their own (bench/bounds.txt)" % what]
                    + ["%d" % len(own) for m, _ in MODELS if recs.get(m)])
        rows.append(["median %s ratio" % what[:-1]] + cells[1])
        rows.append(["highest %s ratio" % what[:-1]] + cells[2])
    return table(head, rows)


def rows_by_case(recs, models):
    """{(kind, name): {model: (ratio, lib, floor)}} of the counted cases."""
    ratios = {}
    for model, _ in models:
        for kind in ("row", "event"):
            for name, r, lib, floor in counted(recs[model], kind):
                ratios.setdefault((kind, name), {})[model] = (r, lib, floor)
    return ratios


def rows_table(recs, keep):
    """The cases `keep` takes, with their counts on each data model, the
    highest ratio first; each case whose ratios and counts are another's
    shares its line."""
    models = [(m, label) for m, label in MODELS if recs.get(m)]
    ratios = rows_by_case(recs, models)
    lines = {}
    for (kind, name), by in ratios.items():
        if not keep(kind, name, by):
            continue
        cells = []
        for m, _ in models:
            r, lib, floor = by.get(m, (None, None, None))
            mark = "" if r is None or r <= BOUND[kind] else " over"
            cells += ["%.0f" % lib, "%.0f" % floor, "%.3f%s" % (r, mark)] if r else ["", "", ""]
        top = max(by[m][0] for m, _ in models if m in by)
        lines.setdefault((kind, tuple(cells)), [top, []])[1].append(name)
    head = ["function or event"]
    for _, label in models:
        head += ["%s lib" % label, "floor", "ratio"]
    rows = []
    for (kind, cells), (top, names) in sorted(lines.items(),
                                              key=lambda kv: (kv[0][0], -kv[1][0], kv[1][1])):
        label = ", ".join(sorted(names))
        rows.append([("event " if kind == "event" else "") + label] + list(cells))
    return table(head, rows)


def highest(recs, n):
    """The n highest ratios of each kind, on any data model."""
    models = [(m, label) for m, label in MODELS if recs.get(m)]
    ratios = rows_by_case(recs, models)
    top = set()
    for kind in ("row", "event"):
        mine = sorted(((max(v[0] for v in by.values()), name) for (k, name), by in
                       ratios.items() if k == kind), reverse=True)
        top.update((kind, name) for _, name in mine[:n])
    return top


def block_rows_highest(recs):
    top = highest(recs, 8)
    return rows_table(recs, lambda kind, name, by: (kind, name) in top)


def block_rows_all(recs):
    return rows_table(recs, lambda kind, name, by: True)


# The script side's ratios, and a tree's first walk against its warm one:
# (case, the variant measured, its yardstick).
SCRIPT_RATIOS = [("script.event", "lib", "direct"), ("script.event", "lib", "floor"),
                 ("script.chain", "lib", "floor"), ("script.dialog", "lib", "floor"),
                 ("script.dialog", "library", "floor"), ("script.method", "lib", "direct"),
                 ("script.rect", "lib", "direct"),
                 ("guard.first_walk_per_100_nodes", "lib", "warm")]


def script_tag(case, variant, stick):
    """How the page and bench/bounds.txt name a script path's ratio."""
    return "%s/%s" % (case, stick) if variant == "lib" else "%s.%s/%s" % (case, variant, stick)


def block_script_side(recs):
    head = ["path"] + ["%s lib / %s" % (label, "yardstick") for m, label in MODELS
                       if recs.get(m)]
    rows = []
    for case, variant, stick in SCRIPT_RATIOS:
        row = ["%s%s against %s" % (case, "" if variant == "lib" else " (" + variant + ")",
                                    stick)]
        for m, _ in MODELS:
            rec = recs.get(m)
            if not rec:
                continue
            v = rec["cases"].get(case, {})
            row.append("%.0f / %.0f = %.2f" % (v[variant], v[stick], v[variant] / v[stick])
                       if stick in v and variant in v else "")
        rows.append(row)
    return table(head, rows)


def block_memory(recs):
    models = [(m, label) for m, label in MODELS if recs.get(m)]
    head = ["heap a tree node holds"] + [label for _, label in models]

    def cell(m, name, of=None):
        mem = recs[m].get("memory", {})
        if name not in mem:
            return ""
        v = mem[name] + (mem[of] if of else 0)
        return "%.0f B (%.2f of the GUI's)" % (v, v / mem["memory.tree_node.gui"])
    rows = [["built by the GUI alone"] + [cell(m, "memory.tree_node.gui") for m, _ in models],
            ["built through the library's rows"]
            + [cell(m, "memory.tree_node.lib") for m, _ in models],
            ["after its first walk"]
            + [cell(m, "memory.tree_node.walk", "memory.tree_node.lib") for m, _ in models]]
    return table(head, rows)


def block_classic(classic):
    if not classic:
        return ["No record of the classic suite yet: run `sh scripts/bench.sh`."]
    return ["Taken at commit %s with `%s`." % (classic["commit"][:10], classic["command"]),
            ""] + classic["tables"].rstrip("\n").split("\n")


def blocks():
    recs = dict((m, rows_record(m)) for m, _ in MODELS)
    classic_path = os.path.join(RECORDS, "classic.json")
    classic = load_json(classic_path) if os.path.exists(classic_path) else None
    return {
        "rows-summary": block_rows_summary(recs),
        "rows-highest": block_rows_highest(recs),
        "rows-all": block_rows_all(recs),
        "script-side": block_script_side(recs),
        "memory": block_memory(recs),
        "classic": block_classic(classic),
    }


def render(page, made):
    """The page with each of its blocks made afresh."""

    def fill(m):
        if m.group(2) not in made:
            raise SystemExit("results: a page has a block %r that nothing makes" % m.group(2))
        return m.group(1) + "\n".join(made[m.group(2)]) + "\n" + m.group(4)

    return BLOCK.sub(fill, page)


def render_all():
    """{path: (text, made)} of both pages; every block on one page or another."""
    made = blocks()
    out, seen = {}, set()
    for path in PAGES:
        page = read_text(path)
        seen.update(m.group(2) for m in BLOCK.finditer(page))
        out[path] = (page, render(page, made))
    missing = sorted(set(made) - seen)
    if missing:
        raise SystemExit("results: no page holds the blocks %s" % ", ".join(missing))
    return out


def shown_ratios(rec):
    """Every ratio the page shows of a record, by case and yardstick."""
    out = {}
    for case, v in rec["cases"].items():
        if case.startswith(("row.", "event.")) and "floor" in v and "lib" in v:
            out[case] = ratio(case, v)
    for case, variant, stick in SCRIPT_RATIOS:
        v = rec["cases"].get(case, {})
        if variant in v and stick in v:
            out[script_tag(case, variant, stick)] = v[variant] / v[stick]
    return out


def compare(fresh):
    """What a fresh run says otherwise than the committed record of its model."""
    rec = rows_record(fresh["data_model"])
    if rec is None:
        return ["no committed record bench/records/rows-%s.json" % fresh["data_model"]]
    want, got = shown_ratios(rec), shown_ratios(fresh)
    wrong = []
    for case in sorted(set(want) | set(got)):
        if case not in got:
            wrong.append("%s: in the record, not measured" % case)
        elif case not in want:
            wrong.append("%s: measured (%.3f), not in the record" % (case, got[case]))
        elif abs(got[case] / want[case] - 1) > TOLERANCE:
            wrong.append("%s: %.3f now, %.3f in the record" % (case, got[case], want[case]))
    own = bounds()
    for case in sorted(c for c in got if c.startswith(("row.", "event.")) or c in own):
        if case in fresh["apart"]:
            continue
        if got[case] > bound_of(case, own):
            wrong.append("%s: %.3f now, over its bound %.2f" % (case, got[case],
                                                                bound_of(case, own)))
    for case in sorted(set(own) - set(got)):
        wrong.append("%s: has a bound in bench/bounds.txt, not measured" % case)
    for name in sorted(set(rec.get("memory", {})) | set(fresh.get("memory", {}))):
        was, now = rec.get("memory", {}).get(name), fresh.get("memory", {}).get(name)
        if was is None or now is None:
            wrong.append("%s: %s" % (name, "not measured" if now is None else "not in the record"))
        elif abs(now / was - 1) > TOLERANCE:
            wrong.append("%s: %.1f B now, %.1f B in the record" % (name, now, was))
    mem = fresh.get("memory", {})
    name, of, bound = MEMORY_BOUND
    if name in mem and of in mem and mem[name] > bound * mem[of]:
        wrong.append("%s: %.2f of the GUI's (%.1f B against %.1f B), over its bound %.2f"
                     % (name, mem[name] / mem[of], mem[name], mem[of], bound))
    if sorted(rec["apart"]) != sorted(fresh["apart"]):
        wrong.append("events listed apart: %s now, %s in the record"
                     % (fresh["apart"], rec["apart"]))
    return wrong


def main(argv):
    parser = argparse.ArgumentParser(prog="results")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--fresh", help="a fresh run's records (tests/instr_guard.py --records)")
    parser.add_argument("--take", help="keep a fresh run's records, then write the page")
    parser.add_argument("--take-classic", help="keep the classic suite's tables, then write "
                        "the page")
    opts = parser.parse_args(argv)
    if opts.take:
        fresh = load_json(opts.take)
        with open(os.path.join(RECORDS, "rows-%s.json" % fresh["data_model"]), "w") as f:
            json.dump(fresh, f, indent=1, sort_keys=True)
            f.write("\n")
    if opts.take_classic:
        kept = load_json(os.path.join(opts.take_classic + ".json"))
        kept["tables"] = read_text(opts.take_classic)
        with open(os.path.join(RECORDS, "classic.json"), "w") as f:
            json.dump(kept, f, indent=1, sort_keys=True)
            f.write("\n")
    pages = render_all()
    if not opts.check:
        for path, (page, made) in pages.items():
            if made != page:
                with open(path, "w") as f:
                    f.write(made)
        print("results: %s written" % ", ".join(os.path.relpath(p) for p in PAGES))
        return 0
    failed = False
    for path, (page, made) in pages.items():
        if made != page:
            print("results: bench/%s is not what its records make; write it again with "
                  "`python3 bench/results.py`" % os.path.basename(path))
            failed = True
    if opts.fresh:
        wrong = compare(load_json(opts.fresh))
        if wrong:
            print("results: %d figure%s of this build against bench/records/rows-%s.json "
                  "(each ratio within %d%% of its record and under its bound):"
                  % (len(wrong), "" if len(wrong) == 1 else "s",
                     load_json(opts.fresh)["data_model"], round(TOLERANCE * 100)))
            for line in wrong:
                print("  " + line)
            print("A ratio over its bound is a drift to mend (or a bound to argue in "
                  "bench/bounds.txt); a record that moved on purpose is taken again, with the "
                  "reason in the commit: cmake --build BUILD --target bench_records")
            failed = True
    if not failed:
        print("results: the page is its records'%s" % (
            opts.fresh and ", and they hold in this build" or ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
