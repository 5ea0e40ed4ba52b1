"""Stubs of qorhost's module "qorsim", for editors: completion and
signatures. Written by tools/qorsim_stub.py from the module; do not edit.

The GUI's side, played by the host.
"""
from typing import Any


class NotActionable(AssertionError):
    """A gesture a player could not make: the control is hidden or disabled (itself or a window it lies in), or another window lies on top of it at the point. The message names the control by its layout path and says why. Nothing was sent to the GUI; force=True sends the raw input."""


def check_window_info() -> Any:
    """CheckWindowInfo"""


def clear_gui_faults() -> Any:
    """forget the GUI's failure reports"""


def clear_journal() -> Any:
    """forget the journal"""


def clear_log() -> Any:
    """forget the log lines seen so far"""


def click(wid: Any, x: Any = ..., y: Any = ..., *, force: Any = ...) -> Any:
    """move there, left button down and up; answers the id of the window that took it, or None. The window may be given as a target (wid, x, y). Raises NotActionable, sending nothing, when a player could not do it: the window hidden or disabled (or one it lies in), or another window on top at the point; force=True sends it raw, to whatever lies there."""


def delete_window(wid: Any) -> Any:
    """the GUI deletes it"""


def double_click(wid: Any, x: Any = ..., y: Any = ..., *, force: Any = ...) -> Any:
    """down, up, double click, up. The window may be given as a target (wid, x, y). Raises NotActionable, sending nothing, when a player could not do it: the window hidden or disabled (or one it lies in), or another window on top at the point; force=True sends it raw, to whatever lies there."""


def drag(wid: Any, x1_y1: Any, x2_y2: Any, steps: Any = ..., *, force: Any = ...) -> Any:
    """press, move in steps with OnDrag, release; a target (wid, x1, y1) gives the start. What a player could not aim at the start raises NotActionable, sending nothing; force=True sends it raw."""


def echo_log(flag: Any) -> Any:
    """also write log lines to the sink"""


def events() -> Any:
    """the names fire knows"""


def events_table() -> Any:
    """the records of the script functions the library calls, in order"""


def excepthook(type: Any, value: Any, traceback: Any) -> Any:
    """sys.excepthook: notes tracebacks, prints them"""


def find(wid: Any, path: Any) -> Any:
    """the id of the window named by the path below wid ('panel/amount': each part below the one before, as PyGetDlgChild finds it); LookupError when a part is missing"""


def finit() -> Any:
    """Finit"""


def fire(wid: Any, op: Any, *values: Any) -> Any:
    """raise an event"""


def focused() -> Any:
    """the id of the window the keyboard types into (the last clicked, or where Tab moved it), or None"""


def gui_faults() -> Any:
    """the GUI's own failure reports, oldest first"""


def hold_echo(flag: Any) -> Any:
    """while watching, keep the lines the log would show on standard error (and the GUI's reports shown with them) as each report's sixth item rather than show them; answers whether it held before"""


def host_window(class_: Any) -> Any:
    """a GUI-owned window's id"""


def hover(wid: Any, x: Any = ..., y: Any = ..., *, force: Any = ...) -> Any:
    """move the pointer there (leave, enter, move); hover(None) leaves. The window may be given as a target (wid, x, y). Raises NotActionable, sending nothing, when a player could not do it: the window hidden or disabled (or one it lies in), or another window on top at the point; force=True sends it raw, to whatever lies there."""


def init() -> Any:
    """Init"""


def journal(wid: Any) -> Any:
    """the operations called on a window"""


def key(wid: Any, vk: Any, *, force: Any = ...) -> Any:
    """key down and up; vk is a code (qorsim.keys.RETURN), a chord ('ctrl+a': down in order, up in reverse) or a tuple of codes; key('ctrl+a') alone answers the codes. The window may be given as a target (wid, x, y), its point unused. Raises NotActionable, sending nothing, when the window is hidden or disabled (or one it lies in); force=True types raw (into nothing, answering None, where it takes no input)."""


