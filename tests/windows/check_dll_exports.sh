#!/bin/sh
# The Windows DLL exports exactly its host interface, each entry under the
# name g++ gives it and again under the name MSVC gives it, both naming the
# same address; it and its two GUI DLLs carry their C++ runtime inside.
# With READOBJ and OBJ (the header compiled for the MSVC ABI, msvc_exports.cpp),
# the MSVC names are also held to those that object's export directives give.
#   check_dll_exports.sh OBJDUMP BINDIR [READOBJ OBJ]
set -eu
objdump=$1
bin=$2
readobj=${3:-}
msvc_obj=${4:-}
lib=$bin/QorGUIPyProxy.dll
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

for dll in QorGUIPyProxy.dll QorGUI.dll QorCommon.dll python25.dll; do
    [ -f "$bin/$dll" ] || fail "$dll is missing from $bin"
done
[ $status -eq 0 ] || exit 1

# GCC name, MSVC name ("-": none; the base-object constructor is g++'s own;
# MSVC's constructor has a body of its own, which answers the object).
pairs=$(cat <<'LIST'
_ZN18PyInintMoudleClass24InitGlobalPyWindowMoudleEv ?InitGlobalPyWindowMoudle@PyInintMoudleClass@@SAHXZ
_ZN18PyInintMoudleClass10InitIOHookEv ?InitIOHook@PyInintMoudleClass@@SAHXZ
_ZN18PyInintMoudleClass4InitEv ?Init@PyInintMoudleClass@@SAXXZ
_ZN18PyInintMoudleClass10SetRootWndEP7CQorWnd ?SetRootWnd@PyInintMoudleClass@@SAXPAVCQorWnd@@@Z
_ZN18PyInintMoudleClass16RegisterProxyWndEP7CQorWnd ?RegisterProxyWnd@PyInintMoudleClass@@SAXPAVCQorWnd@@@Z
_ZN18PyInintMoudleClass18UnRegisterProxyWndEj ?UnRegisterProxyWnd@PyInintMoudleClass@@SAXI@Z
_ZN18PyInintMoudleClass18GetQorWndByPyWndIDEj ?GetQorWndByPyWndID@PyInintMoudleClass@@SAPAVCQorWnd@@I@Z
_ZN18PyInintMoudleClass15CheckWindowInfoEv ?CheckWindowInfo@PyInintMoudleClass@@SAXXZ
_ZN18PyInintMoudleClass11PrintWndNumEv ?PrintWndNum@PyInintMoudleClass@@SAXXZ
_ZN18PyInintMoudleClass5FinitEv ?Finit@PyInintMoudleClass@@SAXXZ
_ZN18PyInintMoudleClassaSERKS_ ??4PyInintMoudleClass@@QAEAAV0@ABV0@@Z
_ZN18PyInintMoudleClass5bInitE ?bInit@PyInintMoudleClass@@0_NA
_ZN14CQorGUIPyProxyC1Ev -
_ZN14CQorGUIPyProxyC2Ev -
- ??0CQorGUIPyProxy@@QAE@XZ
_ZN14CQorGUIPyProxyaSERKS_ ??4CQorGUIPyProxy@@QAEAAV0@ABV0@@Z
_Z15fnQorGUIPyProxyv ?fnQorGUIPyProxy@@YAHXZ
nQorGUIPyProxy ?nQorGUIPyProxy@@3HA
LIST
)

dump=$("$objdump" -p "$lib")
# "NAME RVA" for each exported name: the name table gives each name's index
# into the address table, which gives its address.
exports=$(printf '%s\n' "$dump" | awk '
    /^Export Address Table/ { table = "address"; next }
    /^\[Ordinal\/Name Pointer\] Table/ { table = "names"; next }
    /^$/ { table = "" }
    table == "address" && /Export RVA/ {
        gsub(/[][]/, " "); rva[$1] = $4
    }
    table == "names" && /^\t\[/ {
        line = $0; sub(/^\t\[ */, "", line)
        index_ = line; sub(/\].*/, "", index_)
        name = line; sub(/^[0-9]+\] /, "", name)
        print name, rva[index_ + 0]
    }')
if [ -z "$exports" ]; then
    echo "FAIL: no export table read from $lib"
    exit 1
fi

actual=$(printf '%s\n' "$exports" | awk '{ print $1 }' | LC_ALL=C sort)
expected=$(printf '%s\n' "$pairs" | awk '{ if ($1 != "-") print $1; if ($2 != "-") print $2 }' | LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
    fail "exports differ (- expected, + exported):"
    printf '%s\n' "$expected" >"${TMPDIR:-/tmp}/qor_dll_expected.$$"
    printf '%s\n' "$actual" | diff "${TMPDIR:-/tmp}/qor_dll_expected.$$" - || true
    rm -f "${TMPDIR:-/tmp}/qor_dll_expected.$$"
fi

# The list above against MSVC's own view of the header: a name written by
# hand that MSVC would decorate otherwise is found by no MSVC-built host.
if [ -n "$msvc_obj" ]; then
    from_header=$("$readobj" --coff-directives "$msvc_obj" | grep -o '/EXPORT:"[^"]*"' |
        sed 's|^/EXPORT:"||; s|"$||' | LC_ALL=C sort)
    listed=$(printf '%s\n' "$pairs" | awk '$2 != "-" { print $2 }' | LC_ALL=C sort)
    if [ -z "$from_header" ]; then
        fail "no export directives in $msvc_obj"
    elif [ "$from_header" != "$listed" ]; then
        fail "MSVC names differ (- listed here, + MSVC's from the header):"
        printf '%s\n' "$listed" >"${TMPDIR:-/tmp}/qor_dll_listed.$$"
        printf '%s\n' "$from_header" | diff "${TMPDIR:-/tmp}/qor_dll_listed.$$" - || true
        rm -f "${TMPDIR:-/tmp}/qor_dll_listed.$$"
    fi
fi

# An alias that names another function would let an MSVC-built host call the
# wrong entry point without any error at load time.
rva_of() {
    printf '%s\n' "$exports" | awk -v n="$1" '$1 == n { print $2 }'
}
printf '%s\n' "$pairs" | {
    bad=0
    while read -r gcc msvc; do
        [ "$msvc" != "-" ] && [ "$gcc" != "-" ] || continue
        a=$(rva_of "$gcc")
        b=$(rva_of "$msvc")
        if [ -n "$a" ] && [ -n "$b" ] && [ "$a" != "$b" ]; then
            echo "FAIL: $msvc is at $b, $gcc at $a"
            bad=1
        fi
    done
    exit $bad
} || status=1

# Imports: the interpreter and the two GUI DLLs, and no C++ runtime DLL
# (mingw's are linked in, so nothing of it need lie beside the game).
imports_of() {
    "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z'
}
imports=$(imports_of "$lib")
for need in python25.dll qorgui.dll qorcommon.dll; do
    printf '%s\n' "$imports" | grep -qx "$need" || fail "QorGUIPyProxy.dll does not import $need"
done
for dll in QorGUIPyProxy.dll QorGUI.dll QorCommon.dll; do
    runtime=$(imports_of "$bin/$dll" | grep -E '^(libstdc\+\+-6|libgcc_s_.*|libwinpthread-1)\.dll$' || true)
    [ -z "$runtime" ] || fail "$dll imports the C++ runtime: $(echo $runtime)"
done

if [ $status -eq 0 ]; then
    header=""
    [ -z "$msvc_obj" ] || header=" (MSVC's as it decorates the header)"
    echo "exports: the host interface under both names$header, one address each; imports: $(echo $imports)"
fi
exit $status
