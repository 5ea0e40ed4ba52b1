"""The whole script surface, path by path: no reference left behind, no
error left pending, no exception raised into the script.

The argument tuples come from the rows themselves: the host answers the
library's declaration of each function (qorsim.rows()), and every row's
format yields its good arguments and every kind of bad ones. Each (function, path) pair is called at least 100 times; on the
debug interpreter the total reference count must come back to where it was.
Elsewhere only the pending error and the answer are checked.

The same is done for every event the host can raise on a window, with the
event functions of script.gameclient.gui.PyGUIProxy made to raise, answer
None, answer the wrong type or a huge long, or delete their own window; and
for repeated Finit / Init / SetRootWnd cycles of the entry points.
"""
import gc
import os
import re
import sys

import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui import PyGUIProxy
from script.gameclient.gui import PyWndBaseClass

REPEAT = 100
UNKNOWN_ID = 7654322  # no window here ever gets it

# What each answer name of a declaration must give the script.
ANSWERS = {"kBadArgs": -18L, "kNotFound": -17L, "kNone": None, "kZero": 0L}

# The rows and events every surface-wide test iterates: one table, in surface.py.
from surface import (  # noqa: F401 (re-exported to the fuzzer and the benchmarks)
    ADOPTING, BOUND_NAMES, CLASSES, EVENT_VALUES, FORMATLESS, INT_MAX, INT_MIN, NO_ID,
    ORDER, ROWS, SCRIPT_FUNCTION, U32_MAX, Row)


# ---- argument values ----

class Shape(object):
    """A position and a rectangle at once: every attribute a function reads."""

    def __init__(self, **over):
        for k, v in dict(_x=3, _y=4, _left=1, _top=2, _right=30, _bottom=40).items():
            setattr(self, k, over.get(k, v))


class _Empty(object):
    pass


def shape_without(attr):
    s = Shape()
    delattr(s, attr)
    return s


class _Raising(Shape):
    """Every read of one attribute raises something that is no AttributeError."""

    def __init__(self, attr):
        Shape.__init__(self)
        delattr(self, attr)
        self.__dict__["_raising"] = attr

    def __getattr__(self, name):
        if name == self.__dict__.get("_raising"):
            raise RuntimeError("attribute %s cannot be read" % name)
        raise AttributeError(name)


SHAPE_ATTRS = ["_x", "_y", "_left", "_top", "_right", "_bottom"]

GOOD = {"i": 0, "I": 1, "b": 1, "h": 1, "l": 1, "f": 0.5, "s": "a"}
WRONG_TYPE = {"i": "x", "I": "x", "b": "x", "h": "x", "l": "x", "f": "x", "s": 7}
OUT_OF_RANGE = {
    "b": [256, -1],
    "h": [32768, -32769],
    "i": [2 ** 31, -2 ** 31 - 1],
    "l": [2 ** 31, -2 ** 31 - 1, 2 ** 64],  # 32 bits wide, as on the original platform
    "f": [10 ** 400],
}
WITH_NUL = "a\0b"


def parse_failure_paths(row, good):
    """(path name, argument tuple) for every kind of parse failure."""
    paths = [("too few", good[:-1]), ("too many", good + (0,))]
    for k, unit in enumerate(row.fmt):
        def at(value, k=k):
            return good[:k] + (value,) + good[k + 1:]
        if unit in WRONG_TYPE:
            paths.append(("wrong type at %d" % k, at(WRONG_TYPE[unit])))
        for v in OUT_OF_RANGE.get(unit, []):
            paths.append(("out of range %r at %d" % (v, k), at(v)))
        if unit == "s":
            paths.append(("NUL in text at %d" % k, at(WITH_NUL)))
            paths.append(("unencodable unicode at %d" % k, at(u"\u4e2d")))
    return paths


# ---- windows ----


def other_class(cls):
    """A registered window of this class is no window for `cls` functions."""
    return "CQorComboBox" if cls == "CQorListBox" else "CQorListBox"


