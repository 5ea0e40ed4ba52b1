"""Writes the records qorhost holds, qorsim.rows() and qorsim.events_table(),
as JSON to the path given, for tools/gen_reference.py. Runs inside qorhost:

    qorhost tools/dump_decls.py out.json

Texts are bytes as the library logs them; they travel as latin-1, one
character a byte, and the reader takes them back to bytes. Written by hand:
Python 2.5, the game's interpreter, has no json module.
"""
import sys

import qorsim


def text(s):
    out = ['"']
    for c in s:
        if c in '"\\' or not " " <= c <= "~":
            out.append("\\u%04x" % ord(c))
        else:
            out.append(c)
    out.append('"')
    return "".join(out)


def encode(value, out):
    if value is None:
        out.append("null")
    elif value is True or value is False:
        out.append(value and "true" or "false")
    elif isinstance(value, (int, long)):
        out.append(str(value))
    elif isinstance(value, str):
        out.append(text(value))
    elif isinstance(value, dict):
        out.append("{")
        for k, key in enumerate(sorted(value)):
            out.append(k and ", " or "")
            out.append(text(key) + ": ")
            encode(value[key], out)
        out.append("}")
    elif isinstance(value, (list, tuple)):
        out.append("[")
        for k, item in enumerate(value):
            out.append(k and ", " or "")
            encode(item, out)
        out.append("]")
    else:
        raise TypeError("no JSON for %r" % (value,))


parts = []
encode({"rows": qorsim.rows(), "events": qorsim.events_table()}, parts)
f = open(sys.argv[1], "w")
try:
    f.write("".join(parts) + "\n")
finally:
    f.close()
