#!/bin/sh
# One interpreter per process: the library names no libpython (it takes the
# interpreter from the program that loads it), and qorhost maps exactly the
# interpreter it was linked with, none when it has it built in, after
# loading the library's module and an extension module of the interpreter.
#   check_one_interpreter.sh LIBRARY QORHOST BUILT_IN(0|1)
set -eu
lib=$1 host=$2 built_in=$3
if readelf -d "$lib" | grep NEEDED | grep -q libpython; then
    echo "$lib names a libpython:"
    readelf -d "$lib" | grep NEEDED
    exit 1
fi
mapped=$(cd / && "$host" -c "
import PyWindowProxy, _ctypes
seen = {}
for line in open('/proc/self/maps'):
    path = line.split()[-1]
    if 'libpython' in path:
        seen[path] = 1
print len(seen)")
want=1
[ "$built_in" = 1 ] && want=0
if [ "$mapped" != "$want" ]; then
    echo "qorhost maps $mapped libpython files, not $want"
    exit 1
fi
echo "one interpreter: the library names none, qorhost maps $mapped libpython"
