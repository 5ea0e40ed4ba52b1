#!/bin/sh
# Sets up the machine, builds the library and its host, and runs the demo
# (sh scripts/demo.sh --window: plays it by hand in a window).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/setup.sh"
dir=${QOR_BUILD_ROOT:-$root/build}/normal
cmake -S "$root" -B "$dir" >/dev/null
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target qorhost
cd "$root"
# --window: the party planner on the desktop, to be played by hand.
if [ "${1:-}" = "--window" ]; then
    exec "$dir/host/qorhost" --window samples/demo/party_dialog.py
fi
"$dir/host/qorhost" samples/demo/demo.py "$@"
