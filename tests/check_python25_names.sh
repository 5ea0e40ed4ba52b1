#!/bin/sh
# check_python25.py holds the modules of a package to the names they import
# from each other: a name the other module lacks is a fault, told at the
# importing line. A name it binds in an if, try or loop block, a class or a
# function of it, a module below a package, and anything from a module that
# imports * are there.
#
#   check_python25_names.sh PYTHON CHECKER
set -eu
python=$1
checker=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir -p "$tree/pkg/sub"
: >"$tree/pkg/__init__.py"
: >"$tree/pkg/sub/__init__.py"
cat >"$tree/pkg/a.py" <<'EOF'
import os
try:
    from pickle import dumps
except ImportError:
    dumps = None
if os.sep == "/":
    SLASH = True
else:
    SLASH = False
for LAST in range(2):
    pass


def helper():
    hidden = 1
    return hidden


class Helper(object):
    inside = 1


squares = [square * square for square in range(3)]
EOF
echo "from os.path import *" >"$tree/pkg/star.py"
cat >"$tree/pkg/b.py" <<'EOF'
from pkg.a import LAST, SLASH, Helper, dumps, helper, os, square, squares
from pkg import a, sub
from pkg.star import join, anything_at_all
EOF
"$python" "$checker" "$tree" >"$work/good.out" || { cat "$work/good.out"; exit 1; }
grep -q "^5 scripts, 0 faults under Python" "$work/good.out" || { cat "$work/good.out"; exit 1; }

cat >"$tree/pkg/c.py" <<'EOF'
from pkg.a import helper, hidden
from pkg.a import inside
from pkg.sub import nothing
EOF
if "$python" "$checker" "$tree" >"$work/bad.out"; then
    cat "$work/bad.out"
    echo "names missing from the package's modules passed" >&2
    exit 1
fi
for fault in "c.py:1: no hidden in pkg.a" "c.py:2: no inside in pkg.a" \
             "c.py:3: no nothing in pkg.sub" "6 scripts, 3 faults under Python"; do
    grep -q "$fault" "$work/bad.out" \
        || { cat "$work/bad.out"; echo "not told: $fault" >&2; exit 1; }
done
echo "check_python25 names: ok"
