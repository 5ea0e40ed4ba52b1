#!/usr/bin/env python3
"""Writes docs/reference.md: every "PyWindowProxy" function and every event
function the library calls, read from the code itself.

    tools/gen_reference.py            # rewrite docs/reference.md
    tools/gen_reference.py --check    # exit 1 when docs/reference.md is stale
    tools/gen_reference.py --strict   # also fail on missing or unreadable rows
    tools/gen_reference.py --stdout   # print instead of writing

Sources, all under QorPythonGUI/:
  PyWindowProxyMethods.def     each function's declaration, in registration
                               order
  PythonWndRegFun.cpp,
  PythonOtherWndRegFun.cpp     the rows' bodies (QOR_FN, QOR_FN_RAW) and
                               the hand-written functions
  ScriptEvents.def             the names the binding fetches
  CWndPyHandler.cpp            the event operations that call them
and the GUI headers under qorgui/include/QorGUI/ for the parameters of the
operations that the forwarders hand events back to.

The reference is never edited by hand: a row's answers come from its
failure constants and from the answer helpers its body returns.
"""

import argparse
import difflib
import keyword
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "QorPythonGUI")
GUI_HEADERS = [
    os.path.join(ROOT, "qorgui", "include", "QorGUI", "QorWnd.h"),
    os.path.join(ROOT, "qorgui", "include", "QorGUI", "QorControls.h"),
]
ROW_FILES = ["PythonWndRegFun.cpp", "PythonOtherWndRegFun.cpp"]
DECLS = {}  # name -> declaration, filled by main
OUT = os.path.join(ROOT, "docs", "reference.md")

# ---------------------------------------------------------------- lexing


def skip_literal(text, i):
    """Index after the string or char literal that starts at i."""
    quote = text[i]
    i += 1
    while i < len(text):
        c = text[i]
        if c == "\\":
            i += 2
            continue
        if c == quote:
            return i + 1
        i += 1
    raise ValueError("unterminated literal")


def skip_comment(text, i):
    """Index after the comment at i, or i when none starts there."""
    if text.startswith("//", i):
        j = text.find("\n", i)
        return len(text) if j < 0 else j
    if text.startswith("/*", i):
        j = text.find("*/", i + 2)
        return len(text) if j < 0 else j + 2
    return i


def strip_comments(text):
    out = []
    i = 0
    while i < len(text):
        j = skip_comment(text, i)
        if j != i:
            out.append(" ")
            i = j
            continue
        if text[i] in "\"'":
            j = skip_literal(text, i)
            out.append(text[i:j])
            i = j
            continue
        out.append(text[i])
        i += 1
    return "".join(out)


PAIRS = {"(": ")", "[": "]", "{": "}"}


def matching(text, i):
    """Index of the bracket that closes the one at i."""
    stack = [PAIRS[text[i]]]
    i += 1
    while i < len(text):
        j = skip_comment(text, i)
        if j != i:
            i = j
            continue
        c = text[i]
        if c in "\"'":
            i = skip_literal(text, i)
            continue
        if c in PAIRS:
            stack.append(PAIRS[c])
        elif c in ")]}":
            if c != stack.pop():
                raise ValueError("unbalanced %r" % c)
            if not stack:
                return i
        i += 1
    raise ValueError("unclosed bracket")


def split_top(text, sep=","):
    """Splits at separators outside brackets and literals."""
    parts, depth, start, i = [], 0, 0, 0
    while i < len(text):
        j = skip_comment(text, i)
        if j != i:
            i = j
            continue
        c = text[i]
        if c in "\"'":
            i = skip_literal(text, i)
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == sep and depth == 0:
            parts.append(text[start:i].strip())
            start = i + 1
        i += 1
    tail = text[start:].strip()
    if tail or parts:
        parts.append(tail)
    return parts


ESCAPES = {"n": b"\n", "t": b"\t", "r": b"\r", "0": b"\0", "\\": b"\\", '"': b'"', "'": b"'"}


def c_string(expr):
    """The bytes of a run of adjacent C string literals, or None for nullptr."""
    expr = expr.strip()
    if expr in ("nullptr", "NULL", "0"):
        return None
    out = bytearray()
    i = 0
    while i < len(expr):
        if expr[i].isspace():
            i += 1
            continue
        if expr[i] != '"':
            raise ValueError("not a string literal: %s" % expr)
        j = skip_literal(expr, i)
        body = expr[i + 1 : j - 1]
        k = 0
        while k < len(body):
            c = body[k]
            if c != "\\":
                out += c.encode("latin-1")
                k += 1
                continue
            n = body[k + 1]
            if n == "x":
                m = re.match(r"[0-9a-fA-F]+", body[k + 2 :])
                out.append(int(m.group(0), 16) & 0xFF)
                k += 2 + len(m.group(0))
            elif n in "01234567" and re.match(r"[0-7]{1,3}", body[k + 1 :]).group(0) != "0":
                m = re.match(r"[0-7]{1,3}", body[k + 1 :])
                out.append(int(m.group(0), 8) & 0xFF)
                k += 1 + len(m.group(0))
            else:
                out += ESCAPES.get(n, n.encode("latin-1"))
                k += 2
        i = j
    return bytes(out)


def gbk(data):
    return data.decode("gbk", errors="replace")


def is_string_run(expr):
    return bool(re.fullmatch(r'\s*("(?:[^"\\]|\\.)*"\s*)+', expr))


# ---------------------------------------------------------------- answers

