"""Script code that runs where no script is called: a collection started by
any allocation runs finalisers and weak-reference callbacks, and an
argument's __int__ runs inside the parse. Whatever the library or the host
held across such a point may be gone when it comes back; none of it may
reach freed memory, and each case names what it must answer.
"""
from __future__ import with_statement

import gc
import os
import signal
import subprocess
import tempfile
import time
import weakref

import PyWindowProxy as P
import qorsim
import qortest
from datamodel import ADDRESS_IS_HANDLE
from script.gameclient.gui import PyGUIProxy
from script.gameclient.gui.PyWndBaseClass import PyWndBase


class _Cycle(object):
    pass


class Storm(object):
    """Arms `action` to run from the collector at the next allocations: a
    garbage cycle whose weak reference calls it when the cycle is freed,
    with collections after every allocation while armed."""

    def __init__(self, action, times=1):
        self.action = action
        self.times = times
        self.ran = 0
        self._refs = []
        self._thresholds = gc.get_threshold()

    def _fire(self, ref):
        if self.ran < self.times:
            self.ran += 1
            self.action()

    def __enter__(self):
        gc.collect()
        for _ in range(self.times):
            node = _Cycle()
            node.me = node
            self._refs.append(weakref.ref(node, self._fire))
            del node
        # Lists come from a free list, without the collector: it is emptied
        # last, so that the next list made runs a collection.
        self._lists = [[] for _ in xrange(100)]
        gc.set_threshold(1, 1, 1)
        return self

    def __exit__(self, *exc):
        gc.set_threshold(*self._thresholds)
        del self._lists
        gc.collect()
        return False


class Finaliser(object):
    def __init__(self, action):
        self.action = action

    def __del__(self):
        self.action()


class Hearing(PyWndBase):
    def __init__(self, wid):
        PyWndBase.__init__(self, wid)
        self.heard = []

    def OnLButtonDown(self, x, y):
        self.heard.append((x, y))


def restart():
    qorsim.finit()
    qorsim.init()
    qorsim.set_root(qorsim.root())


class LifecycleInFinaliserTest(qortest.TestCase):
    """The handler's last reference to a function, released by Finit, runs
    a finaliser that ends or starts the library again."""

    def trap(self, action):
        fn = PyGUIProxy.OnMouseEnter

        def wrapper(*args):
            return fn(*args)

        wrapper.trap = Finaliser(action)
        PyGUIProxy.OnMouseEnter = wrapper
        try:
            restart()  # binds the wrapper
        finally:
            PyGUIProxy.OnMouseEnter = fn

    def assertEventsReachScripts(self):
        # An event reaches its window's method, and the diagnostics the
        # module's window list.
        wnd = Hearing.new("CQorWnd")
        asked = []
        listed = PyGUIProxy.GetWndList
        PyGUIProxy.GetWndList = lambda: asked.append(1) or listed()
        try:
            qorsim.fire(wnd._Wid, "OnLButtonDown", 3, 4)
            qorsim.check_window_info()
        finally:
            PyGUIProxy.GetWndList = listed
            wnd.delete()
        self.assertEqual([(3, 4)], wnd.heard)
        self.assertEqual([1], asked)

    def test_finit_inside_finit(self):
        self.trap(qorsim.finit)
        qorsim.finit()
        qorsim.init()
        qorsim.set_root(qorsim.root())
        self.assertEventsReachScripts()

    def test_init_inside_finit_builds_a_library_that_stands(self):
        self.trap(qorsim.init)
        qorsim.finit()
        self.assertEventsReachScripts()
        qorsim.init()  # bound already: nothing
        qorsim.set_root(qorsim.root())
        self.assertEventsReachScripts()

    def test_a_restart_inside_finit(self):
        self.trap(restart)
        qorsim.finit()
        self.assertEventsReachScripts()
        qorsim.set_root(qorsim.root())


TREE_DIALOG = {"class": "CQorWnd", "name": "dlg", "rect": [0, 0, 200, 200], "children": [
    {"class": "CQorTreeCtrl", "name": "tree", "rect": [5, 5, 150, 150]}]}


class SelfDeleting(PyWndBase):
    def OnPreDestroy(self):
        self.answer = P.PyDeleteWnd(self._Wid)


class Sending(PyWndBase):
    def OnChildMsg(self, sender, senderWid, p1, p2, p3):
        self.sender = sender


