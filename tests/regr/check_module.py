#!/usr/bin/env python3
"""One module of CPython 2.7's regression tests inside qorhost, held to
python2.7's own result on this machine:

    check_module.py QORHOST PYTHON test_NAME

Passes when it passes inside qorhost (designed exceptions left out); when
it fails there and under python2.7 too, it is skipped (77); when only
qorhost fails it, it fails."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def run(interpreter, module, *options):
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
    env.pop("PYTHONPATH", None)
    p = subprocess.run([interpreter, os.path.join(HERE, "run_module.py")] + list(options) + [module],
                       stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, env=env)
    return p.returncode, p.stdout.decode("utf-8", "replace")


def main():
    host, python, module = sys.argv[1:4]
    status, out = run(host, module)
    sys.stdout.write(out)
    if status == 0:
        return 0
    # regrtest names only the failing class: once more, verbose, for the cause.
    repeat, detail = run(host, module, "-v")
    print("--- %s again inside qorhost, verbose (status %d):" % (module, repeat))
    sys.stdout.write(detail)
    again, reference = run(python, module)
    if again != 0:
        print("%s fails under %s too (status %d): not held against qorhost" % (module, python, again))
        sys.stdout.write(reference)
        return 77
    print("%s passes under %s and fails inside qorhost (status %d)" % (module, python, status))
    return 1


if __name__ == "__main__":
    sys.exit(main())
