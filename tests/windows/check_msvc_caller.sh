#!/bin/sh
# Runs the MSVC-ABI caller under wine and holds its output (its own lines,
# the script's answers and what the library prints) and the library's log
# lines to what a host of that ABI must see.
#   check_msvc_caller.sh WINE_RUN PREFIX CALLER PYTHONHOME SCRIPT_ROOT EXPECTED
# The runtime's text mode ends the library's lines with CR LF: they are
# compared without the CR. Bytes outside ASCII (the label of the window
# lines) are compared as '?'.
set -eu
wine_run=$1
prefix=$2
caller=$3
home=$4
root=$5
expected=$6
if [ ! -f "$caller" ]; then
    echo "FAIL: $caller was not built"
    exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/qor_msvc_caller.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
PYTHONHOME=$home QORHOST_SCRIPT_ROOT=$root \
    sh "$wine_run" "$prefix" "$caller" >"$work/out.raw" 2>"$work/err.raw" || status=$?
normalise() {
    tr -d '\r' <"$1" | LC_ALL=C sed 's/[^ -~	]/?/g'
}
normalise "$work/out.raw" >"$work/out"
# The log (QorCommon's, on standard error): its level-tagged lines only, so
# that anything wine says there does not count.
normalise "$work/err.raw" | grep '^\[' >"$work/log" || true
{
    cat "$work/out"
    echo "--- log"
    cat "$work/log"
} >"$work/actual"
same=0
diff -u "$expected" "$work/actual" || same=1
if [ $status -ne 0 ] || [ $same -ne 0 ]; then
    echo "FAIL: the caller exited with $status (- expected, + seen above); its standard error:"
    cat "$work/err.raw"
    exit 1
fi
echo "msvc caller: as expected"
