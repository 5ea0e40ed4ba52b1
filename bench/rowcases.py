"""The cases of qorrows, made from the row and event tables (rowtable).

Each function of PyWindowProxy is called with the arguments the surface
test calls it with on success (ids and numbers as plain ints, as scripts
pass them), on the window of its class made ready by that test's Bench; its
floor is the same row's body (qorfloor, floors.cpp) on the same window,
held. Each event is raised with the first (typical) values of its table
entry on a window the scripts made; its floor is the bare call of the script
function the handler calls, with the values the handler gave it.

A case is {variant: (runner, after)} with an 'order' of variants and an
optional 'before', or, for an event, {'event': (op, wid, values), 'fn',
'recorded'}. A runner takes a count and makes that many calls; `after`
(None or a callable) runs untimed after each block, for the rows whose
calls pile up state.
"""
import PyWindowProxy as P
import qorfloor as F

import rowtable as T

BENCH = None
MODE = None
SCRIPT = {}


def start(mode):
    global BENCH, MODE
    MODE = mode
    BENCH = T.Bench()
    if mode == "shipped":
        _start_shipped()


def _loop(f, *args):
    """A runner: n calls of f(*args), the function and arguments in locals."""
    names = ["a%d" % k for k in range(len(args))]
    ns = dict(zip(names, args))
    ns["f"] = f
    exec ("def run(n, f=f%s):\n    for _ in xrange(n):\n        f(%s)\n"
          % ("".join(", %s=%s" % (a, a) for a in names), ", ".join(names))) in ns
    return ns["run"]


# ---- functions ----

# The calls that make and delete a window are measured together: one cannot
# be repeated without the other.
PAIRED = {"PyNewWnd": "PyDeleteWnd", "PyDeleteWnd": "PyNewWnd"}

# Rows whose calls add to a window: emptied (and the window made ready
# again) after each block, so that every block meets the same window.
def _refill(cls, *clear):
    def after():
        wid = BENCH.wid(cls)
        for name in clear:
            getattr(P, name)(wid)
        BENCH.prepare(cls, wid)
    return after


AFTER = {
    "PyQorListBoxAddItem": ("CQorListBox", "PyQorListBoxRemoveAllItem"),
    "PyQorListBoxInsertItem": ("CQorListBox", "PyQorListBoxRemoveAllItem"),
    "PyComboBoxAddItem": ("CQorComboBox", "PyComboBoxRemoveAllItem"),
    "PyComboBoxInsertItem": ("CQorComboBox", "PyComboBoxRemoveAllItem"),
    "PyListCtrlInsertItem": ("CQorListCtrl", "PyListCtrlDeleteAllItem"),
    "PyQorListCtrl2InsertItem": ("CQorListCtrl2", "PyQorListCtrl2DeleteAllItem"),
    "PyQorListCtrl2InsertItemFromRes": ("CQorListCtrl2", "PyQorListCtrl2DeleteAllItem"),
    "PyQorListCtrl2InsertColumn": ("CQorListCtrl2", "PyQorListCtrl2DeleteAllItemAndWidth"),
    "PyQorTreeCtrlInsertNode": ("CQorTreeCtrl", "PyQorTreeCtrlDeleteAll"),
}


# Rows that answer something new at each call (a node's handle).
FRESH = set(["PyQorTreeCtrlInsertNode"])


# Rows whose calls add to a window that nothing empties: each case gets a
# window of its own (the last one made for the row is deleted), so that no
# other row meets what they piled up.
OWN_WINDOW = set(["PyInsertStr", "PyQorRichWndAddWndText", "PyQorRichWndAddImageToIconList",
                  "PyListCtrlInsertColumn", "PyCopyFromWnd"])
_own = {}


def row_args(row):
    """The arguments the surface test's success path calls the row with."""
    if row.name in T.FORMATLESS:
        return (1, "anything", None)
    if row.name in OWN_WINDOW:
        if row.name in _own:
            P.PyDeleteWnd(_own.pop(row.name))
        shared = BENCH.wids[row.cls]
        BENCH.wids[row.cls] = _own[row.name] = BENCH.make(row.cls)
        try:
            return _success_args(row)
        finally:
            BENCH.wids[row.cls] = shared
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
        args = args[:1] + (0,) + args[2:]  # at the top: the node survives a refill
    return args


def same(a, b):
    if type(a) is not type(b):
        return False
    if hasattr(a, "__dict__"):
        return a.__dict__ == b.__dict__
    return a == b


def _function_case(name):
    row = T.ROWS[name]
    if name in PAIRED:
        made = "CQorListBox"

        def runner(m, d):
            def run(n, m=m, d=d, c=made):
                for _ in xrange(n):
                    d(m(c))
            return run
        F.hold(0)
        return {"order": ["lib", "floor"],
                "lib": (runner(P.PyNewWnd, P.PyDeleteWnd), None),
                "floor": (runner(F.PyNewWnd, F.PyDeleteWnd), None)}
    args = row_args(row)
    held = args[0] if row.kind != "Raw" and row.name not in T.FORMATLESS else 0
    after = None
    if name in AFTER:
        after = _refill(*AFTER[name])
    lib, floor = getattr(P, name), getattr(F, name)

    def before():
        F.hold(held)
        reset = after or (lambda: None)
        lib(*args)  # a first call may change what the next ones meet
        reset()
        a = lib(*args)
        reset()
        b = floor(*args)
        reset()
        if not (same(a, b) or name in FRESH and type(a) is type(b)):
            raise AssertionError("%s: the floor answers %r, the library %r" % (name, b, a))
    return {"order": ["lib", "floor"], "lib": (_loop(lib, *args), after),
            "floor": (_loop(floor, *args), after), "before": before}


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
    if op == "OnPreDestroy":
        # The end of a window the scripts made takes it out of the registry
        # for good; the end of a host's window, which stays, can be told again.
        wid = F.host_wnd(wid)
    values = _values(op, wid)
    fn = getattr(PyGUIProxy, T.SCRIPT_FUNCTION[op])
    recorded = _record(op, wid, values, fn)
    if recorded is None:  # the handler calls no script for it: the floor is the bare call still
        recorded = (wid,) + values
    return {"event": (op, wid, values), "fn": fn, "recorded": recorded}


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

GUARD = ["guard.not_found", "guard.parse_failure", "guard.tree_walk_per_100_nodes"]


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
    raise KeyError(name)


# ---- entry points for qorrows ----

def names():
    if MODE == "shipped":
        return ["script.event", "script.method", "script.rect"]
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
