#!/bin/sh
# Runs the script tests, the native tests and a short fuzz run under
# valgrind's memcheck, against the release interpreter: any invalid access,
# use of uninitialised memory or definitely lost block fails the run. The
# interpreter's own allocator noise is suppressed by tests/valgrind-python.supp
# and by nothing else.
#
#   sh scripts/memcheck.sh            # set up, build, run everything
#   sh scripts/memcheck.sh test_tree  # only the tests whose name has this
#
# Logs go to <build>/memcheck-logs; a failing test's log is printed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/setup.sh"

jobs=${JOBS:-$(nproc)}
out=${QOR_BUILD_ROOT:-$root/build}
dir="$out/memcheck"
filter=${1:-}
fuzz_calls=${QOR_MEMCHECK_FUZZ_CALLS:-20000}

echo "== memcheck build =="
cmake -S "$root" -B "$dir" -DQOR_WERROR=ON -DQOR_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$jobs"

logs="$dir/memcheck-logs"
rm -rf "$logs"
mkdir -p "$logs"
vg="valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
--errors-for-leak-kinds=definite --show-leak-kinds=definite --num-callers=40 \
--suppressions=$root/tests/valgrind-python.supp"

passed=0
failed=0
failures=""

# run NAME COMMAND...: one test under memcheck, judged by its own status
# and by memcheck's.
run() {
    name=$1
    shift
    case $name in *"$filter"*) ;; *) return 0 ;; esac
    log="$logs/$name.log"
    start=$(date +%s)
    if $vg --log-file="$log.vg" "$@" >"$log" 2>&1; then
        passed=$((passed + 1))
        echo "memcheck $name: ok ($(($(date +%s) - start)) s)"
    else
        status=$?
        failed=$((failed + 1))
        failures="$failures $name"
        echo "memcheck $name: FAILED (status $status, $(($(date +%s) - start)) s)"
        tail -n 40 "$log"
        cat "$log.vg"
    fi
}

export PYTHONPATH="$root/tests/py" PYTHONDONTWRITEBYTECODE=1 QOR_SOURCE_ROOT="$root"
for t in "$root"/tests/py/test_*.py; do
    run "py.$(basename "$t" .py)" "$dir/host/qorhost" "$t"
done
run fuzz "$dir/host/qorhost" "$root/tests/py/fuzz_driver.py" --seed 20261222 \
    --calls "$fuzz_calls" --avoid-adopted-parents
for t in "$dir"/tests/test_*; do
    [ -x "$t" ] && [ -f "$t" ] || continue
    run "$(basename "$t")" "$t"
done

[ -n "$failures" ] && echo "memcheck failures:$failures"
echo "memcheck: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
