"""PyWindowProxy: the forwarders that hand an event back to the window's own
handling (PyWndOn..., and the three control ones).

One table holds every forwarder: the values it is called with, the window
operation the GUI must note for them, and its answers. Each is called on a
registered window of its class, with arguments that do not parse, on a live
window that is not registered and, for the control ones, on a registered
window of another class. A scenario at the end lets a script window hand
every event it receives on, as the scripts' base class does.
"""

import re

import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui import PyGUIProxy
from script.gameclient.gui.PyWndBaseClass import PyPos, PyWndBase

PARSE_LOG = re.compile(
    r"^ QorPythonGUI/PythonOtherWndRegFun\.cpp  [1-9][0-9]* Line PyArg_ParseTuple ERROR is \S")
U32_MAX = 4294967295L


class Row(object):
    """`fn(wid, *args)` on a registered `cls` window makes the GUI note
    `journal` and answers `answer`; `on_bad` after bad arguments,
    `on_missing` for a window that is not registered (or not a `cls`)."""

    def __init__(self, fn, cls, args, journal, answer, on_bad, on_missing):
        self.fn, self.cls, self.args, self.journal = fn, cls, args, journal
        self.answer, self.on_bad, self.on_missing = answer, on_bad, on_missing


def row(fn, args, journal, answer=None, cls="CQorWnd", on_bad=None, on_missing=None):
    return Row(fn, cls, args, journal, answer, on_bad, on_missing)


ROWS = [
    row("PyWndOnPreDestroy", (), ("OnPreDestroy",)),
    # No sender: the record goes out with a null pointer.
    row("PyWndOnChildmsg", (0, 1, U32_MAX, 3), ("OnChildMsg", None, 1L, U32_MAX, 3L)),
    row("PyWndOnHeld", (-5, 6), ("OnHeld", -5, 6)),
    row("PyWndOnDrag", (PyPos(1, 2), PyPos(-3, 4)), ("OnDrag", 1, 2, -3, 4), PyPos(-3, 4)),
    row("PyWndOnActive", (2,), ("OnActive", True)),
    row("PyWndOnCreate", (), ("OnCreate",)),
    row("PyWndOnResCreate", ("res\xd6\xd0",), ("OnResCreate", "res\xd6\xd0")),
    row("PyWndOnChildCreate", (), ("OnChildCreate",)),
    row("PyWndOnParentWndMoved", (-7, 8), ("OnParentWndMoved", -7, 8)),
    row("PyWndOnWndMoved", (7, -8), ("OnWndMoved", 7, -8)),
    row("PyWndOnWndShow", (0,), ("OnWndShow", False)),
    row("PyWndOnPreShowtMouseDesc", (), ("OnPreShowtMouseDesc",), 0L, on_bad=0L, on_missing=0L),
    row("PyWndOnSetWindowRect", (), ("OnSetWindowRect",)),
    row("PyWndOnCommand", (-1, 6), ("OnCommand", U32_MAX, 6L), 1L, on_missing=0L),
    row("PyWndOnMouseEnter", (), ("OnMouseEnter",)),
    row("PyWndOnMouseLeave", (), ("OnMouseLeave",)),
    row("PyWndOnLButtonDown", (-1, 2), ("OnLButtonDown", U32_MAX, 2L)),
    row("PyWndOnLButtonDBClick", (1, 2), ("OnLButtonDBClick", 1L, 2L)),
    row("PyWndOnKeyDown", (65, -1), ("OnKeyDown", 65L, U32_MAX)),
    row("PyWndOnChar", (-97, -1), ("OnChar", -97, -1)),
    row("PyWndOnImeChar", (0xB0A1, 1), ("OnImeChar", 0xB0A1L, 1L)),
    row("PyWndOnKeyUp", (66, 0), ("OnKeyUp", 66L, 0L)),
    row("PyWndOnMouseMove", (3, 4), ("OnMouseMove", 3L, 4L)),
    row("PyWndOnLButtonUp", (5, 6), ("OnLButtonUp", 5L, 6L)),
    row("PyWndOnMButtonDBClick", (1, 2, 3), ("OnMButtonDBClick", 1L, 2L, 3L)),
    row("PyWndOnMButtonDown", (4, 5, 6), ("OnMButtonDown", 4L, 5L, 6L)),
    row("PyWndOnMButtonUp", (7, 8, 9), ("OnMButtonUp", 7L, 8L, 9L)),
    row("PyWndOnMouseWheel", (1, -120, 10, 20), ("OnMouseWheel", 1L, -120, 10L, 20L)),
    row("PyWndOnRButtonDBClick", (1, 2), ("OnRButtonDBClick", 1L, 2L)),
    row("PyWndOnRButtonDown", (3, 4), ("OnRButtonDown", 3L, 4L)),
    row("PyWndOnRButtonUp", (5, 6), ("OnRButtonUp", 5L, 6L)),
    row("PyWndOnSetCursor", (), ("OnSetCursor",)),
    row("PyScorllBarOnPosChanged", (), ("OnPosChanged",), cls="CQorScrollBar"),
    row("PyCheckButtonOnCheck", (-2,), ("OnCheck", -2), cls="CQorCheckButton"),
    row("PyEditBoxOnMatchMaxTextLength", (), ("OnMatchMaxTextLength",), cls="CQorEditBox"),
]


