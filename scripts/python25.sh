#!/bin/sh
# Builds CPython 2.5.6, the game's own interpreter, from its source tarball,
# once per width, into the build folder:
#
#   sh scripts/python25.sh [i386|x86_64|win32]...     (default: i386 x86_64)
#
# win32 is the Windows interpreter, cross-built with mingw-w64 by
# scripts/windows/python25-mingw.mk into the layout of a Windows install
# (python.exe and python25.dll at the top, Lib/, DLLs/, include/, libs/).
#
# QOR_PYTHON25_SOURCE: the tarball (or an unpacked source folder); default
# ../shared/python/Python-2.5.6.tar.xz beside the project (or beside the
# working copy this one was cloned from). A game team points it at its own
# copy. QOR_BUILD_ROOT: the build folder (default build/); the interpreters
# land in $QOR_BUILD_ROOT/python25/<arch> (bin/python2.5,
# include/python2.5, lib/libpython2.5.so), which CMake takes through
# -DQOR_PYTHON_ROOT. A prefix whose stamp names the same source, built by
# the same recipe (this file), is kept.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tarball=shared/python/Python-2.5.6.tar.xz
src=${QOR_PYTHON25_SOURCE:-$root/../$tarball}
# A clone made elsewhere (a clean checkout for CI) finds the tarball beside
# a folder above it, or above the working copy it was cloned from.
if [ -z "${QOR_PYTHON25_SOURCE:-}" ] && [ ! -e "$src" ]; then
    origin=$(git -C "$root" remote get-url origin 2>/dev/null || true)
    for start in "$root" "$origin"; do
        dir=$start
        while [ -n "$dir" ] && [ -d "$dir" ] && [ "$dir" != / ]; do
            dir=$(dirname "$dir")
            if [ -e "$dir/$tarball" ]; then
                src=$dir/$tarball
                break 2
            fi
        done
    done
fi
out=${QOR_BUILD_ROOT:-$root/build}/python25
jobs=${JOBS:-$(nproc)}
arches=${*:-i386 x86_64}

if [ ! -e "$src" ]; then
    echo "python25: no Python 2.5 source at $src (set QOR_PYTHON25_SOURCE)" >&2
    exit 1
fi
src=$(cd "$(dirname "$src")" && pwd)/$(basename "$src")
if [ -d "$src" ]; then
    stamp=$(cat "$src/Include/patchlevel.h" "$root/scripts/python25.sh" | sha256sum | cut -c1-16)
else
    stamp=$(cat "$src" "$root/scripts/python25.sh" | sha256sum | cut -c1-16)
fi

# The Windows interpreter: the core and the modules the tests import, from
# the same source with two edits for mingw (scripts/windows/).
build_win32() {
    prefix=$1 work=$2 log=$3
    patch -s -p1 -d "$work" <"$root/scripts/windows/python25-mingw.diff"
    if ! make -C "$work" -f "$root/scripts/windows/python25-mingw.mk" SRC="$work" -j "$jobs" \
            >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "python25: the build for win32 failed; its log: $log" >&2
        exit 1
    fi
    mkdir -p "$prefix/include" "$prefix/libs"
    cp "$work/python25.dll" "$work/python.exe" "$prefix/"
    cp -R "$work/DLLs" "$prefix/"
    cp "$work/libpython25.dll.a" "$prefix/libs/"
    cp "$work"/Include/*.h "$prefix/include/"
    cp "$work/PC/pyconfig.h" "$prefix/include/pyconfig-pc.h"
    cp "$root/scripts/windows/pyconfig.h" "$prefix/include/pyconfig.h"
    cp -R "$work/Lib" "$prefix/Lib"
    rm -rf "$prefix/Lib/lib-tk" "$prefix/Lib/idlelib"
}

linux_stamp=$stamp
for arch in $arches; do
    prefix=$out/$arch
    stamp=$linux_stamp
    if [ "$arch" = win32 ]; then
        stamp=$(cat "$root"/scripts/windows/* | sha256sum | cut -c1-16)$stamp
    fi
    if { [ -x "$prefix/bin/python2.5" ] || [ -f "$prefix/python25.dll" ]; } &&
        [ "$(cat "$prefix/.qor-stamp" 2>/dev/null)" = "$stamp" ]; then
        continue
    fi
    echo "== Python 2.5 for $arch ==" >&2
    work=$out/src-$arch
    rm -rf "$work" "$prefix"
    mkdir -p "$work"
    if [ -d "$src" ]; then
        cp -a "$src/." "$work/"
    else
        tar -xf "$src" -C "$work" --strip-components=1
    fi
    if [ "$arch" = win32 ]; then
        build_win32 "$prefix" "$work" "$out/build-$arch.log"
        echo "$stamp" >"$prefix/.qor-stamp"
        rm -rf "$work"
        continue
    fi
    cd "$work"
    # setup.py's sqlite probe takes the folder of a library it did not find.
    sed -i 's|sqlite_libdir = \[os.path.abspath(os.path.dirname(sqlite_libfile))\]|sqlite_libdir = sqlite_libfile and [os.path.abspath(os.path.dirname(sqlite_libfile))] or []|' setup.py
    # setup.py looks for libraries in /usr/lib only, not in the multi-arch
    # folders: the modules whose libraries live there are named here. zlib
    # is built in; readline (the console's line editing and history) is a
    # module of its own, as Debian's, loaded only when imported.
    printf '%s\n' 'zlib zlibmodule.c -lz' '*shared*' 'readline readline.c -lreadline' \
        >Modules/Setup.local
    case $arch in
        i386) cc="gcc -m32"; machine=i686 ;;
        x86_64) cc="gcc"; machine=x86_64 ;;
        *) echo "python25: unknown width $arch" >&2; exit 1 ;;
    esac
    # The platform folder (plat-linux2) is named after the kernel's version:
    # an old one is reported, as 2.5 knew them.
    run="setarch $machine --uname-2.6"
    log=$out/build-$arch.log
    # The compiler options are configure's own (its makefile takes no
    # CFLAGS), with -fwrapv named: 2.5's integers find their overflow into
    # longs after the fact, and configure's probe for the option runs "$CC"
    # as one word, which "gcc -m32" is not.
    if ! { $run ./configure --prefix="$prefix" --enable-shared CC="$cc" CXX="g++" \
              OPT="-DNDEBUG -g -fwrapv -O3 -Wall -Wstrict-prototypes" LDFLAGS="-Wl,-rpath,$prefix/lib" &&
           $run make -j "$jobs" &&
           LD_LIBRARY_PATH=$work $run make install; } >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "python25: the build for $arch failed; its log: $log" >&2
        exit 1
    fi
    for m in zlib readline _struct datetime cStringIO time select fcntl _codecs_cn _random binascii; do
        if ! "$prefix/bin/python2.5" -c "import $m" 2>/dev/null; then
            echo "python25: the $arch interpreter has no module $m; its log: $log" >&2
            exit 1
        fi
    done
    if ! "$prefix/bin/python2.5" -c "assert 2 ** 100 == 1 << 100 and -2 ** 31 - 1 < 0 and 65536 * 65536 > 0"; then
        echo "python25: the $arch interpreter's integers do not overflow into longs; its log: $log" >&2
        exit 1
    fi
    echo "$stamp" >"$prefix/.qor-stamp"
    cd "$root"
    rm -rf "$work"
done
