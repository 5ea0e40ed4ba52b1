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
mkdir -p "$prefix"
(
    flock 9
    if [ ! -f "$prefix/.qor-ready" ]; then
        wineboot -i </dev/null >/dev/null 2>&1 9>&- || true
        : >"$prefix/.qor-ready"
    fi
    # The prefix's server and its services, started apart from the
    # program's streams and this lock: started by the program, they would
    # hold its output open after it ended, and a reader would wait for them
    # to go. The server stays a minute after its last program, so runs one
    # after another share it (it says 2 when it runs already).
    if wineserver -p60 </dev/null >/dev/null 2>&1 9>&-; then
        wine wineboot </dev/null >/dev/null 2>&1 9>&- || true
    fi
) 9>"$prefix.lock"
exec wine "$@"
