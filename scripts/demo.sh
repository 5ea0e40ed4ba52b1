#!/bin/sh
# Sets up the machine, builds the library and its host, and runs the demo.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/setup.sh"
dir=${QOR_BUILD_ROOT:-$root/build}/normal
cmake -S "$root" -B "$dir" >/dev/null
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target qorhost
cd "$root"
"$dir/host/qorhost" samples/demo/demo.py "$@"
