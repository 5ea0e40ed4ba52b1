"""Making windows, creating and loading them, copying, accelerator keys,
destroying and deleting: the first nine functions of "PyWindowProxy"."""
from __future__ import with_statement

import os
import re

import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui import PyGUIProxy
from script.gameclient.gui.PyWndBaseClass import PyWndBase

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
COMMON_PARSE = re.compile(r"^ (\S+)  (\d+) Line PyArg_ParseTuple ERROR is (.*)$")
# The file that holds each function's body, as its log lines name it.
SOURCES = dict((row["name"], row["source"]) for row in qorsim.rows())
UNKNOWN = 987654  # never registered (checked in setUp)

# Failures are checked in the captured log; echoed, they would bury the report.
qorsim.echo_log(0)

# A layout of our own, so that what these tests load does not move with the samples.
LAYOUT = {
    "class": "CQorWnd", "name": "dlg", "text": "Dialog", "rect": [10, 20, 210, 170],
    "children": [
        {"class": "CQorWnd", "name": "title", "text": "Title", "rect": [0, 0, 200, 20]},
        {"class": "CQorCheckButton", "name": "ok", "text": "OK", "rect": [10, 120, 60, 140]},
    ],
}


def alive(wid):
    """Whether the GUI still has a window of this (unregistered) id."""
    try:
        qorsim.register(wid)
    except ValueError:
        return False
    qorsim.unregister(wid)
    return True


def source_line(path, number):
    with open(os.path.join(SOURCE_DIR, path)) as f:
        lines = f.readlines()
    return lines[number - 1] if 0 < number <= len(lines) else ""



class _Nothing(object):
    """A block that expects nothing."""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        return False


class Recorder(PyWndBase):
    """A script window that notes the events it gets, then does the default."""

    def __init__(self, wid):
        PyWndBase.__init__(self, wid)
        self.events = []

    def OnPreDestroy(self):
        self.events.append("OnPreDestroy")
        PyWndBase.OnPreDestroy(self)

    def OnDestroyed(self):
        self.events.append("OnDestroyed")

    def OnCreate(self):
        self.events.append("OnCreate")
        PyWndBase.OnCreate(self)

    def OnResCreate(self, res):
        self.events.append(("OnResCreate", res))
        PyWndBase.OnResCreate(self, res)

    def OnLButtonDown(self, x, y):
        self.events.append(("OnLButtonDown", x, y))
        PyWndBase.OnLButtonDown(self, x, y)

    def OnCommand(self, cmd, param):
        self.events.append(("OnCommand", cmd, param))
        return 7


