"""What scripts in a live game do to the library's bookkeeping: rebind and
reload the functions it calls, touch a window's neighbours while it dies,
delete windows that have a call running, hand back senders that went, call
from threads, end the library from inside a diagnostic, run code with a
failed attribute behind them, and let the host delete what it registered.
None of it may reach freed memory; each case names what it must answer.
"""
import gc
import threading
import types

import PyWindowProxy as P
import qorsim
import qortest
from script.gameclient.gui import PyGUIProxy, PyWndBaseClass
from script.gameclient.gui.PyWndBaseClass import PyWndBase

NOT_FOUND = -17
BAD_ARGS = -18


def copy_of(fn):
    return types.FunctionType(fn.func_code, fn.func_globals, fn.func_name, fn.func_defaults,
                              fn.func_closure)


class Listener(PyWndBase):
    """A script window whose events run the callables given for them."""

    def __init__(self, wid, **on):
        PyWndBase.__init__(self, wid)
        self.on = on
        self.heard = []

    def _hear(self, name, *values):
        self.heard.append((name,) + values)
        fn = self.on.get(name)
        return fn(*values) if fn else None

    def OnPreDestroy(self):
        return self._hear("OnPreDestroy")

    def OnLButtonDown(self, x, y):
        return self._hear("OnLButtonDown", x, y)

    def OnCommand(self, a, b):
        return self._hear("OnCommand", a, b) or 0

    def OnChildMsg(self, address, senderWid, p1, p2, p3):
        return self._hear("OnChildMsg", address, senderWid, p1, p2, p3)


class HazardTest(qortest.WindowTest):
    def listen(self, wid, **on):
        wnd = Listener(wid, **on)
        PyGUIProxy.AddWnd(wnd)
        self._listed.append(wid)
        return wnd

    def script_window(self, cls="CQorWnd", layout=None):
        wid = P.PyNewWnd(cls)
        self.addCleanup(P.PyDeleteWnd, wid)
        if layout:
            self.assertEqual(1, P.PyCreateWndResFile(wid, layout, 0))
        return wid


class Rebinding(HazardTest):
    """The handler keeps what it bound alive, whatever the scripts do to
    their modules afterwards."""

    def test_a_function_set_to_none_still_answers_its_event(self):
        wid = self.script_window()
        wnd = self.listen(wid)
        # Only the copy survives on the module: the bound original has no
        # reference left but the handler's.
        PyGUIProxy.OnLButtonDown = copy_of(PyGUIProxy.OnLButtonDown)
        gc.collect()
        keep = PyGUIProxy.OnLButtonDown
        PyGUIProxy.OnLButtonDown = None
        try:
            qorsim.fire(wid, "OnLButtonDown", 3, 4)
        finally:
            PyGUIProxy.OnLButtonDown = keep
        self.assertEqual([("OnLButtonDown", 3, 4)], wnd.heard)
        self.assertEqual([], qorsim.log())

    def test_reloading_the_module_never_mixes_the_functions_up(self):
        listed = dict(PyGUIProxy._wndList)
        root = PyGUIProxy._rootWid
        reload(PyGUIProxy)
        PyGUIProxy._wndList.update(listed)
        PyGUIProxy._rootWid = root
        gc.collect()
        wid = self.script_window()
        wnd = self.listen(wid)
        qorsim.fire(wid, "OnLButtonDown", 1, 2)
        self.assertEqual(0, qorsim.fire(wid, "OnCommand", 5, 6))
        self.assertEqual([("OnLButtonDown", 1, 2), ("OnCommand", 5, 6)], wnd.heard)
        self.assertEqual([], qorsim.log())

    def test_a_replaced_factory_is_not_called_after_it_went(self):
        wid = self.host()
        PyWndBaseClass.CreateNewRECT = copy_of(PyWndBaseClass.CreateNewRECT)
        gc.collect()
        keep = PyWndBaseClass.CreateNewRECT
        PyWndBaseClass.CreateNewRECT = lambda: None
        try:
            for _ in range(3):
                self.assertIsInstance(P.PyGetWindowRect(wid), PyWndBaseClass.PyRect)
        finally:
            PyWndBaseClass.CreateNewRECT = keep
        self.assertEqual([], qorsim.log())

    def test_the_references_held_are_given_back_at_finit(self):
        def cycle():
            qorsim.finit()
            qorsim.init()
            qorsim.set_root(qorsim.root())
        self.assertNoLeak(cycle, repeat=30)


