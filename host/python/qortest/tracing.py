"""Tracing a failure to the author's line: the reports the host gathers
while a test runs (log lines, GUI reports, printed tracebacks), told as a
person reads them, each cause once at the innermost frame of the author's
own code; and the failures no test owned, for the run's end."""
from __future__ import absolute_import

import contextlib
import os
import re
import sys
import traceback
import unittest

import qorsim
from qortest.gamerules import WARNING, take_reports
from qortest.gamerules import frame_of as _frame_of

# The kit's frames are unittest's own: tracebacks leave them out, on 2.5 as
# on 2.7 (both read this name in a frame's globals).
__unittest = True

# Every level-3 line of the library's log tells of a misuse or a failed
# call: an id that names no window, an argument of the wrong type, an event
# function that raised (the call-failed line), an event for a window the
# library does not know.
FAILURE_LEVEL = 3
CALL_FAILED = re.compile(r"NULL == ret")

qorsim.watch(1)


def log_since(mark=0):
    """The (level, message) log lines after the first `mark` ones."""
    return qorsim.log()[mark:]


def _is_failure(report):
    if report[0] == "log":
        return report[1] == FAILURE_LEVEL
    return True  # every traceback and every report of the GUI


def _stem(path):
    return os.path.splitext(os.path.normcase(os.path.abspath(path)))[0]


# Modules whose frames are not the author's: the kit, unittest, contextlib,
# and the framework the library calls. Told by the module's name, not by its
# code's file name: a .pyc keeps the path it was compiled by (relative to
# another folder, or a Windows path where wine wrote it).
_KIT_MODULES = ("qortest", "unittest", "contextlib", "script.gameclient.gui")


def _kit_module(name):
    return bool([m for m in _KIT_MODULES if name == m or name.startswith(m + ".")])


def _kit_places():
    """Where frames are not the author's, by file, for a frame whose module
    is not known: the kit (every module of this package), unittest,
    contextlib, and the framework the library calls (script/gameclient/gui)."""
    places = [os.path.dirname(_stem(__file__)), _stem(contextlib.__file__)]
    unit = _stem(unittest.__file__)
    places.append(os.path.dirname(unit) if unit.endswith("__init__") else unit)
    gui = sys.modules.get("script.gameclient.gui.PyWndBaseClass")
    if gui is not None and getattr(gui, "__file__", None):
        places.append(os.path.dirname(_stem(gui.__file__)))
    return places


def _in_places(path, places):
    stem = _stem(path)
    return bool([p for p in places if stem == p or stem.startswith(os.path.join(p, ""))])


def _is_kits(frame, places=None):
    """Whether a (file, line, function[, module, module file]) frame is the
    kit's or the framework's."""
    module = len(frame) > 3 and frame[3] or None
    if module:
        return _kit_module(module)
    return _in_places(frame[0], places or _kit_places())


def _base(path):
    """A file's own name, of a path of either system."""
    return os.path.normcase(path.replace("\\", "/").split("/")[-1])


def _source_of(frame):
    """The file the frame's code lies in: its module's own source where the
    code's file name names another file (or none)."""
    name = frame[0]
    real = len(frame) > 4 and frame[4] or None
    if not real or name[:1] == "<":
        return name
    if os.path.splitext(real)[1].lower() in (".pyc", ".pyo"):
        real = real[:-1]
    if _stem(name) == _stem(real) or _base(name) != _base(real) or not os.path.isfile(real):
        return name
    return real


def _authors_frame(stack):
    """The innermost (file, line, function) of the author's own code: the
    innermost frame that is none of the kit's; the innermost when all are.
    The file is the one the code lies in."""
    if not stack:
        return None
    places = _kit_places()
    chosen = stack[0]
    for frame in stack:
        if not _is_kits(frame, places):
            chosen = frame
            break
    return (_source_of(chosen),) + tuple(chosen[1:3])


def _callers_place():
    """'file:line' of the innermost running frame of the author's own code."""
    frame = sys._getframe(1)
    places = _kit_places()
    while frame is not None:
        told = _frame_of(frame)
        if not _is_kits(told, places):
            return "%s:%d" % (_source_of(told), told[1])
        frame = frame.f_back
    return "no script frame"


_SCRIPT_CALL = re.compile(r"\b(Py[A-Z]\w*)\b")
_EVENT_CALL = re.compile(r"CWndPyHandler::(\w+)")


