#!/usr/bin/env python3
"""Writes docs/reference.md and host/python/PyWindowProxy.pyi: every
"PyWindowProxy" function and every script function the library calls, as
their records declare them.

    tools/gen_reference.py            # rewrite both
    tools/gen_reference.py --check    # exit 1 when either is stale
    tools/gen_reference.py --strict   # also fail on a record with a field missing
    tools/gen_reference.py --stdout   # print the reference instead of writing

The records are the ones the library is built from (each function's in
QorPythonGUI/PyWindowProxyMethods.def, each script function's in
QorPythonGUI/ScriptEvents.def), with their words for people beside them
(host/PyWindowProxyProse.def, host/ScriptEventsProse.def), as qorhost
serves them through
qorsim.rows() and qorsim.events_table(): this script runs qorhost
(--qorhost, default build/normal/host/qorhost) on tools/dump_decls.py and
renders what it answers. Nothing here reads C++.
"""

import argparse
import difflib
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "docs", "reference.md")
STUB = os.path.join(ROOT, "host", "python", "PyWindowProxy.pyi")
DUMP = os.path.join(ROOT, "tools", "dump_decls.py")

# A failure constant's answer.
ANS = {"kBadArgs": "`-18`", "kNotFound": "`-17`", "kNone": "`None`", "kZero": "`0`"}
# What each unit of a function's format takes.
UNIT = {
    "i": "int",
    "I": "int, low 32 bits taken unsigned",
    "h": "int, 16 bits signed",
    "b": "int 0..255",
    "l": "int, 32 bits signed",
    "f": "float",
    "s": "str",
    "O": "any object",
}
# What the script receives for each unit of an event's format ("N": a value
# the handler builds, always an unsigned 32-bit one).
EVENT_UNIT = {
    "i": "int",
    "I": "int, or long above 2147483647",
    "b": "int (a bool as 0 or 1)",
    "h": "int with its sign",
    "s": "str, or None for a null text",
    "N": "int, or long above 2147483647 (unsigned 32 bits)",
}
GENERIC_PARSE_LOG = ("`\" %s  %d Line PyArg_ParseTuple ERROR is %s\"` (source file and line, "
                     "the parser's message)")
STUB_TYPES = {"i": "int", "I": "int", "b": "int", "h": "int", "l": "int", "f": "float",
              "s": "str", "O": "Any"}


def text(value):
    """A record's text as the library's bytes mean it (GBK), from JSON's
    one character a byte."""
    if isinstance(value, str):
        return value.encode("latin-1").decode("gbk", errors="replace")
    if isinstance(value, list):
        return [text(v) for v in value]
    if isinstance(value, dict):
        return {k: text(v) for k, v in value.items()}
    return value


def load(qorhost):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "decls.json")
        run = subprocess.run([qorhost, DUMP, path], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT)
        if run.returncode != 0 or not os.path.exists(path):
            sys.stderr.write(run.stdout.decode("latin-1"))
            raise SystemExit("gen_reference: %s could not answer the records" % qorhost)
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    return text(data["rows"]), text(data["events"])


def md(s):
    return s.replace("|", "\\|")


def anchor(name):
    return name.lower()


def params_of(row):
    return [p.strip() for p in row["params"].split(",") if p.strip()]


def code(answer):
    return "`%s`" % answer


def logged(log):
    return "`\"%s\"`" % log if log else "not logged"


def failures(row):
    """(when, answer, log) of each failure, bad arguments first."""
    out = []
    if row["format"] is not None:
        own = row["parse_own"]
        # The common parse line is told once, at the top; a row's own in full.
        out.append(("bad arguments", ANS[row["on_parse"]], "`\"%s\"`" % own if own else None))
    if row["on_missing"] is not None:
        when = "unknown id"
        if row["cls"] != "CQorWnd":
            when = "unknown id, or a window that is not a `%s`" % row["cls"]
        out.append((when, ANS[row["on_missing"]], logged(row["not_found"])))
    for when, answer, log in row["failures"]:
        out.append(("when " + when, code(answer), logged(log)))
    return out


def unknown_answer(row):
    if row["on_missing"] is not None:
        return ANS[row["on_missing"]]
    # A row that looks its windows up itself: its first failure on a window.
    return next((code(a) for _, a, log in row["failures"] if "NULL ==" in log), "—")


