#!/bin/sh
# Installs a build into a fresh prefix and builds a host against it from
# outside the source tree through find_package; then moves the prefix
# elsewhere and, from there, builds a host through pkg-config (C++17,
# warnings as errors, no LD_LIBRARY_PATH), runs the moved qorhost on its
# installed scripts, on a copy named by QORHOST_SCRIPT_ROOT, and on a game's
# own script tree in another folder with a qortest test. The install carries
# the compiled scripts: no run of it compiles or writes any.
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
unset PYTHONPATH QORHOST_SCRIPT_ROOT QORGUI_LAYOUT_DIR LD_LIBRARY_PATH

echo "== install into $prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
for f in include/QorGUIPyProxy.h include/QorGUI/QorWnd.h bin/qorhost \
         share/QorGUIPyProxy/python/qortest/__init__.py \
         share/QorGUIPyProxy/python/PyWindowProxy.pyi \
         share/QorGUIPyProxy/python/qorsim.pyi share/QorGUIPyProxy/python/qorhost_help.py \
         share/QorGUIPyProxy/docs/guide.md share/QorGUIPyProxy/docs/reference.md \
         share/QorGUIPyProxy/script/gameclient/gui/PyGUIProxy.py; do
    [ -e "$prefix/$f" ] || { echo "missing $f" >&2; exit 1; }
done
# The kit is a package: every module of it is installed, and nothing else.
modules() { (cd "$1" && find qortest -name '*.py' | sed 's/\.py$//' | sort); }
kit=$(modules "$here/../../host/python")
installed=$(modules "$prefix/share/QorGUIPyProxy/python")
[ "$kit" = "$installed" ] \
    || { printf 'the kit installed as\n%s\nnot as\n%s\n' "$installed" "$kit" >&2; exit 1; }
# The stand-in's instrumentation is not part of the GUI's interface.
[ ! -e "$prefix/include/QorGUI/QorSim.h" ] || { echo "QorSim.h installed" >&2; exit 1; }
# The framework and the kit come compiled, .pyc and .pyo.
compiled() { (cd "$1" && find . -name '*.py[co]' -printf '%p %s %T@\n' | sort); }
for f in script/__init__ script/gameclient/__init__ script/gameclient/gui/__init__ \
         script/gameclient/gui/PyGUIProxy script/gameclient/gui/PyWndBaseClass \
         python/qorhost_window $(printf 'python/%s ' $kit); do
    for ext in pyc pyo; do
        [ -e "$prefix/share/QorGUIPyProxy/$f.$ext" ] || { echo "missing $f.$ext" >&2; exit 1; }
    done
done
compiled "$prefix" >"$work/compiled.before"

echo "== find_package(QorGUIPyProxy)"
cmake -S "$here" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
    ${QOR_TOOLCHAIN:+-DCMAKE_TOOLCHAIN_FILE="$QOR_TOOLCHAIN"} \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/cmake-build" >"$work/build.log" || { cat "$work/build.log"; exit 1; }
"$work/cmake-build/tinyhost" | tee "$work/cmake.out"
grep -q "^tinyhost: window [0-9-]* says 'OK'$" "$work/cmake.out"
grep -q "^tinyhost: ok$" "$work/cmake.out"

moved=$work/elsewhere/opt/qor
echo "== the prefix moves to $moved"
mkdir -p "$(dirname "$moved")"
mv "$prefix" "$moved"

echo "== pkg-config QorGUIPyProxy"
pc=$(find "$moved" -name QorGUIPyProxy.pc)
export PKG_CONFIG_PATH="$(dirname "$pc")"
scriptdir=$(pkg-config --variable=scriptdir QorGUIPyProxy)
# shellcheck disable=SC2046,SC2086
"$cxx" -std=c++17 -Wall -Wextra -Werror $flags "-DQOR_PACKAGE_SCRIPT_DIR=\"$scriptdir\"" \
    "$here/main.cpp" -o "$work/tinyhost-pc" $(pkg-config --cflags --libs QorGUIPyProxy)
