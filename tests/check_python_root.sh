#!/bin/sh
# Configuring against a QOR_PYTHON_ROOT that is no usable interpreter stops
# with one error that says what is wrong, instead of a build that fails at
# the link or runs against headers of another layout. Each case is a
# made-up prefix:
#   check_python_root.sh SOURCE_DIR
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bits=$(getconf LONG_BIT)

# prefix NAME VERSION_FOLDER PY_VERSION POINTER_BYTES: a prefix with what
# CMake reads of one (headers, library, program, standard library).
prefix() {
    p=$work/$1
    mkdir -p "$p/include/$2" "$p/lib/$2" "$p/bin"
    printf '#define PY_VERSION\t\t"%s"\n' "$3" >"$p/include/$2/patchlevel.h"
    printf '#define SIZEOF_VOID_P %s\n' "$4" >"$p/include/$2/pyconfig.h"
    : >"$p/include/$2/Python.h"
    : >"$p/lib/lib$2.so"
    : >"$p/bin/$2"
}

prefix empty-include python2.5 2.5.6 $((bits / 8))
rm -r "$work/empty-include/include/python2.5"
prefix other-width python2.5 2.5.6 $((bits == 64 ? 4 : 8))
prefix renamed python2.5 2.6.9 $((bits / 8))
prefix no-library python2.5 2.5.6 $((bits / 8))
rm "$work/no-library/lib/libpython2.5.so"
prefix python3 python2.5 3.1.0 $((bits / 8))

status=0
# case PREFIX WORDS...: configuring fails with one error that has the words.
case_() {
    name=$1
    shift
    out=$work/$name.out
    if cmake -S "$src" -B "$work/build-$name" -DQOR_PYTHON_ROOT="$work/$name" >"$out" 2>&1; then
        echo "$name: configured" >&2
        status=1
        return
    fi
    errors=$(grep -c "CMake Error" "$out")
    [ "$errors" -eq 1 ] || { echo "$name: want one error, got $errors" >&2; cat "$out" >&2; status=1; }
    for words in "$@"; do
        tr -s ' \n' ' ' <"$out" | grep -q -- "$words" ||
            { echo "$name: the message does not say \"$words\"" >&2; cat "$out" >&2; status=1; }
    done
    echo "$name: $(grep -A1 "CMake Error" "$out" | tail -n 1 | cut -c1-100)..."
}

case_ empty-include "holds 0 of python2.5" "scripts/python25.sh"
case_ other-width "-byte-pointer Python" "its own width"
case_ renamed "holds the headers of Python 2.6.9"
case_ no-library "libpython2.5.so is missing" "--enable-shared"
case_ python3 "names no Python 2.5 to 2.7"
[ "$status" -eq 0 ] && echo "python-root: each bad prefix is one clear message"
exit $status
