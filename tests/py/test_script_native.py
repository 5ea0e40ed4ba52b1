"""The framework's native half stands for its Python definitions.

Inside qorhost the event functions of PyGUIProxy and the factories of
PyWndBaseClass are wrapped (module "_qorscript"): each must answer, raise,
call and leave a traceback exactly as the function it wraps, and hand over
to that function whenever the difference could show (its code swapped, a
trace function set, a call of another shape). The rectangle and position
classes keep their sides in slots; they must still pickle, copy and take a
script's own attributes.
"""
import copy
import gc
import inspect
import os
import pickle
import sys
import traceback
import types
import unittest
import weakref

import PyWindowProxy as P
import qortest
from script.gameclient.gui import PyGUIProxy, PyWndBaseClass
from script.gameclient.gui.PyWndBaseClass import PyPos, PyRect, PyWndBase

try:
    import _qorscript
except ImportError:
    _qorscript = None

PURE = os.environ.get("QORHOST_PURE_SCRIPTS") == "1"
EVENTS = sorted(n for n in dir(PyGUIProxy) if n.startswith("On"))
WID = 7001  # listed by the tests only; no GUI window has it


def definition(fn):
    """The Python function a wrapper stands for, as a plain function."""
    return types.FunctionType(fn.func_code, fn.func_globals, fn.func_name, fn.func_defaults,
                              fn.func_closure)


class Boom(Exception):
    pass


class Truthless(object):
    def __nonzero__(self):
        raise Boom("no truth")

    def __int__(self):
        raise Boom("no int")


class Intish(object):
    def __int__(self):
        return 42


def answering(value):
    def method(self, *values):
        self.heard.append(values)
        if isinstance(value, Exception):
            raise value
        return value

    return method


def new_style(name, value):
    cls = type("Listened", (PyWndBase,), {name: answering(value)})
    wnd = cls(WID)
    wnd.heard = []
    return wnd


def old_style(name, value):
    cls = types.ClassType("Classic", (), {name: answering(value)})
    wnd = cls()
    wnd.heard = []
    return wnd


def shadowed(name, value):
    """The instance's own attribute hides the class's method."""
    wnd = new_style(name, "from the class")
    bound = types.MethodType(answering(value), wnd)
    setattr(wnd, name, bound)
    return wnd


def dynamic(name, value):
    class Dynamic(object):
        heard = []

        def __getattr__(self, attr):
            if attr != name:
                raise AttributeError(attr)
            return types.MethodType(answering(value), self)

    wnd = Dynamic()
    wnd.heard = []
    return wnd


def as_static(name, value):
    heard = []

    def static(*values):
        heard.append(values)
        return value

    cls = type("Static", (object,), {name: staticmethod(static), "heard": heard})
    return cls()


def without_method(name, value):
    return type("Bare", (object,), {"heard": []})()


WINDOWS = [new_style, old_style, shadowed, dynamic, as_static, without_method]
ANSWERS = [None, 0, 3, 5L, True, False, "9", 2.5, Intish(), Truthless(), Boom("raised"),
           ValueError("v")]


def outcome(fn, wid, values):
    try:
        answer = fn(wid, *values)
    except Exception as e:
        # The caller's own entry differs (two lines of this function).
        return ("raised", type(e), str(e), traceback.extract_tb(sys.exc_info()[2])[1:])
    return ("answered", type(answer), answer)


RECORDED = []


def recorder(wid, x, y):
    # Runs with PyGUIProxy's globals once it is the wrapper's code.
    __import__("__main__").RECORDED.append((wid, x, y))
    return "recorded"


class Listing(unittest.TestCase):
    def setUp(self):
        self.saved = PyGUIProxy._wndList.get(WID)
        self.addCleanup(self.restore)

    def restore(self):
        PyGUIProxy._wndList.pop(WID, None)
        if self.saved is not None:
            PyGUIProxy._wndList[WID] = self.saved