class keys:
    """Windows virtual-key codes, as the GUI's key events carry them: RETURN, BACK, ESCAPE, LEFT, F1, A, D0 (the digit 0), ..."""
    A: int = 65
    ADD: int = 107
    ALT: int = 18
    APPS: int = 93
    B: int = 66
    BACK: int = 8
    BACKSPACE: int = 8
    C: int = 67
    CAPITAL: int = 20
    CLEAR: int = 12
    CONTROL: int = 17
    CTRL: int = 17
    D: int = 68
    D0: int = 48
    D1: int = 49
    D2: int = 50
    D3: int = 51
    D4: int = 52
    D5: int = 53
    D6: int = 54
    D7: int = 55
    D8: int = 56
    D9: int = 57
    DECIMAL: int = 110
    DEL: int = 46
    DELETE: int = 46
    DIVIDE: int = 111
    DOWN: int = 40
    E: int = 69
    END: int = 35
    ENTER: int = 13
    ESC: int = 27
    ESCAPE: int = 27
    F: int = 70
    F1: int = 112
    F10: int = 121
    F11: int = 122
    F12: int = 123
    F13: int = 124
    F14: int = 125
    F15: int = 126
    F16: int = 127
    F17: int = 128
    F18: int = 129
    F19: int = 130
    F2: int = 113
    F20: int = 131
    F21: int = 132
    F22: int = 133
    F23: int = 134
    F24: int = 135
    F3: int = 114
    F4: int = 115
    F5: int = 116
    F6: int = 117
    F7: int = 118
    F8: int = 119
    F9: int = 120
    G: int = 71
    H: int = 72
    HOME: int = 36
    I: int = 73
    INS: int = 45
    INSERT: int = 45
    J: int = 74
    K: int = 75
    L: int = 76
    LCONTROL: int = 162
    LEFT: int = 37
    LMENU: int = 164
    LSHIFT: int = 160
    LWIN: int = 91
    M: int = 77
    MENU: int = 18
    MULTIPLY: int = 106
    N: int = 78
    NEXT: int = 34
    NUMLOCK: int = 144
    NUMPAD0: int = 96
    NUMPAD1: int = 97
    NUMPAD2: int = 98
    NUMPAD3: int = 99
    NUMPAD4: int = 100
    NUMPAD5: int = 101
    NUMPAD6: int = 102
    NUMPAD7: int = 103
    NUMPAD8: int = 104
    NUMPAD9: int = 105
    O: int = 79
    OEM_1: int = 186
    OEM_2: int = 191
    OEM_3: int = 192
    OEM_4: int = 219
    OEM_5: int = 220
    OEM_6: int = 221
    OEM_7: int = 222
    OEM_COMMA: int = 188
    OEM_MINUS: int = 189
    OEM_PERIOD: int = 190
    OEM_PLUS: int = 187
    P: int = 80
    PAGEDOWN: int = 34
    PAGEUP: int = 33
    PAUSE: int = 19
    PLUS: int = 187
    PRIOR: int = 33
    PROCESSKEY: int = 229
    Q: int = 81
    R: int = 82
    RCONTROL: int = 163
    RETURN: int = 13
    RIGHT: int = 39
    RMENU: int = 165
    RSHIFT: int = 161
    RWIN: int = 92
    S: int = 83
    SCROLL: int = 145
    SEPARATOR: int = 108
    SHIFT: int = 16
    SNAPSHOT: int = 44
    SPACE: int = 32
    SUBTRACT: int = 109
    T: int = 84
    TAB: int = 9
    U: int = 85
    UP: int = 38
    V: int = 86
    W: int = 87
    X: int = 88
    Y: int = 89
    Z: int = 90


def log() -> Any:
    """the log lines as (level, message) tuples"""


def lookup(wid: Any) -> Any:
    """whether GetQorWndByPyWndID finds it"""