class Bench(object):
    """One prepared window of every class, made by the scripts' own road."""

    def __init__(self):
        self.wids = {}
        self.spares = {}
        self.adopted = set()
        self.node = 0
        for cls in CLASSES:
            self.wids[cls] = self.make(cls)
            self.spares[cls] = self.make(cls)

    def make(self, cls):
        wid = P.PyNewWnd(cls)
        assert isinstance(wid, long), (cls, wid)
        self.prepare(cls, wid)
        return wid

    def prepare(self, cls, wid):
        if cls in ("CQorWnd", "CQorFlashWnd", "CQorEditBox"):
            P.PyCreateWndResFile(wid, "small.json", 0)
        elif cls == "CQorListBox":
            P.PyQorListBoxAddItem(wid, "one", 0, 0, 0, 0)
            P.PyQorListBoxAddItem(wid, "two", 0, 0, 0, 0)
        elif cls == "CQorComboBox":
            P.PyComboBoxAddItem(wid, "one", 0, 0, 0, 0)
        elif cls == "CQorListCtrl":
            P.PyListCtrlInsertColumn(wid, 0, "c", 10)
            P.PyListCtrlInsertItem(wid, 0, 0)
        elif cls == "CQorListCtrl2":
            P.PyQorListCtrl2InsertColumn(wid, 0, 10)
            P.PyQorListCtrl2InsertItem(wid, 0, 10)
        elif cls == "CQorTreeCtrl":
            self.node = P.PyQorTreeCtrlInsertNode(wid, 0, "top", 0, 0)
            P.PyQorTreeCtrlInsertNode(wid, self.node, "leaf", 0, 0)
        elif cls == "CQorRichWnd":
            P.PyQorRichWndAddWndText(wid, "text")

    def wid(self, cls):
        return self.wids[cls]

    def note(self, row, answer):
        if row.name in ADOPTING and isinstance(answer, (int, long)) and answer > 0:
            self.adopted.add(answer)

    def close(self):
        # Adopted windows die with their parents: their ids go first.
        for wid in self.adopted:
            qorsim.unregister(wid)
        for wid in self.wids.values() + self.spares.values():
            P.PyDeleteWnd(wid)


def success_call(row, bench, ints=False):
    """A callable that runs the row's body on a window of its class; with
    `ints`, every id and number as a plain int."""
    name = row.name
    if name == "PyNewWnd":
        return lambda: P.PyDeleteWnd(P.PyNewWnd("CQorListBox"))
    if name == "PyDeleteWnd":
        return lambda: P.PyDeleteWnd(P.PyNewWnd("CQorWnd"))
    if name in FORMATLESS:
        return lambda: row.fn(1, "anything", None)
    wid = bench.wid(row.cls)
    special = {
        "PyCreateWndResFile": (wid, "small.json", 0),
        "PyReCreateRes": (wid, "small.json"),
        "PyCreateWnd": (wid, "t", 1, 2, 30, 40, 0, 0, "", 0, 0),
        "PyCopyFromWnd": (wid, bench.spares[row.cls], 1),
        "PyGetChildForWnd": (wid, bench.spares[row.cls], "label"),
        "PyGetDlgChild": (wid, "label"),
        "PySetFont": (wid, "SimSun", 12),
        "PyQorListCtrl2InsertItemFromRes": (wid, 0, "row.json"),
    }
    if name in special:
        args = special[name]
    else:
        args = good_args(row, bench)
    if ints:
        args = as_ints(args)

    def call():
        answer = row.fn(*args)
        bench.note(row, answer)
        return answer
    return call


# Functions whose second argument is a tree node handle.
NODE_ARG = set(name for name in ROWS if name.startswith("PyQorTreeCtrl")
               and name != "PyQorTreeCtrlDeleteAll") | set(["PyGetTreeNodeAllChildNode"])


def good_value(unit, bench):
    if unit == "O":
        return Shape()
    return GOOD[unit]


def good_args(row, bench):
    if row.name in NO_ID:
        return ("CQorWnd",)
    rest = [good_value(u, bench) for u in row.fmt[1:]]
    if row.name in NODE_ARG:
        rest[0] = bench.node  # a live node of the bench's tree
    return (bench.wid(row.cls),) + tuple(rest)


