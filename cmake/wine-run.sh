#!/bin/sh
# Runs a Windows program of the build under wine, in a wine prefix of the
# build's own (made on first use, once, whatever runs in parallel):
#   wine-run.sh PREFIX PROGRAM.exe ARGS...
# Wine's own chatter is off (WINEDEBUG=-all unless set) and it offers no
# downloads of Mono or Gecko.
set -eu
prefix=$1
shift
WINEPREFIX=$prefix
WINEDEBUG=${WINEDEBUG:--all}
WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
if [ ! -f "$prefix/.qor-ready" ]; then
    mkdir -p "$prefix"
    (
        flock 9
        if [ ! -f "$prefix/.qor-ready" ]; then
            wineboot -i >/dev/null 2>&1 || true
            wineserver -w
            : >"$prefix/.qor-ready"
        fi
    ) 9>"$prefix.lock"
fi
exec wine "$@"
