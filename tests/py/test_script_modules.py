"""Tests of the game-side script modules PyGUIProxy and PyWndBaseClass.

Runs under a plain python2.7 and inside qorhost.  Each test hands the
framework a stand-in PyWindowProxy in place of the module it holds and puts
that one back after, so a real module that the host registered is left as
it was; the scripts' window list and root id are restored too, because
inside the host they belong to the running library.
"""

import sys


class _Flushable(object):
    def __init__(self, stream):
        self.write = stream.write

    def flush(self):
        pass


# Inside qorhost the streams are the bare "game" module, while unittest's
# runner flushes what it writes, to the stream it sees when it is imported.
for _name in ("stdout", "stderr"):
    if not hasattr(getattr(sys, _name), "flush"):
        setattr(sys, _name, _Flushable(getattr(sys, _name)))

import inspect  # noqa: E402
import os  # noqa: E402
import subprocess  # noqa: E402
import unittest  # noqa: E402

_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
try:
    import script.gameclient.gui  # noqa: F401  (inside qorhost it is on the path)
except ImportError:
    sys.path.insert(0, _ROOT)

from script.gameclient.gui import PyGUIProxy, PyWndBaseClass  # noqa: E402
from script.gameclient.gui.PyWndBaseClass import PyPos, PyRect, PyWndBase  # noqa: E402

try:
    import qorsim  # the host's own module: only inside qorhost
except ImportError:
    qorsim = None

_MISSING = object()


class _TestCase(unittest.TestCase):
    """unittest.TestCase with the asserts of 2.7 this file uses, where the
    unittest is Python 2.5's (outside qorhost there is no qortest to give
    them)."""

    if not hasattr(unittest.TestCase, "assertIs"):
        def assertIs(self, first, second, msg=None):
            self.assertTrue(first is second, msg or "%r is not %r" % (first, second))

        def assertIsNot(self, first, second, msg=None):
            self.assertTrue(first is not second, msg or "unexpectedly identical: %r" % (first,))

        def assertIsNone(self, obj, msg=None):
            self.assertTrue(obj is None, msg or "%r is not None" % (obj,))

        def assertIsNotNone(self, obj, msg=None):
            self.assertTrue(obj is not None, msg or "unexpectedly None")


def _skip_unless(condition, reason):
    """unittest.skipUnless, for a method or a class; Python 2.5's unittest
    cannot skip, so there a test skipped passes, saying why on standard
    error."""
    if hasattr(unittest, "skipUnless"):
        return unittest.skipUnless(condition, reason)

    def skipped(name):
        def test(self):
            sys.stderr.write("%s skipped: %s\n" % (name, reason))
        test.__name__ = name
        return test

    def decorator(item):
        if condition:
            return item
        if isinstance(item, type):
            for name in dir(item):
                if name.startswith("test"):
                    setattr(item, name, skipped(name))
            return item
        return skipped(item.__name__)
    return decorator

# The PyWindowProxy functions the scripts call, with their parse formats.
_FORMATS = {
    "PyNewWnd": "s",
    "PyDeleteWnd": "i",
    "PyCreateWndResFile": "isi",
    "PyShowQorWnd": "ib",
    "PyGetDlgChild": "is",
    "PyWndOnPreDestroy": "i",
    "PyWndOnChildmsg": "iiIII",
    "PyWndOnHeld": "iii",
    "PyWndOnDrag": "iOO",
    "PyWndOnActive": "ib",
    "PyWndOnCreate": "i",
    "PyWndOnResCreate": "is",
    "PyWndOnChildCreate": "i",
    "PyWndOnParentWndMoved": "iii",
    "PyWndOnWndMoved": "iii",
    "PyWndOnWndShow": "ib",
    "PyWndOnPreShowtMouseDesc": "i",
    "PyWndOnSetWindowRect": "i",
    "PyWndOnCommand": "iII",
    "PyWndOnMouseEnter": "i",
    "PyWndOnMouseLeave": "i",
    "PyWndOnLButtonDown": "iII",
    "PyWndOnLButtonDBClick": "iII",
    "PyWndOnKeyDown": "iII",
    "PyWndOnChar": "iii",
    "PyWndOnImeChar": "iII",
    "PyWndOnKeyUp": "iII",
    "PyWndOnMouseMove": "iII",
    "PyWndOnLButtonUp": "iII",
    "PyWndOnMButtonDBClick": "iIII",
    "PyWndOnMButtonDown": "iIII",
    "PyWndOnMButtonUp": "iIII",
    "PyWndOnMouseWheel": "iIhII",
    "PyWndOnRButtonDBClick": "iII",
    "PyWndOnRButtonDown": "iII",
    "PyWndOnRButtonUp": "iII",
    "PyWndOnSetCursor": "i",
    "PyScorllBarOnPosChanged": "i",
    "PyCheckButtonOnCheck": "ii",
    "PyEditBoxOnMatchMaxTextLength": "i",
}

_INTS = (int, long)
_UNIT_OK = {
    "i": lambda v: isinstance(v, _INTS) and -2 ** 31 <= v < 2 ** 31,
    "I": lambda v: isinstance(v, _INTS),  # no range check: the low 32 bits
    "h": lambda v: isinstance(v, _INTS) and -2 ** 15 <= v < 2 ** 15,
    "b": lambda v: isinstance(v, _INTS) and 0 <= v <= 255,
    "s": lambda v: isinstance(v, basestring),
    "O": lambda v: True,
}


class FakeWindowProxy(object):
    """Stands in for PyWindowProxy: checks each call against the function's
    format as the real parser would, records it and answers from a table.

    The real module logs a bad call and answers quietly, which a test would
    not notice; this one raises instead.
    """

    UNKNOWN_CLASS = "NoSuchClass"

    def __init__(self):
        self.calls = []
        self.answers = {"PyWndOnCommand": 1, "PyWndOnPreShowtMouseDesc": 0}
        self.children = {}  # (parent id, name) -> child id
        self.nextWid = 100

    def __getattr__(self, name):
        if name not in _FORMATS:
            raise AttributeError("PyWindowProxy has no function %s" % name)
        fmt = _FORMATS[name]

        def call(*args):
            if len(args) != len(fmt) or not all(_UNIT_OK[u](a) for u, a in zip(fmt, args)):
                raise TypeError("%s%r does not parse as %r" % (name, args, fmt))
            self.calls.append((name, args))
            special = getattr(self, "_" + name, None)
            return special(*args) if special else self.answers.get(name)

        return call

    def _PyNewWnd(self, className):
        if className == self.UNKNOWN_CLASS:
            return None
        self.nextWid += 1
        return long(self.nextWid)  # the library answers ids as longs

    def _PyDeleteWnd(self, wid):
        return 0

    def _PyGetDlgChild(self, wid, name):
        return long(self.children.get((wid, name), 0))

    def CallsTo(self, name):
        return [args for (n, args) in self.calls if n == name]