def as_ints(args):
    """The same values, longs as plain ints: the frame takes those without
    the parser, and everything else through it."""
    return tuple(int(a) if type(a) is long and -2 ** 63 <= a < 2 ** 63 else a for a in args)


# ---- sinks for what the library prints ----

class CountingSink(object):
    """Stands in for sys.stderr: PyErr_Print writes tracebacks here."""

    def __init__(self):
        self.writes = 0
        self.tracebacks = 0

    def write(self, text):
        self.writes += 1
        if text.startswith("Traceback"):
            self.tracebacks += 1

    def flush(self):
        pass


class Survey(object):
    """What the suite covered, printed at its end."""
    pairs = 0
    calls = 0
    functions = set()
    events = set()


def tearDownModule():
    sys.stdout.write("surface: %d functions, %d events, %d (target, path) pairs, %d calls\n" % (
        len(Survey.functions), len(Survey.events), Survey.pairs, Survey.calls))


class SurfaceCase(qortest.TestCase):
    """Collects every faulty path of a sweep and fails once with all of them."""

    def setUp(self):
        qorsim.echo_log(0)
        super(SurfaceCase, self).setUp()
        self.faults = []
        self.sink = CountingSink()
        self.saved_stderr = sys.stderr
        sys.stderr = self.sink

    def tearDown(self):
        sys.stderr = self.saved_stderr
        qorsim.clear_log()
        super(SurfaceCase, self).tearDown()

    def path(self, target, path, fn, check=None):
        """Calls fn REPEAT times and more; no leak, no pending error, no raise."""
        Survey.pairs += 1
        Survey.calls += REPEAT + 3
        try:
            answer = self.assertNoLeak(fn, repeat=REPEAT)
            if check is not None:
                check(answer)
        except Exception, e:  # noqa: BLE001 - every kind of fault is collected
            qorsim.pending_error()
            self.faults.append("%s [%s]: %s: %s" % (target, path, type(e).__name__, e))

    def finish(self):
        if self.faults:
            self.fail("%d faulty paths:\n  %s" % (len(self.faults), "\n  ".join(self.faults)))


def expect(want):
    def check(answer):
        if want is None:
            assert answer is None, "answered %r, not None" % (answer,)
        else:
            assert type(answer) is type(want) and answer == want, \
                "answered %r, not %r" % (answer, want)
    return check


class RowTable(qortest.TestCase):
    def test_every_function_has_a_row_with_a_known_format(self):
        self.assertEqual(len(ORDER), 200)
        self.assertEqual(sorted(ORDER), sorted(ROWS))
        self.assertEqual(sorted(ORDER), sorted(n for n in dir(P) if n.startswith("Py")))
        for row in ROWS.values():
            if row.fmt is not None:
                self.assertRegexpMatches(row.fmt, r"^[iIbhlfsnO]+$", row.name)
                self.assertIn(row.on_parse, ANSWERS, row.name)
            if row.on_missing is not None:
                self.assertIn(row.on_missing, ANSWERS, row.name)
            self.assertIn(row.cls, CLASSES, row.name)