"$work/tinyhost-pc" | tee "$work/pc.out"
grep -q "^tinyhost: ok$" "$work/pc.out"

echo "== a fresh run of the moved install compiles nothing"
# -v says where each module came from: every script module of the install,
# and every module of qortest, from its compiled file, none compiled from
# source. (Writing stays off: -O would write .pyo files into the system's
# own library.)
for opt in "" -O; do
    (cd "$work" && PYTHONDONTWRITEBYTECODE=1 "$moved/bin/qorhost" -v $opt \
        "$here/check_qorhost.py") >"$work/verbose.out" 2>&1 || { cat "$work/verbose.out"; exit 1; }
    ext=pyc; [ -z "$opt" ] || ext=pyo
    share=$moved/share/QorGUIPyProxy
    for m in script/gameclient/gui/PyGUIProxy script/gameclient/gui/PyWndBaseClass \
             $(printf 'python/%s ' $kit); do
        grep -q "^import [a-zA-Z0-9._]* # precompiled from $share/$m.$ext\$" "$work/verbose.out" \
            || { grep "$share" "$work/verbose.out"; echo "$m not from $m.$ext ($opt)" >&2; exit 1; }
    done
    if grep -E "^import [a-zA-Z0-9._]* # from $moved/|^# wrote |^# can't create" "$work/verbose.out"; then
        echo "the installed scripts were compiled ($opt)" >&2
        exit 1
    fi
done
compiled "$moved" >"$work/compiled.after"
diff "$work/compiled.before" "$work/compiled.after" || { echo "compiled files changed" >&2; exit 1; }

echo "== the moved qorhost"
(cd "$work" && "$moved/bin/qorhost" "$here/check_qorhost.py") | tee "$work/qorhost.out"
grep -q "^qorhost: root window [0-9-]* is bound$" "$work/qorhost.out"
grep -q "^qorhost: scripts from $moved/share/QorGUIPyProxy/script/gameclient/gui$" "$work/qorhost.out"
grep -q "^qorhost: qortest from $moved/share/QorGUIPyProxy/python/qortest$" "$work/qorhost.out"

# The live window's module, where it is built: the moved qorhost loads it
# (and then wants a display) instead of failing to find it.
window=$(find "$moved" -name qorhost_window.so | head -n 1)
if [ -n "$window" ]; then
    echo "== the moved qorhost loads its window module"
    echo 'print 1' >"$work/shown.py"
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$moved/bin/qorhost" --window \
        "$work/shown.py" >"$work/window.out" 2>&1 || true
    cat "$work/window.out"
    grep -q "^qorhost: --window needs a display" "$work/window.out"
fi

echo "== QORHOST_SCRIPT_ROOT names another script root"
cp -r "$moved/share/QorGUIPyProxy" "$work/other-root"
QORHOST_SCRIPT_ROOT="$work/other-root" "$moved/bin/qorhost" "$here/check_qorhost.py" \
    | tee "$work/other.out"
grep -q "^qorhost: scripts from $work/other-root/script/gameclient/gui$" "$work/other.out"

echo "== a game's own script tree, with a qortest test"
cp -r "$here/usergame" "$work/usergame"
(cd "$work/usergame" && "$moved/bin/qorhost" test_mydlg.py) >"$work/user.out" 2>&1 \
    || { cat "$work/user.out"; exit 1; }
cat "$work/user.out"
grep -q "^Ran 2 tests" "$work/user.out"
grep -q "^OK$" "$work/user.out"
echo "== help() shows a function's record, naming the installed reference"
(cd "$work" && "$moved/bin/qorhost" -c "import PyWindowProxy as P; help(P.PyGetQorWndText)") \
    >"$work/help.out" 2>&1 || { cat "$work/help.out"; exit 1; }
grep -q "Answers the window's text\.$" "$work/help.out"
grep -q "See $moved/share/QorGUIPyProxy/docs/reference\.md\.$" "$work/help.out" \
    || { cat "$work/help.out"; exit 1; }
echo "package: ok"