def render(rows, events):
    out = []
    w = out.append
    w("# Script reference")
    w("")
    w("<!-- Written by tools/gen_reference.py from the declarations; do not edit. -->")
    w("")
    w('The functions of the built-in module "PyWindowProxy", in registration order, and the '
      'event functions of "script.gameclient.gui.PyGUIProxy" that the library calls.')
    w("")
    w("Every function takes its arguments as one positional tuple and never raises into the "
      "script: a failure is logged and answered with a value. The result codes are long "
      "integers: `-17` (`PYRET_WND_NOT_FOUND`, the id names no registered window of the class "
      "the function serves) and `-18` (`PYRET_BAD_ARGS`, the arguments do not match the "
      "format). A function whose GUI operation gives nothing answers long `0`. Numbers come "
      "back as longs, truth values as `True`/`False` unless the entry says 1/0.")
    w("")
    w("Format units: " + "; ".join("`%s` %s" % (k, v) for k, v in UNIT.items()) + ".")
    w("")
    w("Log messages are quoted as the library writes them, blanks included; the ones with "
      "Chinese text are written GBK-encoded. Arguments that do not match the format are "
      "logged as " + GENERIC_PARSE_LOG + ", unless an entry quotes a line of its own, and "
      "answered with the entry's bad-arguments value.")
    w("")
    w("## Index")
    w("")
    w("| # | Function | Format | Success | Bad arguments | Unknown id |")
    w("|---|---|---|---|---|---|")
    for k, row in enumerate(rows, 1):
        fmt = row["format"]
        w("| %d | [`%s`](#%s) | %s | %s | %s | %s |" % (
            k, row["name"], anchor(row["name"]), "`\"%s\"`" % fmt if fmt is not None else "—",
            md(row["answer"]), ANS[row["on_parse"]] if fmt is not None else "—",
            unknown_answer(row)))
    w("")
    w("## Functions")
    for k, row in enumerate(rows, 1):
        name, fmt = row["name"], row["format"]
        w("")
        w("### %s" % name)
        w("")
        names = params_of(row)
        head = "%d. `%s(%s)`" % (k, name, ", ".join(names) if fmt is not None else "…")
        head += ", format `\"%s\"`" % fmt if fmt is not None else ", arguments not read"
        if row["kind"] == "Fn":
            head += ", window class `%s`" % row["cls"]
        w(head + ".")
        w("")
        w(md(row["summary"]))
        if row["doc"]:
            w("")
            w("Docstring: \"%s\"." % row["doc"])
        w("")
        for p, u in zip(names, fmt or ""):
            if p == "wid" and row["kind"] == "Fn":
                what = "window id of a registered `%s`" % row["cls"]
            else:
                what = UNIT.get(u, u)
            w("- `%s` (`%s`): %s" % (p, u, md(what)))
        w("- Success: %s" % md(row["answer"]))
        for when, ans, log in failures(row):
            said = md(when[0].upper() + when[1:]) + ": " + md(ans)
            w("- " + said + (" — " + md(log) if log else ""))
        if row["note"]:
            w("- Note: %s" % md(row["note"]))
    w("")
    w("## Event functions")
    w("")
    w('The script handler calls these functions of "script.gameclient.gui.PyGUIProxy" with '
      "the window id first. A window that is not registered never reaches the script; a "
      "function that raises has its traceback printed and the error cleared. In both cases "
      "the GUI gets the default answer.")
    w("")
    fired = [ev for ev in events if ev["op"] is not None]
    w("| Function | Operation | Format | The script receives | Back to the GUI |")
    w("|---|---|---|---|---|")
    for ev in fired:
        values = [v.strip() for v in (ev["values"] or "").split(",") if v.strip()]
        w("| [`%s`](#event-%s) | `%s` | %s | %s | %s |" % (
            ev["script"], ev["script"].lower(), ev["op"],
            "`\"%s\"`" % ev["format"] if ev["format"] else "—",
            md(", ".join("`%s`" % v for v in values)) if values else "—", md(ev["back"])))
    for ev in fired:
        values = [v.strip() for v in (ev["values"] or "").split(",") if v.strip()]
        w("")
        w('<a id="event-%s"></a>' % ev["script"].lower())
        w("### Event %s" % ev["script"])
        w("")
        w("`%s` → `%s(%s)`" % (ev["signature"], ev["script"], ", ".join(values)))
        w("")
        for u, v in zip(ev["format"] or "", values):
            w("- `%s` (`%s`): %s" % (v, u, EVENT_UNIT.get(u, u)))
        w("- Back to the GUI: %s" % md(ev["back"]))
        if ev["not_found"]:
            level = " at level %d" % ev["level"] if ev["level"] != 3 else ""
            w("- Window not registered: logged `\"%s\"`%s" % (ev["not_found"], level))
        if ev["failed"]:
            w("- Call failed: logged `\"%s\"`" % ev["failed"])
        if ev["note"]:
            w("- Note: %s" % md(ev["note"]))
    w("")
    others = sorted((ev["script"], ev["format"], ev["caller"]) for ev in events
                    if ev["op"] is None)
    if others:
        w("## Script functions the host's entry points call")
        w("")
        for name, fmt, where in others:
            w('- `%s`, format `"%s"`, from `%s`' % (name, fmt, where))
        w("")
    return "\n".join(out), len(fired)