class Adopting(HazardTest):
    """A window whose end was reported is not adopted while it is still
    linked in."""

    def run_teardown(self, reach):
        dlg = self.script_window(layout="small.json")
        answers = []
        self.adopted(P.PyGetDlgChild(dlg, "box"))  # reached before: it tells of its end
        inner = self.adopted(P.PyGetDlgChild(dlg, "inner"))
        self.assertNotEqual(0, inner)
        self.listen(inner, OnPreDestroy=lambda: answers.append(reach(dlg)))
        self.assertEqual(1, P.PyDestoryWnd(dlg))
        return answers

    def test_a_going_child_is_answered_as_no_child(self):
        for reach in (lambda dlg: P.PyGetDlgChild(dlg, "box"),
                      lambda dlg: P.PyGetResWnd(dlg, 1)):
            self.assertEqual([0], self.run_teardown(reach))

    def test_after_the_teardown_the_new_children_adopt_as_usual(self):
        dlg = self.script_window(layout="small.json")
        box = self.adopted(P.PyGetDlgChild(dlg, "box"))
        self.assertEqual(1, P.PyDestoryWnd(dlg))
        self.assertEqual(1, P.PyCreateWndResFile(dlg, "small.json", 0))
        again = self.adopted(P.PyGetDlgChild(dlg, "box"))
        self.assertNotIn(again, (0, box))
        self.assertEqual(0, P.PySetQorWndText(again, "x"))


class DeletingDuringACall(HazardTest):
    """A window a call is working on is not freed under that call."""
    # The library's refusals these tests provoke and check: deleting the window a call is working
    # on.
    tolerated = [r"ERROR  call in progress id is"]

    REFUSED = " PyDeleteWnd   ERROR  call in progress id is %d"

    def test_the_parent_being_destroyed_is_not_deleted_by_its_child(self):
        dlg = self.script_window(layout="small.json")
        label = self.adopted(P.PyGetDlgChild(dlg, "label"))
        answers = []
        self.listen(label, OnPreDestroy=lambda: answers.append(P.PyDeleteWnd(dlg)))
        self.assertEqual(1, P.PyDestoryWnd(dlg))
        self.assertEqual([BAD_ARGS], answers)
        self.assertLogged(self.REFUSED % dlg)
        self.assertTrue(qorsim.lookup(dlg))
        self.assertEqual(0, P.PySetQorWndText(dlg, "still here"))

    def test_a_list_is_not_deleted_by_a_cell_it_is_removing(self):
        lst = P.PyNewWnd("CQorListCtrl2")
        P.PyQorListCtrl2InsertColumn(lst, 0, 40)
        P.PyQorListCtrl2InsertItem(lst, 0, 20)
        cell = self.adopted(P.PyQorListCtrl2GetSubItem(lst, 0, 0))
        answers = []
        self.listen(cell, OnPreDestroy=lambda: answers.append(P.PyDeleteWnd(lst)))
        P.PyQorListCtrl2DeleteAllItem(lst)
        self.assertEqual([BAD_ARGS], answers)
        self.assertEqual(0, P.PyDeleteWnd(lst))

    def test_a_window_may_still_delete_itself_from_its_own_event(self):
        wid = P.PyNewWnd("CQorWnd")
        answers = []
        self.listen(wid, OnLButtonDown=lambda x, y: answers.append(P.PyDeleteWnd(wid)))
        qorsim.fire(wid, "OnLButtonDown", 1, 1)
        self.assertEqual([0], answers)
        self.assertFalse(qorsim.lookup(wid))