class FunctionPaths(SurfaceCase):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]

    def setUp(self):
        super(FunctionPaths, self).setUp()
        self.bench = Bench()

    def tearDown(self):
        self.bench.close()
        super(FunctionPaths, self).tearDown()

    def rows(self):
        for name in ORDER:
            Survey.functions.add(name)
            yield ROWS[name]

    def test_success(self):
        for row in self.rows():
            self.path(row.name, "success", success_call(row, self.bench))
            self.path(row.name, "success, plain ints", success_call(row, self.bench, ints=True))
        self.finish()

    def test_every_kind_of_parse_failure(self):
        for row in self.rows():
            if row.fmt is None:
                continue
            good = good_args(row, self.bench)
            # Ids as the library answers them (longs) and as events give them (ints).
            for ids, base in (("", good), (", plain ints", as_ints(good))):
                for path, args in parse_failure_paths(row, base):
                    self.path(row.name, path + ids, lambda: row.fn(*args),
                              expect(ANSWERS[row.on_parse]))
        self.finish()

    def test_no_arguments_at_all(self):
        for row in self.rows():
            if row.fmt is None:
                continue
            self.path(row.name, "no arguments", lambda: row.fn(), expect(ANSWERS[row.on_parse]))
        self.finish()

    def test_unregistered_id(self):
        for row in self.rows():
            if not row.has_id:
                continue
            args = (UNKNOWN_ID,) + good_args(row, self.bench)[1:]
            check = expect(ANSWERS[row.on_missing]) if row.on_missing else None
            self.path(row.name, "unregistered id", lambda: row.fn(*args), check)
            # A second id among the units: a parent, a source, a child.
            if row.name in ("PyCopyFromWnd", "PyGetChildForWnd"):
                args2 = good_args(row, self.bench)[:1] + (UNKNOWN_ID,) + args[2:]
                self.path(row.name, "unregistered second id", lambda: row.fn(*args2), check)
        self.finish()

    def test_live_window_that_is_not_registered(self):
        # The GUI knows the window, the registry does not: it is no window.
        loose = qorsim.host_window("CQorWnd")
        try:
            for row in self.rows():
                if not row.has_id:
                    continue
                args = (loose,) + good_args(row, self.bench)[1:]
                check = expect(ANSWERS[row.on_missing]) if row.on_missing else None
                self.path(row.name, "live unregistered window", lambda: row.fn(*args), check)
            self.assertEqual(qorsim.lookup(loose), False)
        finally:
            qorsim.delete_window(loose)
        self.finish()

    def test_window_of_another_class(self):
        for row in self.rows():
            if not row.has_id or row.cls == "CQorWnd":
                continue
            other = self.bench.wid(other_class(row.cls))
            args = (other,) + good_args(row, self.bench)[1:]
            check = expect(ANSWERS[row.on_missing]) if row.on_missing else None
            qorsim.clear_journal()
            qorsim.record(1)
            try:
                self.path(row.name, "window of another class", lambda: row.fn(*args), check)
            finally:
                qorsim.record(0)
            if qorsim.journal(other):
                self.faults.append("%s [window of another class]: the GUI was called: %r"
                                   % (row.name, qorsim.journal(other)[:3]))
        self.finish()

    def test_objects_missing_an_attribute(self):
        for row in self.rows():
            if not row.fmt or "O" not in row.fmt:
                continue
            good = good_args(row, self.bench)
            k = row.fmt.index("O")
            variants = [("object without %s" % a, shape_without(a)) for a in SHAPE_ATTRS]
            variants += [("object whose %s raises" % a, _Raising(a)) for a in SHAPE_ATTRS]
            variants += [("object with a text %s" % a, Shape(**{a: "text"})) for a in SHAPE_ATTRS]
            variants += [("object with a huge %s" % a, Shape(**{a: 2 ** 100})) for a in SHAPE_ATTRS]
            variants += [("bare object", _Empty()), ("None", None), ("an int", 5)]
            for path, obj in variants:
                for j in range(k, len(row.fmt)):
                    if row.fmt[j] != "O":
                        continue
                    args = good[:j] + (obj,) + good[j + 1:]
                    self.path(row.name, "%s at %d" % (path, j), lambda: row.fn(*args))
        self.finish()


# ---- the script factories, failing ----

def _factory_raises():
    raise RuntimeError("no object today")


def _factory_answers_none():
    return None


def _factory_answers_an_int():
    return 7


def _factory_answers_a_tuple():
    return ()  # takes no attributes


FACTORY_FAULTS = [
    ("factory raises", _factory_raises),
    ("factory answers None", _factory_answers_none),
    ("factory answers an int", _factory_answers_an_int),
    ("factory answers an object without attributes", _factory_answers_a_tuple),
]