class StandsForItsDefinition(Listing):
    def test_every_event_answers_raises_and_calls_as_its_definition(self):
        for name in EVENTS:
            wrapper = getattr(PyGUIProxy, name)
            values = tuple(range(1, wrapper.func_code.co_argcount))
            for make in WINDOWS:
                for value in ANSWERS:
                    seen = []
                    for fn in (wrapper, definition(wrapper)):
                        wnd = make(name, value)
                        PyGUIProxy._wndList[WID] = wnd
                        seen.append((outcome(fn, WID, values), wnd.heard))
                    self.assertEqual(seen[0], seen[1], (name, make.__name__, value))

    def test_unlisted_ids_and_other_shapes_of_call(self):
        wnd = new_style("OnMouseMove", None)
        PyGUIProxy._wndList[WID] = wnd
        cases = [
            ("OnMouseMove", (WID + 1, 1, 2)),  # not listed
            ("OnCommand", (WID + 1, 1, 2)),
            ("OnSetCursor", (WID + 1,)),
            ("OnMouseMove", (long(WID), 1, 2)),  # an id as a long
            ("OnMouseMove", (WID, 1)),  # too few
            ("OnMouseMove", (WID, 1, 2, 3)),  # too many
            ("OnMouseMove", ("7001", 1, 2)),
            ("OnMouseMove", ([], 1, 2)),  # unhashable
        ]
        for name, args in cases:
            wrapper = getattr(PyGUIProxy, name)
            self.assertEqual(outcome(definition(wrapper), args[0], args[1:]),
                             outcome(wrapper, args[0], args[1:]), (name, args))
        # Keywords go to the definition, which takes them.
        self.assertIsNone(PyGUIProxy.OnMouseMove(WID, 1, y=2))
        self.assertRaises(TypeError, PyGUIProxy.OnMouseMove, WID, 1, z=2)
        self.assertEqual([(1, 2), (1, 2), (1, 2)], wnd.heard)

    def test_a_window_list_that_is_no_plain_dict_is_read_as_python_reads_it(self):
        class Counting(dict):
            looked = 0

            def __contains__(self, key):
                Counting.looked += 1
                return dict.__contains__(self, key)

        listed = Counting(PyGUIProxy._wndList)
        wnd = new_style("OnCreate", None)
        listed[WID] = wnd
        saved = PyGUIProxy._wndList
        PyWndBaseClass._wndList = PyGUIProxy._wndList = listed
        try:
            PyGUIProxy.OnCreate(WID)
        finally:
            PyWndBaseClass._wndList = PyGUIProxy._wndList = saved
        self.assertEqual(1, Counting.looked)
        self.assertEqual([()], wnd.heard)


