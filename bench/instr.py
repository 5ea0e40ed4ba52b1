#!/usr/bin/env python3
"""Instructions per call of qorrows cases, counted by callgrind.

    python3 bench/instr.py QORROWS [--jobs N] [--shipped] [--only VARIANT]
                           [--blocks N1 N2] CASE...   (or "all")

prints "CASE.VARIANT INSTRUCTIONS" a line. qorrows --instr runs, for every
variant of a case (or only VARIANT), two blocks of calls (N1 and N2: 500 and
2,500 unless given) with collection on only around each block and a dump
after it; the difference over the N2 - N1 extra calls is the cost of one
call, whatever a block costs to start.

The cases are shared out over a fixed number of valgrind processes (SHARES),
whatever N: a count depends a little on what ran before it in its process,
so the same shares make the same counts, and so does running each in the
same environment (KEPT) and directory, whoever starts it. N (default: the
CPUs, at most 4) is how many of them run at once.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

N1, N2 = 500, 2500
SHARES = 8


def default_jobs():
    try:
        cpus = len(os.sched_getaffinity(0))
    except AttributeError:
        cpus = os.cpu_count() or 1
    return max(1, min(cpus, 4))


# The only variables the measured process gets: what it sees (its
# environment, its directory, its path) moves the heap's layout, and with it
# the count of rows that hash addresses, by up to a tenth.
KEPT = ("LD_LIBRARY_PATH", "VALGRIND_LIB")


def client_env(shipped):
    env = dict((k, os.environ[k]) for k in KEPT if k in os.environ)
    if shipped:
        env["QORBENCH_SCRIPTS"] = "shipped"
    return env


def run(binary, cases, shipped, out, only=None, blocks=(N1, N2), tool_args=(), events=False):
    """{CASE.VARIANT: instructions per call}, or with `events` {CASE.VARIANT:
    {EVENT: per call}} of every event callgrind counted (its cache
    simulation's misses too, when `tool_args` ask for it)."""
    base = os.path.join(out, "cg.out")
    valgrind = shutil.which("valgrind") or "valgrind"
    cmd = [valgrind, "--tool=callgrind", "--collect-atstart=no"] + list(tool_args) + [
           "--callgrind-out-file=" + base, os.path.abspath(binary), "--instr",
           "--blocks", str(blocks[0]), str(blocks[1])]
    if only:
        cmd += ["--only", only]
    done = subprocess.run(cmd + cases, env=client_env(shipped), cwd="/", stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, errors="replace")
    if done.returncode != 0:
        # qorrows says which case failed; valgrind's own lines are noise.
        said = [l for l in done.stderr.splitlines() if not l.startswith("==")]
        raise RuntimeError("qorrows --instr failed (status %d) in one of: %s\n%s"
                           % (done.returncode, " ".join(cases), "\n".join(said[-20:])))
    counts = {}
    for name in os.listdir(out):
        if not name.startswith("cg.out."):
            continue
        text = open(os.path.join(out, name), errors="replace").read()
        desc = re.search(r"^desc: Trigger: Client Request: (\S+) (\d+)$", text, re.M)
        names = re.search(r"^events: (.+)$", text, re.M)
        total = re.search(r"^(?:summary|totals): ([\d ]+)$", text, re.M)
        if desc and names and total:
            # Trailing events that stayed at nought are left off the line.
            values = [int(v) for v in total.group(1).split()]
            names = names.group(1).split()
            values += [0] * (len(names) - len(values))
            counts[(desc.group(1), int(desc.group(2)))] = dict(zip(names, values))
    result = {}
    n1, n2 = blocks
    for (tag, n), c in counts.items():
        if n == n1 and (tag, n2) in counts:
            per = dict((e, (counts[(tag, n2)][e] - c[e]) / float(n2 - n1)) for e in c)
            result[tag] = per if events else per["Ir"]
    return result


def count(binary, cases, jobs=None, shipped=False, only=None, blocks=(N1, N2)):
    """{CASE.VARIANT: instructions per call}"""
    jobs = jobs or default_jobs()
    shares = [cases[j::SHARES] for j in range(SHARES) if cases[j::SHARES]]
    if not shares:
        return {}
    with tempfile.TemporaryDirectory() as tmp:
        dirs = []
        for j in range(len(shares)):
            d = os.path.join(tmp, str(j))
            os.mkdir(d)
            dirs.append(d)
        with ThreadPoolExecutor(min(jobs, len(shares))) as pool:
            parts = list(pool.map(lambda a: run(binary, a[0], shipped, a[1], only, blocks),
                                  zip(shares, dirs)))
    merged = {}
    for p in parts:
        merged.update(p)
    return merged


def list_cases(binary, shipped=False):
    """Every case qorrows --instr takes (with the shipped framework or without)."""
    return subprocess.run([os.path.abspath(binary), "--list"], check=True, capture_output=True,
                          text=True, env=client_env(shipped), cwd="/").stdout.split()


def main(argv):
    binary = argv[0]
    rest = argv[1:]
    jobs = default_jobs()
    shipped = False
    only = None
    blocks = (N1, N2)
    cases = []
    k = 0
    while k < len(rest):
        if rest[k] == "--jobs":
            jobs = int(rest[k + 1])
            k += 2
            continue
        if rest[k] == "--only":
            only = rest[k + 1]
            k += 2
            continue
        if rest[k] == "--blocks":
            blocks = (int(rest[k + 1]), int(rest[k + 2]))
            k += 3
            continue
        if rest[k] == "--shipped":
            shipped = True
        else:
            cases.append(rest[k])
        k += 1
    if cases == ["all"]:
        cases = list_cases(binary, shipped)
    merged = count(binary, cases, jobs, shipped, only, blocks)
    for tag in sorted(merged):
        print("%s %.1f" % (tag, merged[tag]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