class ScriptTestCase(_TestCase):
    """Installs a FakeWindowProxy and keeps the scripts' state apart."""

    def setUp(self):
        self.proxy = FakeWindowProxy()
        self._savedModule = PyWndBaseClass.PyWindowProxy
        PyWndBaseClass.PyWindowProxy = self.proxy
        self._savedList = dict(PyGUIProxy._wndList)
        self._savedEnded = dict(PyWndBaseClass._ended)
        self._savedRoot = PyGUIProxy.GetRootWndID()
        PyGUIProxy._wndList.clear()
        PyWndBaseClass._ended.clear()

    def tearDown(self):
        PyWndBaseClass.PyWindowProxy = self._savedModule
        PyGUIProxy._wndList.clear()
        PyGUIProxy._wndList.update(self._savedList)
        PyWndBaseClass._ended.clear()
        PyWndBaseClass._ended.update(self._savedEnded)
        PyGUIProxy.SetPyRootWnd(self._savedRoot)

    def listed(self, wnd):
        return PyGUIProxy.AddWnd(wnd)


# The library calls these positionally with exactly this many arguments.
_CONTRACT_ARITY = [
    ("OnPreDestroy", 1), ("OnChildMsg", 6), ("OnHeld", 3), ("OnDrag", 5),
    ("OnActive", 2), ("OnCreate", 1), ("OnResCreate", 2), ("OnChildCreate", 1),
    ("OnParentWndMoved", 3), ("OnWndMoved", 3), ("OnWndShow", 2),
    ("OnPreShowtMouseDesc", 1), ("OnDestroyed", 1), ("OnSetWindowRect", 1),
    ("OnCommand", 3), ("OnMouseEnter", 1), ("OnMouseLeave", 1), ("OnLButtonDown", 3),
    ("OnLButtonDBClick", 3), ("OnMouseMove", 3), ("OnKeyDown", 3), ("OnChar", 3),
    ("OnImeChar", 3), ("OnKeyUp", 3), ("OnLButtonUp", 3), ("OnMButtonDBClick", 4),
    ("OnMButtonDown", 4), ("OnMButtonUp", 4), ("OnMouseWheel", 5),
    ("OnRButtonDBClick", 3), ("OnRButtonDown", 3), ("OnRButtonUp", 3),
    ("OnSetCursor", 1), ("OnPosChanged", 1), ("OnCheck", 2),
    ("OnMatchMaxTextLength", 1), ("OnNodeExpand", 2), ("OnLClickNode", 2),
    ("OnLDBClickNode", 2), ("OnRClickNode", 2), ("OnRDBClickNode", 2),
    ("CheckWndListLen", 0), ("SetPyRootWnd", 1), ("GetWndList", 0),
]
_EVENTS = [name for (name, _) in _CONTRACT_ARITY[:41]]


def _Arity(func):
    args, varargs = inspect.getargspec(func)[:2]
    return len(args), varargs is not None


class ContractTest(_TestCase):
    def test_every_bound_name_takes_the_arguments_the_library_passes(self):
        for name, count in _CONTRACT_ARITY:
            func = getattr(PyGUIProxy, name, None)
            self.assertTrue(callable(func), "PyGUIProxy lacks %s" % name)
            self.assertEqual(_Arity(func), (count, False), name)
        for name in ("CreateNewPos", "CreateNewRECT"):
            self.assertEqual(_Arity(getattr(PyWndBaseClass, name)), (0, False), name)

    def test_every_event_has_a_method_on_the_base_window(self):
        for name, count in _CONTRACT_ARITY[:41]:
            method = getattr(PyWndBase, name, None)
            self.assertTrue(callable(method), "PyWndBase lacks %s" % name)
            self.assertEqual(_Arity(method), (count, False), name)  # self for wid


W = 7  # the listed window of the forwarding cases