@unittest.skipIf(PURE or _qorscript is None, "the framework runs as written")
class HandsOverToItsDefinition(Listing):
    def test_events_and_factories_are_wrapped_but_ondrag(self):
        for name in EVENTS:
            kind = type(getattr(PyGUIProxy, name))
            if name == "OnDrag":
                self.assertIs(types.FunctionType, kind)
            else:
                self.assertIs(_qorscript.native, kind, name)
        self.assertIs(_qorscript.native, type(PyWndBaseClass.CreateNewRECT))
        self.assertIs(_qorscript.native, type(PyWndBaseClass.CreateNewPos))

    def test_a_wrapper_reads_and_sets_its_functions_attributes(self):
        wrapper = PyGUIProxy.OnMouseMove
        self.assertEqual("OnMouseMove", wrapper.__name__)
        self.assertEqual(PyGUIProxy.__name__, wrapper.__module__)
        self.assertIn("<function OnMouseMove at", repr(wrapper))
        self.assertIn("_wndList[wid].OnMouseMove(x, y)", inspect.getsource(wrapper))
        self.assertTrue(inspect.isfunction(wrapper))
        wrapper.note = "kept"
        try:
            self.assertEqual({"note": "kept"}, vars(wrapper))
        finally:
            del wrapper.note
        self.assertEqual({}, vars(wrapper))

    def test_a_swapped_code_runs_instead(self):
        heard = RECORDED
        del heard[:]
        wrapper = PyGUIProxy.OnMouseMove
        saved = wrapper.func_code
        wrapper.func_code = recorder.func_code
        try:
            self.assertEqual("recorded", wrapper(WID, 1, 2))
        finally:
            wrapper.func_code = saved
        self.assertEqual([(WID, 1, 2)], heard)
        PyGUIProxy._wndList[WID] = new_style("OnMouseMove", "ignored")
        self.assertIsNone(wrapper(WID, 1, 2))

    def test_a_trace_function_sees_the_python_frame(self):
        PyGUIProxy._wndList[WID] = new_style("OnMouseMove", None)
        called = []

        def trace(frame, event, arg):
            if event == "call":
                called.append((os.path.basename(frame.f_code.co_filename), frame.f_code.co_name))
            return None

        sys.settrace(trace)
        try:
            PyGUIProxy.OnMouseMove(WID, 1, 2)
        finally:
            sys.settrace(None)
        self.assertIn(("PyGUIProxy.py", "OnMouseMove"), called)
        self.assertIn(("test_script_native.py", "method"), called)

    def test_a_replaced_conversion_is_called(self):
        PyGUIProxy._wndList[WID] = new_style("OnCommand", 3)
        saved = PyGUIProxy._AsInt
        PyGUIProxy._AsInt = lambda result: result * 100
        try:
            self.assertEqual(300, PyGUIProxy.OnCommand(WID, 1, 2))
            del PyGUIProxy._AsInt
            self.assertRaises(NameError, PyGUIProxy.OnCommand, WID, 1, 2)
        finally:
            PyGUIProxy._AsInt = saved

    def test_a_wrapper_in_a_cycle_is_collected(self):
        scope = {"_wndList": {}}
        exec "def OnCreate(wid):\n    if wid in _wndList:\n        _wndList[wid].OnCreate()\n" in scope
        scope["OnCreate"] = _qorscript.event(scope["OnCreate"], "none")
        marker = Boom()
        scope["marker"] = marker
        gone = weakref.ref(marker)
        del scope, marker
        gc.collect()
        self.assertIsNone(gone())

    def test_only_plain_functions_are_wrapped(self):
        def takes_rest(wid, *rest):
            pass

        def has_default(wid, x=1):
            pass

        for fn in (takes_rest, has_default, len, None):
            self.assertRaises(TypeError, _qorscript.event, fn, "none")
        self.assertRaises(ValueError, _qorscript.event, definition(PyGUIProxy.OnCreate), "both")
        self.assertRaises(TypeError, _qorscript.factory, definition(PyWndBaseClass.CreateNewPos),
                          "PyPos", PyPos, (1, 2))