class WindowTest(qortest.WindowTest):
    """Host windows, registered by hand, journalled, and cleaned up; script
    windows listed by a test are taken off the list again."""

    def register(self, wid):
        qorsim.register(wid)
        self._ids.append(wid)

    def scripted(self, wndClass, cls="CQorWnd"):
        """A window made by PyNewWnd (so it carries the script handler) with
        a `wndClass` script window listed for it."""
        wid = int(P.PyNewWnd(cls))
        self._made.append(wid)
        self._ids.append(wid)
        wnd = PyGUIProxy.AddWnd(wndClass(wid))
        self._listed.append(wid)
        return wnd

    def assertAnswer(self, got, expected, what):
        self.assertEqual(got, expected, "%s answered %r" % (what, got))
        self.assertIs(type(got), type(expected), "%s answered %r" % (what, got))

    def missing_ids(self, r):
        """A live window nobody registered and, for a control forwarder, a
        registered window of another class."""
        ids = [self.host(r.cls, register=False)]
        if r.cls != "CQorWnd":
            ids.append(self.host("CQorWnd"))
        return ids


class ForwarderTableTest(WindowTest):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]

    def test_table_holds_every_forwarder_once(self):
        names = [r.fn for r in ROWS]
        forwarders = [n for n in dir(P) if n.startswith("PyWndOn")]
        forwarders += ["PyScorllBarOnPosChanged", "PyCheckButtonOnCheck",
                       "PyEditBoxOnMatchMaxTextLength"]
        self.assertEqual(sorted(names), sorted(forwarders))
        self.assertEqual(len(names), 35)

    def test_each_calls_its_own_window_operation(self):
        for r in ROWS:
            wid = self.host(r.cls)
            qorsim.clear_journal()
            self.assertAnswer(getattr(P, r.fn)(wid, *r.args), r.answer, r.fn)
            self.assertEqual(qorsim.journal(wid), [r.journal], r.fn)
            self.assertLogEquals([])

    def test_arguments_that_do_not_parse(self):
        for r in ROWS:
            wid = self.host(r.cls)
            qorsim.clear_journal()
            for args in [(), ("x",) + r.args, (wid,) + r.args + (0,)]:
                qorsim.clear_log()
                self.assertAnswer(getattr(P, r.fn)(*args), r.on_bad, "%s%r" % (r.fn, args))
                lines = qorsim.log()
                self.assertEqual(len(lines), 1, lines)
                self.assertEqual(lines[0][0], 3)
                self.assertRegexpMatches(lines[0][1], PARSE_LOG)
            self.assertEqual(qorsim.journal(wid), [], r.fn)

    def test_window_not_registered_or_of_another_class(self):
        for r in ROWS:
            for wid in self.missing_ids(r):
                qorsim.clear_log()
                qorsim.clear_journal()
                self.assertAnswer(getattr(P, r.fn)(wid, *r.args), r.on_missing, r.fn)
                self.assertLogEquals(
                    [(3, " %s  ERROR  NULL == pTreeCtrl id is %d" % (r.fn, wid))])
                self.assertEqual(qorsim.journal(wid), [], r.fn)

    def test_every_path_keeps_the_reference_counts(self):
        for r in ROWS:
            fn = getattr(P, r.fn)
            wid = self.host(r.cls)
            calls = [lambda: fn(wid, *r.args), lambda: fn(), lambda: fn("x", *r.args)]
            calls += [lambda w=w: fn(w, *r.args) for w in self.missing_ids(r)]
            for call in calls:
                self.assertNoLeak(call)


