"""The cases of qorrows, made from the row and event tables (rowtable).

Each function of PyWindowProxy is called with the arguments the surface
test calls it with on success (ids and numbers as plain ints, as scripts
pass them), on the window of its class made ready by that test's Bench; its
floor is the same row's body (qorfloor, floors.cpp) on the same window,
held. Each event is raised with the first (typical) values of its table
entry on a window the scripts made; its floor is the bare call of the script
function the handler calls, with the values the handler gave it.

A case is {variant: (runner, after[, ready])} with an 'order' of variants
and an optional 'before', or, for an event, {'event': (op, wid, values),
'fn', 'recorded', 'dispatched'}. A runner takes a count and makes that many
calls; `after` (None or a callable) runs untimed after each block, `ready`
(a callable of the count) untimed before it.
"""
import PyWindowProxy as P
import qorfloor as F

import rowtable as T
from loops import loop as _loop

BENCH = None
MODE = None
SCRIPT = {}


def start(mode):
    global BENCH, MODE
    MODE = mode
    BENCH = T.Bench()
    if mode == "shipped":
        _start_shipped()


# ---- functions ----

def _boxed(f, box, count):
    """A runner: n calls of f with the `count` arguments box[0] holds when the
    block starts (a fresh window's, for the rows that grow one), all in
    locals, so that the loop is the same whatever the block meets."""
    names = ["a%d" % k for k in range(count)]
    take = "    %s, = box[0]\n" % ", ".join(names) if names else ""
    ns = {"f": f, "box": box}
    body = "f(%s)" % ", ".join(names) if f is not None else "pass"
    exec ("def run(n, f=f, box=box):\n" + take + "    for _ in xrange(n):\n        " + body
          + "\n") in ns
    return ns["run"]


def _over_ids(f, box):
    """A runner: f of each id of the list box[0] holds (made before the
    block); with f None, the loop alone."""
    def run(n, f=f, box=box):
        ids = box[0]
        for a0 in ids:
            f(a0)

    def bare(n, box=box):
        ids = box[0]
        for a0 in ids:
            pass
    return run if f is not None else bare


# Rows whose calls add to a window (items, columns, lines, nodes): each
# block, of every variant, meets a fresh window of the row's class made
# ready as the others are, so that the library and the floor do the same
# work on a window of the same size, whichever runs first.
GROWING = set([
    "PyQorListBoxAddItem", "PyQorListBoxInsertItem", "PyComboBoxAddItem",
    "PyComboBoxInsertItem", "PyListCtrlInsertItem", "PyQorListCtrl2InsertItem",
    "PyQorListCtrl2InsertItemFromRes", "PyQorListCtrl2InsertColumn", "PyQorTreeCtrlInsertNode",
    "PyInsertStr", "PyQorRichWndAddWndText", "PyQorRichWndAddImageToIconList",
    "PyListCtrlInsertColumn", "PyCopyFromWnd"])

# Rows that answer something new at each call (a node's handle, an id).
FRESH = set(["PyQorTreeCtrlInsertNode", "PyNewWnd"])

_own = {}


def _fresh_args(row):
    """The row's arguments on a new window of its class (the one made for
    the row before is deleted)."""
    shared, node = BENCH.wids[row.cls], BENCH.node
    old = _own.pop(row.name, None)
    BENCH.wids[row.cls] = _own[row.name] = BENCH.make(row.cls)
    try:
        return _success_args(row)
    finally:
        BENCH.wids[row.cls], BENCH.node = shared, node
        if old is not None:
            P.PyDeleteWnd(old)


def row_args(row):
    """The arguments the surface test's success path calls the row with."""
    if row.name in T.FORMATLESS:
        return (1, "anything", None)
    if row.name in GROWING:
        return _fresh_args(row)
    return _success_args(row)


def _success_args(row):
    call = T.success_call(row, BENCH, ints=True)
    # success_call keeps its argument tuple in the closure it answers.
    for cell in call.func_closure or ():
        if type(cell.cell_contents) is tuple:
            args = cell.cell_contents
            break
    else:
        raise ValueError("no arguments for %s" % row.name)
    if row.name == "PyQorTreeCtrlInsertNode":
        args = args[:1] + (0,) + args[2:]  # at the top
    return args


def same(a, b):
    if type(a) is not type(b):
        return False
    if hasattr(a, "__dict__"):
        return a.__dict__ == b.__dict__
    return a == b


def _check(name, a, b):
    if not (same(a, b) or name in FRESH and type(a) is type(b)):
        raise AssertionError("%s: the floor answers %r, the library %r" % (name, b, a))


