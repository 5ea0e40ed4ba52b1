#!/usr/bin/env python3
"""Instructions per call of qorrows cases, counted by callgrind.

    python3 bench/instr.py QORROWS [--jobs N] [--shipped] CASE...   (or "all")

prints "CASE.VARIANT INSTRUCTIONS" a line. qorrows --instr runs, for every
variant of a case, two blocks of calls (500 and 2,500) with collection on
only around each block and a dump after it; the difference over the 2,000
extra calls is the cost of one call, whatever a block costs to start.
Cases are shared out over N valgrind processes (default: the CPUs, at most 8).
"""
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

N1, N2 = 500, 2500


def run(binary, cases, shipped, out):
    env = dict(os.environ)
    if shipped:
        env["QORBENCH_SCRIPTS"] = "shipped"
    base = os.path.join(out, "cg.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--collect-atstart=no",
                    "--callgrind-out-file=" + base, binary, "--instr"] + cases,
                   check=True, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    counts = {}
    for name in os.listdir(out):
        if not name.startswith("cg.out."):
            continue
        text = open(os.path.join(out, name), errors="replace").read()
        desc = re.search(r"^desc: Trigger: Client Request: (\S+) (\d+)$", text, re.M)
        total = re.search(r"^(?:summary|totals): (\d+)", text, re.M)
        if desc and total:
            counts[(desc.group(1), int(desc.group(2)))] = int(total.group(1))
    result = {}
    for (tag, n), c in counts.items():
        if n == N1 and (tag, N2) in counts:
            result[tag] = (counts[(tag, N2)] - c) / float(N2 - N1)
    return result


def count(binary, cases, jobs=None, shipped=False):
    """{CASE.VARIANT: instructions per call}"""
    jobs = jobs or min(os.cpu_count() or 1, 8)
    shares = [cases[j::jobs] for j in range(jobs) if cases[j::jobs]]
    with tempfile.TemporaryDirectory() as tmp:
        dirs = []
        for j in range(len(shares)):
            d = os.path.join(tmp, str(j))
            os.mkdir(d)
            dirs.append(d)
        with ThreadPoolExecutor(len(shares)) as pool:
            parts = list(pool.map(lambda a: run(binary, a[0], shipped, a[1]), zip(shares, dirs)))
    merged = {}
    for p in parts:
        merged.update(p)
    return merged


def main(argv):
    binary = argv[0]
    rest = argv[1:]
    jobs = min(os.cpu_count() or 1, 8)
    shipped = False
    cases = []
    k = 0
    while k < len(rest):
        if rest[k] == "--jobs":
            jobs = int(rest[k + 1])
            k += 2
            continue
        if rest[k] == "--shipped":
            shipped = True
        else:
            cases.append(rest[k])
        k += 1
    if cases == ["all"]:
        env = dict(os.environ, **({"QORBENCH_SCRIPTS": "shipped"} if shipped else {}))
        cases = subprocess.run([binary, "--list"], check=True, capture_output=True, text=True,
                               env=env).stdout.split()
    merged = count(binary, cases, jobs, shipped)
    for tag in sorted(merged):
        print("%s %.1f" % (tag, merged[tag]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
