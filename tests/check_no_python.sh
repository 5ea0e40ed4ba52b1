#!/bin/sh
# Configuring where Python 2.7 cannot be found fails with one error that says
# what to do: run scripts/setup.sh, which installs the packages it names.
#   check_no_python.sh SOURCE_DIR
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if cmake -S "$src" -B "$work/build" -DCMAKE_DISABLE_FIND_PACKAGE_Python2=ON >"$work/out" 2>&1; then
    echo "configured without Python 2.7" >&2
    exit 1
fi
cat "$work/out"
errors=$(grep -c "CMake Error" "$work/out")
[ "$errors" -eq 1 ] || { echo "want one error, got $errors" >&2; exit 1; }
for words in "scripts/setup.sh" "libpython2.7-dev" "python2.7-dbg"; do
    grep -q "$words" "$work/out" || { echo "the message does not name $words" >&2; exit 1; }
done
echo "no-python: one clear message"