class FailingFactories(SurfaceCase):
    strict = False  # every factory failing, on purpose
    """The handler bound CreateNewPos and CreateNewRECT at start-up; their
    code is swapped for the test and put back after it."""

    def setUp(self):
        super(FailingFactories, self).setUp()
        self.bench = Bench()
        self.saved = (PyWndBaseClass.CreateNewPos.func_code,
                      PyWndBaseClass.CreateNewRECT.func_code)

    def tearDown(self):
        PyWndBaseClass.CreateNewPos.func_code, PyWndBaseClass.CreateNewRECT.func_code = self.saved
        self.bench.close()
        super(FailingFactories, self).tearDown()

    def test_every_function_with_each_failing_factory(self):
        for path, fault in FACTORY_FAULTS:
            PyWndBaseClass.CreateNewPos.func_code = fault.func_code
            PyWndBaseClass.CreateNewRECT.func_code = fault.func_code
            for name in ORDER:
                row = ROWS[name]
                self.path(name, path, success_call(row, self.bench))
                if row.fmt and "O" in row.fmt:
                    args = good_args(row, self.bench)
                    self.path(name, path + ", given objects", lambda: row.fn(*args))
            PyWndBaseClass.CreateNewPos.func_code, PyWndBaseClass.CreateNewRECT.func_code = \
                self.saved
        self.finish()

    def test_a_raising_factory_is_reported_and_answered_none(self):
        PyWndBaseClass.CreateNewRECT.func_code = _factory_raises.func_code
        wid = self.bench.wid("CQorWnd")
        qorsim.clear_log()
        self.assertIsNone(P.PyGetWindowRect(wid))
        self.assertNoPendingError()
        self.assertEqual(self.sink.tracebacks, 1)
        self.assertIn((3, " CWndPyHandler::GetPyRectObject NULL == ret"), qorsim.log())


# ---- events ----

class _Unreadable(object):
    @property
    def _x(self):
        raise RuntimeError("no x today")

    _y = 1


def _delete_own_window(wid, values):
    P.PyDeleteWnd(wid)


def _raise(wid, values):
    raise RuntimeError("the script fails")


# What the relayed script functions do instead of their own code.
BEHAVIOURS = [
    ("raises", _raise),
    ("answers None", lambda wid, values: None),
    ("answers a text", lambda wid, values: "text"),
    ("answers an object", lambda wid, values: _Empty()),
    ("answers a float", lambda wid, values: 1.5),
    ("answers a huge long", lambda wid, values: 2 ** 100),
    ("answers a huge negative long", lambda wid, values: -2 ** 100),
    ("answers just past 32 bits", lambda wid, values: 2 ** 31),
    ("answers an unreadable position", lambda wid, values: _Unreadable()),
    ("answers a position of huge values", lambda wid, values: Shape(_x=2 ** 70, _y=-2 ** 70)),
    ("deletes its own window", _delete_own_window),
]


class Relay(object):
    """Swaps the code of the bound event functions for one that calls
    `behaviour(wid, values)`, through a name added to the module for the
    test; the function objects the handler holds stay the same."""

    def __init__(self):
        self.saved = {}

    def install(self, behaviour, names=BOUND_NAMES):
        PyGUIProxy._qor_surface_behaviour = behaviour
        for name in names:
            fn = getattr(PyGUIProxy, name)
            self.saved.setdefault(name, fn.func_code)
            scope = {}
            exec ("def %s(wid, *values):\n"
                  "    return _qor_surface_behaviour(wid, values)\n" % name) in scope
            fn.func_code = scope[name].func_code

    def restore(self):
        for name, code in self.saved.items():
            getattr(PyGUIProxy, name).func_code = code
        self.saved.clear()
        if hasattr(PyGUIProxy, "_qor_surface_behaviour"):
            del PyGUIProxy._qor_surface_behaviour


class _ScriptWindow(PyWndBaseClass.PyWndBase):
    """A script window on PyGUIProxy's list whose every event misbehaves."""
    behaviour = None

    def __getattribute__(self, name):
        if name.startswith("On"):
            behaviour = object.__getattribute__(self, "behaviour")
            wid = object.__getattribute__(self, "_Wid")
            return lambda *values: behaviour(wid, values)
        return object.__getattribute__(self, name)


