"""help() inside qorhost. The functions of PyWindowProxy carry empty
docstrings, as the library's table has them (the game's does too), so
pydoc would show a bare name. Where a docstring is empty, their records
stand in: the declarations the library is built from, as qorsim.rows()
answers them (the same the stubs and docs/reference.md are written from):
the signature, what the function does, its answers.

The host makes site's help() call help() here, on its first use."""
import os
import sys

import PyWindowProxy
import qorsim

# A failure constant's answer, and the type each unit of a format takes.
_ANSWER = {"kBadArgs": "-18", "kNotFound": "-17", "kNone": "None", "kZero": "0"}
_TYPE = {"i": "int", "I": "int", "b": "int", "h": "int", "l": "int", "f": "float",
         "s": "str", "O": "object"}

_records = None
_getdoc = None


def _reference():
    here = os.path.dirname(os.path.abspath(__file__))
    for folder in (os.path.join(os.path.dirname(here), "docs"),  # installed: share/.../docs
                   os.path.join(os.path.dirname(os.path.dirname(here)), "docs")):  # source
        path = os.path.join(folder, "reference.md")
        if os.path.isfile(path):
            return path
    return "docs/reference.md"


def _local(text):
    # The records' own texts are the library's bytes (GBK).
    encoding = getattr(sys.stdout, "encoding", None) or "utf-8"
    try:
        return text.decode("gbk").encode(encoding, "replace")
    except (UnicodeError, LookupError):
        return text


def record_text(row):
    """The help text of a function's record."""
    names = [p.strip() for p in row["params"].split(",") if p.strip()]
    fmt = row["format"]
    if fmt is None:
        signature = "%s(*args)" % row["name"]
    else:
        signature = "%s(%s)" % (row["name"], ", ".join(
            ["%s: %s" % (n, _TYPE.get(u, "object")) for n, u in zip(names, fmt)]))
    lines = [signature, row["summary"]]
    if row["doc"]:
        lines.append(_local(row["doc"]))
    lines += ["", "Answers %s." % row["answer"].replace("`", "")]
    if fmt is not None:
        lines.append("Bad arguments: %s." % _ANSWER.get(row["on_parse"], row["on_parse"]))
    if row["on_missing"] is not None:
        window = "unknown id"
        if row["cls"] != "CQorWnd":
            window = "unknown id, or a window that is not a %s" % row["cls"]
        lines.append("%s%s: %s." % (window[0].upper(), window[1:],
                                    _ANSWER.get(row["on_missing"], row["on_missing"])))
    for when, answer, log in row["failures"]:
        lines.append("When %s: %s." % (when, answer))
    if row["note"]:
        lines += ["", row["note"].replace("`", "")]
    lines += ["", "Never raises. See %s." % _reference()]
    return "\n".join(lines)


def record_of(obj):
    """The record of a function of PyWindowProxy, or None."""
    global _records
    name = getattr(obj, "__name__", None)
    if not isinstance(name, str) or getattr(PyWindowProxy, name, None) is not obj:
        return None
    if _records is None:
        _records = dict([(row["name"], row) for row in qorsim.rows()])
    return _records.get(name)


def getdoc(obj):
    """pydoc's getdoc, with a function's record where its docstring is empty."""
    doc = _getdoc(obj)
    if not doc:
        row = record_of(obj)
        if row is not None:
            return record_text(row)
    return doc


def help(*args, **kwds):
    global _getdoc
    import pydoc
    if _getdoc is None:
        _getdoc = pydoc.getdoc
        pydoc.getdoc = getdoc
    return pydoc.help(*args, **kwds)
