"""Stubs of qorhost's module "qorsim", for editors: completion and
signatures. Written by tools/qorsim_stub.py from the module; do not edit.

The GUI's side, played by the host.
"""
from typing import Any


def check_window_info() -> Any:
    """CheckWindowInfo"""


def clear_gui_faults() -> Any:
    """forget the GUI's failure reports"""


def clear_journal() -> Any:
    """forget the journal"""


def clear_log() -> Any:
    """forget the log lines seen so far"""


def click(wid: Any, x: Any = ..., y: Any = ...) -> Any:
    """move there, left button down and up; answers the id of the window that took it, or None"""


def delete_window(wid: Any) -> Any:
    """the GUI deletes it"""


def double_click(wid: Any, x: Any = ..., y: Any = ...) -> Any:
    """down, up, double click, up"""


def drag(wid: Any, x1_y1: Any, x2_y2: Any, steps: Any = ...) -> Any:
    """press, move in steps with OnDrag, release"""


def echo_log(flag: Any) -> Any:
    """also write log lines to the sink"""


def events() -> Any:
    """the names fire knows"""


def events_table() -> Any:
    """the records of the script functions the library calls, in order"""


def excepthook(type: Any, value: Any, traceback: Any) -> Any:
    """sys.excepthook: notes tracebacks, prints them"""


def finit() -> Any:
    """Finit"""


def fire(wid: Any, op: Any, *values: Any) -> Any:
    """raise an event"""


def gui_faults() -> Any:
    """the GUI's own failure reports, oldest first"""


def host_window(class_: Any) -> Any:
    """a GUI-owned window's id"""


def hover(wid: Any, x: Any = ..., y: Any = ...) -> Any:
    """move the pointer there (leave, enter, move); hover(None) leaves"""


def init() -> Any:
    """Init"""


def journal(wid: Any) -> Any:
    """the operations called on a window"""


def key(wid: Any, vk: Any) -> Any:
    """key down and up"""


def log() -> Any:
    """the log lines as (level, message) tuples"""


def lookup(wid: Any) -> Any:
    """whether GetQorWndByPyWndID finds it"""


def pending_error() -> Any:
    """the error left pending, cleared; or None"""


def print_wnd_num() -> Any:
    """PrintWndNum"""


def record(flag: Any) -> Any:
    """journal GUI operations"""


def register(wid: Any) -> Any:
    """RegisterProxyWnd"""


def right_click(wid: Any, x: Any = ..., y: Any = ...) -> Any:
    """right button down, up"""


def root() -> Any:
    """the root window's id"""


def rows() -> Any:
    """the declarations of PyWindowProxy's functions, in order"""


def set_cursor(x: Any, y: Any) -> Any:
    """the screen cursor"""


def set_next_id(wid: Any) -> Any:
    """id of the next window"""


def set_root(wid: Any) -> Any:
    """SetRootWnd"""


def snapshot(path: Any, title: Any = ...) -> Any:
    """the windows as an SVG"""


def take_reports() -> Any:
    """the reports since the last take, as (kind, level, text, origin); kind is 'log', 'gui' or 'traceback'"""


def tree_node(wid: Any, text: Any) -> Any:
    """a node as its events carry it"""


def type_text(wid: Any, text: Any) -> Any:
    """key down, char, key up for each character (GBK)"""


def unregister(wid: Any) -> Any:
    """UnRegisterProxyWnd"""


def watch(flag: Any) -> Any:
    """gather reports for take_reports"""


def wheel(wid: Any, delta: Any, x: Any = ..., y: Any = ...) -> Any:
    """turn the wheel (120 a notch)"""
