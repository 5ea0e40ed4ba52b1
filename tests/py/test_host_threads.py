"""The host keeps the GUI to its own thread, as the library keeps its
functions: every qorsim function that reaches a window, the input, the
GUI's settings or the library raises RuntimeError on any other thread and
does nothing, before it reads its arguments; what only reads or clears the
host's records answers on any thread."""
import sys
import threading

import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui.PyWndBaseClass import PyWndBase

DIALOG = {
    "class": "CQorWnd", "name": "dlg", "rect": [100, 100, 300, 250],
    "children": [
        {"class": "CQorCheckButton", "name": "check", "rect": [10, 10, 60, 30]},
        {"class": "CQorEditBox", "name": "edit", "rect": [10, 40, 90, 60]},
        {"class": "CQorTreeCtrl", "name": "tree", "rect": [10, 70, 90, 120]},
    ],
}

# Each function that must keep to the GUI thread, with arguments that would
# reach the GUI there ("W" stands for the dialog's id, "C" for the check
# button's, "T" for the tree's).
GUI_ONLY = [
    ("click", ("C",)), ("double_click", ("C",)), ("right_click", ("C",)), ("hover", ("C",)),
    ("drag", ("C", (1, 1), (5, 5))), ("wheel", ("C", 120)), ("type_text", ("E", "x")),
    ("key", ("E", 0x41)), ("key", ("ctrl+a",)),
    ("fire", ("W", "OnLButtonDown", 1, 2)), ("host_window", ("CQorWnd",)),
    ("delete_window", ("C",)), ("register", ("W",)), ("unregister", ("W",)),
    ("lookup", ("W",)), ("root", ()), ("set_root", ("W",)), ("init", ()), ("finit", ()),
    ("check_window_info", ()), ("print_wnd_num", ()), ("record", (0,)), ("find", ("W", "check")),
    ("shows", ("C",)), ("tree_node", ("T", "x")),
    ("path", ("C",)), ("row", ("C", "x")), ("node", ("T", "x")), ("focused", ()), ("set_next_id", (77,)),
    ("set_cursor", (5, 5)), ("snapshot", ("/nonexistent/never.svg",)), ("picture", ("W",)),
]
# Reads and clears of the host's records, and plain tables.
ANYWHERE = set(["log", "clear_log", "echo_log", "hold_echo", "show_held", "svg_to_png", "journal", "clear_journal", "gui_faults",
                "clear_gui_faults", "watch", "take_reports", "pending_error", "excepthook",
                "events", "rows", "events_table"])


def on_a_worker(fn, *args):
    """fn(*args) on another thread: ("ok", answer) or ("raised", type, text)."""
    out = []

    def run():
        try:
            out.append(("ok", fn(*args)))
        except Exception:
            kind, value = sys.exc_info()[:2]
            out.append(("raised", kind, str(value)))
    t = threading.Thread(target=run)
    t.start()
    t.join()
    return out[0]


class Dialog(PyWndBase):
    """Notes on which thread each child message came."""

    def __init__(self, wid):
        PyWndBase.__init__(self, wid)
        self.heard = []
        self.during = None  # run once, inside the next child message

    def OnChildMsg(self, address, senderWid, p1, p2, p3):
        self.heard.append(threading.currentThread().getName())
        during, self.during = self.during, None
        if during:
            during()
        return PyWndBase.OnChildMsg(self, address, senderWid, p1, p2, p3)