class ValueTest(WindowTest):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # arguments of the wrong type or number.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is", r"PyArg_ParseTuple ERROR is"]

    def test_command_answers_one_zero_or_none(self):
        wid = self.host()
        self.assertAnswer(P.PyWndOnCommand(wid, 1, 2), 1L, "registered")
        self.assertAnswer(P.PyWndOnCommand(self.host(register=False), 1, 2), 0L, "unregistered")
        self.assertIsNone(P.PyWndOnCommand(wid, 1))

    def test_mouse_desc_answers_the_window_answer(self):
        wid = self.host()
        P.PySetMouseOverDesc(wid, "tip")  # now the window has something to show
        self.assertAnswer(P.PyWndOnPreShowtMouseDesc(wid), 1L, "with a description")

    def test_values_outside_their_unit_do_not_parse(self):
        wid = self.host()
        cases = [
            ("PyWndOnActive", (256,)), ("PyWndOnActive", (-1,)), ("PyWndOnWndShow", (256,)),
            ("PyWndOnMouseWheel", (0, 32768, 0, 0)), ("PyWndOnMouseWheel", (0, -32769, 0, 0)),
            ("PyWndOnChar", (2 ** 31, 0)), ("PyWndOnChildmsg", (2 ** 64, 0, 0, 0)),
        ]
        for fn, args in cases:
            qorsim.clear_log()
            self.assertIsNone(getattr(P, fn)(wid, *args), fn)
            self.assertRegexpMatches(qorsim.log()[0][1], PARSE_LOG)
        self.assertEqual(qorsim.journal(wid), [])

    def test_short_and_negative_values_pass_at_their_edges(self):
        wid = self.host()
        P.PyWndOnMouseWheel(wid, 0, -32768, 0, 0)
        P.PyWndOnMouseWheel(wid, 0, 32767, 0, 0)
        P.PyWndOnChar(wid, -2 ** 31, -1)
        self.assertEqual(qorsim.journal(wid), [
            ("OnMouseWheel", 0L, -32768, 0L, 0L), ("OnMouseWheel", 0L, 32767, 0L, 0L),
            ("OnChar", -2 ** 31, -1)])


class Attrs(object):
    def __init__(self, **attrs):
        self.__dict__.update(attrs)