class EventPaths(SurfaceCase):
    strict = False  # every failing path of every event, on purpose
    def setUp(self):
        super(EventPaths, self).setUp()
        self.relay = Relay()

    def tearDown(self):
        self.relay.restore()
        super(EventPaths, self).tearDown()

    def test_every_event_is_known(self):
        self.assertEqual(sorted(qorsim.events()), sorted(EVENT_VALUES))
        for name in BOUND_NAMES:
            self.assertTrue(callable(getattr(PyGUIProxy, name)), name)

    def fire_on_fresh(self, op, values, registered=True, listed=None):
        """A new window of the scripts, the event raised on it, the window gone."""

        def call():
            wid = P.PyNewWnd("CQorWnd")
            args = tuple(wid if v == "self" else v for v in values)
            if listed is not None:
                w = _ScriptWindow(wid)
                w.behaviour = listed
                PyGUIProxy.AddWnd(w)
            if not registered:
                qorsim.unregister(wid)
            answer = qorsim.fire(wid, op, *args)
            if listed is not None:
                PyGUIProxy.RemoveWnd(wid)
            if registered:
                P.PyDeleteWnd(wid)  # -17 when the script deleted it already
            else:
                qorsim.delete_window(wid)
            return answer
        return call

    def sweep(self, label, **how):
        for op in sorted(EVENT_VALUES):
            Survey.events.add(op)
            for values in EVENT_VALUES[op]:
                self.path(op, "%s %r" % (label, values), self.fire_on_fresh(op, values, **how))

    def test_every_event_on_a_registered_window(self):
        self.sweep("registered")
        self.finish()

    def test_every_event_on_an_unregistered_window(self):
        self.sweep("unregistered", registered=False)
        self.finish()

    def test_every_event_with_each_misbehaving_script_function(self):
        for label, behaviour in BEHAVIOURS:
            self.relay.install(behaviour)
            self.sweep(label)
            self.relay.restore()
        self.finish()

    def test_every_event_with_a_misbehaving_listed_script_window(self):
        # Through the module's own code: it finds the window on its list.
        for label, behaviour in BEHAVIOURS:
            self.sweep("listed window " + label, listed=behaviour)
        self.finish()

    def test_a_raising_event_prints_one_traceback_and_logs_one_line(self):
        self.relay.install(_raise)
        wid = P.PyNewWnd("CQorWnd")
        try:
            # OnPreDestroy last: its end told, the window is the scripts' no more.
            for op in sorted(EVENT_VALUES, key=lambda op: (op == "OnPreDestroy", op)):
                if op == "OnNodeExpand":
                    continue  # never reaches the script
                args = tuple(wid if v == "self" else v for v in EVENT_VALUES[op][0])
                before = self.sink.tracebacks
                qorsim.clear_log()
                qorsim.fire(wid, op, *args)
                self.assertNoPendingError()
                self.assertEqual(self.sink.tracebacks - before, 1, op)
                lines = qorsim.log()
                self.assertEqual(len(lines), 1, "%s: %r" % (op, lines))
                self.assertIn("NULL == ret", lines[0][1])
        finally:
            P.PyDeleteWnd(wid)

    def test_the_handlers_answers_under_misbehaving_scripts(self):
        # The four operations whose result goes back read -1 from what is no
        # 32-bit integer; OnDrag reads -1 from a missing or unreadable side.
        cases = [
            ("OnCommand", (1, 2), lambda wid, values: 2 ** 100, -1),
            ("OnCommand", (1, 2), lambda wid, values: "text", -1),
            ("OnCommand", (1, 2), _raise, 0),
            ("OnPreShowtMouseDesc", (), lambda wid, values: -2 ** 100, -1),
            ("OnSetCursor", (), lambda wid, values: None, True),
            ("OnSetCursor", (), lambda wid, values: 0, False),
            ("OnSetCursor", (), _raise, False),
            ("OnDrag", (1, 2, 3, 4), lambda wid, values: _Unreadable(), (-1, 1)),
            ("OnDrag", (1, 2, 3, 4), lambda wid, values: Shape(_x=2 ** 70, _y=5), (-1, 5)),
            ("OnDrag", (1, 2, 3, 4), lambda wid, values: None, (-1, -1)),
            ("OnDrag", (1, 2, 3, 4), _raise, (0, 0)),
        ]
        for op, values, behaviour, want in cases:
            self.relay.install(behaviour)
            got = self.fire_on_fresh(op, values)()
            self.assertNoPendingError()
            self.assertEqual(got, want, "%s under %s" % (op, behaviour))
            self.relay.restore()