# event, its values after the id, the forwarder expected (None: no call) and
# the values it gets, the fake's answer, the answer the library gets back.
_FORWARDING = [
    ("OnPreDestroy", (), "PyWndOnPreDestroy", (W,), None, None),
    ("OnChildMsg", (0x1234, 9, 1, 2, 3), "PyWndOnChildmsg", (W, 0x1234, 1, 2, 3), None, None),
    ("OnHeld", (10, 20), "PyWndOnHeld", (W, 10, 20), None, None),
    ("OnDrag", (1, 2, 3, 4), "PyWndOnDrag", (W, PyPos(1, 2), PyPos(3, 4)), PyPos(30, 40),
     PyPos(30, 40)),
    ("OnActive", (True,), "PyWndOnActive", (W, 1), None, None),
    ("OnCreate", (), "PyWndOnCreate", (W,), None, None),
    ("OnResCreate", ("dlg.xml",), "PyWndOnResCreate", (W, "dlg.xml"), None, None),
    ("OnChildCreate", (), "PyWndOnChildCreate", (W,), None, None),
    ("OnParentWndMoved", (5, -6), "PyWndOnParentWndMoved", (W, 5, -6), None, None),
    ("OnWndMoved", (-5, 6), "PyWndOnWndMoved", (W, -5, 6), None, None),
    ("OnWndShow", (0,), "PyWndOnWndShow", (W, 0), None, None),
    ("OnPreShowtMouseDesc", (), "PyWndOnPreShowtMouseDesc", (W,), 3L, 3),
    ("OnDestroyed", (), None, None, None, None),
    ("OnSetWindowRect", (), "PyWndOnSetWindowRect", (W,), None, None),
    ("OnCommand", (100, 200), "PyWndOnCommand", (W, 100, 200), 1L, 1),
    ("OnMouseEnter", (), "PyWndOnMouseEnter", (W,), None, None),
    ("OnMouseLeave", (), "PyWndOnMouseLeave", (W,), None, None),
    ("OnLButtonDown", (3, 4), "PyWndOnLButtonDown", (W, 3, 4), None, None),
    ("OnLButtonDBClick", (3, 4), "PyWndOnLButtonDBClick", (W, 3, 4), None, None),
    ("OnMouseMove", (-1, 5), "PyWndOnMouseMove", (W, -1, 5), None, None),
    ("OnKeyDown", (13, 1), "PyWndOnKeyDown", (W, 13, 1), None, None),
    # Delivered unsigned, taken back by a signed parser: same bits.
    ("OnChar", (0xFFFFFFFFL, 0x80000000L), "PyWndOnChar", (W, -1, -2 ** 31), None, None),
    ("OnImeChar", (0xFFFFFFFFL, 1), "PyWndOnImeChar", (W, 0xFFFFFFFFL, 1), None, None),
    ("OnKeyUp", (13, 1), "PyWndOnKeyUp", (W, 13, 1), None, None),
    ("OnLButtonUp", (3, 4), "PyWndOnLButtonUp", (W, 3, 4), None, None),
    ("OnMButtonDBClick", (1, 2, 3), "PyWndOnMButtonDBClick", (W, 1, 2, 3), None, None),
    ("OnMButtonDown", (1, 2, 3), "PyWndOnMButtonDown", (W, 1, 2, 3), None, None),
    ("OnMButtonUp", (1, 2, 3), "PyWndOnMButtonUp", (W, 1, 2, 3), None, None),
    ("OnMouseWheel", (8, -120, 5, 6), "PyWndOnMouseWheel", (W, 8, -120, 5, 6), None, None),
    ("OnRButtonDBClick", (3, 4), "PyWndOnRButtonDBClick", (W, 3, 4), None, None),
    ("OnRButtonDown", (3, 4), "PyWndOnRButtonDown", (W, 3, 4), None, None),
    ("OnRButtonUp", (3, 4), "PyWndOnRButtonUp", (W, 3, 4), None, None),
    ("OnSetCursor", (), "PyWndOnSetCursor", (W,), None, 0),
    ("OnPosChanged", (), "PyScorllBarOnPosChanged", (W,), None, None),
    ("OnCheck", (1,), "PyCheckButtonOnCheck", (W, 1), None, None),
    ("OnMatchMaxTextLength", (), "PyEditBoxOnMatchMaxTextLength", (W,), None, None),
    ("OnNodeExpand", (55,), None, None, None, None),
    ("OnLClickNode", (55,), None, None, None, None),
    ("OnLDBClickNode", (55,), None, None, None, None),
    ("OnRClickNode", (55,), None, None, None, None),
    ("OnRDBClickNode", (55,), None, None, None, None),
]


class DefaultForwardingTest(ScriptTestCase):
    """A window that overrides nothing hands each event to the window's own
    handling with the values it received."""

    def test_the_cases_cover_every_event(self):
        self.assertEqual(sorted(row[0] for row in _FORWARDING), sorted(_EVENTS))

    def test_each_event_reaches_its_forwarder(self):
        wnd = PyWndBase(W)
        self.listed(PyWndBase(W + 1))  # a bystander that must hear nothing
        for event, args, forwarder, fwdArgs, fakeAnswer, answer in _FORWARDING:
            self.listed(wnd)  # OnPreDestroy takes it off
            del self.proxy.calls[:]
            if forwarder:
                self.proxy.answers[forwarder] = fakeAnswer
            result = getattr(PyGUIProxy, event)(W, *args)
            expected = [(forwarder, fwdArgs)] if forwarder else []
            self.assertEqual(self.proxy.calls, expected, event)
            self.assertEqual(result, answer, event)

    def test_a_drag_the_window_cannot_answer_goes_to_the_second_position(self):
        self.listed(PyWndBase(W))
        self.proxy.answers["PyWndOnDrag"] = None
        self.assertEqual(PyGUIProxy.OnDrag(W, 1, 2, 3, 4), PyPos(3, 4))

    def test_a_resource_event_without_text_forwards_an_empty_text(self):
        self.listed(PyWndBase(W))
        PyGUIProxy.OnResCreate(W, None)
        self.assertEqual(self.proxy.calls, [("PyWndOnResCreate", (W, ""))])

    def test_an_id_from_the_library_as_a_long_is_found_by_an_int_event(self):
        wnd = self.listed(PyWndBase(long(W)))
        self.assertIs(PyGUIProxy.FindWnd(W), wnd)
        self.assertEqual(list(PyGUIProxy.GetWndList().keys()), [W])
        self.assertIs(type(list(PyGUIProxy.GetWndList().keys())[0]), int)
        PyGUIProxy.OnCreate(W)
        self.assertEqual(self.proxy.calls, [("PyWndOnCreate", (W,))])


# What the library gets for a window the scripts do not list.
_NEUTRAL = {"OnCommand": 0, "OnPreShowtMouseDesc": 0, "OnSetCursor": 0}


class UnknownWindowTest(ScriptTestCase):
    def test_every_event_is_answered_quietly_with_its_neutral_answer(self):
        self.listed(PyWndBase(W))
        for event, args, _, _, _, _ in _FORWARDING:
            result = getattr(PyGUIProxy, event)(999, *args)
            if event == "OnDrag":
                self.assertEqual(result, PyPos(args[2], args[3]))
            else:
                self.assertEqual(result, _NEUTRAL.get(event), event)
        self.assertEqual(self.proxy.calls, [])