class DragTest(WindowTest):
    def test_a_position_without_an_attribute_is_not_dragged(self):
        wid = self.host()
        good = PyPos(1, 2)
        for first, second in [(Attrs(_x=1), good), (Attrs(_y=1), good), (good, Attrs(_x=1)),
                              (good, Attrs(_y=2)), (good, object())]:
            self.assertIsNone(P.PyWndOnDrag(wid, first, second))
            self.assertNoPendingError()  # the attribute error stays with us
        self.assertEqual(qorsim.journal(wid), [])
        self.assertLogEquals([])

    def test_attributes_are_read_in_order_and_all_of_them(self):
        seen = []

        class Spy(object):
            def __init__(self, tag, has):
                self.tag, self.has = tag, has

            def __getattr__(self, name):
                seen.append((self.tag, name))
                if name in self.has:
                    return 0
                raise AttributeError(name)

        P.PyWndOnDrag(self.host(), Spy("a", ("_x",)), Spy("b", ("_x", "_y")))
        self.assertEqual(seen, [("a", "_x"), ("a", "_y"), ("b", "_x"), ("b", "_y")])

    def test_sides_are_read_as_the_class_has_them_at_each_read(self):
        # Slots are read where the class keeps them, so a change to the class
        # (or to a base) must be seen at the very next read of the same class.
        class Base(object):
            __slots__ = ("_x", "_y")

            def __init__(self, x, y):
                self._x, self._y = x, y

        class Sub(Base):
            pass

        def setting(cls, name, value):
            return lambda: setattr(cls, name, value)

        wid = self.host()
        p, q, s, t = Base(1, 2), Base(5, 6), Sub(3, 4), Sub(7, 8)
        steps = [
            ("slots", None, (p, q), (1, 2, 5, 6)),
            ("the same again", None, (p, q), (1, 2, 5, 6)),
            ("a property over the slot", setting(Base, "_x", property(lambda self: 40)),
             (p, q), (40, 2, 40, 6)),
            ("a subclass, its base's slot", None, (s, t), (40, 4, 40, 8)),
            ("the base changed under it", setting(Base, "_y", property(lambda self: 3)),
             (s, t), (40, 3, 40, 3)),
            ("a lookup of its own", setting(Sub, "__getattribute__", lambda self, name: 7),
             (s, t), (7, 7, 7, 7)),
        ]
        for what, change, pair, want in steps:
            if change:
                change()
            P.PyWndOnDrag(wid, *pair)
            self.assertEqual(qorsim.journal(wid)[-1], ("OnDrag",) + want, what)

        class Other(object):
            __slots__ = ("_x", "_y")

        o = Other()
        o._x, o._y = 1, 2
        P.PyWndOnDrag(wid, o, o)
        before = len(qorsim.journal(wid))
        unset = Other()
        unset._x = 1
        self.assertIsNone(P.PyWndOnDrag(wid, o, unset))  # its _y never set
        del Other._x  # the slot is gone with its descriptor
        self.assertIsNone(P.PyWndOnDrag(wid, o, o))
        self.assertNoPendingError()
        self.assertEqual(len(qorsim.journal(wid)), before)

    def test_values_are_read_as_32_bit_integers(self):
        wid = self.host()
        P.PyWndOnDrag(wid, Attrs(_x=2 ** 31, _y="7"), Attrs(_x=-2 ** 31, _y=5L))
        # Out of range and not an integer read as -1; longs in range as they are.
        self.assertEqual(qorsim.journal(wid), [("OnDrag", -1, -1, -2 ** 31, 5)])
        self.assertNoPendingError()

    def test_answers_a_fresh_position_each_time(self):
        wid = self.host()
        first, second = PyPos(1, 2), PyPos(3, 4)
        a = P.PyWndOnDrag(wid, first, second)
        b = P.PyWndOnDrag(wid, first, second)
        self.assertIsInstance(a, PyPos)
        self.assertEqual(a, PyPos(3, 4))
        self.assertIsNot(a, b)
        self.assertIsNot(a, first)
        self.assertIsNot(a, second)
        self.assertEqual((first, second), (PyPos(1, 2), PyPos(3, 4)))  # left as given

    def test_every_path_keeps_the_reference_counts(self):
        wid = self.host()
        good = PyPos(1, 2)
        for args in [(good, good), (Attrs(_x=1), good), (good, Attrs(_y=1)),
                     (Attrs(_x=2 ** 40, _y=None), good)]:
            self.assertNoLeak(lambda: P.PyWndOnDrag(wid, *args))


class Relay(PyWndBase):
    """Hands each child message on, keeping what it was given and got."""

    def __init__(self, wid):
        PyWndBase.__init__(self, wid)
        self.seen = []

    def OnChildMsg(self, senderAddress, senderWid, param1, param2, param3):
        answer = P.PyWndOnChildmsg(self._Wid, senderAddress, param1, param2, param3)
        self.seen.append((senderAddress, senderWid, answer))


