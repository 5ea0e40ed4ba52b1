#!/bin/sh
# The library as a game team builds it: the stand-in GUI and log libraries
# (qorgui/) configured and installed on their own, as a game's GUI prefix,
# then the library alone against that prefix (QOR_LIBRARY_ONLY,
# QOR_GUI_ROOT), then a host of it against the two installs.
#   library_only.sh linux OUT
#       the library installed, a host built through find_package (the
#       package test's tinyhost) that starts Python, binds the scripts and
#       reads a window of the prefix's GUI
#   library_only.sh win32 OUT PYTHON_ROOT CALLER WINEPREFIX
#       the DLL beside the prefix's DLLs, driven by the MSVC-ABI caller
#       (CALLER, built by the win32 build) under wine
# Everything lands under OUT/library-only-<kind>.
set -eu
kind=$1
out=$2
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$out/library-only-$kind
rm -rf "$dir"
mkdir -p "$dir"
jobs=${JOBS:-$(nproc)}
flags=""
[ "$kind" = win32 ] && flags="-DCMAKE_TOOLCHAIN_FILE=$root/cmake/i686-w64-mingw32.cmake"
quiet() {
    log=$1
    shift
    "$@" >"$log" 2>&1 || { cat "$log"; echo "FAIL: $*"; exit 1; }
}

echo "== the stand-ins alone, installed into $dir/gui"
# shellcheck disable=SC2086
quiet "$dir/gui-configure.log" cmake -S "$root/qorgui" -B "$dir/gui-build" -DQOR_WERROR=ON $flags
quiet "$dir/gui-build.log" cmake --build "$dir/gui-build" -j "$jobs"
quiet "$dir/gui-install.log" cmake --install "$dir/gui-build" --prefix "$dir/gui"
[ ! -e "$dir/gui/include/QorGUI/QorSim.h" ] || { echo "FAIL: the stand-ins installed QorSim.h"; exit 1; }

echo "== the library alone against it"
case $kind in
    linux) ;;
    win32) flags="$flags -DQOR_PYTHON_ROOT=$3" ;;
esac
# shellcheck disable=SC2086
quiet "$dir/configure.log" cmake -S "$root" -B "$dir/build" -DQOR_WERROR=ON -DQOR_LIBRARY_ONLY=ON \
    -DQOR_GUI_ROOT="$dir/gui" $flags
quiet "$dir/build.log" cmake --build "$dir/build" -j "$jobs"
# Nothing of the stand-ins, the host or the tests was built.
for t in qorhost QorGUI.dll libQorGUI.so msvc_caller.exe; do
    if [ -n "$(find "$dir/build" -name "$t" -newer "$dir/configure.log" -type f)" ]; then
        echo "FAIL: the library-only build made $t"
        exit 1
    fi
done

case $kind in
linux)
    quiet "$dir/install.log" cmake --install "$dir/build" --prefix "$dir/prefix"
    [ ! -e "$dir/prefix/include/QorGUI" ] || { echo "FAIL: the GUI's headers installed again"; exit 1; }
    readelf -d "$dir/prefix/lib/libQorGUIPyProxy.so" | grep -q 'NEEDED.*\[libQorGUI\.so\]' \
        || { echo "FAIL: the library does not link libQorGUI.so"; exit 1; }
    quiet "$dir/host-configure.log" cmake -S "$root/tests/package" -B "$dir/host" \
        -DCMAKE_PREFIX_PATH="$dir/prefix" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror"
    quiet "$dir/host-build.log" cmake --build "$dir/host"
    # The GUI's libraries come from its prefix: the copies of no other build.
    (cd "$dir" && env -u LD_LIBRARY_PATH LD_DEBUG=libs "$dir/host/tinyhost") >"$dir/host.out" 2>"$dir/host.ld"
    cat "$dir/host.out"
    grep -q "^tinyhost: ok$" "$dir/host.out" || { echo "FAIL: tinyhost"; exit 1; }
    grep -q "calling init: $dir/gui/lib/libQorGUI.so" "$dir/host.ld" \
        || { grep 'QorGUI' "$dir/host.ld"; echo "FAIL: libQorGUI.so not from the prefix"; exit 1; }
    ;;
win32)
    caller=$4
    wineprefix=$5
    # As windows.msvc_caller is skipped where clang or lld-link is missing.
    if [ ! -f "$caller" ]; then
        echo "library only (win32): built; the caller is skipped (no $caller)"
        exit 0
    fi
    bin=$dir/build/bin
    for f in QorGUIPyProxy.dll QorGUI.dll QorCommon.dll python25.dll; do
        [ -f "$bin/$f" ] || { echo "FAIL: no $f in $bin"; exit 1; }
    done
    cmp -s "$bin/QorGUI.dll" "$dir/gui/bin/QorGUI.dll" || { echo "FAIL: QorGUI.dll not the prefix's"; exit 1; }
    cp "$caller" "$bin/"
    sh "$root/tests/windows/check_msvc_caller.sh" "$root/cmake/wine-run.sh" "$wineprefix" \
        "$bin/$(basename "$caller")" "$3" "$root" "$root/tests/windows/msvc_caller.expected"
    ;;
esac
echo "library only ($kind): ok"