def node(wid: Any, Potions_Healing: Any) -> Any:
    """the target (wid, x, y) on the label of the tree's node that the path of texts leads to; LookupError naming the nodes there when a part is missing, ValueError for a node under a collapsed one or out of sight"""


def path(wid: Any) -> Any:
    """the window's layout path from the root ('shop/confirm/yes'), as find takes it; None when the window or an ancestor below the root has no name"""


def pending_error() -> Any:
    """the error left pending, cleared; or None"""


def picture(wid: Any, title: Any = ..., captions: Any = ...) -> Any:
    """the SVG text of the window and what it holds, without window ids, as a reference picture keeps it"""


def print_wnd_num() -> Any:
    """PrintWndNum"""


def record(flag: Any) -> Any:
    """journal GUI operations"""


def register(wid: Any) -> Any:
    """RegisterProxyWnd"""


def right_click(wid: Any, x: Any = ..., y: Any = ..., *, force: Any = ...) -> Any:
    """right button down, up. The window may be given as a target (wid, x, y). Raises NotActionable, sending nothing, when a player could not do it: the window hidden or disabled (or one it lies in), or another window on top at the point; force=True sends it raw, to whatever lies there."""


def root() -> Any:
    """the root window's id"""


def row(wid: Any, text: Any) -> Any:
    """the target (wid, x, y) a click on the list's row showing that text (a table's first column; a combo box's row in its open list) takes, its middle; LookupError naming the rows there when none shows it, ValueError for a row out of sight"""


def rows() -> Any:
    """the declarations of PyWindowProxy's functions, in order"""


def set_cursor(x: Any, y: Any) -> Any:
    """the screen cursor"""


def set_next_id(wid: Any) -> Any:
    """id of the next window"""


def set_root(wid: Any) -> Any:
    """SetRootWnd"""


def show_held(text: Any) -> Any:
    """write a held report's text to standard error, as its echo would have"""


def shows(wid: Any) -> Any:
    """what the window shows, as a dict: class, text, enabled, visible (as the player sees it: it and every window it lies in shown); checked (check buttons), selected (item windows: a bool; lists and combo boxes: the index, -1 for none; trees: the path of texts of the node selected, or None), rows (lists and combo boxes: the rows' texts, a table's first column), expanded (trees: the paths of the nodes expanded), pos (progress and scroll bars); read without calling the library"""


def snapshot(path: Any, title: Any = ..., captions: Any = ...) -> Any:
    """the windows as an SVG file; captions 1 names each box's class, id and name and shows hidden windows (default: QORHOST_CAPTIONS)"""


def svg_to_png(svg_path: Any, png_path: Any) -> Any:
    """draw an SVG file as a PNG file, through librsvg and cairo; NotImplementedError says why where qorhost has no PNG module"""


def take_reports() -> Any:
    """the reports since the last take, as (kind, level, text, origin, stack, held); kind is 'log', 'gui' or 'traceback', stack the script frames then running as (file, line, function, module, module file), innermost first (module and file: the frame's globals' __name__ and __file__, or ''), held the text hold_echo kept, or ''"""


def tree_node(wid: Any, text: Any) -> Any:
    """a node as its events carry it"""


def type_text(wid: Any, text: Any, *, force: Any = ...) -> Any:
    """key down, char, key up for each character (GBK). The window may be given as a target (wid, x, y), its point unused. Raises NotActionable, sending nothing, when the window is hidden or disabled (or one it lies in); force=True types raw (into nothing, answering None, where it takes no input)."""


def unregister(wid: Any) -> Any:
    """UnRegisterProxyWnd"""


def watch(flag: Any) -> Any:
    """gather reports for take_reports"""


def wheel(wid: Any, delta: Any, x: Any = ..., y: Any = ..., *, force: Any = ...) -> Any:
    """turn the wheel (120 a notch); or wheel((wid, x, y), delta). The window may be given as a target (wid, x, y). Raises NotActionable, sending nothing, when a player could not do it: the window hidden or disabled (or one it lies in), or another window on top at the point; force=True sends it raw, to whatever lies there."""
