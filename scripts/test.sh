#!/bin/sh
# Sets up the machine, then builds and runs every test in the three builds:
# normal, AddressSanitizer + UndefinedBehaviorSanitizer, and the debug
# interpreter (where reference counts are checked); then in a 32-bit build,
# which the differential test holds the normal one against; then against
# Python 2.5, the game's interpreter, 32-bit (the reference) and 64-bit;
# then as a Windows DLL under wine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/setup.sh"

jobs=${JOBS:-$(nproc)}
out=${QOR_BUILD_ROOT:-$root/build}
# The builds find what others put there (Python 2.5, for python25_scripts).
QOR_BUILD_ROOT=$out
export QOR_BUILD_ROOT
status=0
# What failed, repeated at the end with the tail of each failed test's
# output: a long run's log is often read from its last lines only.
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
failed() {
    status=1
    echo "$1" >>"$summary"
}
run_ctest() {
    if ! ctest --test-dir "$1" --output-on-failure -j "$jobs"; then
        failed "ctest in $1:"
        python3 "$root/scripts/failed_tests.py" "$1" >>"$summary" || true
    fi
}
for kind in normal sanitize pydebug; do
    case $kind in
        normal) flags="" ;;
        sanitize) flags="-DQOR_SANITIZE=ON -DQOR_BUILD_BENCH=OFF" ;;
        pydebug) flags="-DQOR_PYDEBUG=ON -DQOR_BUILD_BENCH=OFF" ;;
    esac
    dir="$out/$kind"
    echo "== $kind build =="
    cmake -S "$root" -B "$dir" -DQOR_WERROR=ON $flags >/dev/null
    cmake --build "$dir" -j "$jobs"
    echo "== $kind tests =="
    run_ctest "$dir"
done

# The library as a game team builds it: alone (QOR_LIBRARY_ONLY), against a
# GUI prefix (QOR_GUI_ROOT) that the stand-ins install on their own, and a
# host of it built from the two installs.
echo "== library alone against an installed GUI (Linux) =="
if ! JOBS=$jobs sh "$root/tests/library_only.sh" linux "$out"; then
    failed "library alone against an installed GUI (Linux)"
fi

# The original data model: everything 32-bit (int, long and pointers), the
# whole suite on it.
echo "== i386 build =="
cmake -S "$root" -B "$out/i386" -DQOR_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i386-linux-gnu.cmake" >/dev/null
cmake --build "$out/i386" -j "$jobs"
echo "== i386 tests =="
run_ctest "$out/i386"

# Python 2.5, the game's own interpreter (built once by scripts/python25.sh
# from QOR_PYTHON25_SOURCE): on the original's data model, the reference
# for what a script sees, and 64-bit; the whole suite on each, then the
# same sessions on both, compared. Without the interpreters (no source to
# build them from) the run goes on, and fails.
echo "== Python 2.5 =="
if QOR_BUILD_ROOT="$out" sh "$root/scripts/python25.sh"; then
    for kind in py25-i386 py25; do
        case $kind in
            py25-i386) flags="-DCMAKE_TOOLCHAIN_FILE=$root/cmake/i386-linux-gnu.cmake \
                -DQOR_PYTHON_ROOT=$out/python25/i386" ;;
            py25) flags="-DQOR_PYTHON_ROOT=$out/python25/x86_64" ;;
        esac
        echo "== $kind build =="
        cmake -S "$root" -B "$out/$kind" -DQOR_WERROR=ON $flags >/dev/null
        cmake --build "$out/$kind" -j "$jobs"
        echo "== $kind tests =="
        run_ctest "$out/$kind"
    done
    # The same seeded sessions on every build, answers and log lines
    # compared with the game's (tests/differential/compare.py).
    echo "== differential (every build against py25-i386) =="
    if ! python3 "$root/tests/differential/compare.py" "$out/py25-i386/host/qorhost" \
        "$out/i386/host/qorhost" "$out/normal/host/qorhost" "$out/py25/host/qorhost"; then
        failed "differential against py25-i386"
    fi
else
    failed "Python 2.5 interpreters not built"
fi

# The library as the game loads it: a 32-bit Windows DLL beside
# python25.dll, cross-built with mingw-w64 (cmake/i686-w64-mingw32.cmake);
# the whole suite under wine, then the same sessions as the reference's.
echo "== win32 build (mingw-w64, run under wine) =="
if QOR_BUILD_ROOT="$out" sh "$root/scripts/python25.sh" win32; then
    cmake -S "$root" -B "$out/win32" -DQOR_WERROR=ON \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i686-w64-mingw32.cmake" \
        -DQOR_PYTHON_ROOT="$out/python25/win32" >/dev/null
    cmake --build "$out/win32" -j "$jobs"
    echo "== win32 tests =="
    run_ctest "$out/win32"
    # The DLL built alone against the stand-ins' installed prefix, driven
    # by the win32 build's MSVC-ABI caller.
    echo "== library alone against an installed GUI (win32) =="
    if ! JOBS=$jobs sh "$root/tests/library_only.sh" win32 "$out" "$out/python25/win32" \
        "$out/win32/bin/msvc_caller.exe" "$out/win32/wineprefix"; then
        failed "library alone against an installed GUI (win32)"
    fi
    echo "== differential (win32 against py25-i386) =="
    if ! python3 "$root/tests/differential/compare.py" "$out/py25-i386/host/qorhost" \
        "$out/win32/bin/qorhost"; then
        failed "differential of win32 against py25-i386"
    fi
else
    failed "Python 2.5 for Windows not built"
fi

# One more fuzz run under the sanitizers, longer than the test's and with a
# seed of its own (QOR_FUZZ_SEED; any seed replays its run), bounded in time:
# a run that does not end in QOR_FUZZ_SECONDS counts as a failure.
seed=${QOR_FUZZ_SEED:-12}
echo "== fuzz (sanitize build, seed $seed) =="
if ! LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    ASAN_OPTIONS=detect_stack_use_after_return=1 \
    PYTHONPATH="$root/tests/py" PYTHONDONTWRITEBYTECODE=1 QOR_SOURCE_ROOT="$root" \
    timeout "${QOR_FUZZ_SECONDS:-600}" "$out/sanitize/host/qorhost" \
    "$root/tests/py/fuzz_driver.py" --seed "$seed" --calls "${QOR_FUZZ_CALLS:-300000}"; then
    failed "fuzz (seed $seed)"
fi

# Valgrind's memcheck over the tests, when asked for (it takes a while).
if [ "${QOR_MEMCHECK:-0}" = 1 ]; then
    if ! QOR_BUILD_ROOT="$out" sh "$root/scripts/memcheck.sh"; then
        failed "memcheck"
    fi
fi
if [ -s "$summary" ]; then
    echo "== what failed =="
    cat "$summary"
fi
exit $status
