"""Writes host/python/qorsim.pyi, the stubs of qorhost's module "qorsim" that
script authors' editors read, from the module itself: its functions and
their docstrings ("name(args): what it does"; a docstring without the
name takes no arguments), and its exception classes. Runs inside qorhost:

    qorhost tools/qorsim_stub.py            # rewrite the stubs
    qorhost tools/qorsim_stub.py --check    # exit 1 when they are stale
"""
from __future__ import with_statement  # Python 2.5, the game's interpreter

import keyword
import os
import re
import sys
import types

import qorsim

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "host", "python", "qorsim.pyi")
# The one function whose docstring names another signature than its own.
SIGNATURES = {"excepthook": "type, value, traceback"}
SHOWN = OUT[len(ROOT) + 1:]  # as the messages name it


def stub_params(text):
    """'wid, op, *values', 'path[, title]' or 'wid, (x1, y1)' as annotated
    parameters: a part after '[' has a default, a pair is one parameter."""
    parts, cur, depth, optional, out = [], "", 0, False, []
    for c in text + ",":
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        if c in "[]" and depth == 0:
            if c == "[":
                if cur.strip():  # the part before the bracket is required
                    parts.append((cur.strip(), optional))
                cur = ""
                optional = True
            continue
        if c == "," and depth == 0:
            if cur.strip():
                parts.append((cur.strip(), optional))
            cur = ""
            continue
        cur += c
    for part, opt in parts:
        if part == "*":  # the keywords after it are given by name only
            out.append("*")
            continue
        if "=" in part:  # "force=False": a keyword with a default
            part, opt = part.split("=")[0], True
        star = "*" if part.startswith("*") else ""
        name = "_".join(re.findall(r"\w+", part))
        if keyword.iskeyword(name):
            name += "_"
        out.append("%s%s: Any%s" % (star, name, " = ..." if opt and not star else ""))
    return ", ".join(out)


def render_exception(name, cls):
    """An exception class of the module (qorsim.NotActionable) as a class
    deriving from its built-in base."""
    base = cls.__bases__[0].__name__
    return ["class %s(%s):" % (name, base),
            '    """%s"""' % (cls.__doc__ or "").strip().replace('"', "'")]


def render_constants(name, module):
    """A module of int constants (qorsim.keys) as a class of them: editors
    complete `qorsim.keys.RETURN` as they would the module's attribute."""
    out = ["class %s:" % name, '    """%s"""' % (module.__doc__ or "").strip().replace('"', "'")]
    for const in sorted(n for n in dir(module) if not n.startswith("_")):
        out.append("    %s: int = %d" % (const, getattr(module, const)))
    return out


def render():
    out = ['"""Stubs of qorhost\'s module "qorsim", for editors: completion and',
           "signatures. Written by tools/qorsim_stub.py from the module; do not edit.",
           "",
           (qorsim.__doc__ or "").strip(),
           '"""',
           "from typing import Any"]
    for name in sorted(n for n in dir(qorsim) if not n.startswith("_")):
        value = getattr(qorsim, name)
        if isinstance(value, types.ModuleType):
            out += ["", ""] + render_constants(name, value)
            continue
        if isinstance(value, type) and issubclass(value, BaseException):
            out += ["", ""] + render_exception(name, value)
            continue
        doc = (value.__doc__ or "").strip()
        m = re.match(r"%s\((.*?)\):\s*(.*)$" % re.escape(name), doc, re.S)
        if m:
            params, said = m.group(1), m.group(2)
        else:
            params, said = SIGNATURES.get(name, ""), doc
        out += ["", ""]
        out.append("def %s(%s) -> Any:" % (name, stub_params(params)))
        out.append('    """%s"""' % said.replace('"', "'") if said else "    ...")
    return "\n".join(out) + "\n"


def main():
    text = render()
    if "--check" in sys.argv[1:]:
        try:
            with open(OUT) as f:
                old = f.read()
        except IOError:
            old = ""
        if old != text:
            sys.stdout.write("qorsim_stub: %s and qorsim disagree; run qorhost "
                             "tools/qorsim_stub.py and commit the result\n"
                             % SHOWN)
            return 1
        sys.stdout.write("qorsim_stub: %s matches qorsim\n" % SHOWN)
        return 0
    with open(OUT, "w") as f:
        f.write(text)
    sys.stdout.write("qorsim_stub: wrote %s\n" % SHOWN)
    return 0


if __name__ == "__main__":
    sys.exit(main())