class Recorder(PyWndBase):
    """An author's window: records what reaches it, answers as told."""

    def __init__(self, wid, answer=None):
        PyWndBase.__init__(self, wid)
        self.seen = []
        self.answer = answer

    def OnLButtonDown(self, x, y):
        self.seen.append(("OnLButtonDown", x, y))

    def OnKeyDown(self, key, flags):
        self.seen.append(("OnKeyDown", key, flags))
        PyWndBase.OnKeyDown(self, key, flags)  # and the window's own handling

    def OnMouseWheel(self, keys, delta, x, y):
        self.seen.append(("OnMouseWheel", keys, delta, x, y))

    def OnChildMsg(self, senderAddress, senderWid, param1, param2, param3):
        self.seen.append(("OnChildMsg", senderAddress, senderWid, param1, param2, param3))

    def OnCommand(self, cmd, param):
        return self.answer

    def OnPreShowtMouseDesc(self):
        return self.answer

    def OnSetCursor(self):
        return self.answer

    def OnDrag(self, x1, y1, x2, y2):
        return self.answer


class AuthorWindowTest(ScriptTestCase):
    def test_overridden_events_reach_the_author_with_their_values_in_order(self):
        wnd = self.listed(Recorder(W))
        PyGUIProxy.OnLButtonDown(W, 3, 4)
        PyGUIProxy.OnMouseWheel(W, 8, -120, 5, 6)
        PyGUIProxy.OnChildMsg(W, 0x1234, 9, 1, 2, 3)
        self.assertEqual(wnd.seen, [("OnLButtonDown", 3, 4), ("OnMouseWheel", 8, -120, 5, 6),
                                    ("OnChildMsg", 0x1234, 9, 1, 2, 3)])
        self.assertEqual(self.proxy.calls, [])  # overriding replaces the default

    def test_an_override_may_keep_the_default_and_others_still_forward(self):
        wnd = self.listed(Recorder(W))
        PyGUIProxy.OnKeyDown(W, 13, 1)
        PyGUIProxy.OnRButtonDown(W, 3, 4)
        self.assertEqual(wnd.seen, [("OnKeyDown", 13, 1)])
        self.assertEqual(self.proxy.calls,
                         [("PyWndOnKeyDown", (W, 13, 1)), ("PyWndOnRButtonDown", (W, 3, 4))])

    def test_answers_go_back_as_the_library_reads_them(self):
        # event, the author's answer, what the library gets
        cases = [
            ("OnCommand", 7, 7), ("OnCommand", None, 0), ("OnCommand", True, 1),
            ("OnPreShowtMouseDesc", 5L, 5), ("OnPreShowtMouseDesc", None, 0),
            ("OnSetCursor", True, 1), ("OnSetCursor", 2, 1), ("OnSetCursor", None, 0),
            ("OnSetCursor", False, 0),
        ]
        args = {"OnCommand": (1, 2), "OnPreShowtMouseDesc": (), "OnSetCursor": ()}
        for event, authorAnswer, answer in cases:
            PyGUIProxy._wndList.clear()
            self.listed(Recorder(W, authorAnswer))
            result = getattr(PyGUIProxy, event)(W, *args[event])
            self.assertEqual(result, answer, (event, authorAnswer))
            self.assertIs(type(result), int, (event, authorAnswer))

    def test_a_drag_answer_becomes_a_position(self):
        given = PyPos(10, 20)
        for authorAnswer, answer in [((10, 20), PyPos(10, 20)), (None, PyPos(3, 4))]:
            PyGUIProxy._wndList.clear()
            self.listed(Recorder(W, authorAnswer))
            self.assertEqual(PyGUIProxy.OnDrag(W, 1, 2, 3, 4), answer, authorAnswer)
        PyGUIProxy._wndList.clear()
        self.listed(Recorder(W, given))
        self.assertIs(PyGUIProxy.OnDrag(W, 1, 2, 3, 4), given)

    def test_an_author_error_reaches_the_library(self):
        # The library prints the traceback; swallowing it here would hide it.
        class Broken(PyWndBase):
            def OnCreate(self):
                raise RuntimeError("author bug")

        self.listed(Broken(W))
        self.assertRaises(RuntimeError, PyGUIProxy.OnCreate, W)

    def test_destruction_keeps_the_window_listed(self):
        wnd = self.listed(Recorder(W))
        PyGUIProxy.OnPreDestroy(W)
        PyGUIProxy.OnDestroyed(W)
        self.assertIs(PyGUIProxy.FindWnd(W), wnd)
        self.assertEqual(PyGUIProxy.CheckWndListLen(), 1)

    def test_a_window_may_delete_itself_when_destroyed(self):
        class SelfDeleting(PyWndBase):
            def OnDestroyed(self):
                self.delete()

        self.listed(SelfDeleting(W))
        PyGUIProxy.OnDestroyed(W)
        self.assertIsNone(PyGUIProxy.FindWnd(W))
        self.assertEqual(self.proxy.calls, [("PyDeleteWnd", (W,))])


class WindowListTest(ScriptTestCase):
    def test_list_and_count_hold_the_script_windows_but_not_the_root(self):
        PyGUIProxy.SetPyRootWnd(1)
        a = PyWndBase.new("CQorWnd")
        b = Recorder.new("CQorWnd")
        self.assertEqual(PyGUIProxy.GetRootWndID(), 1)
        self.assertEqual(PyGUIProxy.CheckWndListLen(), 2)
        listed = PyGUIProxy.GetWndList()
        self.assertEqual(listed, {a._Wid: a, b._Wid: b})
        for key, wnd in listed.items():
            self.assertEqual(wnd._Wid, key)

    def test_the_answered_list_is_a_copy(self):
        wnd = PyWndBase.new("CQorWnd")
        PyGUIProxy.GetWndList().clear()
        self.assertIs(PyGUIProxy.FindWnd(wnd._Wid), wnd)

    def test_delete_unlists_the_window_and_only_that_window(self):
        a = PyWndBase.new("CQorWnd")
        b = PyWndBase.new("CQorWnd")
        self.assertEqual(a.delete(), 0)
        self.assertEqual(self.proxy.CallsTo("PyDeleteWnd"), [(a._Wid,)])
        self.assertEqual(PyGUIProxy.GetWndList(), {b._Wid: b})
        # The id came back for another window: a stale object leaves it listed.
        c = self.listed(PyWndBase(a._Wid))
        a.delete()
        self.assertIs(PyGUIProxy.FindWnd(a._Wid), c)

    def test_remove_answers_the_window_or_none(self):
        wnd = self.listed(PyWndBase(W))
        self.assertIs(PyGUIProxy.RemoveWnd(W), wnd)
        self.assertIsNone(PyGUIProxy.RemoveWnd(W))
        self.assertEqual(PyGUIProxy.CheckWndListLen(), 0)

    def test_the_root_is_offered_as_an_unlisted_window(self):
        PyGUIProxy.SetPyRootWnd(0)
        self.assertIsNone(PyGUIProxy.GetRootWnd())
        PyGUIProxy.SetPyRootWnd(1)
        self.assertEqual(PyGUIProxy.GetRootWnd()._Wid, 1)
        self.assertEqual(PyGUIProxy.CheckWndListLen(), 0)


