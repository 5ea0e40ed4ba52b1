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

--floors adds two programs that do nothing but Py_Main, linked to Python as
qorhost is (built in from the interpreter's archive, whole and exported,
or the shared libpython it loads), built here with the system's compilers,
timed by turns with python2.7 in the same way: embed-c (C) and embed-c++
(the same source as C++, so it loads libstdc++ as every C++ program does).
They are the floor under any C++ program that embeds this Python so,
qorhost included.

--instructions counts, under callgrind, the instructions of one `-c pass`
of each program (qorhost as in build-warm, compiled files present): the
deterministic measure that the times follow.

    startup.py QORHOST [PYTHON] [--runs N] [--build BUILD_DIR] [--cases ...]
               [--floors] [--instructions]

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


def python_var(python, name):
    return subprocess.run([python, "-c", "import sysconfig; print sysconfig.get_config_var(%r)" % name],
                          check=True, capture_output=True, text=True).stdout.strip()


def build_floors(qorhost, python, work):
    """The two programs that only call Py_Main, linked to Python as QORHOST
    is: {name: path}."""
    lib = None
    for line in subprocess.run(["ldd", qorhost], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        if "libpython" in line and "=>" in line:
            lib = line.split("=>")[1].split("(")[0].strip()
    if lib:
        link = [lib, "-Wl,-rpath," + os.path.dirname(lib)]
    else:
        # Built in, as qorhost has it.
        archive = os.path.join(python_var(python, "LIBPL"), python_var(python, "LIBRARY"))
        if not os.path.exists(archive):
            raise RuntimeError("%s loads no libpython and %s is missing" % (qorhost, archive))
        link = ["-Wl,--export-dynamic", "-Wl,--whole-archive", archive, "-Wl,--no-whole-archive",
                "-ldl", "-lpthread", "-lutil", "-lz", "-lm"]
    include = python_var(python, "INCLUDEPY")
    source = os.path.join(work, "embed.c")
    with open(source, "w") as f:
        f.write("#include <Python.h>\n"
                "int main(int argc, char** argv) { return Py_Main(argc, argv); }\n")
    out = {}
    # The C++ one names libstdc++ past --as-needed: the source uses none of
    # it, any C++ program does.
    for name, compiler, lang, extra in (("embed-c", "cc", "c", []),
                                        ("embed-c++", "c++", "c++",
                                         ["-Wl,--no-as-needed", "-lstdc++"])):
        exe = os.path.join(work, name)
        # (The archive's linker warnings on tmpnam are Python's, not news.)
        done = subprocess.run([compiler, "-O2", "-w", "-x", lang, source, "-x", "none", "-o", exe,
                               "-I" + include] + link + extra, capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError("%s did not link:\n%s" % (name, done.stderr))
        out[name] = exe
    return out


def instructions(cmd, env, cwd):
    """Instructions callgrind counts for one run of CMD."""
    out = os.path.join(cwd, "..", "callgrind.out")
    r = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + cmd,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE, env=env, cwd=cwd, check=True, text=True)
    os.remove(out)
    for line in r.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split(":")[-1].strip())
    raise RuntimeError("no count from callgrind: " + r.stderr[-500:])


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
    ap.add_argument("--floors", action="store_true",
                    help="time embed-c and embed-c++ (Py_Main alone) too")
    ap.add_argument("--instructions", action="store_true",
                    help="count the instructions of one run of each under callgrind")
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
        floors = build_floors(qorhost, a.python, work) if a.floors or a.instructions else {}
        if a.floors:
            for name, exe in floors.items():
                t = timed(exe, a.python, base, cwd, a.runs)
                rows.append((name, spread(t["qorhost"]), spread(t["python"])))
        counts = []
        if a.instructions:
            # qorhost as in build-warm: the framework's compiled files present.
            for d in build_tree:
                subprocess.run([a.python, "-m", "compileall", "-q", d], check=True,
                               stdout=subprocess.DEVNULL)
            restore += [f for d in build_tree for f in compiled_files(d)
                        if f not in had and f not in restore]
            programs = [("qorhost", qorhost)] + list(floors.items()) + [
                (os.path.basename(a.python), a.python)]
            counts = [(name, instructions([exe, "-c", "pass"], base, cwd))
                      for name, exe in programs]
    finally:
        for f in restore:
            if os.path.exists(f):
                os.remove(f)
        shutil.rmtree(work, ignore_errors=True)

    # A case's program is qorhost; a floor's is the floor itself.
    print("| case | its `-c pass` median (q1-q3) | `%s -c pass` median (q1-q3) | ratio | runs |"
          % os.path.basename(a.python))
    print("|---|---|---|---|---|")
    for case, q, p in rows:
        print("| %s | %.2f ms (%.2f-%.2f) | %.2f ms (%.2f-%.2f) | %.2f | %d |"
              % (case, q[0] * 1e3, q[1] * 1e3, q[2] * 1e3, p[0] * 1e3, p[1] * 1e3, p[2] * 1e3,
                 q[0] / p[0], a.runs))
    cases = [(c, q[0] / p[0]) for c, q, p in rows if c in CASES]
    if cases:
        print("")
        print("Ratios qorhost / python2.7: %s (target: within %.1f; worst %.2f)"
              % (", ".join("%s %.2f" % c for c in cases), TARGET, max(r for _, r in cases)))
    if counts:
        print("")
        print("| `-c pass` of | instructions (callgrind) | against %s |" % counts[-1][0])
        print("|---|---|---|")
        for name, n in counts:
            print("| %s | %.2f million | %.2f |" % (name, n / 1e6, n / counts[-1][1]))


if __name__ == "__main__":
    sys.exit(main())