# ---- script code that deletes a window in the middle of a call ----

class _DeletingGetter(Shape):
    """A position and rectangle whose one attribute, when read, deletes a window."""

    def __init__(self, attr, wid):
        Shape.__init__(self)
        delattr(self, attr)
        self.__dict__["_deleting"] = (attr, wid)

    def __getattr__(self, name):
        attr, wid = self.__dict__["_deleting"]
        if name != attr:
            raise AttributeError(name)
        P.PyDeleteWnd(wid)
        return 1


def _deleting_factory():
    # Runs as PyWndBaseClass.CreateNewRECT: its names are that module's.
    import PyWindowProxy
    PyWindowProxy.PyDeleteWnd(_qor_surface_victim)
    return PyRect(1, 2, 3, 4)


class ScriptCodeInsideACall(SurfaceCase):
    """An attribute getter, a factory or an event function runs inside a
    call and deletes a window: the call's own window is not freed under it
    (the deletion is refused, and the window deleted after the call); any
    other window that goes takes its id along."""
    # The library's refusals these tests provoke and check: deleting the window a call is working
    # on, ids of no window or of another class.
    tolerated = [
        r"ERROR  call in progress id is",
        r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is",
    ]

    def setUp(self):
        super(ScriptCodeInsideACall, self).setUp()
        self.relay = Relay()
        self.saved_rect = PyWndBaseClass.CreateNewRECT.func_code

    def tearDown(self):
        PyWndBaseClass.CreateNewRECT.func_code = self.saved_rect
        if hasattr(PyWndBaseClass, "_qor_surface_victim"):
            del PyWndBaseClass._qor_surface_victim
        self.relay.restore()
        super(ScriptCodeInsideACall, self).tearDown()

    def after_the_call(self, answer, wid):
        # The call went on with its window, which outlived the refused deletion.
        assert qorsim.lookup(wid), "the window went under its call"
        assert P.PyDeleteWnd(wid) == 0
        return answer, [wid]

    def drag_deleted_by_a_getter(self):
        wid = P.PyNewWnd("CQorWnd")
        answer = P.PyWndOnDrag(wid, _DeletingGetter("_x", wid), Shape())
        return self.after_the_call(answer and (answer._x, answer._y), wid)

    def rect_deleted_by_a_getter(self, cls, fn):
        wid = P.PyNewWnd(cls)
        return self.after_the_call(fn(wid, _DeletingGetter("_bottom", wid)), wid)

    def fill_area_deleted_by_the_factory(self):
        wid = P.PyNewWnd("CQorProgress")
        P.PyProgressSetFillArea(wid, Shape())
        PyWndBaseClass._qor_surface_victim = wid
        PyWndBaseClass.CreateNewRECT.func_code = _deleting_factory.func_code
        try:
            rect = P.PyProgressGetFillArea(wid)
        finally:
            PyWndBaseClass.CreateNewRECT.func_code = self.saved_rect
        # The area read before the factory ran: left, right, top, bottom.
        return self.after_the_call((rect._left, rect._right, rect._top, rect._bottom), wid)

    def child_deleted_while_bound(self):
        # The named window the bind replaces tells its script of its end,
        # and the script deletes the window being bound in its place.
        parent = P.PyNewWnd("CQorWnd")
        P.PyCreateWndResFile(parent, "small.json", 0)
        P.PyGetDlgChild(parent, "label")  # the label now carries the handler
        child = P.PyNewWnd("CQorWnd")
        self.relay.install(lambda wid, values: P.PyDeleteWnd(child), ["OnPreDestroy"])
        try:
            answer = P.PyGetChildForWnd(parent, child, "label")
        finally:
            self.relay.restore()
        P.PyDeleteWnd(parent)
        return answer, [child]

    def bar_deleted_with_its_window_by_a_nested_call(self):
        # The scroll bar's child message climbs to its window, whose script
        # would delete that window, and the bar with it, inside the call on
        # the bar: refused, the script deletes it after.
        parent = P.PyNewWnd("CQorWnd")
        bar = P.PyGetVScrollBar(parent)
        self.relay.install(_delete_own_window, ["OnChildMsg"])
        try:
            answer = P.PyWndOnChildmsg(bar, 0, 1, 2, 3)
        finally:
            self.relay.restore()
        assert qorsim.lookup(parent) and qorsim.lookup(bar), "deleted under the call"
        assert (3, " PyDeleteWnd   ERROR  call in progress id is %d" % parent) in qorsim.log()
        assert P.PyDeleteWnd(parent) == 0
        return answer, [bar, parent]

    def test_each_case_leaves_no_stale_id_and_no_reference(self):
        cases = [
            ("PyWndOnDrag, a getter deletes the window", self.drag_deleted_by_a_getter, (3, 4)),
            ("PyQorListBoxSetClient, a getter deletes the list box",
             lambda: self.rect_deleted_by_a_getter("CQorListBox", P.PyQorListBoxSetClient), 0L),
            ("PyProgressSetFillArea, a getter deletes the bar",
             lambda: self.rect_deleted_by_a_getter("CQorProgress", P.PyProgressSetFillArea), 0L),
            ("PyProgressGetFillArea, the factory deletes the bar",
             self.fill_area_deleted_by_the_factory, (1L, 30L, 2L, 40L)),
            ("PyGetChildForWnd, the bound child is deleted", self.child_deleted_while_bound, 1L),
            ("PyWndOnChildmsg, the bar goes with its window",
             self.bar_deleted_with_its_window_by_a_nested_call, None),
        ]
        for label, case, want in cases:
            def run():
                answer, gone = case()
                assert answer == want, "answered %r, not %r" % (answer, want)
                for wid in gone:
                    assert not qorsim.lookup(wid), "id %d outlives its window" % wid
                    assert P.PySetStyle(wid, 1) == -17L
                return answer
            self.path(label, "deleted inside", run)
        self.finish()