class PositionAndRectTest(_TestCase):
    def test_factories_answer_fresh_zero_objects_the_library_can_fill(self):
        for factory, attrs in [(PyWndBaseClass.CreateNewPos, ("_x", "_y")),
                               (PyWndBaseClass.CreateNewRECT,
                                ("_left", "_top", "_right", "_bottom"))]:
            first, second = factory(), factory()
            self.assertIsNot(first, second)
            for attr in attrs:
                self.assertEqual(getattr(first, attr), 0)
                setattr(first, attr, 5L)  # the library sets longs
            self.assertEqual(second, factory())  # filling one left the others alone
            self.assertNotEqual(first, second)

    def test_repr_and_equality(self):
        self.assertEqual(repr(PyPos(3, -4)), "PyPos(3, -4)")
        self.assertEqual(repr(PyRect(1, 2, 30, 40)), "PyRect(1, 2, 30, 40)")
        self.assertEqual(PyPos(3L, 4), PyPos(3, 4L))
        self.assertFalse(PyPos(3, 4) != PyPos(3, 4))
        self.assertNotEqual(PyPos(3, 4), PyPos(4, 3))
        self.assertNotEqual(PyPos(3, 4), (3, 4))
        self.assertNotEqual(PyRect(1, 2, 3, 4), PyRect(1, 2, 3, 5))
        self.assertEqual(PyRect(1, 2, 30, 40).Width(), 29)
        self.assertEqual(PyRect(1, 2, 30, 40).Height(), 38)


class WindowFactoryTest(ScriptTestCase):
    def test_new_and_create_make_and_list_a_window_of_the_class(self):
        for make, cls in [(lambda: Recorder.new("CQorEditBox"), Recorder),
                          (lambda: PyWndBaseClass.create("CQorEditBox"), PyWndBase),
                          (lambda: PyWndBaseClass.create("CQorEditBox", Recorder), Recorder)]:
            del self.proxy.calls[:]
            wnd = make()
            self.assertIs(type(wnd), cls)
            self.assertEqual(self.proxy.calls, [("PyNewWnd", ("CQorEditBox",))])
            self.assertIs(PyGUIProxy.FindWnd(wnd._Wid), wnd)

    def test_an_unknown_class_makes_nothing(self):
        self.assertIsNone(PyWndBase.new(FakeWindowProxy.UNKNOWN_CLASS))
        self.assertIsNone(PyWndBaseClass.create(FakeWindowProxy.UNKNOWN_CLASS))
        self.assertEqual(PyGUIProxy.CheckWndListLen(), 0)

    def test_load_and_show_name_the_window(self):
        wnd = PyWndBase.new("CQorWnd")
        self.proxy.answers["PyCreateWndResFile"] = 1L
        self.assertEqual(wnd.load("login.xml"), 1)
        wnd.load("login.xml", 42)
        wnd.show()
        wnd.show(False)
        self.assertEqual(self.proxy.calls[1:], [
            ("PyCreateWndResFile", (wnd._Wid, "login.xml", 0)),
            ("PyCreateWndResFile", (wnd._Wid, "login.xml", 42)),
            ("PyShowQorWnd", (wnd._Wid, 1)),
            ("PyShowQorWnd", (wnd._Wid, 0)),
        ])

    def test_child_wraps_a_child_once_and_keeps_an_authors_object(self):
        dlg = self.listed(PyWndBase(W))
        self.proxy.children[(W, "btnOk")] = 20
        self.proxy.children[(W, "edName")] = 21
        ok = dlg.child("btnOk")
        self.assertIs(type(ok), PyWndBase)
        self.assertEqual(ok._Wid, 20)
        self.assertIs(PyGUIProxy.FindWnd(20), ok)
        self.assertIs(dlg.child("btnOk"), ok)
        edit = self.listed(Recorder(21))
        self.assertIs(dlg.child("edName", PyWndBase), edit)
        self.assertIsNone(dlg.child("missing"))
        self.assertEqual(PyGUIProxy.CheckWndListLen(), 3)

    def test_child_builds_the_class_asked_for(self):
        dlg = self.listed(PyWndBase(W))
        self.proxy.children[(W, "btnOk")] = 20
        self.assertIs(type(dlg.child("btnOk", Recorder)), Recorder)


class Ending(Recorder):
    """An author's window that notes its end, and may answer it as told."""

    def OnPreDestroy(self):
        self.seen.append("OnPreDestroy")
        PyWndBase.OnPreDestroy(self)
        if self.answer:
            self.answer(self)

    def OnDestroyed(self):
        self.seen.append("OnDestroyed")


class DialogFixture(ScriptTestCase):
    """A dialog (7) holding a panel (20) with an ok (21) of its own, its own
    ok (22) and a label (23) reached by find; a bystander (8) the scripts
    listed apart."""

    def setUp(self):
        ScriptTestCase.setUp(self)
        kids = self.proxy.children
        kids[(W, "panel")], kids[(20, "ok")], kids[(W, "ok")] = 20, 21, 22
        kids[(W, "label")] = 23
        self.dlg = self.listed(Ending(W))
        self.panel = self.dlg.child("panel", Ending)
        self.panelOk = self.panel.child("ok", Ending)
        self.ok = self.dlg.child("ok", Ending)
        self.label = self.dlg.find("label")
        self.bystander = self.listed(Ending(8))

    def ids(self):
        return sorted(PyGUIProxy.GetWndList().keys())