class Lifecycle(qortest.WindowTest):
    """On the shared window fixture: the host windows it makes are
    unregistered and deleted, the script windows it lists taken off the list;
    the windows PyNewWnd made (`made`) are deleted through the library first."""
    # The library's refusals these tests provoke and check: an unknown class, ids of no window or
    # of another class, arguments of the wrong type or number.
    tolerated = [
        r"Type Not Found, type is CNoSuchWnd",
        r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is",
        r"PyArg_ParseTuple ERROR is",
    ]

    @classmethod
    def setUpClass(cls):
        qortest.WindowTest.setUpClass()
        cls.small = os.path.join(cls.folder, "small.json")
        with open(cls.small, "w") as f:
            f.write(qortest.to_json(LAYOUT))

    def setUp(self):
        qortest.WindowTest.setUp(self)
        self.assertFalse(qorsim.lookup(UNKNOWN))
        self.made = []  # script-owned: deleted through the library

    def tearDown(self):
        for wid in self.made:
            if qorsim.lookup(wid):
                P.PyDeleteWnd(wid)
        qortest.WindowTest.tearDown(self)

    # ---- helpers ----

    def new(self, cls="CQorWnd"):
        wid = P.PyNewWnd(cls)
        self.assertIsInstance(wid, long)
        self.made.append(wid)
        return wid

    def host(self, cls="CQorWnd", register=True):
        wid = qortest.WindowTest.host(self, cls, register)
        if not register:
            self._ids.append(wid)  # a test may register it later
        return wid

    def listed_recorder(self, wid):
        wnd = PyGUIProxy.AddWnd(Recorder(wid))
        self._listed.append(wid)
        return wnd

    def ops(self, wid, name):
        return [e for e in qorsim.journal(wid) if e[0] == name]

    def assertLong(self, value, expected):
        self.assertIs(type(value), long, "%r is not a long" % (value,))
        self.assertEqual(value, expected)

    def assertParseLogged(self, name, own, parser_text):
        lines = qorsim.log()
        self.assertEqual(len(lines), 1, lines)
        level, message = lines[0]
        self.assertEqual(level, 3)
        if own:
            self.assertEqual(message, " %s  PyArg_ParseTuple ERROR is %s" % (own, parser_text))
            return
        m = COMMON_PARSE.match(message)
        self.assertTrue(m, message)
        self.assertEqual(m.group(1), SOURCES[name])
        self.assertEqual(m.group(3), parser_text)
        # The line named is the row of the function that failed.
        self.assertIn("(%s," % name, source_line(m.group(1), int(m.group(2))))

    # ---- failures, for all nine ----

    # name, arguments that fail to parse, own parse message name (None: the
    # common line), the parser's text, the answer
    PARSE_FAILURES = [
        ("PyNewWnd", (5,), None, "argument 1 must be string, not int", None),
        ("PyNewWnd", (), None, "function takes exactly 1 argument (0 given)", None),
        ("PyDeleteWnd", ("x",), None, "an integer is required", -18),
        ("PyRegisterAccelKey", (1, 1, 0, 1, 300, 0, 0), None,
         "unsigned byte integer is greater than maximum", -18),
        ("PyRegisterAccelKey", (1, 1, 0, 1, 65, 40000, 0), None,
         "signed short integer is greater than maximum", -18),
        ("PyUnRegisterAccelKey", (1, 1, 0, 1, 65), None,
         "function takes exactly 7 arguments (5 given)", -18),
        # The value and last flag are not used, yet they are range-checked.
        ("PyUnRegisterAccelKey", (1, 1, 0, 1, 65, -40000, 0), None,
         "signed short integer is less than minimum", -18),
        ("PyUnRegisterAccelKey", (1, 1, 0, 1, 65, 0, 256), None,
         "unsigned byte integer is greater than maximum", -18),
        ("PyCreateWnd", (1,), "PyCreateWnd", "function takes exactly 11 arguments (1 given)", -18),
        ("PyCreateWndResFile", (1, None, 0), "PyCreateWndResFile",
         "argument 2 must be string, not None", -18),
        ("PyDestoryWnd", (1j,), "PyDestroyWnd", "can't convert complex to int; use int(abs(z))", -18),
        ("PyReCreateRes", (1, "a\0b"), "PyReCreateRes",
         "argument 2 must be string without null bytes, not str", -18),
        ("PyCopyFromWnd", (1, 2, -1), None, "unsigned byte integer is less than minimum", None),
    ]

    def test_parse_failures_log_and_answer_without_raising(self):
        for name, args, own, parser_text, answer in self.PARSE_FAILURES:
            fn = getattr(P, name)
            qorsim.clear_log()
            r = fn(*args)
            if answer is None:
                self.assertIsNone(r, name)
            else:
                self.assertLong(r, answer)
            self.assertParseLogged(name, own, parser_text)
            self.assertNoLeak(lambda: fn(*args))

    # name, arguments naming an unregistered window, the message, the answer
    NOT_FOUND = [
        ("PyNewWnd", ("CNoSuchWnd",), " PyNewWnd Error,Type Not Found, type is CNoSuchWnd ", None),
        ("PyDeleteWnd", (UNKNOWN,), " PyDeleteWnd   ERROR  NULL == pWndProxy id is %d", -17),
        ("PyRegisterAccelKey", (UNKNOWN, 1, 0, 0, 65, 1, 0),
         " PyRegisterAccelKey  ERROR  NULL == pWnd id is %d", -17),
        ("PyUnRegisterAccelKey", (UNKNOWN, 1, 0, 0, 65, 1, 0),
         " PyUnRegisterAccelKey  ERROR  NULL == pWnd id is %d", -17),
        ("PyCreateWnd", (UNKNOWN, "t", 1, 2, 3, 4, 5, 0, "", 6, 7),
         " PyCreateWnd  ERROR  NULL == pWnd id is %d", -17),
        ("PyCreateWndResFile", (UNKNOWN, "small.json", 0),
         " PyCreateWndResFile  ERROR  NULL == pWnd id is %d", -17),
        ("PyDestoryWnd", (UNKNOWN,), " PyDestroyWnd  ERROR  NULL == pWnd id is %d", -17),
        ("PyReCreateRes", (UNKNOWN, "small.json"), " PyReCreateRes  ERROR  NULL == pWnd id is %d",
         -17),
        ("PyCopyFromWnd", (UNKNOWN, UNKNOWN, 1),
         " PyCopyFromWnd  ERROR  NULL == pWnd id is %d, SrcWndID is %d" % (UNKNOWN, UNKNOWN),
         None),
    ]

    def test_unregistered_ids_log_their_message(self):
        for name, args, message, answer in self.NOT_FOUND:
            fn = getattr(P, name)
            if "%d" in message:
                message %= UNKNOWN
            qorsim.clear_log()
            # An unknown class is the GUI's failure too, and it says so.
            faults = self.expectGuiFault("unknown window class") if name == "PyNewWnd" else None
            with faults or _Nothing():
                r = fn(*args)
                if answer is None:
                    self.assertIsNone(r, name)
                else:
                    self.assertLong(r, answer)
                self.assertLogEquals([(3, message)])
                self.assertNoLeak(lambda: fn(*args))
        self.assertFalse(qorsim.lookup(UNKNOWN))

    def test_every_window_class_is_served(self):
        # None of the nine is a control's: a list box is a window like any other.
        wid, src = self.new("CQorListBox"), self.new("CQorTreeCtrl")
        self.assertLong(P.PyCreateWndResFile(wid, self.small, 0), 1)
        self.assertLong(P.PyRegisterAccelKey(wid, 0, 0, 0, 65, 0, 0), 0)
        self.assertIs(type(P.PyCopyFromWnd(wid, src, 0)), long)
        self.assertIs(type(P.PyDestoryWnd(wid)), long)
        self.assertEqual(qorsim.log(), [])

    # ---- PyNewWnd ----

    def test_new_window_is_registered_owned_and_carries_the_handler(self):
        wid = self.new()
        self.assertTrue(qorsim.lookup(wid))
        self.assertEqual(self.ops(wid, "RegisterPyHandler"), [("RegisterPyHandler", True)])
        # Events of the window now reach the scripts.
        wnd = self.listed_recorder(wid)
        qorsim.fire(wid, "OnLButtonDown", 3, 4)
        self.assertEqual(wnd.events, [("OnLButtonDown", 3, 4)])
        # Owned: deleting it frees the window object.
        self.assertLong(P.PyDeleteWnd(wid), 0)
        self.assertFalse(alive(wid))
        self.assertEqual(qorsim.log(), [])

    def test_new_window_of_each_class_answers_what_the_gui_made(self):
        for cls in ("CQorWnd", "CQorEditBox", "CQorTreeCtrl", "CQorScrollBar"):
            wid = self.new(cls)
            self.assertTrue(qorsim.lookup(wid), cls)

    def test_two_new_windows_of_one_class_get_two_ids(self):
        first, second = self.new(), self.new()
        self.assertNotEqual(first, second)
        self.assertTrue(qorsim.lookup(first))
        self.assertTrue(qorsim.lookup(second))
        self.assertLong(P.PyDeleteWnd(first), 0)
        self.assertTrue(qorsim.lookup(second))
        self.assertFalse(alive(first))

    def test_unknown_class_registers_nothing(self):
        qorsim.set_next_id(UNKNOWN)
        with self.expectGuiFault('unknown window class "CQorNoSuchThing"', count=1):
            self.assertIsNone(P.PyNewWnd("CQorNoSuchThing"))
        self.assertLogEquals([(3, " PyNewWnd Error,Type Not Found, type is CQorNoSuchThing ")])
        self.assertFalse(qorsim.lookup(UNKNOWN))
        # The id the failed call did not use goes to the next window made.
        wid = self.new()
        self.assertEqual(wid, UNKNOWN)

    def test_new_window_whose_id_is_taken_keeps_the_older_entry(self):
        # The host registered a window under an id; after the GUI drops that
        # window the id is free again, while the registry still holds it.
        old = self.host()
        qorsim.delete_window(old)
        self._made.remove(old)
        qorsim.set_next_id(old)
        wid = self.new()
        self.assertEqual(wid, old)
        # The older entry stays, so deleting does not free the new window.
        self.made.remove(wid)
        self._made.append(wid)  # its id is still the host's, unregistered at the end
        self.assertLong(P.PyDeleteWnd(wid), 0)
        self.assertTrue(alive(wid))

    # ---- PyDeleteWnd ----

    def test_delete_of_a_host_window_only_unregisters_it(self):
        wid = self.host()
        self.assertLong(P.PyDeleteWnd(wid), 0)
        self.assertFalse(qorsim.lookup(wid))
        self.assertTrue(alive(wid))
        # Registered again, the same window answers.
        qorsim.register(wid)
        self.assertLong(P.PySetStyle(wid, 5), 0)
        self.assertEqual(self.ops(wid, "SetStyle"), [("SetStyle", 5)])
        self.assertEqual(qorsim.log(), [])

    def test_delete_of_an_adopted_child_only_unregisters_it(self):
        wid = self.new()
        self.assertLong(P.PyCreateWndResFile(wid, self.small, 0), 1)
        child = P.PyGetDlgChild(wid, "ok")
        self.assertTrue(child > 0 and qorsim.lookup(child))
        self.assertLong(P.PyDeleteWnd(child), 0)
        self.assertFalse(qorsim.lookup(child))
        self.assertTrue(alive(child))
        # Found again, it is the same window, still under its parent.
        self.assertEqual(P.PyGetDlgChild(wid, "ok"), child)
        self.assertEqual(P.PyGetParent(child), wid)
        P.PyDeleteWnd(child)

    def test_second_delete_names_the_missing_proxy(self):
        for make in (self.new, self.host):
            wid = make()
            self.assertLong(P.PyDeleteWnd(wid), 0)
            qorsim.clear_log()
            self.assertLong(P.PyDeleteWnd(wid), -17)
            self.assertLogEquals([(3, " PyDeleteWnd   ERROR  NULL == pWndProxy id is %d" % wid)])

    def test_delete_of_a_created_window_tells_the_gui_after_unregistering(self):
        wid = self.new()
        wnd = self.listed_recorder(wid)
        self.assertLong(P.PyCreateWnd(wid, "t", 0, 0, 50, 40, 0, 0, "", 0, 0), 1)
        del wnd.events[:]
        qorsim.clear_log()
        self.assertLong(P.PyDeleteWnd(wid), 0)
        # The GUI's last notice finds the id gone: the script hears nothing.
        self.assertEqual(wnd.events, [])
        self.assertLogEquals(
            [(2, " CWndPyHandler::OnPreDestroy Error  Wid Not Found wid is %d " % wid)])
        self.assertFalse(alive(wid))

    def test_delete_of_a_window_made_but_never_created_is_quiet(self):
        wid = self.new()
        self.assertLong(P.PyDeleteWnd(wid), 0)
        self.assertEqual(qorsim.log(), [])
        self.assertFalse(alive(wid))

    def test_deleted_id_answers_not_found_everywhere(self):
        wid = self.new()
        P.PyDeleteWnd(wid)
        qorsim.clear_log()
        self.assertLong(P.PyDestoryWnd(wid), -17)
        self.assertLong(P.PyCreateWndResFile(wid, self.small, 0), -17)
        self.assertLong(P.PySetStyle(wid, 1), -17)
        self.assertEqual(len(qorsim.log()), 3)

    def test_new_and_delete_leave_no_reference_behind(self):
        def cycle():
            P.PyDeleteWnd(P.PyNewWnd("CQorWnd"))

        self.assertNoLeak(cycle)
        self.assertEqual(qorsim.log(), [])

    # ---- accelerator keys ----

    def test_accelerator_values_reach_the_gui(self):
        wid = self.host()
        # flags as bool (any non-zero byte), key as a byte, value widened
        # without sign, and the last flag always false
        cases = [
            ((1, 0, 2, 65, -1, 255), (True, False, True, 65, 65535, True, False)),
            ((0, 255, 0, 0, 32767, 0), (False, True, False, 0, 32767, False, False)),
            ((0, 0, 0, 255, -32768, 1), (False, False, False, 255, 32768, True, False)),
        ]
        for args, seen in cases:
            qorsim.clear_journal()
            self.assertLong(P.PyRegisterAccelKey(wid, *args), 0)
            self.assertEqual(self.ops(wid, "RegisterAccelKey"), [("RegisterAccelKey",) + seen])
            qorsim.clear_journal()
            self.assertLong(P.PyUnRegisterAccelKey(wid, *args), 0)
            self.assertEqual(self.ops(wid, "UnRegisterAccelKey"),
                             [("UnRegisterAccelKey",) + seen[:4] + (False,)])
        self.assertEqual(qorsim.log(), [])

    def test_accelerator_minus_one_arrives_as_65535_not_sign_extended(self):
        wid = self.host()
        P.PyRegisterAccelKey(wid, 0, 0, 0, 65, -1, 0)
        (entry,) = self.ops(wid, "RegisterAccelKey")
        self.assertEqual(entry[5], 65535)
        self.assertNotEqual(entry[5], 4294967295)

    def test_refused_accelerator_reaches_no_window(self):
        wid = self.host()
        self.assertLong(P.PyRegisterAccelKey(wid, 0, 0, 0, 300, 1, 0), -18)
        self.assertLong(P.PyUnRegisterAccelKey(wid, 0, 0, 0, 65), -18)
        self.assertEqual(self.ops(wid, "RegisterAccelKey"), [])
        self.assertEqual(self.ops(wid, "UnRegisterAccelKey"), [])

    # ---- creating and loading ----

    def create_args(self, wid, parent):
        return (wid, "caption", 1, 2, 3, 4, 5, parent, "", 6, 7)

    def test_create_passes_its_values_and_answers_the_gui_result(self):
        wid = self.new()
        r = P.PyCreateWnd(*self.create_args(wid, 0))
        self.assertIs(type(r), long)
        (entry,) = self.ops(wid, "CreateWnd")
        self.assertEqual(entry, ("CreateWnd", "caption", 1, 2, 3, 4, 5, qorsim.root(), "", 6, 7))

    def test_create_parent_choice(self):
        parent = self.host()
        unregistered = self.host(register=False)
        # parent id, the parent the GUI gets
        cases = [(0, qorsim.root()), (parent, parent), (UNKNOWN, None), (unregistered, None)]
        for parent_id, seen in cases:
            for call in ("PyCreateWnd", "PyCreateWndResFile"):
                wid = self.new()
                qorsim.clear_log()
                if call == "PyCreateWnd":
                    P.PyCreateWnd(*self.create_args(wid, parent_id))
                    got = self.ops(wid, "CreateWnd")[0][7]
                else:
                    P.PyCreateWndResFile(wid, self.small, parent_id)
                    got = self.ops(wid, "Create")[0][2]
                self.assertEqual(got, seen, (call, parent_id))
                # A parent nobody registered is not worth a line.
                self.assertEqual(qorsim.log(), [], (call, parent_id))

    def test_load_from_a_layout_and_rebuild_from_another(self):
        wid = self.new()
        self.assertLong(P.PyCreateWndResFile(wid, self.small, 0), 1)
        self.assertEqual(self.ops(wid, "Create"), [("Create", self.small, qorsim.root())])
        self.assertIs(P.PyIsCreated(wid), True)
        self.assertEqual(P.PyGetQorWndText(wid), "Dialog")
        self.assertTrue(P.PyGetDlgChild(wid, "title") > 0)
        r = P.PyReCreateRes(wid, self.small)
        self.assertIs(type(r), long)
        self.assertEqual(self.ops(wid, "ReCreateRes"), [("ReCreateRes", self.small)])

    def test_missing_layout_is_the_gui_answer(self):
        wid = self.new()
        with self.expectGuiFault('"no-such-layout.json" cannot be opened', count=1):
            r = P.PyCreateWndResFile(wid, "no-such-layout.json", 0)
        self.assertIs(type(r), long)
        self.assertEqual(self.ops(wid, "Create")[0][1], "no-such-layout.json")
        self.assertEqual(qorsim.log(), [])

    # ---- copying ----

    def test_copy_from_another_window(self):
        wid, src = self.new(), self.new()
        P.PyCreateWndResFile(src, self.small, 0)
        for flag, deep in ((0, False), (1, True), (2, True), (255, True)):
            qorsim.clear_journal()
            r = P.PyCopyFromWnd(wid, src, flag)
            self.assertIs(type(r), long)
            self.assertEqual(self.ops(wid, "CopyFromWnd"), [("CopyFromWnd", src, deep)])
        self.assertEqual(P.PyGetQorWndText(wid), "Dialog")
        self.assertEqual(qorsim.log(), [])

    def test_copy_with_either_window_missing_logs_both_ids(self):
        wid = self.new()
        for args in ((wid, UNKNOWN, 1), (UNKNOWN, wid, 0)):
            qorsim.clear_log()
            self.assertIsNone(P.PyCopyFromWnd(*args))
            self.assertLogEquals(
                [(3, " PyCopyFromWnd  ERROR  NULL == pWnd id is %d, SrcWndID is %d" % args[:2])])
            self.assertNoLeak(lambda: P.PyCopyFromWnd(*args))
        self.assertEqual(self.ops(wid, "CopyFromWnd"), [])

    # ---- destroying ----

    def test_destroy_answers_the_gui_and_leaves_the_id_usable(self):
        wid = self.new()
        wnd = self.listed_recorder(wid)
        P.PyCreateWndResFile(wid, self.small, 0)
        del wnd.events[:]
        r = P.PyDestoryWnd(wid)
        self.assertIs(type(r), long)
        self.assertEqual(self.ops(wid, "DestroyWnd"), [("DestroyWnd",)])
        self.assertEqual(wnd.events, ["OnPreDestroy", "OnDestroyed"])
        self.assertIs(P.PyIsCreated(wid), False)
        self.assertTrue(qorsim.lookup(wid))
        # Still the same window: it can be created again and then deleted.
        self.assertLong(P.PyCreateWndResFile(wid, self.small, 0), 1)
        self.assertIs(P.PyIsCreated(wid), True)
        self.assertLong(P.PyDeleteWnd(wid), 0)
        self.assertFalse(alive(wid))

    def test_destroy_of_a_host_window(self):
        wid = self.host()
        self.assertIs(type(P.PyDestoryWnd(wid)), long)
        self.assertTrue(qorsim.lookup(wid))
        self.assertEqual(qorsim.log(), [])

    # ---- a whole life, as a script lives it ----

    def test_script_makes_loads_hears_destroys_and_deletes_a_window(self):
        sample = "small.json"  # among the samples the host points the GUI at
        dlg = Recorder.new("CQorWnd")
        self.assertIsNotNone(dlg)
        wid = dlg.GetWid()
        self.made.append(wid)
        self._listed.append(wid)
        self.assertEqual(PyGUIProxy.FindWnd(wid), dlg)

        # A layout named as scripts name them: found among the samples.
        self.assertLong(dlg.load(sample), 1)
        self.assertIn("OnCreate", dlg.events)
        self.assertIn(("OnResCreate", sample), dlg.events)
        self.assertEqual(P.PyGetParent(wid), qorsim.root())
        self.assertEqual(P.PyGetQorWndText(wid), "Panel")
        # A named child of the layout, listed for the script by the framework.
        label = dlg.child("label")
        self.assertIsNotNone(label)
        self._listed.append(label.GetWid())
        self.assertEqual(P.PyGetQorWndText(label.GetWid()), "Label")

        del dlg.events[:]
        qorsim.fire(wid, "OnLButtonDown", 12, 34)
        self.assertEqual(qorsim.fire(wid, "OnCommand", 5, 6), 7)
        self.assertEqual(dlg.events, [("OnLButtonDown", 12, 34), ("OnCommand", 5, 6)])
        # The default handling the script handed the click on to ran in the GUI.
        self.assertIn(("OnLButtonDown", 12, 34), qorsim.journal(wid))

        # The child is the GUI's: unlisted and unregistered, never freed by us.
        self.assertLong(label.delete(), 0)
        self.assertTrue(alive(label.GetWid()))

        del dlg.events[:]
        qorsim.clear_log()
        self.assertIs(type(P.PyDestoryWnd(wid)), long)
        self.assertEqual(dlg.events, ["OnPreDestroy", "OnDestroyed"])
        self.assertEqual(PyGUIProxy.FindWnd(wid), dlg)
        # The layout's children went with it; the one the script had adopted
        # still carries the handler, which finds its id gone.
        self.assertFalse(alive(label.GetWid()))
        self.assertLogEquals([
            (2, " CWndPyHandler::OnPreDestroy Error  Wid Not Found wid is %d " % label.GetWid())])

        qorsim.clear_log()
        self.assertLong(dlg.delete(), 0)
        self.assertIsNone(PyGUIProxy.FindWnd(wid))
        self.assertFalse(qorsim.lookup(wid))
        self.assertFalse(alive(wid))
        self.assertEqual(qorsim.log(), [])  # destroyed: nothing left to tell


if __name__ == "__main__":
    qortest.main()