class Factories(unittest.TestCase):
    def test_they_make_zeroed_shipped_objects(self):
        rect, pos = PyWndBaseClass.CreateNewRECT(), PyWndBaseClass.CreateNewPos()
        self.assertEqual((PyRect, (0, 0, 0, 0)), (type(rect), rect.AsTuple()))
        self.assertEqual((PyPos, (0, 0)), (type(pos), pos.AsTuple()))
        self.assertEqual({}, vars(rect))

    def test_a_class_put_in_the_place_of_the_shipped_one_is_made_through_its_init(self):
        made = []

        class Mine(object):
            def __init__(self):
                made.append(self)

        saved = PyWndBaseClass.PyRect
        PyWndBaseClass.PyRect = Mine
        try:
            rect = PyWndBaseClass.CreateNewRECT()
        finally:
            PyWndBaseClass.PyRect = saved
        self.assertEqual([rect], made)

    def test_a_subclass_property_on_a_side_is_obeyed_when_the_library_sets_it(self):
        class Watched(PyRect):
            seen = []

            @property
            def _left(self):
                return "property"

            @_left.setter
            def _left(self, value):
                Watched.seen.append(value)

        saved = PyWndBaseClass.PyRect
        PyWndBaseClass.PyRect = Watched
        wid = P.PyNewWnd("CQorWnd")
        try:
            P.PySetWindowRect(wid, 5, 6, 70, 80)
            rect = P.PyGetWindowRect(wid)
        finally:
            PyWndBaseClass.PyRect = saved
            P.PyDeleteWnd(wid)
        self.assertEqual("property", rect._left)
        self.assertEqual((6, 70, 80), (rect._top, rect._right, rect._bottom))
        self.assertEqual([0, 5], Watched.seen)  # __init__'s zero, then the library's side

    def test_sides_come_back_as_longs_at_every_value(self):
        wid = P.PyNewWnd("CQorWnd")
        self.addCleanup(P.PyDeleteWnd, wid)
        for left in (-2 ** 31, -65, -64, -1, 0, 2047, 2048, 2 ** 31 - 1):
            P.PySetWindowRect(wid, left, 0, left, 1)
            rect = P.PyGetWindowRect(wid)
            self.assertEqual((left, 0, left, 1), rect.AsTuple())
            self.assertEqual([long] * 4, [type(v) for v in rect.AsTuple()])


class SlottedSides(unittest.TestCase):
    def test_pickled_and_copied_with_a_scripts_own_attributes(self):
        rect = PyRect(1, 2, 3, 4)
        rect.label = "ok"
        pos = PyPos(5, 6)
        copies = [copy.copy(rect), copy.deepcopy(rect)]
        copies += [pickle.loads(pickle.dumps(rect, proto)) for proto in (0, 1, 2)]
        for made in copies:
            self.assertEqual(((1, 2, 3, 4), "ok"), (made.AsTuple(), made.label))
        for proto in (0, 1, 2):
            self.assertEqual(pos, pickle.loads(pickle.dumps(pos, proto)))
        self.assertEqual({"label": "ok"}, vars(rect))

    def test_weak_references_need_a_subclass(self):
        class Watched(PyRect):
            pass

        self.assertRaises(TypeError, weakref.ref, PyRect())
        watched = Watched(1, 2, 3, 4)
        self.assertIs(watched, weakref.ref(watched)())

    def test_sides_hold_any_value_a_script_gives_them(self):
        rect = PyRect()
        rect._left = "text"
        del rect._top
        self.assertEqual("text", rect._left)
        self.assertRaises(AttributeError, getattr, rect, "_top")


class NoLeaks(qortest.WindowTest):
    def test_every_path_leaves_the_reference_count_where_it_was(self):
        wid = P.PyNewWnd("CQorWnd")
        self.addCleanup(P.PyDeleteWnd, wid)
        wnd = new_style("OnCommand", Intish())
        wnd.OnMouseMove = types.MethodType(answering(Boom("raised")), wnd)
        saved = PyGUIProxy._wndList.get(WID)
        PyGUIProxy._wndList[WID] = wnd
        self.addCleanup(PyGUIProxy._wndList.pop, WID, None)
        if saved is not None:
            self.addCleanup(PyGUIProxy._wndList.__setitem__, WID, saved)

        def paths():
            del wnd.heard[:]
            PyGUIProxy.OnCommand(WID, 1, 2)
            PyGUIProxy.OnCommand(WID + 1, 1, 2)
            PyGUIProxy.OnSetCursor(WID + 1)
            try:
                PyGUIProxy.OnMouseMove(WID, 1, 2)
            except Boom:
                pass
            PyWndBaseClass.CreateNewRECT()
            PyWndBaseClass.CreateNewPos()
            P.PyGetWindowRect(wid)

        self.assertNoLeak(paths)


if __name__ == "__main__":
    qortest.main()