# ---- the entry points ----

class EntryPoints(SurfaceCase):
    strict = False  # events while the handler is unbound fail, on purpose
    def cycle(self):
        qorsim.finit()
        qorsim.init()
        qorsim.set_root(qorsim.root())

    def test_finit_init_cycles(self):
        self.path("Finit/Init/SetRootWnd", "cycle", self.cycle)
        self.finish()

    def test_cycles_with_windows_registered_and_diagnostics_run(self):
        def cycle():
            host = qorsim.host_window("CQorWnd")
            qorsim.register(host)
            P.PyDeleteWnd(P.PyNewWnd("CQorListBox"))
            qorsim.check_window_info()
            self.cycle()
            self.assertFalse(qorsim.lookup(host))
            qorsim.delete_window(host)
        self.path("Finit/Init/SetRootWnd", "cycle with windows", cycle)
        self.finish()

    def test_the_surface_between_finit_and_init(self):
        # Unbound: every function and every event must still come back
        # quietly, the factories and event functions being no functions.
        def unbound_phase():
            qorsim.finit()
            bench = Bench()  # carries the handler made meanwhile, unbound
            try:
                for name in ORDER:
                    success_call(ROWS[name], bench)()
                for op in sorted(EVENT_VALUES):
                    wid = bench.wid("CQorWnd")
                    values = tuple(wid if v == "self" else v for v in EVENT_VALUES[op][0])
                    qorsim.fire(wid, op, *values)
                    if qorsim.pending_error() is not None:
                        raise AssertionError("%s left an error pending" % op)
            finally:
                bench.close()
                qorsim.init()
                qorsim.set_root(qorsim.root())
        self.path("the whole surface", "unbound", unbound_phase)
        self.finish()


if __name__ == "__main__":
    gc.collect()
    qortest.main()