class WindowEndTest(DialogFixture):
    def test_an_end_takes_the_window_and_what_it_bound_off_the_list(self):
        self.assertEqual(self.ids(), [W, 8, 20, 21, 22, 23])
        PyGUIProxy.OnPreDestroy(W)
        self.assertEqual(self.dlg.seen, ["OnPreDestroy"])
        self.assertEqual(self.proxy.calls[-1], ("PyWndOnPreDestroy", (W,)))
        self.assertEqual(self.ids(), [8])
        self.assertEqual(PyGUIProxy.CheckWndListLen(), 1)
        # Events of the ids the GUI is taking down reach no one now.
        del self.proxy.calls[:]
        PyGUIProxy.OnLButtonDown(21, 1, 2)
        self.assertEqual(self.proxy.calls, [])

    def test_what_lay_in_it_still_hears_its_own_end_once(self):
        PyGUIProxy.OnPreDestroy(W)
        for wnd in (self.panel, self.panelOk, self.ok):
            PyGUIProxy.OnPreDestroy(wnd._Wid)
            PyGUIProxy.OnPreDestroy(wnd._Wid)  # told again: no one is there
            self.assertEqual(wnd.seen, ["OnPreDestroy"], wnd)
        self.assertEqual(self.proxy.CallsTo("PyWndOnPreDestroy"), [(W,), (20,), (21,), (22,)])
        self.assertEqual(self.bystander.seen, [])

    def test_the_end_of_a_control_takes_only_it_and_what_it_bound(self):
        PyGUIProxy.OnPreDestroy(20)
        self.assertEqual(self.ids(), [W, 8, 22, 23])
        self.assertEqual(self.panelOk.seen, [])

    def test_a_window_only_destroyed_is_listed_again_without_what_went(self):
        # As the GUI tells a destroy: the window's end, its layout's windows
        # deleted (their ends), then OnDestroyed; the label's end is not told
        # (it stayed, with another owner).
        PyGUIProxy.OnPreDestroy(W)
        for wid in (20, 21, 22):
            PyGUIProxy.OnPreDestroy(wid)
        PyGUIProxy.OnDestroyed(W)
        self.assertEqual(self.dlg.seen, ["OnPreDestroy", "OnDestroyed"])
        self.assertEqual(self.ids(), [W, 8, 23])
        self.assertIs(PyGUIProxy.FindWnd(23), self.label)
        self.assertEqual(PyWndBaseClass._ended, {})

    def test_a_window_that_deletes_itself_when_destroyed_goes_for_good(self):
        self.dlg.OnDestroyed = lambda: self.dlg.delete()
        PyGUIProxy.OnPreDestroy(W)
        PyGUIProxy.OnDestroyed(W)
        self.assertEqual(self.ids(), [8])
        self.assertEqual(self.proxy.CallsTo("PyDeleteWnd"), [(W,)])
        self.assertEqual(PyWndBaseClass._ended, {})

    def test_a_deleted_window_hears_no_destroy_and_is_not_held_long(self):
        # A deletion tells no OnDestroyed; the next end lets the first go.
        PyGUIProxy.OnPreDestroy(W)
        PyGUIProxy.OnDestroyed(W + 100)  # another window's: nothing to list
        PyGUIProxy.OnPreDestroy(8)
        self.assertEqual(sorted(PyWndBaseClass._ended.keys()), [8])
        PyGUIProxy.OnDestroyed(W)
        self.assertEqual(self.ids(), [])
        self.assertEqual(self.dlg.seen, ["OnPreDestroy"])

    def test_an_end_that_raises_still_takes_the_window_off(self):
        def fail(wnd):
            raise RuntimeError("author bug")
        self.dlg.answer = fail
        self.assertRaises(RuntimeError, PyGUIProxy.OnPreDestroy, W)
        self.assertEqual(self.ids(), [8])

    def test_a_window_listed_meanwhile_under_an_id_is_left_be(self):
        # The author lists new objects under the dialog's and the panel's
        # ids while the dialog's end is told: those are not the ones ending.
        later, other = Recorder(W), Recorder(20)

        def relist(wnd):
            self.listed(later)
            self.listed(other)
        self.dlg.answer = relist
        PyGUIProxy.OnPreDestroy(W)
        self.assertIs(PyGUIProxy.FindWnd(W), later)
        self.assertIs(PyGUIProxy.FindWnd(20), other)
        # The panel's ok lay below the panel object that is no longer listed.
        self.assertEqual(self.ids(), [W, 8, 20, 21])


class DeleteTest(DialogFixture):
    def test_delete_takes_the_controls_bound_through_the_window(self):
        self.assertEqual(self.dlg.delete(), 0)
        self.assertEqual(self.ids(), [8])
        # Only the dialog is deleted: the library does the rest.
        self.assertEqual(self.proxy.CallsTo("PyDeleteWnd"), [(W,)])
        self.assertEqual(PyWndBaseClass._ended, {})

    def test_a_control_deleted_first_then_the_dialog(self):
        # As the guide's dialogs close: each control, then the dialog.
        for wnd in (self.panel, self.ok, self.label):
            wnd.delete()
        self.assertEqual(self.ids(), [W, 8])
        self.dlg.delete()
        self.assertEqual(self.ids(), [8])

    def test_a_child_answered_from_the_list_goes_too_and_a_rebound_id_stays(self):
        self.proxy.children[(W, "name")] = 30
        own = self.listed(Recorder(30))
        self.assertIs(self.dlg.child("name"), own)
        later = self.listed(Recorder(22))  # the ok's id now another's
        self.dlg.delete()
        self.assertEqual(self.ids(), [8, 22])
        self.assertIs(PyGUIProxy.FindWnd(22), later)

    def test_delete_after_the_end_was_told_lets_the_held_windows_go(self):
        PyGUIProxy.OnPreDestroy(W)
        self.dlg.delete()
        self.assertEqual(PyWndBaseClass._ended, {})
        self.assertEqual(self.ids(), [8])