class WindowsGoingTest(qortest.WindowTest):
    """Windows deleted while script code runs inside a call, or while the
    GUI takes them down."""

    def test_a_finaliser_in_a_tree_walk_may_not_delete_the_trees_dialog(self):
        dlg = P.PyNewWnd("CQorWnd")
        self.assertEqual(1, P.PyCreateWndResFile(dlg, self.layout(TREE_DIALOG), 0))
        tree = self.child(dlg, "tree")
        top = P.PyQorTreeCtrlInsertNode(tree, 0, "top", 0, 0)
        nodes = [P.PyQorTreeCtrlInsertNode(tree, top, "n%d" % k, 0, 0) for k in range(50)]
        answers = []
        args = (tree, 0)  # made before: nothing is made between here and the call
        with self.expectLogged("PyDeleteWnd   ERROR  call in progress id is %d" % dlg):
            with Storm(lambda: answers.append(P.PyDeleteWnd(dlg))):
                walked = P.PyGetTreeNodeAllChildNode(*args)
        self.assertEqual([-18], answers)
        self.assertEqual(sorted(nodes + [top]), sorted(walked))
        self.assertEqual(0, P.PyDeleteWnd(dlg))

    def test_a_window_deleting_itself_as_the_gui_deletes_it(self):
        wnd = SelfDeleting.new("CQorWnd")
        self.assertEqual(1, P.PyCreateWndResFile(wnd._Wid, "small.json", 0))
        with self.expectLogged("call in progress id is %d" % wnd._Wid):
            qorsim.delete_window(wnd._Wid)
        self.assertEqual(-18, wnd.answer)
        self.assertFalse(qorsim.lookup(wnd._Wid))
        PyGUIProxy.RemoveWnd(wnd._Wid)

    @qortest.skipIf(ADDRESS_IS_HANDLE, "a handle is the address, as on the original platform")
    def test_a_kept_handle_of_a_deleted_sender_names_no_window_made_since(self):
        parent = Sending.new("CQorWnd")
        sender = P.PyNewWnd("CQorWnd")
        try:
            qorsim.fire(parent._Wid, "OnChildmsg", sender, 1, 2, 3)
            kept = parent.sender
            self.assertEqual(0, P.PyDeleteWnd(sender))
            made = [P.PyNewWnd("CQorWnd") for _ in range(50)]  # one may have its address
            with self.expectLogged("unknown pSender"):
                self.assertIsNone(P.PyWndOnChildmsg(parent._Wid, kept, 1, 2, 3))
            for wid in made:
                P.PyDeleteWnd(wid)
        finally:
            parent.delete()


