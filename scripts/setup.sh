#!/bin/sh
# Installs what the build, the demo and the tests need on Debian 12.
# Python 2.7 comes from the Debian 11 suite of the mirror already configured;
# that suite is pinned low so that nothing else is taken from it.
set -eu

if [ "$(id -u)" -ne 0 ]; then
    exec sudo -E sh "$0" "$@"
fi

NEEDED="build-essential cmake pkg-config python3 libgtest-dev libgmock-dev googletest \
libbenchmark-dev nlohmann-json3-dev valgrind clang-format \
python2.7 libpython2.7-dev python2.7-dbg libpython2.7-dbg python2.7-doc \
tmux libpython2.7-testsuite"
# qorhost --window: SDL2 for the window and input, librsvg to draw the
# snapshot's picture into it; Xvfb, xdotool and ImageMagick's import for
# the tests that play it on a virtual screen.
NEEDEDWIN="libsdl2-dev librsvg2-dev xvfb xdotool imagemagick"
# The 32-bit build, the original's data model: the multilib compiler, and
# Python's headers and library, GoogleTest and Google Benchmark for i386
# (multi-arch: they install beside the 64-bit ones).
NEEDED32="g++-multilib libpython2.7-dev:i386 libpython2.7-stdlib:i386 \
libgtest-dev:i386 libbenchmark-dev:i386"
# Python 2.5, the game's interpreter, built from source (scripts/python25.sh): zlib
# and readline (qorhost's console) for both widths (the rest of what its
# suite imports needs no library).
NEEDED25="zlib1g-dev zlib1g-dev:i386 libreadline-dev libreadline-dev:i386"

# The Windows build: mingw-w64's cross compiler (PE32, i686), wine to run
# what it builds, and clang with lld-link for the caller built for MSVC's ABI;
# libc++'s headers (the standard library) and wine's (MSVC's C runtime and
# Windows), against which clang checks the library's sources in MSVC's
# dialect (tests/windows/check_msvc_dialect.sh).
NEEDEDW32="g++-mingw-w64-i686 wine wine32 clang lld libc++-14-dev libwine-dev"

missing=""
for p in $NEEDED $NEEDEDWIN $NEEDED32 $NEEDED25 $NEEDEDW32; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

# The mirror of the machine's own Debian sources, whichever form they take.
mirror=$(grep -hoE '^(URIs:|deb)[[:space:]]+[^[:space:]]+' \
            /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null \
         | awk '{print $2}' | grep -E '/debian/?$' | head -n1 || true)
if [ -z "$mirror" ]; then
    echo "setup: no Debian mirror found in the apt sources" >&2
    exit 1
fi

list=/etc/apt/sources.list.d/qorgui-bullseye.list
if [ ! -f "$list" ]; then
    echo "deb $mirror bullseye main" > "$list"
fi
pref=/etc/apt/preferences.d/qorgui-bullseye
if [ ! -f "$pref" ]; then
    cat > "$pref" <<PIN
Package: *
Pin: release n=bullseye
Pin-Priority: 100
PIN
fi

dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386

export DEBIAN_FRONTEND=noninteractive
apt-get update -o Acquire::Retries=3 >/dev/null
apt-get install -y --no-install-recommends $missing