# Every function case has a third variant, 'loop': the same runner with
# `pass` for the call, the bare Python loop (its iteration alone). The
# report leaves it out of both sides of every function's ratio, as an
# event's ratio has no Python loop on either side; the call itself (the
# argument tuple, the dispatch to the built-in) stays on both.

def _grow_tables(made):
    """The registry's and the GUI's tables never shrink: grown past the
    largest block before the first, so that every block of either side meets
    them at one size (else the first side's small blocks meet smaller, less
    crowded ones, and its difference per call comes out lower)."""
    for wid in [P.PyNewWnd(made) for _ in xrange(3000)]:
        P.PyDeleteWnd(wid)


def _new_wnd_case():
    # One pass per measurement: the windows a block made are deleted after
    # it (the ids come in order), untimed.
    made = "CQorListBox"
    box, span = [(made,)], {}

    def ready(n):
        probe = P.PyNewWnd(made)
        P.PyDeleteWnd(probe)
        span["from"] = int(probe) + 1

    def after():
        last = int(P.PyNewWnd(made))
        for wid in xrange(span["from"], last + 1):
            P.PyDeleteWnd(wid)

    def before():
        _grow_tables(made)
        F.hold(0)
        a, b = P.PyNewWnd(made), F.PyNewWnd(made)
        P.PyDeleteWnd(a)
        P.PyDeleteWnd(b)
        _check("PyNewWnd", a, b)
    return {"order": ["lib", "floor", "loop"], "before": before,
            "lib": (_boxed(P.PyNewWnd, box, 1), after, ready),
            "floor": (_boxed(F.PyNewWnd, box, 1), after, ready),
            "loop": (_boxed(None, box, 1), None)}


def _delete_wnd_case():
    # One pass per measurement: the windows are made before the block,
    # untimed; their ids go back as the longs the library answered.
    made = "CQorWnd"
    box, fake = [[]], [[]]

    def ready(n):
        box[0] = [P.PyNewWnd(made) for _ in xrange(n)]

    def ready_fake(n):
        fake[0] = [long(k) for k in xrange(n)]

    def before():
        _grow_tables(made)
        F.hold(0)
        _check("PyDeleteWnd", P.PyDeleteWnd(P.PyNewWnd(made)), F.PyDeleteWnd(P.PyNewWnd(made)))
    return {"order": ["lib", "floor", "loop"], "before": before,
            "lib": (_over_ids(P.PyDeleteWnd, box), None, ready),
            "floor": (_over_ids(F.PyDeleteWnd, box), None, ready),
            "loop": (_over_ids(None, fake), None, ready_fake)}


def _function_case(name):
    if name == "PyNewWnd":
        return _new_wnd_case()
    if name == "PyDeleteWnd":
        return _delete_wnd_case()
    row = T.ROWS[name]
    raw = row.kind == "Raw" or name in T.FORMATLESS
    box = [row_args(row)]
    count = len(box[0])
    after = None
    if name in GROWING:
        def after():
            box[0] = _fresh_args(row)
            F.hold(0 if raw else box[0][0])
    lib, floor = getattr(P, name), getattr(F, name)

    def before():
        F.hold(0 if raw else box[0][0])
        reset = after or (lambda: None)
        lib(*box[0])  # a first call may change what the next ones meet
        reset()
        a = lib(*box[0])
        reset()
        b = floor(*box[0])
        reset()
        _check(name, a, b)
    return {"order": ["lib", "floor", "loop"], "before": before,
            "lib": (_boxed(lib, box, count), after),
            "floor": (_boxed(floor, box, count), after),
            "loop": (_boxed(None, box, count), None)}


# ---- events ----

def _values(op, wid):
    return tuple(wid if v == "self" else v for v in T.EVENT_VALUES[op][0])


def _record(op, wid, values, fn):
    """What the handler hands the script function for the event: its code
    swapped for a recorder for one call."""
    seen = []
    code = fn.func_code
    scope = {"seen": seen}
    exec ("def %s(*args):\n    seen.append(args)\n" % fn.__name__) in scope
    fn.func_code = scope[fn.__name__].func_code
    fn.func_globals["seen"] = seen
    try:
        F.fire(op, wid, values)
    finally:
        fn.func_code = code
        del fn.func_globals["seen"]
    return seen[0] if seen else None