def render_stub(rows):
    """The stubs script authors' editors read for completion and signatures."""
    out = ['"""Stubs of the built-in module "PyWindowProxy", for editors: completion and',
           "signatures. Written by tools/gen_reference.py from the functions'",
           "declarations (QorPythonGUI/PyWindowProxyMethods.def); do not edit.",
           "",
           "Every function answers a value and never raises: see docs/reference.md.",
           '"""',
           "from typing import Any"]
    for row in rows:
        name, fmt = row["name"], row["format"]
        out += ["", ""]
        names = params_of(row)
        if fmt is None:
            out.append("def %s(*args: Any) -> Any:" % name)
        else:
            if len(names) != len(fmt):
                raise ValueError("%s: %d names for the format %r" % (name, len(names), fmt))
            out.append("def %s(%s) -> Any:" % (name, ", ".join(
                "%s: %s" % (p, STUB_TYPES.get(u, "Any")) for p, u in zip(names, fmt))))
        said = [row["summary"]]
        if row["doc"]:
            said.append(row["doc"] + ".")
        if fmt is not None:
            said.append("Bad arguments: %s." % ANS[row["on_parse"]])
        if row["on_missing"] is not None:
            said.append("Unknown id: %s." % ANS[row["on_missing"]])
        said_text = " ".join(said).replace("`", "")
        out.append('    """%s"""' % said_text if said_text else "    ...")
    return "\n".join(out) + "\n"


def trouble_of(rows, events):
    """Records a reader would find wanting."""
    found = []
    for row in rows:
        for field in ("summary", "answer"):
            if not row[field]:
                found.append("%s: no %s" % (row["name"], field))
        if row["format"] is not None and len(params_of(row)) != len(row["format"]):
            found.append("%s: %d names for the format %r"
                         % (row["name"], len(params_of(row)), row["format"]))
        for when, answer, _ in row["failures"]:
            if not when or not answer:
                found.append("%s: a failure without its when or its answer" % row["name"])
    for ev in events:
        if ev["op"] is not None and not ev["back"]:
            found.append("event %s: nothing said of what goes back" % ev["script"])
        if ev["op"] is not None and ev["format"] and (
                len([v for v in ev["values"].split(",") if v.strip()]) != len(ev["format"])):
            found.append("event %s: a name for each value" % ev["script"])
    return found


def compare(path, new, what):
    try:
        with open(path, encoding="utf-8") as f:
            old = f.read()
    except FileNotFoundError:
        old = ""
    if old == new:
        return True
    rel = os.path.relpath(path, ROOT)
    diff = list(difflib.unified_diff(old.splitlines(), new.splitlines(), rel + " (committed)",
                                     rel + " (from the %s)" % what, lineterm="", n=1))
    print("\n".join(diff[:80]))
    if len(diff) > 80:
        print("... %d more diff lines" % (len(diff) - 80))
    print("gen_reference: %s and the declarations disagree; run tools/gen_reference.py and "
          "commit the result" % rel, file=sys.stderr)
    return False


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="compare with the committed files")
    ap.add_argument("--strict", action="store_true",
                    help="also fail when a record lacks what a reader needs")
    ap.add_argument("--stdout", action="store_true", help="print the reference")
    ap.add_argument("--output", default=OUT)
    ap.add_argument("--qorhost", default=os.path.join(ROOT, "build", "normal", "host", "qorhost"))
    opts = ap.parse_args()

    rows, events = load(opts.qorhost)
    text_out, n_events = render(rows, events)
    text_out += "\n" if not text_out.endswith("\n") else ""
    stub = render_stub(rows)
    trouble = trouble_of(rows, events)
    for t in trouble:
        print("gen_reference: warning: " + t, file=sys.stderr)

    status = 0
    if opts.stdout:
        sys.stdout.write(text_out)
    elif opts.check:
        same = compare(opts.output, text_out, "declarations")
        same = compare(STUB, stub, "declarations") and same
        if same:
            print("gen_reference: docs/reference.md matches the declarations (%d functions, %d "
                  "event functions)" % (len(rows), n_events))
        else:
            status = 1
    else:
        os.makedirs(os.path.dirname(opts.output), exist_ok=True)
        with open(opts.output, "w", encoding="utf-8") as f:
            f.write(text_out)
        with open(STUB, "w", encoding="utf-8") as f:
            f.write(stub)
        print("gen_reference: wrote %s (%d functions, %d event functions)"
              % (os.path.relpath(opts.output, ROOT), len(rows), n_events))
    if opts.strict and trouble:
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