RESULT_CODES = {"PYRET_WND_NOT_FOUND": "-17", "PYRET_BAD_ARGS": "-18"}
ANS = {"kBadArgs": "`-18`", "kNotFound": "`-17`", "kNone": "`None`", "kZero": "`0`"}
TYPE_WORDS = {"unsigned", "signed", "char", "short", "int", "long", "float", "double", "bool",
              "const", "auto", "void"}


def squeeze(code):
    return re.sub(r"\s+", " ", code).strip()


def short(code, limit=60):
    """Code for a table cell: long call argument lists become (…)."""
    code = squeeze(code)
    if len(code) <= limit:
        return code
    out, i = [], 0
    while i < len(code):
        if code[i] == "(":
            j = matching(code, i)
            inner = code[i + 1 : j]
            out.append("(" + (short(inner, limit // 2) if len(inner) <= limit // 2 else "…") + ")")
            i = j + 1
            continue
        if code[i] in "\"'":
            j = skip_literal(code, i)
            out.append(code[i:j])
            i = j
            continue
        out.append(code[i])
        i += 1
    return "".join(out)


def call_of(expr):
    """(name, argument list) of `name(args)` spanning the whole expression."""
    expr = expr.strip()
    m = re.match(r"([A-Za-z_][\w:]*(?:<[^<>]*>)?)\s*\(", expr)
    if not m:
        return None, None
    start = m.end() - 1
    try:
        end = matching(expr, start)
    except ValueError:
        return None, None
    if expr[end + 1 :].strip():
        return None, None
    return m.group(1), expr[start + 1 : end]


class Program:
    """The helper functions and locals a body may return through."""

    def __init__(self, text):
        self.text = strip_comments(text)
        self.helpers = {}
        for m in re.finditer(
            r"^(?:inline\s+|static\s+)?PyObject\*\s+(?:qorapi::)?(\w+)\s*\(([^;{)]*)\)\s*\{",
            self.text,
            re.M,
        ):
            start = m.end() - 1
            self.helpers[m.group(1)] = self.text[start + 1 : matching(self.text, start)]


class Answer:
    def __init__(self, text, kind):
        self.text = text  # markdown
        self.kind = kind  # "code" for a failure constant, "value" otherwise


def describe(expr, body, prog, depth=0):
    """What a returned expression gives the script, in words."""
    expr = squeeze(expr)
    name, args = call_of(expr)
    base = name.split("::")[-1] if name else None
    arg = squeeze(args) if args is not None else ""
    if base == "Long":
        if arg in RESULT_CODES:
            return Answer("`%s`" % RESULT_CODES[arg], "code")
        if re.fullmatch(r"-?\d+", arg):
            return Answer("`%s`" % arg, "value")
        return Answer("long `%s`" % short(arg), "value")
    if base == "Zero":
        return Answer("`0`", "value")
    if base == "None":
        return Answer("`None`", "value")
    if base == "ULong":
        return Answer("long `%s`, unsigned 32 bits" % short(arg), "value")
    if base == "Bool":
        if arg in ("true", "false"):
            return Answer("`%s`" % ("True" if arg == "true" else "False"), "value")
        return Answer("`True`/`False` `%s`" % short(arg), "value")
    if base == "Long01":
        if arg in ("true", "false"):
            return Answer("`%s`" % ("1" if arg == "true" else "0"), "value")
        return Answer("long `1`/`0` `%s`" % short(arg), "value")
    if base == "Str":
        return Answer("str `%s`" % short(arg), "value")
    if base == "Float":
        return Answer("float `%s`" % short(arg), "value")
    if base == "WndId":
        return Answer("long: id of `%s`, `0` for none (not adopted)" % short(arg), "value")
    if base == "AdoptedId":
        parts = split_top(arg)
        order = parts[1].split("::")[-1] if len(parts) > 1 else ""
        how = {"HandlerFirst": "handler installed first",
               "OnlyWhenNew": "left alone when already registered"}.get(order, order)
        return Answer("long: id of `%s`, adopted (%s); `0` for none" % (short(parts[0]), how),
                      "value")
    if base == "RectObject" or (base and "Rect" in base and base in prog.helpers
                                and "RectObject" in prog.helpers[base]):
        return Answer("rectangle (`CreateNewRECT`: `_left`, `_top`, `_right`, `_bottom`); "
                      "`None` when the factory fails", "value")
    if base == "PosObject":
        return Answer("position (`CreateNewPos`: `_x`, `_y`) of `%s`; `None` when the factory "
                      "fails" % short(arg), "value")
    if base == "NodeHandle":
        parts = split_top(arg)
        node = parts[1] if len(parts) > 1 else arg
        return Answer("node handle of `%s` (a 32-bit int, `0` for none)" % short(node), "value")
    if base == "Answer":
        return Answer(ANS.get(arg, "`%s`" % arg), "code")
    if base and base in prog.helpers and depth < 4:
        # A helper of the file: its last return is its answer, the others
        # are answers on its own failures.
        rets = returns(prog.helpers[base])
        kept = [r for r in rets if r.expr not in ("nullptr", "NULL")]
        if kept:
            main = describe(kept[-1].expr, prog.helpers[base], prog, depth + 1)
            others = []
            for r in kept[:-1]:
                a = describe(r.expr, prog.helpers[base], prog, depth + 1)
                others.append(a.text + (" (logged `\"%s\"`)" % r.log if r.log else ""))
            text = main.text
            if "`" not in text:
                text += " `%s`" % short(expr)
            if others:
                text += "; " + ", ".join(others) + " on failure"
            return Answer(text, main.kind)
    if re.fullmatch(r"\w+", expr):
        # A local: say what made it.
        m = re.search(r"PyObject\*\s+%s\s*=\s*([^;]+);" % re.escape(expr), body)
        if m:
            made = squeeze(m.group(1))
            if made.startswith("PyList_New"):
                return Answer("list", "value")
            if made.startswith("PyTuple_New"):
                return Answer("tuple", "value")
            if "GetPyRectObject" in made:
                return Answer("rectangle (`CreateNewRECT`)", "value")
            if "GetPyPosObject" in made:
                return Answer("position (`CreateNewPos`)", "value")
    return Answer("`%s`" % short(expr), "value")


class Return:
    def __init__(self, expr, cond, log, top):
        self.expr = expr
        self.cond = cond  # condition of the enclosing if, or None
        self.log = log  # a log message written on the way, or None
        self.top = top  # at the top level of the body


def returns(body):
    """The return statements of a function body, with their if conditions
    and the log message written in the same block before them."""
    body = strip_comments(body)
    out = []
    i = 0

    def walk(seg, base_cond, top):
        i = 0
        block_log = None
        while i < len(seg):
            if seg[i] in "\"'":
                i = skip_literal(seg, i)
                continue
            m = re.match(r"\bif\s*\(", seg[i:]) if (i == 0 or not seg[i - 1].isalnum()) else None
            if m:
                cs = i + m.end() - 1
                ce = matching(seg, cs)
                cond = squeeze(seg[cs + 1 : ce])
                j = ce + 1
                while j < len(seg) and seg[j].isspace():
                    j += 1
                if j < len(seg) and seg[j] == "{":
                    be = matching(seg, j)
                    walk(seg[j + 1 : be], cond, False)
                    i = be + 1
                else:
                    be = seg.find(";", j)
                    walk(seg[j : be + 1], cond, False)
                    i = be + 1
                continue
            m = re.match(r"QorCommon::QorLog\s*\(", seg[i:])
            if m:
                cs = i + m.end() - 1
                ce = matching(seg, cs)
                parts = split_top(seg[cs + 1 : ce])
                if len(parts) > 1 and is_string_run(parts[1]):
                    block_log = gbk(c_string(parts[1]))
                i = ce + 1
                continue
            m = re.match(r"\breturn\b", seg[i:]) if (i == 0 or not seg[i - 1].isalnum()) else None
            if m:
                j = i + m.end()
                k = j
                while seg[k] != ";":
                    if seg[k] in "([{":
                        k = matching(seg, k)
                    elif seg[k] in "\"'":
                        k = skip_literal(seg, k) - 1
                    k += 1
                out.append(Return(squeeze(seg[j:k]), base_cond, block_log, top))
                i = k + 1
                continue
            if seg[i] == "{":
                be = matching(seg, i)
                walk(seg[i + 1 : be], base_cond, False)
                i = be + 1
                continue
            i += 1

    walk(body, None, True)
    return out


# ---------------------------------------------------------------- rows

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


class Param:
    def __init__(self, ctype, name):
        self.ctype = ctype
        self.name = name


def parse_params(text):
    params = []
    for p in split_top(text):
        if not p or p == "void":
            continue
        p = re.sub(r"\s*=.*$", "", p)
        tokens = re.findall(r"[A-Za-z_][\w:]*|[&*]|\.\.\.", p)
        words = [t for t in tokens if t not in ("&", "*")]
        name = None
        if len(words) >= 2 and words[-1] not in TYPE_WORDS and tokens[-1] == words[-1]:
            name = words[-1]
            ctype = squeeze(p[: p.rfind(name)])
        else:
            ctype = squeeze(p)
        params.append(Param(ctype, name))
    return params


class Row:
    def __init__(self, name):
        self.name = name
        self.form = None  # QOR_FN, QOR_FN_RAW, hand-written
        self.file = None
        self.line = 0
        self.section = ""
        self.notes = []
        self.fmt = None
        self.wnd_class = None
        self.args = []  # (name, unit, ctype)
        self.success = None
        self.failures = []  # (when, answer, log)
        self.problem = None


def header_params():
    """Operation name -> (class, params) of the GUI's classes."""
    ops = {}
    for path in GUI_HEADERS:
        text = strip_comments(read(path))
        for cm in re.finditer(r"class\s+(?:QORGUI_API\s+)?(\w+)[^;{]*\{", text):
            start = cm.end() - 1
            body = text[start + 1 : matching(text, start)]
            for m in re.finditer(r"(?:virtual\s+)?[\w:<>\*&\s]+?\b(\w+)\s*\(([^()]*)\)", body):
                ops[(cm.group(1), m.group(1))] = parse_params(m.group(2))
    return ops


def comment_block(lines, index):
    """The // lines right above line `index` (0-based), without headings."""
    notes = []
    k = index - 1
    while k >= 0 and lines[k].strip().startswith("//"):
        line = lines[k].strip()[2:].strip()
        if line.startswith("===="):
            break
        notes.insert(0, line)
        k -= 1
    return " ".join(notes)


def parse_rows(files, names, ops):
    rows = {}
    for fname in files:
        path = os.path.join(SRC, fname)
        raw = read(path)
        prog = Program(raw)
        lines = raw.split("\n")
        line_starts = [0]
        for ln in lines:
            line_starts.append(line_starts[-1] + len(ln) + 1)

        def line_of(pos):
            lo, hi = 0, len(line_starts) - 1
            while lo < hi:
                mid = (lo + hi + 1) // 2
                if line_starts[mid] <= pos:
                    lo = mid
                else:
                    hi = mid - 1
            return lo

        section = ""
        heads = [(m.start(), m.group(1).strip())
                 for m in re.finditer(r"^// ====\s*(.*?)\s*====\s*$", raw, re.M)]

        def section_at(pos):
            s = ""
            for p, h in heads:
                if p < pos:
                    s = h
            return s

        for m in re.finditer(r"^(QOR_FN(?:_RAW)?)\s*\(", raw, re.M):
            start = m.end() - 1
            end = matching(raw, start)
            parts = split_top(raw[start + 1 : end])
            row = Row(parts[0])
            row.form = m.group(1)
            row.file = "QorPythonGUI/" + fname
            row.line = line_of(m.start()) + 1
            row.section = section_at(m.start())
            row.notes = comment_block(lines, line_of(m.start()))
            try:
                fill_macro_row(row, parts, ops, prog)
            except (ValueError, IndexError, AttributeError) as e:
                row.problem = "cannot read the row: %s" % e
            if row.name in rows:
                rows[row.name].problem = "defined twice"
            rows[row.name] = row
        for m in re.finditer(r"^PyObject\*\s+(Py\w+)\s*\(\s*PyObject\*\s*\w*\s*,\s*PyObject\*\s*(\w*)\s*\)\s*\{",
                             raw, re.M):
            if m.group(1) not in names:
                continue
            start = m.end() - 1
            body = raw[start + 1 : matching(raw, start)]
            row = Row(m.group(1))
            row.form = "hand-written"
            row.file = "QorPythonGUI/" + fname
            row.line = line_of(m.start()) + 1
            row.section = section_at(m.start())
            row.notes = comment_block(lines, line_of(m.start()))
            fill_hand_row(row, body, m.group(2), prog)
            if row.name in rows:
                rows[row.name].problem = "defined twice"
            rows[row.name] = row
    return rows


def lambda_parts(body):
    """(params, statements) of a lambda expression."""
    body = body.strip()
    if not body.startswith("["):
        return None
    ce = matching(body, 0)
    ps = body.index("(", ce)
    pe = matching(body, ps)
    bs = body.index("{", pe)
    be = matching(body, bs)
    return parse_params(body[ps + 1 : pe]), body[bs + 1 : be]


def parse_fail_log(own):
    if own is None:
        return "`\" %s  %d Line PyArg_ParseTuple ERROR is %s\"`", True
    return "`\"%s\"`" % gbk(own), False


def fill_macro_row(row, parts, ops, prog):
    form = row.form
    decl = DECLS[row.name]
    body = ",".join(parts[1:])
    fmt, on_parse = decl["fmt"], decl["on_parse"]
    parse_own = literal_or_none(decl["parse_own"])
    if form == "QOR_FN":
        on_missing = decl["on_missing"]
        not_found = gbk(c_string(decl["not_found"]))
    else:
        on_missing = None
        not_found = None
    row.fmt = gbk(c_string(fmt))
    log, generic = parse_fail_log(parse_own)
    row.failures.append(("bad arguments", ANS.get(on_parse, on_parse),
                         log + (" (source file and line, the parser's message)" if generic else "")))

    fwd = re.fullmatch(r"\s*(?:forward_rows::)?Forwarded<&(\w+)::(\w+)>\s*\{\s*\}\s*", body)
    lam = lambda_parts(body)
    units = list(row.fmt)
    if fwd:
        cls, op = fwd.group(1), fwd.group(2)
        row.wnd_class = cls
        params = ops.get((cls, op))
        if params is None:
            raise ValueError("no declaration of %s::%s in the GUI headers" % (cls, op))
        row.args = [("wid", units[0], cls)] + [
            (p.name or "value%d" % k, units[k + 1], p.ctype) for k, p in enumerate(params)]
        row.success = Answer("`None`, after `%s::%s` has run" % (cls, op), "value")
        stmts = ""
    elif lam:
        params, stmts = lam
        if form == "QOR_FN_RAW":
            row.args = [(p.name or "unused%d" % k, units[k], p.ctype) for k, p in enumerate(params)]
            row.args[0] = (row.args[0][0], row.args[0][1], row.args[0][2])
        else:
            row.wnd_class = re.sub(r"[&\s]|const", "", params[0].ctype)
            row.args = [("wid", units[0], row.wnd_class)] + [
                (p.name or "(ignored)", units[k + 1], p.ctype) for k, p in enumerate(params[1:])]
    else:
        raise ValueError("the body is neither a lambda nor a forwarder")

    if not_found is not None:
        when = "unknown id"
        if row.wnd_class and row.wnd_class != "CQorWnd":
            when = "unknown id, or a window that is not a `%s`" % row.wnd_class
        row.failures.append((when, ANS.get(on_missing, on_missing), "`\"%s\"`" % not_found))
    if lam:
        settle_returns(row, returns(stmts), stmts, prog)


def settle_returns(row, rets, body, prog):
    kept = [r for r in rets if r.expr not in ("nullptr", "NULL")]
    for r in kept:
        # `if (!w) return ...` after `w = Lookup(id, "... ERROR ...")`: the
        # lookup helper logged that message.
        m = re.fullmatch(r"!(\w+)", r.cond or "")
        if m and not r.log:
            init = re.search(r"\b%s\s*=\s*([^;]*);" % m.group(1), strip_comments(body))
            lit = init and re.search(r'"(?:[^"\\]|\\.)*"(?:\s*"(?:[^"\\]|\\.)*")*', init.group(1))
            if lit and re.search(r"ERROR|Error", lit.group(0)):
                r.log = gbk(c_string(lit.group(0)))
    fails, plain = [], []
    for r in kept:
        a = describe(r.expr, body, prog)
        if a.kind == "code" or r.log:
            fails.append((r, a))
        else:
            plain.append((r, a))
    if not plain:
        row.problem = "no success answer found"
        return
    row.success = plain[-1][1]
    for r, a in fails + plain[:-1]:
        if r.cond:
            when = "`%s`" % r.cond
        else:
            # A return after early ones: taken when none of their tests held.
            before = [p.cond for p in kept[: kept.index(r)] if p.cond]
            when = " and ".join("not `%s`" % c for c in before) if before else "otherwise"
        row.failures.append((when, a.text, "`\"%s\"`" % r.log if r.log else "not logged"))


def fill_hand_row(row, body, argname, prog):
    body_nc = strip_comments(body)
    m = re.search(r'PyArg_ParseTuple\s*\(\s*\w+\s*,\s*("(?:[^"\\]|\\.)*")', body_nc)
    if m:
        row.fmt = gbk(c_string(m.group(1)))
        row.args = [("value%d" % k, u, UNIT.get(u, u)) for k, u in enumerate(row.fmt)]
    else:
        row.fmt = None
        row.args = []
    settle_returns(row, returns(body), body, prog)


# ---------------------------------------------------------------- events


# What the script receives for each unit of an event's format.
EVENT_UNIT = {
    "i": "int",
    "I": "int, or long above 2147483647",
    "b": "int (a bool as 0 or 1)",
    "h": "int with its sign",
    "s": "str, or None for a null text",
}
# Objects the handler builds for a value, by the helper that builds them.
BUILT = {"U32": "int, or long above 2147483647 (unsigned 32 bits)"}


class Event:
    def __init__(self, script, member):
        self.script = script
        self.member = member
        self.op = None
        self.ret = None
        self.fmt = None
        self.values = []
        self.kinds = []
        self.params = []
        self.not_found = None
        self.failed = None
        self.level = None
        self.back = None
        self.notes = ""
        self.problem = None


def event_text_macro(text):
    """Not-found text, failed text and level of QOR_EVENT_TEXT(OP), as a
    function of OP."""
    m = re.search(r"#define\s+QOR_EVENT_TEXT\((\w+)\)((?:[^\n]*\\\n)*[^\n]*)", text)
    if not m:
        return None
    arg = m.group(1)
    body = m.group(2).replace("\\\n", " ")
    bs = body.index("{")
    parts = split_top(body[bs + 1 : matching(body, bs)])

    def expand(op):
        texts = [gbk(c_string(re.sub(r"#\s*" + arg + r"\b", '"%s"' % op, p))) for p in parts[:2]]
        return texts[0], texts[1], parts[2].strip()

    return expand


def clean_value(v):
    v = squeeze(v)
    for _ in range(3):
        v = re.sub(r"^(?:int|unsigned|Py_ssize_t|short)\((.*)\)$", r"\1", v)
        v = re.sub(r"^reinterpret_cast<[^<>]+>\((.*)\)$", r"\1 (address)", v)
        v = re.sub(r"^static_cast<[^<>]+>\((.*)\)$", r"\1", v)
        v = re.sub(r"^\w+\{(.*)\}$", r"\1", v)
    return v


def parse_events(path):
    raw = read(path)
    text = strip_comments(raw)
    lines = raw.split("\n")
    table = strip_comments(read(os.path.join(SRC, "ScriptEvents.def")))
    contract = [(script, "m_p" + script) for script in
                re.findall(r"QOR_(?:EVENT\(\w+,|SCRIPT_FN\()\s*(\w+)\s*\)", table)]
    expand = event_text_macro(text)
    defs = {}
    for dm in re.finditer(r"^([\w:<>]+)\s+CWndPyHandler::(On\w+)\s*\(([^)]*)\)\s*\{", raw, re.M):
        bs = dm.end() - 1
        be = matching(raw, bs)
        defs[dm.group(2)] = (dm.group(1), parse_params(dm.group(3)), raw[bs + 1 : be],
                             raw[: dm.start()].count("\n"))
    events = []
    for script, member in contract:
        ev = Event(script, member)
        events.append(ev)
        for op, (ret, params, body, lineno) in defs.items():
            if re.search(r"\b%s\b" % member, body):
                ev.op, ev.ret, ev.params = op, ret, params
                notes = [comment_block(lines, lineno)]
                notes += [c.strip()[2:].strip() for c in body.split("\n")
                          if c.strip().startswith("//")]
                ev.notes = " ".join(n for n in notes if n)
                fill_event(ev, strip_comments(body), expand)
                break
        if ev.op is None:
            # Bound by name, called by an operation that does nothing, or by
            # the host's entry points.
            op = script
            if op in defs or op.replace("Msg", "msg") in defs:
                key = op if op in defs else op.replace("Msg", "msg")
                ret, params, body, lineno = defs[key]
                ev.op, ev.ret, ev.params = key, ret, params
                ev.notes = comment_block(lines, lineno)
                if not strip_comments(body).strip():
                    ev.back = "not called: the operation does nothing"
    return events


def fill_event(ev, body, expand):
    m = re.search(r"\b(Fire|FireCommon)\s*\(", body)
    if not m:
        ev.problem = "no Fire call"
        return
    cs = m.end() - 1
    parts = split_top(body[cs + 1 : matching(body, cs)])
    if m.group(1) == "Fire":
        text_arg, fn, fmt, values = parts[0], parts[2], parts[3], parts[4:]
    else:
        text_arg, fn, fmt, values = parts[0], parts[1], parts[2], parts[3:]
    ev.fmt = gbk(c_string(fmt))
    ev.values = [clean_value(v) for v in values]
    # What each value arrives as: by its unit, or by the object the handler
    # builds for it and hands over with "N".
    ev.kinds = []
    for unit, v in zip(ev.fmt, values):
        built = re.match(r"\s*(\w+)\s*\{", v)
        if unit == "N" and built:
            ev.kinds.append(BUILT.get(built.group(1), "object made by `%s`" % built.group(1)))
        else:
            ev.kinds.append(EVENT_UNIT.get(unit, unit))
    tm = re.match(r"QOR_EVENT_TEXT\((\w+)\)", text_arg)
    if tm and expand:
        ev.not_found, ev.failed, ev.level = expand(tm.group(1))
    else:
        km = re.search(r"EventText\s+%s\s*\{" % re.escape(text_arg), body)
        if km:
            ks = km.end() - 1
            tp = split_top(body[ks + 1 : matching(body, ks)])
            ev.not_found, ev.failed, ev.level = gbk(c_string(tp[0])), gbk(c_string(tp[1])), tp[2]
    ev.back = event_back(ev, body)


def event_back(ev, body):
    ret = ev.ret
    if ret == "void":
        return "nothing"
    if ret == "bool" and re.search(r"return\s+ResultOr0\(.*\)\s*!=\s*0", body, re.S):
        return ("`true` when the result as an int is not `0` (`None` counts as `-1`); `false` "
                "when the window is not registered or the call fails")
    if re.search(r"return\s+ResultOr0\(", body):
        return ("the result as an int (`-1` when it is not an integer or out of range); `0` when "
                "the window is not registered or the call fails")
    parts = []
    attrs = dict(re.findall(r"(\w+)\s*=\s*AttrInt32\(\s*res\.r\s*,\s*\"(\w+)\"\s*\)", body))
    names = {"!res.found": "window not registered", "!res.r": "call failed"}
    for r in returns(body):
        expr = r.expr
        for local, attr in attrs.items():
            expr = re.sub(r"\b%s\b" % local, "`%s`" % attr, expr)
        if r.cond:
            parts.append("%s: `%s`" % (names.get(r.cond, "`%s`" % r.cond), expr.strip("`")))
        else:
            parts.append("otherwise %s of the result (`-1` for a missing or non-integer one)"
                         % expr.replace("TPos{", "(").replace("}", ")"))
    return "; ".join(parts)


# ---------------------------------------------------------------- output


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1")


def md(text):
    return text.replace("|", "\\|")


DECL_FIELDS = ["name", "doc", "kind", "cls", "fmt", "params", "on_parse", "on_missing",
               "not_found", "parse_own", "summary"]


def declarations():
    """Each function's declaration (PyWindowProxyMethods.def), in order."""
    text = strip_comments(read(os.path.join(SRC, "PyWindowProxyMethods.def")))
    out = []
    for m in re.finditer(r"^QOR_ROW\(", text, re.M):
        start = m.end() - 1
        parts = split_top(text[start + 1 : matching(text, start)])
        out.append(dict(zip(DECL_FIELDS, [p.strip() for p in parts])))
    return out


def literal_or_none(token):
    return None if token == "nullptr" else c_string(token)


def anchor(name):
    return name.lower()


def render(order, rows, events):
    docs = dict((d["name"], gbk(c_string(d["doc"]))) for d in declarations())
    summaries = dict((d["name"], gbk(c_string(d["summary"]))) for d in declarations())
    summaries_params = dict((d["name"], gbk(c_string(d["params"]))) for d in declarations())
    out = []
    w = out.append
    w("# Script reference")
    w("")
    w("<!-- Written by tools/gen_reference.py from the code; do not edit. -->")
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
      "Chinese text are written GBK-encoded.")
    w("")
    missing = [n for n, _ in order if n not in rows]
    if missing:
        w("**Not written yet (%d):** %s" % (len(missing), ", ".join("`%s`" % n for n in missing)))
        w("")
    w("## Index")
    w("")
    w("| # | Function | Format | Success | Bad arguments | Unknown id |")
    w("|---|---|---|---|---|---|")
    for k, (name, _) in enumerate(order, 1):
        row = rows.get(name)
        if row is None:
            w("| %d | `%s` | — | not written yet | | |" % (k, name))
            continue
        bad = next((a for wh, a, _ in row.failures if wh == "bad arguments"), "—")
        unk = next((a for wh, a, _ in row.failures if wh.startswith("unknown id")), None)
        if unk is None:
            # A row that looks its windows up itself: its first logged failure.
            unk = next((a for wh, a, log in row.failures[1:] if "NULL ==" in log), "—")
        w("| %d | [`%s`](#%s) | %s | %s | %s | %s |" % (
            k, name, anchor(name), "`\"%s\"`" % row.fmt if row.fmt is not None else "—",
            md(row.success.text if row.success else "?"), bad, unk))
    w("")
    w("## Functions")
    for k, (name, doc) in enumerate(order, 1):
        row = rows.get(name)
        w("")
        w("### %s" % name)
        w("")
        if row is None:
            w("%d. Not written yet." % k)
            continue
        # The arguments by the names their declaration gives them.
        declared = [p.strip() for p in summaries_params[name].split(",") if p.strip()]
        if len(declared) == len(row.args):
            row.args = [(n,) + tuple(a[1:]) for n, a in zip(declared, row.args)]
        sig = ", ".join(a[0] for a in row.args) if row.fmt is not None else "…"
        head = "%d. `%s(%s)`" % (k, name, sig)
        if row.fmt is not None:
            head += ", format `\"%s\"`" % row.fmt
        else:
            head += ", arguments not read"
        if row.wnd_class:
            head += ", window class `%s`" % row.wnd_class
        head += ". %s, `%s`." % (row.section or "—", row.file)
        w(head)
        w("")
        w(md(summaries[name]))
        if docs.get(name):
            w("")
            w("Docstring: \"%s\"." % docs[name])
        w("")
        for a in row.args:
            if a[0] == "wid" and row.wnd_class:
                what = "window id of a registered `%s`" % a[2]
            else:
                what = "%s → `%s`" % (UNIT.get(a[1], a[1]), a[2])
            w("- `%s` (`%s`): %s" % (a[0], a[1], md(what)))
        w("- Success: %s" % (md(row.success.text) if row.success else "?"))
        for when, ans, log in row.failures:
            w("- %s: %s — %s" % (md(when[0].upper() + when[1:]) if not when.startswith("`")
                                 else "When " + md(when), md(ans), md(log)))
        if row.notes:
            w("- Note: %s" % md(row.notes))
        if row.problem:
            w("- **Unread:** %s" % row.problem)
    w("")
    w("## Event functions")
    w("")
    w('The script handler calls these functions of "script.gameclient.gui.PyGUIProxy" with '
      "the window id first. A window that is not registered never reaches the script; a "
      "function that raises has its traceback printed and the error cleared. In both cases "
      "the GUI gets the default answer.")
    w("")
    w("| Function | Operation | Format | The script receives | Back to the GUI |")
    w("|---|---|---|---|---|")
    names_done = 0
    for ev in events:
        if ev.member in ("m_pCheckWndListLen", "m_pSetPyRootWnd"):
            continue
        names_done += 1
        w("| [`%s`](#event-%s) | `%s` | %s | %s | %s |" % (
            ev.script, ev.script.lower(), ev.op or "—",
            "`\"%s\"`" % ev.fmt if ev.fmt else "—",
            md(", ".join("`%s`" % v for v in ev.values)) if ev.values else "—",
            md(ev.back or "?")))
    for ev in events:
        if ev.member in ("m_pCheckWndListLen", "m_pSetPyRootWnd"):
            continue
        w("")
        w('<a id="event-%s"></a>' % ev.script.lower())
        w("### Event %s" % ev.script)
        w("")
        sig = ", ".join(squeeze("%s %s" % (p.ctype, p.name or "")) for p in ev.params)
        w("`%s %s(%s)` → `%s(%s)`" % (ev.ret or "?", ev.op or "?", sig, ev.script,
                                      ", ".join(ev.values) if ev.values else ""))
        w("")
        if ev.fmt:
            units = list(ev.fmt)
            for u, v, kind in zip(units, ev.values, ev.kinds):
                w("- `%s` (`%s`): %s" % (v, u, kind))
        w("- Back to the GUI: %s" % md(ev.back or "?"))
        if ev.not_found:
            level = " at level %s" % ev.level if ev.level and ev.level != "3" else ""
            w("- Window not registered: logged `\"%s\"`%s" % (ev.not_found, level))
        if ev.failed:
            w("- Call failed: logged `\"%s\"`" % ev.failed)
        if ev.notes:
            w("- Note: %s" % md(ev.notes))
        if ev.problem:
            w("- **Unread:** %s" % ev.problem)
    w("")
    others = host_calls(events)
    if others:
        w("## Script functions the host's entry points call")
        w("")
        for name, fmt, where in others:
            w('- `%s`, format `"%s"`, from `%s`' % (name, fmt, where))
        w("")
    return "\n".join(out), names_done


STUB = os.path.join(ROOT, "host", "python", "PyWindowProxy.pyi")
STUB_TYPES = {"i": "int", "I": "int", "b": "int", "h": "int", "l": "int", "f": "float",
              "s": "str", "O": "Any"}


def render_stub(order, rows):
    """The stubs script authors' editors read for completion and signatures,
    from the functions' declarations alone."""
    out = ['"""Stubs of the built-in module "PyWindowProxy", for editors: completion and',
           "signatures. Written by tools/gen_reference.py from the functions'",
           "declarations (QorPythonGUI/PyWindowProxyMethods.def); do not edit.",
           "",
           "Every function answers a value and never raises: see docs/reference.md.",
           '"""',
           "from typing import Any"]
    for d in declarations():
        name = d["name"]
        out += ["", ""]
        fmt = None if d["fmt"] == "nullptr" else gbk(c_string(d["fmt"]))
        names = [p.strip() for p in gbk(c_string(d["params"])).split(",") if p.strip()]
        if fmt is None:
            out.append("def %s(*args: Any) -> Any:" % name)
        else:
            if len(names) != len(fmt):
                raise ValueError("%s: %d names for the format %r" % (name, len(names), fmt))
            out.append("def %s(%s) -> Any:" % (name, ", ".join(
                "%s: %s" % (p, STUB_TYPES.get(u, "Any")) for p, u in zip(names, fmt))))
        said = [gbk(c_string(d["summary"]))]
        doc = gbk(c_string(d["doc"]))
        if doc:
            said.append(doc + ".")
        if fmt is not None:
            said.append("Bad arguments: %s." % ANS.get(d["on_parse"], d["on_parse"]))
        if d["on_missing"] in ANS:
            said.append("Unknown id: %s." % ANS[d["on_missing"]])
        text = " ".join(said).replace("`", "")
        out.append('    """%s"""' % text if text else "    ...")
    return "\n".join(out) + "\n"


def host_calls(events):
    """(name, format, caller) of the script functions that entry points call:
    the bound ones beside the events, and those looked up by name."""
    members = {ev.member: ev.script for ev in events
               if ev.member in ("m_pCheckWndListLen", "m_pSetPyRootWnd")}
    found = []
    for fname in sorted(os.listdir(SRC)):
        if not fname.endswith(".cpp"):
            continue
        text = strip_comments(read(os.path.join(SRC, fname)))
        for dm in re.finditer(r"^[\w:<>\*\s]+?\b(\w+::\w+)\s*\([^)]*\)\s*\{", text, re.M):
            bs = dm.end() - 1
            body = text[bs + 1 : matching(text, bs)]
            for cm in re.finditer(r"PyObject_CallFunction\(\s*([^,]+),\s*const_cast<char\*>\((\"[^\"]*\")\)",
                                  body):
                target = cm.group(1)
                name = next((n for m, n in members.items() if m in target or "Fn::" + n in target),
                            None)
                if name is None:
                    look = re.search(r'PyDict_GetItemString\([^,]+,\s*"(\w+)"\)', body)
                    if look and re.fullmatch(r"\w+", target.strip()):
                        name = look.group(1)
                if name:
                    found.append((name, gbk(c_string(cm.group(2))), dm.group(1)))
    return sorted(set(found))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="compare with docs/reference.md")
    ap.add_argument("--strict", action="store_true",
                    help="also fail when a function has no row or a row cannot be read")
    ap.add_argument("--stdout", action="store_true", help="print the reference")
    ap.add_argument("--output", default=OUT)
    opts = ap.parse_args()

    order = [(d["name"], d["doc"]) for d in declarations()]
    DECLS.update((d["name"], d) for d in declarations())
    names = {n for n, _ in order}
    rows = parse_rows(ROW_FILES, names, header_params())
    events = parse_events(os.path.join(SRC, "CWndPyHandler.cpp"))
    text, n_events = render(order, rows, events)
    text += "\n" if not text.endswith("\n") else ""

    trouble = []
    missing = [n for n, _ in order if n not in rows]
    if missing:
        trouble.append("%d of %d functions have no row yet: %s"
                       % (len(missing), len(order), ", ".join(missing)))
    stray = sorted(n for n in rows if n not in names)
    if stray:
        trouble.append("rows that are not registered: %s" % ", ".join(stray))
    for n, _ in order:
        if n in rows and rows[n].problem:
            trouble.append("%s (%s:%d): %s" % (n, rows[n].file, rows[n].line, rows[n].problem))
    for ev in events:
        if ev.problem or (ev.op is None and ev.member not in ("m_pCheckWndListLen",
                                                              "m_pSetPyRootWnd")):
            trouble.append("event %s: %s" % (ev.script, ev.problem or "no operation calls it"))
    for t in trouble:
        print("gen_reference: warning: " + t, file=sys.stderr)

    stub = render_stub(order, rows)
    status = 0
    if opts.stdout:
        sys.stdout.write(text)
    elif opts.check:
        try:
            with open(opts.output, encoding="utf-8") as f:
                old = f.read()
        except FileNotFoundError:
            old = ""
        if old != text:
            diff = list(difflib.unified_diff(old.splitlines(), text.splitlines(),
                                             "docs/reference.md (committed)",
                                             "docs/reference.md (from the code)", lineterm="", n=1))
            print("\n".join(diff[:80]))
            if len(diff) > 80:
                print("... %d more diff lines" % (len(diff) - 80))
            print("gen_reference: docs/reference.md and the code disagree; run "
                  "tools/gen_reference.py and commit the result", file=sys.stderr)
            status = 1
        try:
            with open(STUB, encoding="utf-8") as f:
                old_stub = f.read()
        except FileNotFoundError:
            old_stub = ""
        if old_stub != stub:
            print("gen_reference: %s and the code disagree; run tools/gen_reference.py and "
                  "commit the result" % os.path.relpath(STUB, ROOT), file=sys.stderr)
            status = 1
        else:
            print("gen_reference: docs/reference.md matches the code (%d functions, %d event "
                  "functions)" % (len(order) - len(missing), n_events))
    else:
        os.makedirs(os.path.dirname(opts.output), exist_ok=True)
        with open(opts.output, "w", encoding="utf-8") as f:
            f.write(text)
        with open(STUB, "w", encoding="utf-8") as f:
            f.write(stub)
        print("gen_reference: wrote %s (%d functions, %d event functions)"
              % (os.path.relpath(opts.output, ROOT), len(order) - len(missing), n_events))
    if opts.strict and trouble:
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
