#!/usr/bin/env python3
"""Start-up time of qorhost against python2.7: `qorhost -c pass` and
`python2.7 -c pass`, run by turns (so both meet the same moments of a
noisy machine), wall-clock medians, their spread and their ratio, in four
cases:

  build, fresh      the build tree's qorhost, the script framework compiled
                    from source at every run: no .pyc/.pyo beside the
                    sources, PYTHONDONTWRITEBYTECODE=1
  build, warm       the same with the compiled files beside the sources
                    (written first with python2.7 -m compileall)
  installed, fresh  a `cmake --install` of the build into a temporary
                    prefix, run as installed (which is what a fresh install
                    is: its compiled files come with it) and as a read-only
                    install runs: PYTHONDONTWRITEBYTECODE=1, nothing written
  installed, source the same install with its compiled files removed and
                    PYTHONDONTWRITEBYTECODE=1: the framework compiled from
                    source at every run (an install that lacks them)

python2.7 runs with the same environment as qorhost in each case. Every
run starts in an empty folder, so no script tree of the working folder is
found through sys.path[0].

    startup.py QORHOST [PYTHON] [--runs N] [--build BUILD_DIR] [--cases ...]

BUILD_DIR (for the install) defaults to the build holding QORHOST
(QORHOST's folder's parent when it holds CMakeCache.txt).
"""
import argparse
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TARGET = 1.4
CASES = ["build-fresh", "build-warm", "installed-fresh", "installed-source"]


def once(cmd, env, cwd):
    start = time.perf_counter()
    subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, env=env, cwd=cwd,
                   check=True)
    return time.perf_counter() - start


def compiled_files(folder):
    out = []
    for pattern in ("*.pyc", "*.pyo"):
        out += glob.glob(os.path.join(folder, "**", pattern), recursive=True)
    return out


def remove_compiled(folders):
    for folder in folders:
        for f in compiled_files(folder):
            os.remove(f)


def ask(qorhost, code, env, cwd):
    return subprocess.run([qorhost, "-c", code], stdin=subprocess.DEVNULL, env=env, cwd=cwd,
                          check=True, capture_output=True, text=True).stdout.strip()


def framework_folders(qorhost, env, cwd):
    """The folders qorhost takes the script framework and its kit from."""
    code = ("import os, script.gameclient.gui as g; "
            "print os.path.dirname(os.path.dirname(os.path.dirname(g.__file__)))")
    return [ask(qorhost, code, env, cwd)]  # the folder "script"


def timed(qorhost, python, env, cwd, runs, warmups=10):
    host = [qorhost, "-c", "pass"]
    py = [python, "-c", "pass"]
    for _ in range(warmups):  # warm the page cache
        once(host, env, cwd)
        once(py, env, cwd)
    times = {"qorhost": [], "python": []}
    for i in range(runs):
        pair = [("qorhost", host), ("python", py)]
        if i % 2:
            pair.reverse()
        for name, cmd in pair:
            times[name].append(once(cmd, env, cwd))
    return times


def spread(values):
    q = statistics.quantiles(values, n=4)
    return statistics.median(values), q[0], q[2]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("qorhost")
    ap.add_argument("python", nargs="?", default="/usr/bin/python2.7")
    ap.add_argument("--runs", type=int, default=300)
    ap.add_argument("--build", help="build folder to install from (default: QORHOST's build)")
    ap.add_argument("--cases", nargs="+", choices=CASES, default=CASES)
    a = ap.parse_args()
    qorhost = os.path.abspath(a.qorhost)
    build = a.build or os.path.dirname(os.path.dirname(qorhost))

    work = tempfile.mkdtemp(prefix="qorstartup-")
    cwd = os.path.join(work, "cwd")
    os.mkdir(cwd)
    base = dict(os.environ)
    for name in ("PYTHONPATH", "QORHOST_SCRIPT_ROOT", "PYTHONDONTWRITEBYTECODE", "PYTHONSTARTUP",
                 "PYTHONVERBOSE", "PYTHONOPTIMIZE", "PYTHONINSPECT"):
        base.pop(name, None)
    fresh = dict(base, PYTHONDONTWRITEBYTECODE="1")

    rows = []
    restore = []  # compiled files this run wrote into the source tree
    try:
        build_tree = framework_folders(qorhost, fresh, cwd)
        had = set(f for d in build_tree for f in compiled_files(d))
        installed = None
        if any(c.startswith("installed") for c in a.cases):
            prefix = os.path.join(work, "prefix")
            subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                           stdout=subprocess.DEVNULL)
            installed = os.path.join(prefix, "bin", "qorhost")
            source_prefix = os.path.join(work, "source-prefix")
            shutil.copytree(prefix, source_prefix, symlinks=True)
            remove_compiled([source_prefix])
            source_installed = os.path.join(source_prefix, "bin", "qorhost")
        for case in a.cases:
            if case == "build-fresh":
                remove_compiled(build_tree)
                host, env = qorhost, fresh
            elif case == "build-warm":
                for d in build_tree:
                    subprocess.run([a.python, "-m", "compileall", "-q", d], check=True,
                                   stdout=subprocess.DEVNULL)
                    subprocess.run([a.python, "-O", "-m", "compileall", "-q", d], check=True,
                                   stdout=subprocess.DEVNULL)
                restore = [f for d in build_tree for f in compiled_files(d) if f not in had]
                host, env = qorhost, base
            elif case == "installed-fresh":
                host, env = installed, fresh
            else:
                host, env = source_installed, fresh
            t = timed(host, a.python, env, cwd, a.runs)
            rows.append((case, spread(t["qorhost"]), spread(t["python"])))
    finally:
        for f in restore:
            if os.path.exists(f):
                os.remove(f)
        shutil.rmtree(work, ignore_errors=True)

    print("| case | `qorhost -c pass` median (q1-q3) | `%s -c pass` median (q1-q3) | ratio | runs |"
          % os.path.basename(a.python))
    print("|---|---|---|---|---|")
    worst = 0.0
    for case, q, p in rows:
        ratio = q[0] / p[0]
        worst = max(worst, ratio)
        print("| %s | %.2f ms (%.2f-%.2f) | %.2f ms (%.2f-%.2f) | %.2f | %d |"
              % (case, q[0] * 1e3, q[1] * 1e3, q[2] * 1e3, p[0] * 1e3, p[1] * 1e3, p[2] * 1e3,
                 ratio, a.runs))
    print("")
    print("Ratios qorhost / python2.7: %s (target: within %.1f; worst %.2f)"
          % (", ".join("%s %.2f" % (c, q[0] / p[0]) for c, q, p in rows), TARGET, worst))


if __name__ == "__main__":
    sys.exit(main())