def _event_case(op):
    from script.gameclient.gui import PyGUIProxy
    wid = BENCH.wid("CQorWnd")
    if op == "OnPreDestroy":  # told on a window the scripts made, it leaves the registry
        wid = F.host_window(wid)
    values = _values(op, wid)
    fn = getattr(PyGUIProxy, T.SCRIPT_FUNCTION[op])
    recorded = _record(op, wid, values, fn)
    dispatched = recorded is not None
    if not dispatched:  # the handler calls no script for it: listed apart, no ratio
        recorded = (wid,) + values
    return {"event": (op, wid, values), "fn": fn, "recorded": recorded,
            "dispatched": dispatched}


# ---- the shipped script framework ----

def _start_shipped():
    from script.gameclient.gui import PyGUIProxy, PyWndBaseClass

    class Listed(PyWndBaseClass.PyWndBase):
        """An author's window whose OnMouseMove does nothing."""

        def OnMouseMove(self, x, y):
            pass

    listed = Listed.new("CQorWnd")
    plain = PyWndBaseClass.PyWndBase.new("CQorWnd")
    SCRIPT.update(listed=listed, plain=plain, proxy=PyGUIProxy, base=PyWndBaseClass)


# A dialog as games have them: four panels of thirteen named controls.
DIALOG_PANELS, DIALOG_CONTROLS, CALLS_A_DIALOG = 4, 13, 25


def _dialog_layout():
    import tempfile
    panels, names = [], []
    for p in range(DIALOG_PANELS):
        kids = []
        for c in range(DIALOG_CONTROLS - 1):
            names.append("p%dc%d" % (p, c))
            kids.append({"name": names[-1], "rect": [4, 4 + 14 * c, 60, 16 + 14 * c]})
        names.append("p%d" % p)
        panels.append({"name": names[-1], "rect": [70 * p, 0, 70 * p + 66, 180],
                       "children": kids})
    layout = {"class": "CQorWnd", "name": "dlg", "rect": [10, 10, 290, 200],
              "children": panels}
    f = tempfile.NamedTemporaryFile(suffix=".json", delete=False)
    # Dicts, lists, small ints and plain names: their repr, double-quoted, is
    # the JSON (the game's 2.5 has no json module).
    f.write(repr(layout).replace("'", '"'))
    f.close()
    return f.name, tuple(names)


