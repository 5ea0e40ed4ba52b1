#!/bin/sh
# Sets up the machine, then builds and runs every test in the three builds:
# normal, AddressSanitizer + UndefinedBehaviorSanitizer, and the debug
# interpreter (where reference counts are checked).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/setup.sh"

jobs=${JOBS:-$(nproc)}
out=${QOR_BUILD_ROOT:-$root/build}
status=0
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
    if ! ctest --test-dir "$dir" --output-on-failure -j "$jobs"; then
        status=1
    fi
done
exit $status