class TheGuiDeletingTheCallsOwnWindow(HazardTest):
    """Script code running inside a call (a rectangle's getter, an event the
    call raises) may have the GUI delete the very window the call works on:
    the call notices on its return, and the id is gone for good."""
    # Asking for the window that went; the GUI reporting from another thread.
    tolerated = [r"ERROR  NULL == p\w+ id is", r"ERROR  not the GUI thread"]

    def gui_deletes(self, wid):
        done = []

        def go(*ignored):
            if not done:
                done.append(wid)
                qorsim.delete_window(wid)
        return go

    def created(self, cls):
        wid = P.PyNewWnd(cls)
        self.assertEqual(1, P.PyCreateWnd(wid, "", 0, 0, 50, 50, 0, 0, "", 0, 0))
        return wid

    def rect_deleting(self, wid):
        deleting = self.gui_deletes(wid)

        class Rect(object):
            _left, _top, _right = 1, 2, 30

            @property
            def _bottom(self):
                deleting()
                return 40
        return Rect()

    def assertGone(self, wid):
        self.assertFalse(qorsim.lookup(wid))
        self.assertIsNone(P.PyGetQorWndText(wid))
        self.assertEqual(NOT_FOUND, P.PyDeleteWnd(wid))

    def test_a_getter_deletes_the_window_being_set(self):
        for cls, row in [("CQorListBox", P.PyQorListBoxSetClient),
                         ("CQorProgress", P.PyProgressSetFillArea)]:
            wid = self.created(cls)
            self.assertEqual(BAD_ARGS, row(wid, self.rect_deleting(wid)))
            self.assertGone(wid)

    def test_an_event_the_call_raises_deletes_its_window(self):
        for event, call in [("OnSetWindowRect", lambda w: P.PySetWindowRect(w, 1, 2, 30, 40)),
                            ("OnWndShow", lambda w: P.PyShowQorWnd(w, 0))]:
            wid = P.PyNewWnd("CQorWnd")
            self.assertEqual(1, P.PyCreateWndResFile(wid, "small.json", 0))
            wnd = self.listen(wid)
            setattr(wnd, event, self.gui_deletes(wid))
            call(wid)
            self.assertGone(wid)

    def test_the_drag_position_getter_deletes_the_window(self):
        wid = P.PyNewWnd("CQorWnd")
        self.assertEqual(1, P.PyCreateWndResFile(wid, "small.json", 0))
        deleting = self.gui_deletes(wid)

        class Pos(object):
            _x = 3

            @property
            def _y(self):
                deleting()
                return 4
        P.PyWndOnDrag(wid, Pos(), Pos())
        self.assertGone(wid)

    def test_a_window_destroyed_by_its_own_call_stays_until_the_gui_deletes_it(self):
        wid = P.PyNewWnd("CQorWnd")
        self.assertEqual(1, P.PyCreateWndResFile(wid, "small.json", 0))
        self.assertEqual(1, P.PyDestoryWnd(wid))
        self.assertTrue(qorsim.lookup(wid))
        wnd = self.listen(wid, OnPreDestroy=self.gui_deletes(wid))
        self.assertEqual(1, P.PyCreateWndResFile(wid, "small.json", 0))
        self.assertEqual(1, P.PyDestoryWnd(wid))  # its end told, and deleted while told
        self.assertGone(wid)
        self.assertEqual("OnPreDestroy", wnd.heard[0][0])

    def test_a_worker_deletes_the_window_while_a_getter_sleeps(self):
        wid = self.created("CQorListBox")
        got = threading.Event()
        done = threading.Event()

        def worker():
            got.wait()
            try:
                qorsim.delete_window(wid)
            except RuntimeError:
                pass  # refused off the GUI thread: the window stays
            done.set()

        class Rect(object):
            _left, _top, _right = 1, 2, 30

            @property
            def _bottom(self):
                got.set()
                done.wait(5)
                return 40
        t = threading.Thread(target=worker)
        t.start()
        answer = P.PyQorListBoxSetClient(wid, Rect())
        t.join()
        if qorsim.lookup(wid):
            self.assertEqual(0, answer)
            self.assertEqual(0, P.PyDeleteWnd(wid))
        else:
            self.assertEqual(BAD_ARGS, answer)
            self.assertGone(wid)


class Senders(HazardTest):
    # The library's refusals these tests provoke and check: a sender the library does not know.
    tolerated = [r"ERROR  unknown pSender"]

    def test_a_sender_deleted_during_its_delivery_is_no_longer_vouched_for(self):
        parent = self.script_window()
        sender = P.PyNewWnd("CQorWnd")
        self.assertEqual(1, P.PyCreateWnd(sender, "s", 0, 0, 5, 5, 0, parent, "", 0, 0))
        made = []

        def on_msg(address, senderWid, p1, p2, p3):
            P.PyDeleteWnd(sender)
            made.append(P.PyNewWnd("CQorWnd"))  # may take the freed address
            self.answer = P.PyWndOnChildmsg(parent, address, p1, p2, p3)

        self.listen(parent, OnChildMsg=on_msg)
        qorsim.clear_journal()
        qorsim.fire(parent, "OnChildmsg", sender, 1, 2, 3)
        for wid in made:
            P.PyDeleteWnd(wid)
        self.assertIsNone(self.answer)
        self.assertEqual([], self.calls(parent, "OnChildmsg"))
        self.assertTrue(any("unknown pSender" in m for m in self.messages()), self.messages())