class ListGrowthTest(ScriptTestCase):
    """Opened and closed again and again, a dialog leaves the list as it
    found it, and a dialog kept and loaded again notes only what it has."""

    CONTROLS = ["c%d" % k for k in range(52)]

    def load(self, dlg):
        base = self.proxy.nextWid
        for k, name in enumerate(self.CONTROLS):
            self.proxy.children[(dlg._Wid, name)] = base + 1 + k
        self.proxy.nextWid += len(self.CONTROLS)
        return [dlg.child(name) for name in self.CONTROLS]

    def test_open_and_close_by_delete_and_by_the_guis_end(self):
        bystander = self.listed(PyWndBase(W))
        for close in ("delete", "end"):
            for _ in range(30):
                dlg = PyWndBase.new("CQorWnd")
                self.load(dlg)
                self.assertEqual(PyGUIProxy.CheckWndListLen(), 2 + len(self.CONTROLS))
                if close == "delete":
                    dlg.delete()
                else:
                    PyGUIProxy.OnPreDestroy(dlg._Wid)
                self.assertEqual(PyGUIProxy.GetWndList(), {W: bystander}, close)
            self.assertTrue(len(PyWndBaseClass._ended) <= 1 + len(self.CONTROLS), close)

    def test_a_dialog_loaded_again_and_again_notes_its_live_controls_only(self):
        dlg = self.listed(PyWndBase(W))
        for _ in range(40):
            controls = self.load(dlg)
            for ctrl in controls:  # the old layout's windows end as it is rebuilt
                PyGUIProxy.OnPreDestroy(ctrl._Wid)
        self.load(dlg)
        self.assertTrue(len(dlg._BoundWnds) <= 3 * len(self.CONTROLS) + 16,
                        len(dlg._BoundWnds))
        self.assertEqual(PyGUIProxy.CheckWndListLen(), 1 + len(self.CONTROLS))


class HeldModuleTest(ScriptTestCase):
    def test_events_forward_after_the_module_left_sys_modules(self):
        saved = sys.modules.pop("PyWindowProxy", _MISSING)
        try:
            self.listed(PyWndBase(W))
            PyGUIProxy.OnLButtonDown(W, 3, 4)
            self.assertEqual(PyGUIProxy.OnCommand(W, 1, 2), 1)
            self.assertIsNotNone(PyWndBase.new("CQorWnd"))
        finally:
            if saved is not _MISSING:
                sys.modules["PyWindowProxy"] = saved
        self.assertEqual([name for name, _ in self.proxy.calls],
                         ["PyWndOnLButtonDown", "PyWndOnCommand", "PyNewWnd"])


# The interpreter the host embeds, run on its own.
_PLAIN_PYTHON = os.path.join(sys.prefix, "bin", "python%d.%d" % sys.version_info[:2])
_EMBEDDED_LIKE = r"""
import os, sys, types
game = types.ModuleType("game")
game.write = lambda text: os.write(1, text)
game.readline = lambda: ""
game.isatty = lambda: 0
sys.stdout = sys.stderr = sys.stdin = game
sys.path.insert(0, sys.argv[1])
# The order in which the library binds them.
import script.gameclient.gui.PyGUIProxy as proxy
import script.gameclient.gui.PyWndBaseClass as base
pos = base.CreateNewPos()
pos._x = 3L
print pos, base.CreateNewRECT()
print proxy.OnCommand(5, 1, 2), proxy.OnDrag(5, 1, 2, 3, 4), proxy.CheckWndListLen()
"""


# The framework imported before the module is there: it takes the module
# at its first use and keeps it.
_IMPORTED_FIRST = r"""
import sys, types
sys.path.insert(0, sys.argv[1])
from script.gameclient.gui import PyGUIProxy, PyWndBaseClass
made = []
P = types.ModuleType("PyWindowProxy")
P.PyNewWnd = lambda cls: made.append(cls) or 5
P.PyWndOnLButtonDown = lambda wid, x, y: made.append((wid, x, y))
sys.modules["PyWindowProxy"] = P
wnd = PyWndBaseClass.PyWndBase.new("CQorWnd")
del sys.modules["PyWindowProxy"]
PyGUIProxy.OnLButtonDown(5, 1, 2)
print made, PyWndBaseClass.PyWindowProxy is P
"""


