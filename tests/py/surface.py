"""The rows and events the surface-wide tests iterate (the refcount surface,
the fuzzer, the edge session, the row benchmarks): the functions of
PyWindowProxy as the library declares them (qorsim.rows()), the classes of
window they serve, and the events the host can raise with their values.
What a test expects of them stays in the test."""

import PyWindowProxy as P
import qorsim

# Functions whose first unit is no window id.
NO_ID = set(["PyNewWnd"])
# Functions that answer the id of a window they adopted.
ADOPTING = set(["PyGetDlgChild", "PyGetResWnd", "PyGetHScrollBar", "PyGetVScrollBar",
                "PyQorListCtrl2GetSubItem"])


# ---- the rows, as the library declares them ----

class Row(object):
    def __init__(self, decl):
        self.name = decl["name"]
        self.kind = decl["kind"]  # Fn, Raw or Manual
        self.fmt = decl["format"]  # None: it reads no arguments
        self.on_parse = decl["on_parse"]  # answer name, e.g. "kBadArgs"
        self.on_missing = decl["on_missing"]  # None where the body answers itself
        self.cls = decl["cls"]

    @property
    def fn(self):
        return getattr(P, self.name)

    @property
    def has_id(self):
        return self.name not in NO_ID and self.fmt and self.fmt[0] == "i"


ORDER = [decl["name"] for decl in qorsim.rows()]
ROWS = dict((decl["name"], Row(decl)) for decl in qorsim.rows())
# Written by hand, without a format: it reads none of its arguments.
FORMATLESS = set(name for name in ORDER if ROWS[name].kind == "Manual")


# ---- windows ----

CLASSES = ["CQorWnd", "CQorListBox", "CQorComboBox", "CQorListCtrl", "CQorListCtrl2",
           "CQorTreeCtrl", "CQorProgress", "CQorScrollBar", "CQorRichWnd", "CQorItemWnd",
           "CQorCheckButton", "CQorEditBox", "CQorFlashWnd"]


# ---- events ----

U32_MAX = 0xFFFFFFFF
INT_MIN, INT_MAX = -2 ** 31, 2 ** 31 - 1

# The values each event takes after the id: typical ones, then edge ones.
# The sender of a child message is a window id (0: none).
EVENT_VALUES = {
    "OnCommand": [(1, 2), (INT_MIN, INT_MAX)],
    "OnChildmsg": [(0, 1, 2, 3), ("self", U32_MAX, 0, U32_MAX)],
    "OnHeld": [(1, 2), (INT_MIN, INT_MAX)],
    "OnDrag": [(1, 2, 3, 4), (INT_MIN, INT_MAX, INT_MAX, INT_MIN)],
    "OnActive": [(1,), (0,)],
    "OnCreate": [()],
    "OnResCreate": [("res",), (None,), ("\xd6\xd0",)],
    "OnChildCreate": [()],
    "OnParentWndMoved": [(1, 2), (INT_MIN, INT_MAX)],
    "OnWndMoved": [(1, 2), (INT_MIN, INT_MAX)],
    "OnWndShow": [(1,), (0,)],
    "OnPreShowtMouseDesc": [()],
    "OnPreDestroy": [()],
    "OnDestroyed": [()],
    "OnSetWindowRect": [()],
    "OnMouseEnter": [()],
    "OnMouseLeave": [()],
    "OnChar": [(97, 0), (U32_MAX, 2 ** 31)],
    "OnImeChar": [(97, 0), (U32_MAX, 2 ** 31)],
    "OnKeyDown": [(65, 0), (INT_MIN, INT_MAX)],
    "OnKeyUp": [(65, 0), (INT_MIN, INT_MAX)],
    "OnMButtonDBClick": [(1, 2, 3), (U32_MAX, INT_MIN, INT_MAX)],
    "OnMButtonDown": [(1, 2, 3), (U32_MAX, INT_MIN, INT_MAX)],
    "OnMButtonUp": [(1, 2, 3), (U32_MAX, INT_MIN, INT_MAX)],
    "OnMouseWheel": [(0, 120, 1, 2), (U32_MAX, -32768, INT_MIN, INT_MAX)],
    "OnSetCursor": [()],
    "OnMouseMove": [(1, 2), (INT_MIN, INT_MAX)],
    "OnLButtonDBClick": [(1, 2), (INT_MIN, INT_MAX)],
    "OnLButtonDown": [(1, 2), (INT_MIN, INT_MAX)],
    "OnLButtonUp": [(1, 2), (INT_MIN, INT_MAX)],
    "OnRButtonDBClick": [(1, 2), (INT_MIN, INT_MAX)],
    "OnRButtonDown": [(1, 2), (INT_MIN, INT_MAX)],
    "OnRButtonUp": [(1, 2), (INT_MIN, INT_MAX)],
    "OnPosChanged": [()],
    "OnCheck": [(1,), (INT_MIN,)],
    "OnMatchMaxTextLength": [()],
    "OnNodeExpand": [(1,), (INT_MAX,)],
    "OnLClickNode": [(1,), (INT_MIN,)],
    "OnLDBClickNode": [(1,), (INT_MIN,)],
    "OnRClickNode": [(1,), (INT_MIN,)],
    "OnRDBClickNode": [(1,), (INT_MIN,)],
}

# The handler's operation -> the script function it calls.
SCRIPT_FUNCTION = dict((op, op) for op in EVENT_VALUES)
SCRIPT_FUNCTION["OnChildmsg"] = "OnChildMsg"
BOUND_NAMES = sorted(set(SCRIPT_FUNCTION.values()) | set(["CheckWndListLen", "SetPyRootWnd"]))
