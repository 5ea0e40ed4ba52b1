#!/bin/sh
# The library's sources in MSVC's dialect, as far as clang reads it: each
# QorPythonGUI/*.cpp compiled for the MSVC ABI (no object made) under
# -fms-compatibility (MSVC's lookup rules and extensions, __forceinline,
# _MSC_VER 1914: Visual C++ 2017 15.7) with string literals const
# (/Zc:strictStrings, which /permissive- implies), C++17, against libc++'s headers for the standard library, wine's for
# MSVC's C runtime and Windows (completed by msvc_shim/), Python's Windows
# headers and the GUI's.
#   check_msvc_dialect.sh CLANG LIBCXX_INCLUDE WINE_INCLUDE SOURCE_ROOT PY_INCLUDES GUI_INCLUDES
# (the last two: folders joined by ':'). Exit 77 (skipped) without libc++'s
# or wine's headers.
set -eu
clang=$1
libcxx=$2
wine=$3
root=$4
py_inc=$5
gui_inc=$6
for need in "$libcxx/__config" "$wine/msvcrt/corecrt.h" "$wine/windows/windows.h"; do
    if [ ! -f "$need" ]; then
        echo "skipped: no $need (libc++-14-dev and libwine-dev; scripts/setup.sh installs them)"
        exit 77
    fi
done
shim=$(cd "$(dirname "$0")/msvc_shim" && pwd)
set -- -x c++ -target i686-pc-windows-msvc -fms-compatibility -fms-extensions \
    -fms-compatibility-version=19.14 -std=c++17 -fsyntax-only -Werror=writable-strings \
    -Wall -Wextra -Werror -D_LIBCPP_NO_VCRUNTIME -nostdinc++ \
    -isystem "$libcxx" -isystem "$shim" -isystem "$wine/msvcrt" -isystem "$wine/windows"
old_ifs=$IFS
IFS=:
for dir in $py_inc; do set -- "$@" -isystem "$dir"; done
for dir in $gui_inc; do set -- "$@" -I"$dir"; done
IFS=$old_ifs
set -- "$@" -I"$root/include" -I"$root/QorPythonGUI" -DQORGUIPYPROXY_EXPORTS
status=0
count=0
for src in "$root"/QorPythonGUI/*.cpp; do
    count=$((count + 1))
    if ! "$clang" "$@" "$src"; then
        echo "FAIL: $src in MSVC's dialect"
        status=1
    fi
done
[ $status -eq 0 ] && echo "ok: $count sources in MSVC's dialect"
exit $status