class HostRecordsTest(qortest.WindowTest):
    # The library's refusals these tests provoke and check: ids of no window or of another class.
    tolerated = [r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is"]

    def test_the_log_answered_while_a_finaliser_clears_and_logs(self):
        def churn():
            qorsim.clear_log()
            for _ in range(50):
                P.PyEnableWindow(4242, 0)

        for _ in range(200):
            P.PyEnableWindow(4242, 0)
        with self.expectLogged("4242"):
            with Storm(churn, times=5):
                for _ in range(20):
                    lines = qorsim.log()
                    self.assertTrue(all(isinstance(l, tuple) and len(l) == 2 for l in lines))
        self.assertTrue(qorsim.log())

    def test_the_log_keeps_its_newest_lines_within_a_bound(self):
        qorsim.clear_log()
        qorsim.echo_log(0)
        try:
            with self.expectLogged("NULL == pWnd"):
                for k in xrange(140000):
                    P.PyEnableWindow(-1000 - k, 0)
                lines = qorsim.log()
        finally:
            qorsim.echo_log(1)
        self.assertLessEqual(len(lines), 1 << 17)
        self.assertTrue(lines[-1][1].endswith(" -140999"), lines[-1])
        qorsim.clear_log()

    def test_the_journal_answered_while_a_finaliser_clears_it(self):
        wid = self.host()
        for k in range(200):
            P.PySetQorWndText(wid, "t%d" % k)
        with Storm(qorsim.clear_journal, times=3):
            entries = qorsim.journal(wid)
        self.assertTrue(all(isinstance(e, tuple) and isinstance(e[0], str) for e in entries))

    def test_an_event_value_that_ends_the_library_leaves_no_handler_behind(self):
        wid = P.PyNewWnd("CQorWnd")  # carries the handler

        class Ends(object):
            def __int__(self):
                qorsim.finit()
                return 3

        try:
            self.assertRaises(ValueError, qorsim.fire, wid, "OnLButtonDown", Ends(), 4)
        finally:
            qorsim.init()
            qorsim.delete_window(wid)


BUSY_HANDLER = """\
import sys, time
import qorsim
from script.gameclient.gui.PyWndBaseClass import PyWndBase
class Busy(PyWndBase):
    def OnLButtonDown(self, x, y):
        started = time.time()
        while time.time() - started < 0.05:
            pass
wnd = Busy.new("CQorWnd")
sys.stdout.write("ready\\n")
while True:
    qorsim.fire(wnd._Wid, "OnLButtonDown", 1, 2)
"""


class Exiting(PyWndBase):
    def OnLButtonDown(self, x, y):
        raise SystemExit(3)

    def OnCommand(self, a, b):
        import sys
        sys.exit("no more")


class ExitInEventTest(qortest.TestCase):
    def test_an_exit_in_an_event_is_the_scripts_error_not_the_end(self):
        wnd = Exiting.new("CQorWnd")
        try:
            with self.expectScriptError("SystemExit: 3"):
                self.assertIsNone(qorsim.fire(wnd._Wid, "OnLButtonDown", 1, 2))
            with self.expectScriptError("SystemExit: no more"):
                self.assertEqual(0, qorsim.fire(wnd._Wid, "OnCommand", 1, 2))
        finally:
            wnd.delete()

    def test_an_exit_in_a_factory_is_the_scripts_error(self):
        from script.gameclient.gui import PyWndBaseClass

        def leaving():
            raise SystemExit(4)

        wnd = PyWndBase.new("CQorWnd")
        made = PyWndBaseClass.CreateNewRECT.func_code
        PyWndBaseClass.CreateNewRECT.func_code = leaving.func_code
        try:
            with self.expectScriptError("SystemExit: 4"):
                self.assertIsNone(P.PyGetWindowRect(wnd._Wid))
            self.assertIn((3, " CWndPyHandler::GetPyRectObject NULL == ret"), qorsim.log())
        finally:
            PyWndBaseClass.CreateNewRECT.func_code = made
            wnd.delete()




OUT_OF_MEMORY = """\
import resource, PyWindowProxy as P
wid = P.PyNewWnd("CQorWnd")
big = "x" * (300 * 1024 * 1024)
soft, hard = resource.getrlimit(resource.RLIMIT_AS)
used = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
resource.setrlimit(resource.RLIMIT_AS, (used + 100 * 1024 * 1024, hard))
try:
    P.PySetQorWndText(wid, big)  # the GUI's copy of the text cannot be made
    print "no error"
except MemoryError:
    print "MemoryError"
resource.setrlimit(resource.RLIMIT_AS, (soft, hard))
print P.PySetQorWndText(wid, "small"), P.PyGetQorWndText(wid)
"""


def run_script(text, signal_when_ready=None):
    """Runs the script text in a qorhost of its own; its status and output.
    With `signal_when_ready`, the signal is sent once it prints "ready"."""
    fd, path = tempfile.mkstemp(suffix=".py")
    os.write(fd, text)
    os.close(fd)
    try:
        p = subprocess.Popen([os.environ["QORHOST"], path], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT)
        if signal_when_ready is None:
            out = p.communicate()[0]
            return p.returncode, out
        head = p.stdout.readline()
        time.sleep(0.2)
        os.kill(p.pid, signal_when_ready)
        deadline = time.time() + 10
        while p.poll() is None and time.time() < deadline:
            time.sleep(0.05)
        if p.poll() is None:
            os.kill(p.pid, signal.SIGKILL)
        return p.returncode, head + p.communicate()[0]
    finally:
        os.remove(path)


def _sanitized():
    # The sanitizers' allocator reserves far more than any limit allows.
    return "libasan" in open("/proc/self/maps").read()


# A class decorator, applied after the class (Python 2.5 has no class decorators).
NEEDS_HOST = qortest.skipUnless("QORHOST" in os.environ, "needs $QORHOST, the host to run")


class OutOfMemoryTest(qortest.TestCase):
    @qortest.skipIf(_sanitized(), "under the sanitizers' allocator")
    @qortest.skipIf(sys.platform == "win32", "no resource limits on Windows (resource is POSIX's)")
    def test_an_allocation_the_gui_cannot_make_is_the_scripts_memory_error(self):
        status, out = run_script(OUT_OF_MEMORY)
        self.assertEqual(0, status, out)
        self.assertEqual(["MemoryError", "0 small"], out.splitlines()[-2:], out)


OutOfMemoryTest = NEEDS_HOST(OutOfMemoryTest)


# A script's own hook that raises SystemExit while an event's error is shown:
# the event goes on being the script's error, the script goes on after it.
HOOK_EXITS = """\
import sys, qorsim
from script.gameclient.gui.PyWndBaseClass import PyWndBase

class Raising(PyWndBase):
    def OnLButtonDown(self, x, y):
        raise ValueError("in the click")

def leaving(*info):
    raise SystemExit(0)
%s = leaving
wnd = Raising.new("CQorWnd")
qorsim.fire(wnd._Wid, "OnLButtonDown", 1, 2)
print "after the click"
wnd.delete()
sys.exit(3)
"""


class ExitInTheHookTest(qortest.TestCase):
    def test_a_hook_that_exits_ends_nothing(self):
        for hook in ["sys.excepthook", "sys.__excepthook__"]:
            status, out = run_script(HOOK_EXITS % hook)
            self.assertEqual(3, status, (hook, out))
            self.assertIn("after the click", out, hook)
            # Both errors shown, as Python shows a hook that failed.
            self.assertIn("ValueError: in the click", out, hook)


ExitInTheHookTest = NEEDS_HOST(ExitInTheHookTest)


# A script whose last lines are an ending of ENDINGS: the trap tells when the
# library went down, and whether the script's module was still whole then.
EXIT_TRAP = """\
import sys, qorsim
from script.gameclient.gui import PyGUIProxy
WHOLE = True
class Finaliser(object):
    def __init__(self):
        self.write = sys.stdout.write
    def __del__(self):
        self.write("the library went down%s\\n" % ("" if WHOLE else ", __main__ cleared"))
fn = PyGUIProxy.OnMouseEnter
def wrapper(*args):
    return fn(*args)
wrapper.trap = Finaliser()  # freed when the binding lets the wrapper go
PyGUIProxy.OnMouseEnter = wrapper
qorsim.finit(); qorsim.init(); qorsim.set_root(qorsim.root())
PyGUIProxy.OnMouseEnter = fn
del wrapper
"""

# The library goes down after the script's exit functions, its module whole;
# with sys.exitfunc replaced, as the modules are cleared.
DOWN = "the library went down"
ENDINGS = [
    ("sys.exitfunc set", 'sys.exitfunc = lambda: sys.stdout.write("the script\'s own\\n")\n',
     ["the script's own", "the library went down, __main__ cleared"]),
    # atexit imported by the script takes the host's exit function first.
    ("atexit.register", 'import atexit\natexit.register(sys.stdout.write, "the script\'s own\\n")\n',
     ["the script's own", DOWN]),
    ("atexit imported, nothing registered", "import atexit\n", [DOWN]),
    ("neither", "", [DOWN]),
]


class OwnExitFunctionTest(qortest.TestCase):
    def test_the_library_goes_down_after_the_scripts_own_exit_function(self):
        for name, ending, expect in ENDINGS:
            status, out = run_script(EXIT_TRAP + ending)
            self.assertEqual(0, status, name + ": " + out)
            self.assertEqual(expect, out.splitlines(), name + ": " + out)


OwnExitFunctionTest = NEEDS_HOST(OwnExitFunctionTest)


class InterruptTest(qortest.TestCase):
    @qortest.skipIf(sys.platform == "win32", "Ctrl-C is a signal sent by os.kill, which Windows' 2.5 lacks")
    def test_ctrl_c_in_a_handler_ends_the_run_as_in_python(self):
        status, out = run_script(BUSY_HANDLER, signal_when_ready=signal.SIGINT)
        self.assertTrue(out.startswith("ready\n"), out)
        self.assertEqual(1, status, out)
        self.assertTrue(out.rstrip().endswith("KeyboardInterrupt"), out)


InterruptTest = NEEDS_HOST(InterruptTest)


if __name__ == "__main__":
    qortest.main()