def _called(report):
    """The script function the report is about: the PyWindowProxy function
    that was called (named by the line, else read from the calling source
    line), or the event the library called; None when neither is known."""
    import linecache
    proxy = sys.modules.get("PyWindowProxy")
    names = proxy is not None and set(dir(proxy)) or set()
    kind, text = report[0], report[2]
    if kind == "log":
        event = _EVENT_CALL.search(text)
        if event:
            return "the event %s%s" % (event.group(1), _of_control(text))
        for name in _SCRIPT_CALL.findall(text):
            if name in names:
                return name
    stack = _stack(report)
    if stack and kind != "traceback":
        source = linecache.getline(_source_of(stack[0]), stack[0][1])
        called = [n for n in _SCRIPT_CALL.findall(source) if n in names]
        if called:
            return called[0]
    return None


_EVENT_WID = re.compile(r"\bwid is (\d+)")


def _of_control(text):
    """' of "dlg/ok"': the control an event line names by id, by its layout
    path while it is still there; "" else."""
    wid = _EVENT_WID.search(text)
    if not wid:
        return ""
    try:
        path = qorsim.path(int(wid.group(1)))
    except (LookupError, ValueError, TypeError):
        return ""
    return path is not None and ' of "%s"' % path or ""


def _stack(report):
    return len(report) > 4 and report[4] or ()


def _place(report):
    """'file:line (in function)' of the author's line, else the origin."""
    frame = _authors_frame(_stack(report))
    if frame is None:
        return report[3] or "no script frame"
    return "%s:%d (in %s)" % frame


def describe(report):
    """A report as a person reads it: the author's line, the script function
    called, and the library's text as it wrote it."""
    kind, level, text = report[:3]
    where = _place(report)
    called = _called(report)
    calling = called and (", calling %s" % called) or ""
    if kind == "traceback":
        return "%s: a script function the library called raised:\n%s" % (where,
                                                                         text.rstrip("\n"))
    if kind == WARNING:  # the kit's own: the text names what was called
        return "%s: %s" % (where, text)
    if kind == "gui":
        return "%s%s: the GUI reported: QorGUI: %s" % (where, calling, text)
    return "%s%s: the library logged [%d] %r" % (where, calling, level, text)


def _causes(reports):
    """The reports grouped by cause: a traceback and the call-failed line
    the library logged for it, from the same place, are one."""
    causes = []
    for r in reports:
        last = causes and causes[-1] or None
        if last is not None and r[3] == last[0][3] and len(last) == 1:
            pair = sorted([last[0][0], r[0]])
            one_failed = [x for x in (last[0], r) if x[0] == "log" and CALL_FAILED.search(x[2])]
            if pair == ["log", "traceback"] and one_failed:
                last.append(r)
                continue
        causes.append([r])
    return causes


def describe_causes(reports):
    """Each cause once: the traceback, then the line it made the library log;
    a cause that came again from the same place, with how many times."""
    texts, counts = [], {}
    for cause in _causes(reports):
        tracebacks = [r for r in cause if r[0] == "traceback"]
        head = tracebacks and tracebacks[0] or cause[0]
        text = describe(head)
        for r in cause:
            if r is not head:
                text += "\n  and the library logged [%d] %r" % (r[1], r[2])
                event = _EVENT_CALL.search(r[2])
                if event and _of_control(r[2]):
                    text += ": the event %s%s" % (event.group(1), _of_control(r[2]))
        if text not in counts:
            texts.append(text)
            counts[text] = 0
        counts[text] += 1
    return [counts[t] > 1 and ("%s\n  (%d times)" % (t, counts[t])) or t for t in texts]


def _failure_text(what, reports):
    causes = describe_causes(reports)
    count = len(causes)
    return "%s (%d cause%s):\n\n%s" % (what, count, count != 1 and "s" or "",
                                       "\n\n".join(causes))


def _outcome_line(exc_info):
    """An error's last line, at the author's line of its traceback."""
    exc_type, value, tb = exc_info
    frames = []
    while tb is not None:
        frame = _frame_of(tb.tb_frame)
        frames.append(frame[:1] + (tb.tb_lineno,) + frame[2:])
        tb = tb.tb_next
    places = _kit_places()
    own = [f for f in frames if not _is_kits(f, places)]
    where = own and ("%s:%d (in %s): " % ((_source_of(own[-1]),) + own[-1][1:3])) or ""
    return where + "".join(traceback.format_exception_only(exc_type, value)).strip()


# Failures reported outside any test (a class's or a module's fixtures):
# kept for the run's end, which fails on them.
_outside = []


def _note_outside(reports):
    _outside.extend(r for r in reports if _is_failure(r))


def _failures_outside():
    """Takes the failures no test owned; prints them; answers their report,
    "" when none."""
    _note_outside(take_reports())
    found = _outside[:]
    del _outside[:]
    if not found:
        return ""
    text = _failure_text("outside any test (a class's or a module's set-up or tear-down), the "
                         "scripts or the GUI failed", found)
    sys.stdout.write("\n%s\n" % text)
    return text