def _dialogs(one):
    """A runner: a dialog every CALLS_A_DIALOG calls."""
    def run(n):
        for _ in xrange(n // CALLS_A_DIALOG):
            one()
    return run


def _dialog_case():
    base = SCRIPT["base"]
    path, names = _dialog_layout()

    def framework():
        d = base.PyWndBase.new("CQorWnd")
        d.load(path, 0)
        for name in names:
            d.child(name)
        d.delete()

    def library():
        w = P.PyNewWnd("CQorWnd")
        P.PyCreateWndResFile(w, path, 0)
        for name in names:
            P.PyGetDlgChild(w, name)
        P.PyDeleteWnd(w)

    assert F.dialog(path, names) == len(names)
    return {"order": ["lib", "library", "floor"], "lib": (_dialogs(framework), None),
            "library": (_dialogs(library), None),
            "floor": (_dialogs(lambda: F.dialog(path, names)), None)}


def _forward(wid, x, y):
    P.PyWndOnMouseMove(wid, x, y)


def _script_case(name):
    listed, plain = SCRIPT["listed"], SCRIPT["plain"]
    if name == "script.event":
        # The handler's event through PyGUIProxy to the listed window's
        # method; floor: the bare call of a function that does nothing, as
        # the event rows have it; direct: the bare call of the method itself.
        def nothing(wid, x, y):
            pass
        values = (10, 20)
        return {"event": ("OnMouseMove", listed._Wid, values), "fn": nothing,
                "recorded": (int(listed._Wid),) + values, "direct": listed.OnMouseMove}
    if name == "script.chain":
        # What every game event runs: the handler's event through PyGUIProxy
        # to a PyWndBase that handles it as the GUI does (its OnMouseMove
        # hands the event to PyWndOnMouseMove); floor: the bare call of a
        # script function that forwards the event so and does nothing else.
        values = (10, 20)
        return {"event": ("OnMouseMove", plain._Wid, values), "fn": _forward,
                "recorded": (int(plain._Wid),) + values}
    if name == "script.dialog":
        return _dialog_case()
    if name == "script.method":
        return {"order": ["lib", "direct"],
                "lib": (_loop(plain.OnMouseMove, 10, 20), None),
                "direct": (_loop(P.PyWndOnMouseMove, int(plain._Wid), 10, 20), None)}
    if name == "script.rect":
        wid = int(plain._Wid)
        P.PySetWindowRect(wid, 1, 2, 31, 42)
        return {"order": ["lib", "direct"],
                "lib": (_loop(P.PyGetWindowRect, wid), None),
                "direct": (_loop(F.direct_i, wid), None)}
    raise KeyError(name)


# ---- what the library's instruction-count guard follows ----

GUARD = ["guard.not_found", "guard.parse_failure", "guard.tree_walk_per_100_nodes",
         "guard.first_walk_per_100_nodes"]


def _guard_case(name):
    if name == "guard.not_found":
        return {"order": ["lib"], "lib": (_loop(P.PyGetStyle, 7654323), None)}
    if name == "guard.parse_failure":
        return {"order": ["lib"], "lib": (_loop(P.PyGetStyle, "x"), None)}
    if name == "guard.tree_walk_per_100_nodes":
        tree = BENCH.spares["CQorTreeCtrl"]
        P.PyQorTreeCtrlDeleteAll(tree)
        top = [P.PyQorTreeCtrlInsertNode(tree, 0, "n", 0, 0) for _ in range(10)]
        for node in top:
            for _ in range(9):
                P.PyQorTreeCtrlInsertNode(tree, int(node), "n", 0, 0)
        assert len(P.PyGetTreeNodeAllChildNode(tree, 0)) == 100
        return {"order": ["lib"], "lib": (_loop(P.PyGetTreeNodeAllChildNode, tree, 0), None)}
    if name == "guard.first_walk_per_100_nodes":
        return _first_walk_case()
    raise KeyError(name)


def _first_walk_case():
    # A call walks a tree of 100 nodes that the GUI filled: the first walk,
    # where every node gets its handle and its long (lib), against a walk of
    # the same trees walked once before, untimed (warm). The trees of a block
    # are made before it and deleted after it through the library, untimed.
    box = [[]]

    def ready(n):
        box[0] = [int(P.PyNewWnd("CQorTreeCtrl")) for _ in xrange(n)]
        F.fill_trees(box[0], 100)

    def ready_warm(n):
        ready(n)
        for wid in box[0]:
            P.PyGetTreeNodeAllChildNode(wid, 0)

    def after():
        for wid in box[0]:
            P.PyDeleteWnd(wid)
        box[0] = []

    def walks(n):
        for wid in box[0][:n]:
            P.PyGetTreeNodeAllChildNode(wid, 0)
    return {"order": ["lib", "warm"], "lib": (walks, after, ready),
            "warm": (walks, after, ready_warm)}


# ---- memory ----

MEMORY_NODES = 20000


def memory():
    """["memory.NAME BYTES", ...]: the heap a tree node holds, built by the GUI
    alone (gui), through the library's rows (lib), and what a first walk adds
    (walk); ten nodes at the top, the rest below them, as the first walk's
    trees."""
    import gc
    out = []

    def measured(name, build):
        # What stays once the answer is dropped: the script keeps none of it.
        gc.collect()
        before = F.heap_bytes()
        build()
        gc.collect()
        out.append("memory.%s %.1f" % (name, (F.heap_bytes() - before) / float(MEMORY_NODES)))

    gui_tree = int(P.PyNewWnd("CQorTreeCtrl"))
    lib_tree = int(P.PyNewWnd("CQorTreeCtrl"))
    measured("tree_node.gui", lambda: F.fill_trees([gui_tree], MEMORY_NODES))

    def through_rows():
        top = []
        for k in xrange(MEMORY_NODES):
            parent = top[k % len(top)] if len(top) >= 10 else 0
            node = P.PyQorTreeCtrlInsertNode(lib_tree, parent, "n", 0, 0)
            if not parent:
                top.append(node)
    measured("tree_node.lib", through_rows)
    measured("tree_node.walk", lambda: P.PyGetTreeNodeAllChildNode(lib_tree, 0))
    P.PyDeleteWnd(gui_tree)
    P.PyDeleteWnd(lib_tree)
    return out


# ---- entry points for qorrows ----

def names():
    if MODE == "shipped":
        return ["script.event", "script.chain", "script.dialog", "script.method", "script.rect"]
    return (["row." + n for n in T.ORDER] + ["event." + op for op in sorted(T.EVENT_VALUES)]
            + GUARD)


def case(name):
    kind, _, what = name.partition(".")
    if kind == "row":
        return _function_case(what)
    if kind == "event":
        return _event_case(what)
    if kind == "script":
        return _script_case(name)
    if kind == "guard":
        return _guard_case(name)
    raise KeyError(name)