class HostThreads(qortest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.path = qortest.layout_file(DIALOG)

    def setUp(self):
        qortest.TestCase.setUp(self)
        self.dlg = Dialog.new("CQorWnd")
        self.assertEqual(1, self.dlg.load(self.path, 0))
        self.ids = {"W": self.dlg._Wid, "C": qorsim.find(self.dlg._Wid, "check"),
                    "E": qorsim.find(self.dlg._Wid, "edit"),
                    "T": qorsim.find(self.dlg._Wid, "tree")}

    def tearDown(self):
        if self.dlg is not None:
            self.dlg.delete()
        qorsim.record(0)
        qorsim.clear_journal()
        qortest.TestCase.tearDown(self)

    def values(self, args):
        return tuple(self.ids.get(a, a) if isinstance(a, str) else a for a in args)

    def test_a_worker_clicking_while_the_gui_thread_delivers_is_refused(self):
        # The GUI thread's click tells the dialog that the box was ticked; as
        # it is told, a worker clicks the box too. Delivered, the worker's
        # message would leave the library's list of deliveries pointing into
        # the worker's stack once it ended, for the next deletion to follow.
        check = self.ids["C"]
        answers = []
        self.dlg.during = lambda: answers.append(on_a_worker(qorsim.click, check))
        self.assertEqual(check, qorsim.click(check))
        self.assertEqual(1, len(answers))
        self.assertEqual(("raised", RuntimeError), answers[0][:2])
        self.assertTrue(answers[0][2].startswith("click: "), answers[0][2])
        self.assertEqual(["MainThread"], self.dlg.heard)
        self.assertEqual(1, qorsim.shows(check)["checked"])
        self.assertEqual(0, P.PyDeleteWnd(self.dlg._Wid))
        self.dlg = None

    def test_every_function_reaching_the_gui_refuses_another_thread_before_anything(self):
        at = P.PyGetCursorPos(self.dlg._Wid)
        cursor = (at._x, at._y)
        qorsim.record(1)
        qorsim.clear_journal()
        for name, args in GUI_ONLY:
            fn = getattr(qorsim, name)
            for given in (self.values(args), ()):  # refused before the arguments are read
                got = on_a_worker(fn, *given)
                self.assertEqual(("raised", RuntimeError), got[:2], (name, given, got))
                self.assertTrue(got[2].startswith(name + ": "), got[2])
        # Nothing of it happened: no operation of the GUI's, no event, no
        # gesture, no window gone, the library still bound, the settings as
        # they were.
        for wid in self.ids.values():
            self.assertEqual([], qorsim.journal(wid), wid)
        self.assertEqual([], self.dlg.heard)
        self.assertEqual(0, qorsim.shows(self.ids["C"])["checked"])
        self.assertEqual("", qorsim.shows(self.ids["E"])["text"])
        self.assertTrue(qorsim.lookup(self.dlg._Wid))
        at = P.PyGetCursorPos(self.dlg._Wid)
        self.assertEqual(cursor, (at._x, at._y))
        self.assertEqual([], [m for level, m in qorsim.log() if "GUI thread" in m])

    def test_the_records_answer_on_any_thread(self):
        named = set(n for n, _ in GUI_ONLY)
        functions = set(n for n in dir(qorsim)  # not NotActionable, a class
                        if callable(getattr(qorsim, n)) and not n.startswith("_") and
                        not isinstance(getattr(qorsim, n), type))
        self.assertEqual(set(), functions - named - ANYWHERE, "each function is placed")
        self.assertEqual(set(), named & ANYWHERE)
        P.PySetQorWndText(self.dlg._Wid, "seen")
        for name, args in [("log", ()), ("journal", (self.dlg._Wid,)), ("gui_faults", ()),
                           ("events", ()), ("rows", ()), ("events_table", ()),
                           ("pending_error", ()), ("clear_journal", ()),
                           ("clear_gui_faults", ())]:
            got = on_a_worker(getattr(qorsim, name), *args)
            self.assertEqual("ok", got[0], (name, got))
        self.assertEqual(qorsim.events(), on_a_worker(qorsim.events)[1])

    def test_an_import_on_a_worker_goes_through_the_hosts_finder(self):
        # The finder on sys.meta_path is asked of every import, on any thread.
        sys.modules.pop("colorsys", None)
        got = on_a_worker(__import__, "colorsys")
        self.assertEqual("ok", got[0], got)
        self.assertEqual("colorsys", got[1].__name__)


if __name__ == "__main__":
    qortest.main()