class Threads(HazardTest):
    # The library's refusals these tests provoke and check: calls from another thread.
    tolerated = [r"ERROR  not the GUI thread"]
    REFUSED = " %s  ERROR  not the GUI thread"

    def test_calls_from_another_thread_are_refused(self):
        wid = self.script_window("CQorListBox")
        answers = []
        t = threading.Thread(target=lambda: answers.extend(
            [P.PySetStyle(wid, 5), P.PyGetStyle(wid), P.PyQorListBoxAddItem(wid, "x", 0)]))
        t.start()
        t.join()
        self.assertEqual([BAD_ARGS, None, BAD_ARGS], answers)
        self.assertEqual(0, P.PyGetStyle(wid))
        self.assertEqual(0, P.PyQorListBoxGetItemsCount(wid))
        self.assertLogged(self.REFUSED % "PySetStyle")

    def test_the_host_raises_no_event_from_a_script_thread(self):
        wid = self.script_window()
        errors = []

        def fire():
            try:
                qorsim.fire(wid, "OnLButtonDown", 1, 2)
            except RuntimeError, e:
                errors.append(str(e))

        t = threading.Thread(target=fire)
        t.start()
        t.join()
        self.assertEqual(1, len(errors))

    def test_a_sleeping_callback_keeps_its_call_while_another_thread_calls(self):
        lst = self.script_window("CQorListBox")
        go, done = threading.Event(), threading.Event()
        other = []

        def worker():
            go.wait(5)
            for _ in range(50):
                other.append(P.PyDeleteWnd(lst))
                other.append(P.PyQorListBoxAddItem(lst, "y", 0))
            done.set()

        t = threading.Thread(target=worker)
        t.start()
        rect = PyWndBaseClass.PyRect(0, 0, 10, 10)

        class Sleepy(object):
            def __getattr__(self, name):
                if name == "_left":
                    go.set()
                    done.wait(5)
                return getattr(rect, name)

        self.assertEqual(0, P.PyQorListBoxSetClient(lst, Sleepy()))
        t.join()
        self.assertEqual(set([BAD_ARGS]), set(other))
        self.assertTrue(qorsim.lookup(lst))
        self.assertEqual(0, P.PyQorListBoxGetItemsCount(lst))


class FinitInsideTheDiagnostics(HazardTest):
    # The library's refusals these tests provoke and check: the registry and the window list
    # disagreeing.
    tolerated = [r"^ CheckWindowInfo "]

    def test_the_registry_ending_under_the_loop(self):
        class Ender(object):
            @property
            def _Wid(self):
                qorsim.finit()
                return 12345

        listed = dict(PyGUIProxy._wndList)
        PyGUIProxy._wndList.clear()
        PyGUIProxy._wndList[12345] = Ender()
        PyGUIProxy._wndList[12346] = Ender()
        try:
            qorsim.check_window_info()
        finally:
            PyGUIProxy._wndList.clear()
            PyGUIProxy._wndList.update(listed)
            qorsim.init()
            qorsim.set_root(qorsim.root())
        self.assertIsNone(qorsim.pending_error())


