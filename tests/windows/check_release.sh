#!/bin/sh
# The release folder as a game ships it, alone: lays it out (the target
# dist), then, in a fresh wine prefix, runs the MSVC-ABI caller's binding
# in a game folder that holds only the release folder, python25.dll, the
# GUI's two DLLs and a Python home whose Lib/ has exactly the modules the
# release's python-modules.txt takes from it. The run must print what the
# caller prints beside the full interpreter, and import exactly the listed
# modules.
#   check_release.sh BUILD_DIR WINE_RUN CALLER PYTHON_DLL EXPECTED PYTHON_ROOT
set -eu
build=$1
wine_run=$2
caller=$3
python_dll=$4
expected=$5
python_root=$6
here=$(cd "$(dirname "$0")" && pwd)
cmake --build "$build" --target dist >/dev/null
dist=$build/dist
work=$(mktemp -d "${TMPDIR:-/tmp}/qor_release.XXXXXX")
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
export WINEPREFIX="$work/wineprefix"

# The library carries no debug information; its .debug file does, and the
# library names it.
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
sections() { "$objdump" -h "$1" | awk '{print $2}'; }
if sections "$dist/QorGUIPyProxy.dll" | grep -q '^\.debug_info$'; then
    echo "FAIL: the released DLL holds debug information"
    exit 1
fi
sections "$dist/QorGUIPyProxy.dll" | grep -q '^\.gnu_debuglink$' \
    || { echo "FAIL: the released DLL names no debug file"; exit 1; }
sections "$dist/QorGUIPyProxy.dll.debug" | grep -q '^\.debug_info$' \
    || { echo "FAIL: QorGUIPyProxy.dll.debug holds no debug information"; exit 1; }

game=$work/game
mkdir -p "$game" "$work/python/Lib"
cp -R "$dist/." "$game/"
rm "$game/QorGUIPyProxy.dll.debug"
cp "$python_dll" "$game/"
cp "$build/bin/QorGUI.dll" "$build/bin/QorCommon.dll" "$caller" "$game/"
# The listed modules that come from the standard library: Lib/ holds those
# and nothing else.
listed=$(grep -v '^#' "$dist/python-modules.txt" | awk 'NF {print $1}' | sort)
grep -v '^#' "$dist/python-modules.txt" | awk '$2 ~ /^Lib\// {print $2}' | while read -r f; do
    mkdir -p "$work/python/$(dirname "$f")"
    cp "$python_root/$f" "$work/python/$f"
done

# A fresh prefix: made on the first run.
start=$(date +%s)
sh "$wine_run" "$WINEPREFIX" cmd /c exit 0 >/dev/null 2>&1 || true
echo "fresh wine prefix made in $(($(date +%s) - start)) s"

sh "$here/check_msvc_caller.sh" "$wine_run" "$WINEPREFIX" "$game/$(basename "$caller")" \
    "$work/python" "$game" "$expected"

# Every module the run imported, from the interpreter's own list at its end.
PYTHONVERBOSE=1 PYTHONHOME="$work/python" QORHOST_SCRIPT_ROOT="$game" \
    sh "$wine_run" "$WINEPREFIX" "$game/$(basename "$caller")" >"$work/verbose.out" 2>&1 || true
imported=$(tr -d '\r' <"$work/verbose.out" | sed -n 's/^# cleanup\[[0-9]*\] \([A-Za-z0-9_.]*\)$/\1/p;
    s/^# cleanup \(__main__\|sys\|__builtin__\)$/\1/p' | sort -u)
if [ "$imported" != "$listed" ]; then
    echo "FAIL: the run imported (+) other modules than python-modules.txt lists (-):"
    printf '%s\n' "$listed" >"$work/listed"
    printf '%s\n' "$imported" >"$work/imported"
    diff "$work/listed" "$work/imported" || true
    exit 1
fi
echo "release: ok ($(printf '%s\n' "$listed" | wc -l) modules, none beyond the list)"
