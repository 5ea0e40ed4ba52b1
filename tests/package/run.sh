#!/bin/sh
# Installs a build into a fresh prefix, then builds a host against it from
# outside the source tree, once through find_package and once through
# pkg-config, runs both, and runs the installed qorhost on the installed
# scripts.
#
#   run.sh BUILD_DIR
# Environment: QOR_CXX (the compiler), QOR_PACKAGE_FLAGS (extra compile and
# link flags, e.g. the sanitizers of the build), QOR_TOOLCHAIN (the build's
# CMake toolchain file, if any).
set -eu
build=$1
here=$(cd "$(dirname "$0")" && pwd)
cxx=${QOR_CXX:-c++}
flags=${QOR_PACKAGE_FLAGS:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

echo "== install into $prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
pc=$(find "$prefix" -name QorGUIPyProxy.pc)
config=$(find "$prefix" -name QorGUIPyProxyConfig.cmake)
[ -n "$pc" ] && [ -n "$config" ] || { echo "no package files installed" >&2; exit 1; }
for f in include/QorGUIPyProxy.h include/QorGUI/QorWnd.h bin/qorhost; do
    [ -e "$prefix/$f" ] || { echo "missing $f" >&2; exit 1; }
done

echo "== find_package(QorGUIPyProxy)"
cmake -S "$here" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
    ${QOR_TOOLCHAIN:+-DCMAKE_TOOLCHAIN_FILE="$QOR_TOOLCHAIN"} \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/cmake-build" >"$work/build.log" || { cat "$work/build.log"; exit 1; }
"$work/cmake-build/tinyhost" | tee "$work/cmake.out"
grep -q "^tinyhost: window [0-9-]* says 'OK'$" "$work/cmake.out"
grep -q "^tinyhost: ok$" "$work/cmake.out"

echo "== pkg-config QorGUIPyProxy"
export PKG_CONFIG_PATH="$(dirname "$pc")"
libdir=$(pkg-config --variable=libdir QorGUIPyProxy)
scriptdir=$(pkg-config --variable=scriptdir QorGUIPyProxy)
# Python 2 headers use "register", which C++17 warns about.
# shellcheck disable=SC2046,SC2086
"$cxx" -std=c++17 -Wno-register $flags "-DQOR_PACKAGE_SCRIPT_DIR=\"$scriptdir\"" "$here/main.cpp" \
    -o "$work/tinyhost-pc" $(pkg-config --cflags --libs QorGUIPyProxy)
LD_LIBRARY_PATH="$libdir" "$work/tinyhost-pc" | tee "$work/pc.out"
grep -q "^tinyhost: ok$" "$work/pc.out"

echo "== installed qorhost"
QORHOST_SCRIPT_ROOT="$prefix/share/QorGUIPyProxy" "$prefix/bin/qorhost" "$here/check_qorhost.py" \
    | tee "$work/qorhost.out"
grep -q "^qorhost: root window [0-9-]* is bound$" "$work/qorhost.out"
echo "package: ok"