class NoCodeRunsWithAnErrorPending(HazardTest):
    def test_rectangle_sides_are_read_with_no_error_behind_them(self):
        seen = []

        class Half(object):
            # No _left: the first read fails; the next getters must not see it.
            def __getattr__(self, name):
                seen.append((name, qorsim.pending_error()))
                if name == "_left":
                    raise AttributeError(name)
                return 1

        for call in (P.PyQorListBoxSetClient, P.PyProgressSetFillArea):
            cls = "CQorListBox" if call is P.PyQorListBoxSetClient else "CQorProgress"
            del seen[:]
            call(self.script_window(cls), Half())
            self.assertEqual([("_left", None), ("_right", None), ("_top", None),
                              ("_bottom", None)], seen)

    def test_rectangle_sides_are_set_with_no_error_behind_them(self):
        seen = []

        class Picky(object):
            def __setattr__(self, name, value):
                seen.append((name, qorsim.pending_error()))
                if name == "_left":
                    raise ValueError(name)
                object.__setattr__(self, name, value)

        fn = PyWndBaseClass.CreateNewRECT
        saved = fn.func_code
        fn.func_code = eval("lambda: Picky()").func_code  # no closure: Picky is a global
        fn.func_globals["Picky"] = Picky
        try:
            for call, cls in ((P.PyGetWindowRect, "CQorWnd"),
                              (P.PyProgressGetFillArea, "CQorProgress")):
                del seen[:]
                answer = call(self.script_window(cls))
                self.assertEqual(4, len(seen), seen)
                self.assertTrue(all(err is None for _, err in seen), seen)
                self.assertEqual(0, answer._bottom)
        finally:
            fn.func_code = saved
            del fn.func_globals["Picky"]
        self.assertIsNone(qorsim.pending_error())


class HostDeletions(HazardTest):
    """The host takes down what it registered, after unregistering it; what
    the scripts adopted under it goes with it."""
    # The library's refusals these tests provoke and check: the registry and the window list
    # disagreeing, ids of no window or of another class.
    tolerated = [r"^ CheckWindowInfo ", r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is"]

    def test_an_adopted_child_of_a_host_dialog(self):
        dlg = self.host()
        self.assertEqual(1, P.PyCreateWndResFile(dlg, "small.json", 0))
        label = self.adopted(P.PyGetDlgChild(dlg, "label"))
        self.listen(label)
        qorsim.unregister(dlg)
        qorsim.delete_window(dlg)
        self._made.remove(dlg)
        self.assertFalse(qorsim.lookup(label))
        self.assertEqual(NOT_FOUND, P.PySetQorWndText(label, "x"))
        qorsim.check_window_info()

    def test_cells_of_a_host_list(self):
        # A destroyed cell still tells of its end when its row takes it along.
        for destroyed in (False, True):
            lst = self.host("CQorListCtrl2")
            P.PyQorListCtrl2InsertColumn(lst, 0, 40)
            P.PyQorListCtrl2InsertItem(lst, 0, 20)
            cell = self.adopted(P.PyQorListCtrl2GetSubItem(lst, 0, 0))
            self.listen(cell)
            if destroyed:
                self.assertEqual(1, P.PyDestoryWnd(cell))
            qorsim.unregister(lst)
            qorsim.delete_window(lst)
            self._made.remove(lst)
            self.assertFalse(qorsim.lookup(cell), destroyed)
            qorsim.check_window_info()

    def test_a_destroyed_cell_leaves_with_its_row(self):
        lst = self.script_window("CQorListCtrl2")
        P.PyQorListCtrl2InsertColumn(lst, 0, 40)
        P.PyQorListCtrl2InsertItem(lst, 0, 20)
        cell = self.adopted(P.PyQorListCtrl2GetSubItem(lst, 0, 0))
        self.assertEqual(1, P.PyDestoryWnd(cell))
        P.PyQorListCtrl2DeleteAllItem(lst)
        self.assertFalse(qorsim.lookup(cell))

    def test_a_script_window_whose_end_the_gui_reports_is_never_reached_again(self):
        # Outside the library's calls the GUI may be deleting it: the script
        # loses its id, and what is left of the window is the GUI's.
        wid = P.PyNewWnd("CQorWnd")
        self.assertEqual(1, P.PyCreateWndResFile(wid, "small.json", 0))
        qorsim.fire(wid, "OnPreDestroy")  # what the GUI says as it takes it down
        self.assertFalse(qorsim.lookup(wid))
        self.assertEqual(NOT_FOUND, P.PySetStyle(wid, 1))
        self.assertEqual(NOT_FOUND, P.PyDeleteWnd(wid))
        qorsim.delete_window(wid)
        qorsim.clear_log()

    def test_a_script_window_the_gui_deletes(self):
        wid = P.PyNewWnd("CQorWnd")
        self.assertEqual(1, P.PyCreateWndResFile(wid, "small.json", 0))
        self.listen(wid)
        qorsim.delete_window(wid)
        self.assertFalse(qorsim.lookup(wid))
        self.assertEqual(NOT_FOUND, P.PySetQorWndText(wid, "gone"))
        qorsim.clear_log()
        qorsim.check_window_info()


if __name__ == "__main__":
    qortest.main()