class ChildMsgTest(WindowTest):
    """The sender comes back from the script as an integer; only an address
    the library can vouch for becomes a window again."""
    # The library's refusals these tests provoke and check: a sender the library does not know.
    tolerated = [r"ERROR  unknown pSender"]

    def delivered(self, relay, senderWid):
        """The address a child message from `senderWid` reached the script with."""
        qorsim.fire(relay._Wid, "OnChildmsg", senderWid, 1, 2, 3)
        address, wid, answer = relay.seen[-1]
        self.assertEqual(wid, senderWid)
        self.assertIsNone(answer)
        return address

    def test_the_sender_of_a_message_being_delivered_is_handed_on(self):
        relay = self.scripted(Relay)
        sender = self.host(register=False)
        qorsim.clear_journal()
        address = self.delivered(relay, sender)
        self.assertNotEqual(address, 0)
        self.assertEqual(qorsim.journal(relay._Wid), [("OnChildMsg", sender, 1L, 2L, 3L)])
        self.assertLogEquals([])

    def test_a_registered_window_is_a_sender_at_any_time(self):
        relay = self.scripted(Relay)
        sender = self.host()
        address = self.delivered(relay, sender)
        qorsim.clear_journal()
        self.assertIsNone(P.PyWndOnChildmsg(relay._Wid, address, 4, 5, 6))
        self.assertEqual(qorsim.journal(relay._Wid), [("OnChildMsg", sender, 4L, 5L, 6L)])

    def test_an_address_no_longer_delivered_or_forged_is_refused(self):
        relay = self.scripted(Relay)
        address = self.delivered(relay, self.host(register=False))
        registered = self.delivered(relay, self.host())
        qorsim.clear_journal()
        for forged in (address, address ^ 8, registered ^ 1, 12345, -1, 2 ** 31 - 1, -2 ** 31):
            qorsim.clear_log()
            self.assertIsNone(P.PyWndOnChildmsg(relay._Wid, forged, 1, 2, 3))
            self.assertLogEquals([(3, " PyWndOnChildmsg  ERROR  unknown pSender %d" % forged)])
        self.assertEqual(qorsim.journal(relay._Wid), [])

    def test_no_sender_is_handed_on_as_none(self):
        relay = self.scripted(Relay)
        qorsim.clear_journal()
        self.assertIsNone(P.PyWndOnChildmsg(relay._Wid, 0, 7, 8, 9))
        self.assertEqual(qorsim.journal(relay._Wid), [("OnChildMsg", None, 7L, 8L, 9L)])

    def test_every_path_keeps_the_reference_counts(self):
        relay = self.scripted(Relay)
        sender = self.host(register=False)

        def deliver():
            qorsim.fire(relay._Wid, "OnChildmsg", sender, 1, 2, 3)
            del relay.seen[:]

        self.assertNoLeak(deliver)
        self.assertNoLeak(lambda: P.PyWndOnChildmsg(relay._Wid, 12345, 1, 2, 3))
        self.assertNoLeak(lambda: P.PyWndOnChildmsg(relay._Wid, 0, 1, 2, 3))