class EmbeddedImportTest(_TestCase):
    def plain(self, code):
        """What the plain interpreter prints running `code` on the script root."""
        env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
        env.pop("PYTHONPATH", None)
        child = subprocess.Popen([_PLAIN_PYTHON, "-S", "-c", code, _ROOT],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
        out = child.communicate()[0]
        self.assertEqual(child.returncode, 0, out)
        return out

    @_skip_unless(os.path.exists(_PLAIN_PYTHON), "needs " + _PLAIN_PYTHON)
    def test_a_module_registered_after_the_import_is_taken_at_first_use(self):
        self.assertEqual(self.plain(_IMPORTED_FIRST), "['CQorWnd', (5, 1, 2)] True\n")

    @_skip_unless(os.path.exists(_PLAIN_PYTHON), "needs " + _PLAIN_PYTHON)
    def test_modules_work_with_the_hosts_bare_streams_and_no_proxy_module(self):
        self.assertEqual(self.plain(_EMBEDDED_LIKE),
                         "PyPos(3, 0) PyRect(0, 0, 0, 0)\n0 PyPos(3, 4) 0\n")


class HostTest(_TestCase):
    """The modules as the running library sees them."""

    def test_the_host_root_was_reported(self):
        self.assertEqual(PyGUIProxy.GetRootWndID(), qorsim.root())
        self.assertIsNone(PyGUIProxy.FindWnd(qorsim.root()))

    def test_events_of_a_new_window_reach_its_script_object(self):
        wnd = Recorder.new("CQorWnd")
        self.assertIsNotNone(wnd, "PyNewWnd made no window")
        try:
            wnd.answer = 42
            qorsim.fire(wnd._Wid, "OnLButtonDown", 3, 4)
            self.assertEqual(wnd.seen, [("OnLButtonDown", 3, 4)])
            self.assertEqual(qorsim.fire(wnd._Wid, "OnCommand", 1, 2), 42)
            wnd.answer = (10, 20)
            self.assertEqual(tuple(qorsim.fire(wnd._Wid, "OnDrag", 1, 2, 3, 4)), (10, 20))
        finally:
            self.assertEqual(wnd.delete(), 0)
        self.assertIsNone(PyGUIProxy.FindWnd(wnd._Wid))

    def test_an_edit_to_the_framework_is_obeyed(self):
        # The library calls the very function objects of the modules: new
        # code in an event function or a factory takes effect at once.
        import PyWindowProxy

        # Run with the framework's globals: _wndList and PyRect are its own.
        def doubled(wid, x, y):
            if wid in _wndList:
                return _wndList[wid].OnLButtonDown(2 * x, 2 * y)

        def marked():
            made = PyRect()
            made.marked = True
            return made

        event, factory = PyGUIProxy.OnLButtonDown, PyWndBaseClass.CreateNewRECT
        codes = event.func_code, factory.func_code
        wnd = Recorder.new("CQorWnd")
        try:
            event.func_code, factory.func_code = doubled.func_code, marked.func_code
            qorsim.fire(wnd._Wid, "OnLButtonDown", 3, 4)
            rect = PyWindowProxy.PyGetWindowRect(wnd._Wid)
        finally:
            event.func_code, factory.func_code = codes
            wnd.delete()
        self.assertEqual(wnd.seen, [("OnLButtonDown", 6, 8)])
        self.assertTrue(getattr(rect, "marked", False))


# A dialog of 53 windows: 36 controls of its own, and 4 panels of 3.
_BIG_DIALOG = {"class": "CQorWnd", "name": "big", "rect": [10, 10, 400, 300], "children": (
    [{"name": "c%d" % k, "rect": [2, 2 + k, 12, 3 + k]} for k in range(36)] +
    [{"name": "p%d" % k, "rect": [200, 20 * k, 260, 20 * k + 18], "children": [
        {"name": "c%d" % j, "rect": [1, 1, 5, 5]} for j in range(3)]} for k in range(4)])}


class BigDialog(PyWndBase):
    def OnResCreate(self, resInfo):
        PyWndBase.OnResCreate(self, resInfo)
        self.controls = [self.child("c%d" % k) for k in range(36)]
        for k in range(4):
            panel = self.child("p%d" % k)
            self.controls += [panel] + [panel.child("c%d" % j) for j in range(3)]


class HostListTest(_TestCase):
    """The window list against the library's registry as dialogs of the
    running GUI come and go."""

    def setUp(self):
        if qorsim is None:
            return  # skipped: 2.5's unittest still runs the fixture
        import qortest
        self.layout = qortest.layout_file(_BIG_DIALOG)
        self.before = PyGUIProxy.GetWndList()
        qorsim.watch(True)
        qorsim.take_reports()

    def tearDown(self):
        if qorsim is not None:
            qorsim.watch(False)

    def open(self):
        dlg = BigDialog.new("CQorWnd")
        self.assertEqual(dlg.load(self.layout), 1)
        self.assertEqual(len(dlg.controls), 52)
        self.assertEqual(PyGUIProxy.CheckWndListLen(), len(self.before) + 53)
        return dlg

    def assertAsBefore(self, dlg, how):
        self.assertEqual(PyGUIProxy.GetWndList(), self.before, how)
        for wnd in [dlg] + dlg.controls:
            self.assertFalse(qorsim.lookup(wnd._Wid), (how, wnd))
        failures = [r for r in qorsim.take_reports() if r[1] == 3 or r[0] != "log"]
        self.assertEqual(failures, [], how)

    def test_a_dialog_closed_leaves_nothing_listed_however_it_goes(self):
        import gc
        closes = [("delete", lambda dlg: dlg.delete()),
                  ("the GUI deletes it", lambda dlg: qorsim.delete_window(dlg._Wid)),
                  ("destroyed, then deleted", lambda dlg: (P.PyDestoryWnd(dlg._Wid),
                                                           dlg.delete()))]
        import PyWindowProxy as P
        for how, close in closes:
            for _ in range(3):  # the first rounds make what the process keeps
                close(self.open())
            gc.collect()
            objects = len(gc.get_objects())
            for _ in range(20):
                dlg = self.open()
                close(dlg)
                self.assertAsBefore(dlg, how)
            del dlg
            gc.collect()
            self.assertTrue(len(gc.get_objects()) - objects < 50,
                            (how, len(gc.get_objects()) - objects))

    def test_a_dialog_destroyed_and_loaded_again_hears_its_new_controls(self):
        import PyWindowProxy as P
        dlg = self.open()
        try:
            for _ in range(10):
                old = dlg.controls
                P.PyDestoryWnd(dlg._Wid)
                self.assertIs(PyGUIProxy.FindWnd(dlg._Wid), dlg)
                self.assertEqual(PyGUIProxy.CheckWndListLen(), len(self.before) + 1)
                self.assertEqual(dlg.load(self.layout), 1)
                self.assertNotEqual([w._Wid for w in dlg.controls], [w._Wid for w in old])
            self.assertTrue(len(dlg._BoundWnds) <= 3 * 52 + 16, len(dlg._BoundWnds))
            ok = Recorder(dlg.controls[0]._Wid)
            PyGUIProxy.AddWnd(ok)
            qorsim.fire(ok._Wid, "OnLButtonDown", 1, 2)
            self.assertEqual(ok.seen, [("OnLButtonDown", 1, 2)])
        finally:
            dlg.delete()
        self.assertAsBefore(dlg, "destroyed and loaded again")

    def test_the_held_module_serves_after_it_left_sys_modules(self):
        import PyWindowProxy
        wnd = PyWndBase.new("CQorWnd")
        qorsim.record(True)
        del sys.modules["PyWindowProxy"]
        try:
            qorsim.fire(wnd._Wid, "OnLButtonDown", 3, 4)
            self.assertEqual(qorsim.fire(wnd._Wid, "OnCommand", 5, 6), 1)
        finally:
            sys.modules["PyWindowProxy"] = PyWindowProxy
            qorsim.record(False)
            wnd.delete()
        # The window's own handling ran, and no script function raised.
        journal = qorsim.journal(wnd._Wid)
        self.assertTrue(("OnLButtonDown", 3, 4) in journal, journal)
        self.assertEqual(qorsim.take_reports(), [])


HostTest = _skip_unless(qorsim is not None, "runs inside qorhost")(HostTest)
HostListTest = _skip_unless(qorsim is not None, "runs inside qorhost")(HostListTest)


if __name__ == "__main__":
    unittest.main()