# (event fired, its values, class of the window, what the window must note,
#  what the event answers the GUI)
EVENTS = [
    ("OnPreDestroy", (), "CQorWnd", ("OnPreDestroy",), None),
    ("OnChildmsg", (0, 1, 2, 3), "CQorWnd", ("OnChildMsg", None, 1L, 2L, 3L), None),
    ("OnHeld", (5, 6), "CQorWnd", ("OnHeld", 5, 6), None),
    ("OnDrag", (1, 2, 3, 4), "CQorWnd", ("OnDrag", 1, 2, 3, 4), (3, 4)),
    ("OnActive", (1,), "CQorWnd", ("OnActive", True), None),
    ("OnCreate", (), "CQorWnd", ("OnCreate",), None),
    ("OnResCreate", ("res",), "CQorWnd", ("OnResCreate", "res"), None),
    ("OnChildCreate", (), "CQorWnd", ("OnChildCreate",), None),
    ("OnParentWndMoved", (7, 8), "CQorWnd", ("OnParentWndMoved", 7, 8), None),
    ("OnWndMoved", (-7, 8), "CQorWnd", ("OnWndMoved", -7, 8), None),
    ("OnWndShow", (0,), "CQorWnd", ("OnWndShow", False), None),
    ("OnPreShowtMouseDesc", (), "CQorWnd", ("OnPreShowtMouseDesc",), 0),
    ("OnSetWindowRect", (), "CQorWnd", ("OnSetWindowRect",), None),
    ("OnCommand", (5, 6), "CQorWnd", ("OnCommand", 5L, 6L), 1),
    ("OnMouseEnter", (), "CQorWnd", ("OnMouseEnter",), None),
    ("OnMouseLeave", (), "CQorWnd", ("OnMouseLeave",), None),
    ("OnLButtonDown", (1, 2), "CQorWnd", ("OnLButtonDown", 1L, 2L), None),
    ("OnLButtonDBClick", (3, 4), "CQorWnd", ("OnLButtonDBClick", 3L, 4L), None),
    ("OnKeyDown", (65, 0), "CQorWnd", ("OnKeyDown", 65L, 0L), None),
    # Delivered unsigned, handed back signed: the same bits.
    ("OnChar", (U32_MAX, 1), "CQorWnd", ("OnChar", -1, 1), None),
    ("OnImeChar", (0xB0A1, 0), "CQorWnd", ("OnImeChar", 0xB0A1L, 0L), None),
    ("OnKeyUp", (66, 0), "CQorWnd", ("OnKeyUp", 66L, 0L), None),
    ("OnMouseMove", (5, 6), "CQorWnd", ("OnMouseMove", 5L, 6L), None),
    ("OnLButtonUp", (7, 8), "CQorWnd", ("OnLButtonUp", 7L, 8L), None),
    ("OnMButtonDBClick", (1, 2, 3), "CQorWnd", ("OnMButtonDBClick", 1L, 2L, 3L), None),
    ("OnMButtonDown", (4, 5, 6), "CQorWnd", ("OnMButtonDown", 4L, 5L, 6L), None),
    ("OnMButtonUp", (7, 8, 9), "CQorWnd", ("OnMButtonUp", 7L, 8L, 9L), None),
    ("OnMouseWheel", (1, -120, 2, 3), "CQorWnd", ("OnMouseWheel", 1L, -120, 2L, 3L), None),
    ("OnRButtonDBClick", (1, 2), "CQorWnd", ("OnRButtonDBClick", 1L, 2L), None),
    ("OnRButtonDown", (3, 4), "CQorWnd", ("OnRButtonDown", 3L, 4L), None),
    ("OnRButtonUp", (5, 6), "CQorWnd", ("OnRButtonUp", 5L, 6L), None),
    ("OnSetCursor", (), "CQorWnd", ("OnSetCursor",), False),
    ("OnPosChanged", (), "CQorScrollBar", ("OnPosChanged",), None),
    ("OnCheck", (1,), "CQorCheckButton", ("OnCheck", 1), None),
    ("OnMatchMaxTextLength", (), "CQorEditBox", ("OnMatchMaxTextLength",), None),
]


class HandingOnScenarioTest(WindowTest):
    """A script window that overrides nothing: every event it receives goes
    back to the window through its forwarder."""

    def test_every_event_reaches_the_window_own_handling(self):
        # Every event the GUI raises except those with no own handling to run.
        unforwarded = set(["OnDestroyed", "OnNodeExpand", "OnLClickNode", "OnLDBClickNode",
                           "OnRClickNode", "OnRDBClickNode"])
        self.assertEqual(sorted(e[0] for e in EVENTS),
                         sorted(set(qorsim.events()) - unforwarded))
        for event, values, cls, noted, answer in EVENTS:
            wnd = self.scripted(PyWndBase, cls)
            qorsim.clear_journal()
            qorsim.clear_log()
            self.assertEqual(qorsim.fire(wnd._Wid, event, *values), answer, event)
            self.assertEqual(qorsim.journal(wnd._Wid), [noted], event)
            self.assertLogEquals([])

    def test_handing_on_keeps_the_reference_counts(self):
        for event, values, cls, _, _ in EVENTS:
            wnd = self.scripted(PyWndBase, cls)
            self.assertNoLeak(lambda: qorsim.fire(wnd._Wid, event, *values))


if __name__ == "__main__":
    qortest.main()
