"""A seeded fuzzer of the script surface, run inside the host program:

    qorhost tests/py/fuzz_driver.py --seed N --calls M

It calls random functions of PyWindowProxy with random argument tuples, and
interleaves events raised on random windows, window creation and deletion,
and script event functions and factories that raise, answer junk or run
more calls of their own (deleting windows among them). Every PyWindowProxy
call must return a value, never raise, and leave no error pending; on the
debug interpreter the total reference count must stay flat from one epoch
to the next (at the end of each the fuzzer deletes what it made).

The seed is printed first, straight to the process's standard error: the
same seed replays the same run, also after a crash. The exit status is 0
when no fault was seen, 1 otherwise.

It also does what scripts in a live game do to the library's bookkeeping:
rebinds, deletes and reloads the script functions and factories the
library bound; adopts and deletes windows from inside the reports of a
window's end; deletes the windows of calls in progress; calls the module
from a second thread while a script callback sleeps; ends the library from
inside its diagnostics; and plays a host that unregisters and deletes its
own windows, with children and list cells the scripts adopted under them.

Windows the GUI deletes by itself are the host's business, so this driver
never calls qorsim.delete_window on a registered window. By default it
also takes down windows whose children scripts reached (PyGetDlgChild, the
scroll bars, list cells), and such children themselves;
--avoid-adopted-parents leaves those calls out, to tell a fault on that
path from others.
"""
import gc
import optparse
import os
import random
import re
import sys
import threading
import time
import types
import weakref

INFINITY = 1e300 * 1e300
EXPONENT = re.compile(r"e([+-])0*(\d\d)")

import PyWindowProxy as P
import qorsim
from script.gameclient.gui import PyGUIProxy
from script.gameclient.gui import PyWndBaseClass

from surface import ADOPTING, CLASSES, EVENT_VALUES, ORDER, ROWS, SCRIPT_FUNCTION

HAS_REFCOUNT = hasattr(sys, "gettotalrefcount")

LAYOUTS = ["small.json", "row.json", "dialog.json", "no-such-layout.json", ""]
CHILD_NAMES = ["label", "box", "inner", "panel", "row", "icon", "caption", "HScrollBar",
               "VScrollBar", "nobody"]
# Calls that may make the GUI delete or destroy windows under their first one.
TEARING = set(["PyDeleteWnd", "PyDestoryWnd", "PyCreateWndResFile", "PyReCreateRes",
               "PyCreateWnd", "PyCopyFromWnd", "PyGetChildForWnd", "PyQorListCtrl2DeleteAllItem",
               "PyQorListCtrl2DeleteAllItemAndWidth", "PyQorListCtrl2DeleteItem",
               "PyQorListCtrl2ResetItem"])

EDGE_INTS = [0, 1, -1, 2, 7, 255, 256, -128, -129, 32767, 32768, -32768, -32769,
             2 ** 31 - 1, 2 ** 31, -2 ** 31, -2 ** 31 - 1, 2 ** 32 - 1, 2 ** 32, 2 ** 63 - 1,
             2 ** 63, -2 ** 63, -2 ** 63 - 1, 2 ** 64, 2 ** 100, -2 ** 100, 0L, 1L, -1L,
             True, False]
EDGE_FLOATS = [0.0, -0.0, 0.5, -1.5, 1e308, -1e308, 3.4e38, 1e39, float("inf"),
               float("-inf"), float("nan"), 1e-320]
TEXTS = ["", "a", "text", "a\0b", "\xd6\xd0\xce\xc4", "%s%s%n%d%x", "x" * 5000,
         u"abc", u"\u4e2d"] + LAYOUTS + CHILD_NAMES + CLASSES

# The values of each event as the host takes them after the id: the kind of
# each, i (32-bit int), u (32-bit unsigned), h (short), z (text or None),
# w (a window id or 0).
EVENT_KINDS = {}
for _op, _cases in EVENT_VALUES.items():
    _kinds = []
    for _k, _v in enumerate(_cases[0]):
        if _op == "OnChildmsg":
            _kinds.append("w" if _k == 0 else "u")
        elif _op == "OnResCreate":
            _kinds.append("z")
        elif _op == "OnMouseWheel":
            _kinds.append("uhii"[_k])
        elif _op in ("OnChar", "OnImeChar"):
            _kinds.append("u")
        elif _op.startswith("OnMButton"):
            _kinds.append("uii"[_k])
        else:
            _kinds.append("i")
    EVENT_KINDS[_op] = "".join(_kinds)
EVENTS = sorted(EVENT_KINDS)

# Arguments that are handles (a tree node, a child message's sender): the
# fuzzer gives them the handles it was answered, besides any integer.
HANDLE_AT = dict((name, 1) for name in ROWS
                 if name.startswith("PyQorTreeCtrl") and name != "PyQorTreeCtrlDeleteAll")
HANDLE_AT.update(PyGetTreeNodeAllChildNode=1, PyWndOnChildmsg=1)


class Fault(Exception):
    pass


class Sink(object):
    """sys.stderr while fuzzing: tracebacks are counted, not printed."""

    def __init__(self):
        self.tracebacks = 0

    def write(self, text):
        if text.startswith("Traceback"):
            self.tracebacks += 1

    def flush(self):
        pass


class Shape(object):
    """Attributes as given; reading one of the `evil` ones runs fuzz actions
    first (deleting windows among them), then answers or raises."""

    def __init__(self, fuzzer, attrs, evil):
        self.__dict__.update(attrs)
        self.__dict__["_evil"] = evil
        self.__dict__["_fuzzer"] = fuzzer

    def __getattr__(self, name):
        d = self.__dict__
        if name not in d.get("_evil", ()):
            raise AttributeError(name)
        fuzzer = d["_fuzzer"]
        err = qorsim.pending_error()
        if err is not None:
            fuzzer.fault("script code ran with %s pending" % err)
        r = fuzzer.rng.random()
        if r < 0.3:
            fuzzer.delete_inflight()
        elif r < 0.45:
            fuzzer.gui_deletes_inflight()
        fuzzer.nested(1)
        if fuzzer.rng.random() < 0.2:
            raise RuntimeError("attribute %s fails on purpose" % name)
        return fuzzer.rng.choice([1, -1, 2 ** 40, "text"])


class CheckedProxy(types.ModuleType):
    """PyWindowProxy as the scripts see it while fuzzing: each function goes
    through Fuzzer.proxy."""

    def __init__(self, fuzzer):
        types.ModuleType.__init__(self, "PyWindowProxy")
        self._fuzzer = fuzzer

    def __getattr__(self, name):
        fn = getattr(P, name)
        fuzzer = self.__dict__["_fuzzer"]
        return lambda *args: fuzzer.proxy(fn, args)


class Ender(object):
    """A listed script window whose id, once read, ends the library."""

    def __init__(self, key):
        self.key = key
        self.ended = False

    @property
    def _Wid(self):
        if not self.ended:
            self.ended = True
            qorsim.finit()
        return self.key


class Garbage(object):
    """A cycle of one: freed only by a collection."""


class Finaliser(object):
    """Runs its action once, when freed."""

    def __init__(self, action):
        self.action = action

    def __del__(self):
        action, self.action = self.action, None
        if action is not None:
            action()


class OtherThread(object):
    """A second thread of the scripts: while a callback of the GUI thread
    sleeps, it calls the module and plays gestures on the GUI; every call
    must be refused quietly, every gesture with the host's RuntimeError."""

    def __init__(self, seed, functions, wids):
        self.rng = random.Random(seed + 1)
        self.functions = functions
        self.wids = wids  # the ids the GUI thread knows of now
        self.go = threading.Event()
        self.done = threading.Event()
        self.faults = []
        self.thread = threading.Thread(target=self.loop)
        self.thread.setDaemon(True)
        self.started = False

    def loop(self):
        while True:
            self.go.wait()
            self.go.clear()
            for _ in range(self.rng.randint(1, 8)):
                if self.rng.random() < 0.3:
                    self.gesture()
                    continue
                fn = self.rng.choice(self.functions)
                args = tuple(self.rng.choice([0, 1, -1, 2 ** 31, "x", None, 1.5])
                             for _ in range(self.rng.randint(0, 5)))
                try:
                    fn(*args)
                except Exception, e:  # noqa: BLE001
                    self.faults.append("%s%r raised %s on another thread" % (fn.__name__, args, e))
                err = qorsim.pending_error()
                if err is not None:
                    self.faults.append("%s%r left %s pending on another thread"
                                       % (fn.__name__, args, err))
            self.done.set()

    def gesture(self):
        wid = self.rng.choice(self.wids() or [0])
        name, args = self.rng.choice([
            ("click", (wid,)), ("double_click", (wid, 1, 1)), ("right_click", (wid,)),
            ("hover", (wid,)), ("key", (wid, 13)), ("type_text", (wid, "ab")),
            ("wheel", (wid, 120)), ("drag", (wid, (1, 1), (5, 5))), ("delete_window", (wid,)),
            ("host_window", ("CQorWnd",)), ("register", (wid,)), ("unregister", (wid,)),
            ("set_root", (wid,)), ("finit", ()), ("init", ()), ("picture", (wid,))])
        try:
            getattr(qorsim, name)(*args)
        except RuntimeError:
            sys.exc_clear()  # the GUI keeps to its thread
        except Exception, e:  # noqa: BLE001
            self.faults.append("qorsim.%s%r raised %s on another thread" % (name, args, e))
        else:
            self.faults.append("qorsim.%s%r reached the GUI from another thread" % (name, args))

    def run_while_we_sleep(self):
        if not self.started:
            self.thread.start()
            self.started = True
        self.done.clear()
        self.go.set()
        while not self.done.isSet():
            time.sleep(0.0002)  # lets the other thread run, in the middle of our calls


def short(value):
    text = repr(value)
    return text if len(text) < 160 else text[:150] + "...(%d)" % len(text)


def say(text):
    # Straight to the file descriptor: nothing waits in a buffer for a crash.
    os.write(2, text + "\n")


class Fuzzer(object):
    def __init__(self, seed, calls, epoch, avoid_adopted_parents, trace):
        self.rng = random.Random(seed)
        self.seed = seed
        self.budget = calls
        self.epoch = epoch
        self.avoid_adopted_parents = avoid_adopted_parents
        self.trace = trace
        self.stats = dict(calls=0, events=0, creates=0, deletes=0, cycles=0, host_refused=0,
                          nested=0, raises=0, avoided=0, rebinds=0, reloads=0, threaded=0,
                          host_deletes=0, inflight_deletes=0, going_reaches=0, framework=0,
                          storms=0, finalisers=0, traps=0, exits=0, interrupts=0,
                          gui_inflight_deletes=0)
        self.faults = []
        self.depth = 0
        self.step = 0
        self.reset_state()
        self.originals = {}
        self.bound = {}  # name -> (module, the function object the handler holds)
        self.functions = [getattr(P, name) for name in ORDER]
        self.inflight = []  # first arguments of the calls now running
        self.deleting = []  # windows the GUI is deleting now: not deleted twice
        self.reloaded = False  # in this epoch: the modules' objects are new ones
        self.other = OtherThread(seed, self.functions,
                                 lambda: self.inflight[-2:] + self.live[-3:] + self.hosts[-2:])
        self.answers = None  # an Answers, to write down every answer
        self.side = None  # (class, its "_left" slot) while a property stands in its place
        self.storming = False
        self.callbacks = []  # weak references whose callbacks are armed
        self.armed_traps = 0  # bound functions whose release runs a finaliser
        self.thresholds = gc.get_threshold()

    # ---- what the fuzzer knows of the windows ----

    def reset_state(self):
        self.live = []  # made by PyNewWnd: the scripts own them
        self.adopted = {}  # id -> the id of the window it was reached through
        self.hosts = []  # GUI-owned, registered by the host
        self.dead = []
        self.nodes = [0]
        self.senders = [0]
        self.created = set()  # script windows created, and not destroyed since

    def any_wid(self):
        wid = self.pick_wid()
        # Ids come back from the library as longs and from events as ints:
        # the frame takes plain ints on a path of its own.
        # Drawn whatever the type: a 32-bit build makes longs of more values.
        as_int = self.rng.random() < 0.5
        if type(wid) is long and as_int:
            return int(wid)
        return wid

    def pick_wid(self):
        r = self.rng.random()
        if r < 0.45 and self.live:
            return self.rng.choice(self.live)
        if r < 0.65 and self.adopted:
            return self.rng.choice(self.adopted.keys())
        if r < 0.72 and self.hosts:
            return self.rng.choice(self.hosts)
        if r < 0.85 and self.dead:
            return self.rng.choice(self.dead)
        return self.rng.choice([0, -1, qorsim.root(), 1, 2, 3, int(2 ** 31 - 1), int(-2 ** 31),
                                self.rng.randint(-5, 500)])

    def handled_wid(self):
        """A window that may carry the handler, for raising events on."""
        pool = self.live + self.adopted.keys()
        return self.rng.choice(pool) if pool else None

    # ---- values ----

    def junk(self, depth=0):
        r = self.rng.random()
        if r < 0.3:
            return self.rng.choice(EDGE_INTS)
        if r < 0.4:
            return self.rng.choice(EDGE_FLOATS)
        if r < 0.6:
            return self.rng.choice(TEXTS)
        if r < 0.65:
            return None
        if r < 0.7 and depth < 2:
            return tuple(self.junk(depth + 1) for _ in range(self.rng.randint(0, 3)))
        if r < 0.73 and depth < 2:
            return [self.junk(depth + 1) for _ in range(self.rng.randint(0, 3))]
        if r < 0.9:
            return self.shape()
        return self.any_wid()

    def shape(self):
        """An object a function may read "_x"-style attributes from."""
        r = self.rng.random()
        if r < 0.15:
            return PyWndBaseClass.PyPos(self.rng.randint(-9, 9), self.rng.randint(-9, 9))
        if r < 0.3:
            return PyWndBaseClass.PyRect(*[self.rng.randint(-9, 99) for _ in range(4)])
        attrs, evil = {}, []
        for name in ("_x", "_y", "_left", "_top", "_right", "_bottom"):
            p = self.rng.random()
            if p < 0.7:
                attrs[name] = self.rng.randint(-100, 1000)
            elif p < 0.8:
                attrs[name] = self.rng.choice(EDGE_INTS + ["text", None, 1.5])
            elif p < 0.9:
                evil.append(name)  # its getter runs calls of its own
            # else: missing
        return Shape(self, attrs, evil)

    def value(self, unit, position):
        if self.rng.random() < 0.1:
            return self.junk()
        if unit == "i" and position == 0:
            return self.any_wid()
        if unit in "iIbhl":
            r = self.rng.random()
            if r < 0.4:
                return self.rng.randint(-3, 20)
            if r < 0.6:
                return self.any_wid()
            if r < 0.65:
                # The game's parser takes a float for an integer, truncated.
                return self.rng.choice(EDGE_FLOATS + [3.7, -3.7, 255.9, 2.0 ** 31 + 0.5])
            return self.rng.choice(EDGE_INTS)
        if unit == "f":
            return self.rng.choice(EDGE_FLOATS + [0, 1, 2 ** 2000])
        if unit == "s":
            return self.rng.choice(TEXTS)
        if unit == "n":
            r = self.rng.random()
            if r < 0.5:
                return self.rng.choice(self.nodes)
            if r < 0.7:
                return self.rng.choice(self.senders)
            return self.rng.choice(EDGE_INTS + [self.rng.getrandbits(64) - 2 ** 63,
                                                self.rng.getrandbits(48)])
        if unit == "O":
            return self.shape()
        return self.junk()

    def arguments(self, name):
        row = ROWS[name]
        if row.fmt is None or self.rng.random() < 0.15:
            return tuple(self.junk() for _ in range(self.rng.randint(0, 7)))
        fmt = row.fmt
        if name in HANDLE_AT:
            k = HANDLE_AT[name]
            fmt = fmt[:k] + "n" + fmt[k + 1:]
        args = [self.value(u, k) for k, u in enumerate(fmt)]
        r = self.rng.random()
        if r < 0.05 and args:
            args.pop(self.rng.randrange(len(args)))
        elif r < 0.1:
            args.insert(self.rng.randint(0, len(args)), self.junk())
        return tuple(args)

    # ---- calls ----

    def risky(self, name, args):
        """With --avoid-adopted-parents: a call that may take down a window
        scripts reached children through, or such a child itself."""
        if not self.avoid_adopted_parents or name not in TEARING or not args:
            return False
        first = args[0]
        if not isinstance(first, (int, long)) or isinstance(first, bool):
            return False
        return first in self.adopted or first in self.adopted.values()

    def proxy(self, fn, args):
        """One PyWindowProxy call: it must answer, not raise, and leave no error."""
        if self.risky(fn.__name__, args):
            self.stats["avoided"] += 1
            return None
        self.stats["calls"] += 1
        if self.trace:
            self.show("%s%s" % (fn.__name__, short(args)))
        self.inflight.append(args[0] if args else None)
        try:
            answer = fn(*args)
        except Exception, e:  # noqa: BLE001
            self.fault("%s%r raised %s: %s" % (fn.__name__, args, type(e).__name__, e))
            return None
        finally:
            self.inflight.pop()
        if self.trace:
            self.show("  -> %s" % short(answer))
        if self.answers:
            self.answers.call(fn.__name__, args, answer)
            # Handles kept are never given back: a stale one may name a new
            # object on one build and nothing on another.
            del self.nodes[1:]
            del self.senders[1:]
        err = qorsim.pending_error()
        if err is not None:
            self.fault("%s%r left %s pending" % (fn.__name__, args, err))
        self.learn(fn.__name__, args, answer)
        return answer

    def learn(self, name, args, answer):
        if name in ADOPTING and isinstance(answer, (int, long)) and answer > 0:
            self.adopted[answer] = args[0] if args else 0
        elif name == "PyQorTreeCtrlInsertNode" and isinstance(answer, (int, long)) and answer:
            self.nodes.append(answer)
        elif name == "PyGetTreeNodeAllChildNode" and isinstance(answer, list):
            self.nodes.extend(answer[:4])
        elif name == "PyNewWnd" and isinstance(answer, (int, long)) and answer > 0:
            self.live.append(answer)
        elif name == "PyDeleteWnd" and answer == 0 and args:
            self.forget(args[0])
        elif name in ("PyCreateWnd", "PyCreateWndResFile", "PyReCreateRes") and answer == 1:
            self.created.add(args[0])
        elif name == "PyDestoryWnd" and args and isinstance(args[0], (int, long)):
            self.created.discard(args[0])
        if len(self.nodes) > 64:
            self.nodes = self.nodes[-32:]

    def forget(self, wid):
        self.created.discard(wid)
        if wid in self.live:
            self.live.remove(wid)
        self.adopted.pop(wid, None)
        if wid in self.hosts:
            self.hosts.remove(wid)
        self.dead.append(wid)
        if len(self.dead) > 64:
            self.dead = self.dead[-32:]

    def show(self, text):
        say("%d %s%s" % (self.step, "  " * self.depth, text))

    def fault(self, text):
        self.faults.append("step %d: %s" % (self.step, text))
        say("FAULT seed %d step %d: %s" % (self.seed, self.step, text))

    def random_call(self):
        fn = self.rng.choice(self.functions)
        self.proxy(fn, self.arguments(fn.__name__))

    def create(self):
        self.stats["creates"] += 1
        r = self.rng.random()
        if r < 0.05:
            # A window id that is taken, or was: the GUI's clash rules apply.
            qorsim.set_next_id(self.rng.choice(self.dead + self.live + [0, -1]))
        if r < 0.15:
            # Through the scripts' own road: listed in PyGUIProxy, events
            # then reach the base class's default handling.
            wnd = PyWndBaseClass.PyWndBase.new(self.rng.choice(CLASSES))
            if wnd is not None:
                self.live.append(wnd._Wid)
            return
        if r < 0.22:
            host = qorsim.host_window(self.rng.choice(CLASSES))
            qorsim.register(host)
            self.hosts.append(host)
            return
        cls = self.rng.choice(CLASSES + ["NoSuchClass"])
        wid = self.proxy(P.PyNewWnd, (cls,))
        if isinstance(wid, (int, long)) and self.rng.random() < 0.5:
            parent = self.rng.choice([0] + self.live)
            self.proxy(P.PyCreateWndResFile, (wid, self.rng.choice(LAYOUTS), parent))

    def delete(self):
        self.stats["deletes"] += 1
        if self.rng.random() < 0.8 and self.live:
            wid = self.rng.choice(self.live)
        else:
            wid = self.any_wid()
        self.proxy(P.PyDeleteWnd, (wid,))
        PyGUIProxy.RemoveWnd(wid)

    def event(self):
        wid = self.handled_wid()
        if wid is None:
            return
        op = self.rng.choice(EVENTS)
        values = []
        for kind in EVENT_KINDS[op]:
            if kind == "i":
                values.append(self.rng.choice([0, 1, -1, 5, 2 ** 31 - 1, -2 ** 31,
                                               self.rng.randint(-999, 999)]))
            elif kind == "u":
                values.append(self.rng.choice([0, 1, 2 ** 31, 2 ** 32 - 1,
                                               self.rng.randint(0, 999)]))
            elif kind == "h":
                values.append(self.rng.choice([0, 120, -120, 32767, -32768]))
            elif kind == "z":
                values.append(self.rng.choice(["res", None, "", "\xd6\xd0"]))
            else:
                values.append(self.rng.choice([0, wid] + self.live[:3]))
        self.stats["events"] += 1
        if self.trace:
            self.show("fire%s" % short((wid, op) + tuple(values)))
        try:
            back = qorsim.fire(wid, op, *values)
            if self.answers:
                self.answers.call("fire " + op, (wid,) + tuple(values), back)
        except (ValueError, TypeError, OverflowError):
            # The host's own refusal: no such window any more, or one that
            # carries no handler. Not ours to judge.
            self.stats["host_refused"] += 1
            sys.exc_clear()
        err = qorsim.pending_error()
        if err is not None:
            self.fault("event %s on %d left %s pending" % (op, wid, err))

    def action(self):
        r = self.rng.random()
        if r < 0.77:
            self.random_call()
        elif r < 0.87:
            self.event()
        elif r < 0.94:
            self.create()
        elif r < 0.99:
            self.delete()
        else:
            self.hazard()

    # ---- what live scripts do to the bookkeeping ----

    def hazard(self):
        r = self.rng.random()
        if r < 0.3:
            self.rebind()
        elif r < 0.35 and self.depth == 0 and self.stats["calls"] < self.budget // 3:
            # Only early on: the reference count is then measured over the rest.
            self.reload()
        elif r < 0.6:
            self.host_deletes()
        elif r < 0.75:
            self.delete_inflight()
        elif r < 0.8:
            self.framework()
        elif r < 0.9 and not self.storming and not self.answers:
            # Not while answers are written down for another build's: when a
            # collection runs depends on the build's objects.
            self.storm()
        else:
            self.other.run_while_we_sleep()
            self.stats["threaded"] += 1

    # ---- script code at any allocation ----

    def storm(self):
        """A stretch of steps in which any allocation may run script code: a
        collection after every allocation, and finalisers and weak-reference
        callbacks armed at every step, each doing what a script may do at
        any moment."""
        self.stats["storms"] += 1
        gc.collect()
        self.storming = True
        # The youngest generation at every allocation: the armed garbage is
        # young, and full collections at every step would only cost time.
        gc.set_threshold(1, 1000000, 1000000)
        try:
            for _ in range(self.rng.randint(5, 40)):
                self.arm()
                self.action()
        finally:
            self.calm()

    def calm(self):
        gc.set_threshold(*self.thresholds)
        self.storming = False
        self.callbacks = [ref for ref in self.callbacks if ref() is not None]

    def arm(self):
        node = Garbage()
        node.me = node
        if self.rng.random() < 0.5:
            node.payload = Finaliser(self.at_any_moment)
        else:
            self.callbacks.append(weakref.ref(node, lambda ref: self.at_any_moment()))

    def at_any_moment(self):
        if not self.storming:
            return
        self.stats["finalisers"] += 1
        if self.trace:
            self.show("finaliser")
        r = self.rng.random()
        try:
            if r < 0.2:
                # The window a call works on, one it was reached through, or any.
                pool = [w for w in self.inflight[-3:] + self.adopted.values()[-3:] + self.live[-3:]
                        if isinstance(w, (int, long)) and not isinstance(w, bool)]
                if pool:
                    wid = self.rng.choice(pool)
                    self.proxy(P.PyDeleteWnd, (wid,))
                    PyGUIProxy.RemoveWnd(wid)
            elif r < 0.3:
                # The GUI deletes a window on its own, as at its teardown: a
                # script's window it holds (one made and created, as the
                # GUI's tree holds it), or one of the host's, which the host
                # unregisters first.
                pool = [w for w in self.live[-4:] if w in self.created] + self.hosts[-2:]
                if pool:
                    wid = self.rng.choice(pool)
                    if wid in self.hosts:
                        qorsim.unregister(wid)
                    qorsim.delete_window(wid)
                    self.forget(wid)
            elif r < 0.34:
                self.gui_deletes_inflight()
            elif r < 0.38:
                self.restart()
            elif r < 0.42:
                self.trap()
            elif r < 0.6:
                self.event()
            elif r < 0.7:
                self.rng.choice([qorsim.clear_log, qorsim.clear_journal])()
            elif r < 0.8:
                qorsim.log()
                qorsim.journal(self.rng.choice(self.live + self.hosts + [0]))
            else:
                self.random_call()
        except (ValueError, TypeError):
            sys.exc_clear()  # the host's refusal of a window gone

    def restart(self):
        """Finit and Init, as a host that restarts its scripts."""
        for name, (module, fn) in self.bound.items():
            setattr(module, name, fn)
        qorsim.finit()
        qorsim.init()
        qorsim.set_root(qorsim.root())

    def trap(self):
        """A function that only the handler holds, whose release at the next
        Finit runs a finaliser that ends or starts the library again."""
        self.stats["traps"] += 1
        self.armed_traps += 1
        name = self.rng.choice(sorted(self.bound))
        module, fn = self.bound[name]

        def wrapper(*args):
            return fn(*args)

        wrapper.trap = Finaliser(self.rng.choice([qorsim.finit, qorsim.init, self.restart]))
        for other, (m, f) in self.bound.items():
            setattr(m, other, f)
        setattr(module, name, wrapper)
        qorsim.finit()
        qorsim.init()  # binds the wrapper
        qorsim.set_root(qorsim.root())
        setattr(module, name, fn)

    def rebind(self):
        """A bound name of the script modules set to something else, deleted,
        or put back: the handler keeps calling what it bound."""
        self.stats["rebinds"] += 1
        name = self.rng.choice(sorted(self.bound))
        module, fn = self.bound[name]
        r = self.rng.random()
        if r < 0.3:
            setattr(module, name, None)
        elif r < 0.5 and name in module.__dict__:
            delattr(module, name)
        elif r < 0.7:
            setattr(module, name, lambda *args: self.rng.choice([None, 0, "x"]))
        else:
            setattr(module, name, fn)
        gc.collect()

    def reload(self):
        """The scripts reload their modules: new functions under the old
        names, a new window list; the handler keeps what it bound."""
        self.stats["reloads"] += 1
        self.reloaded = True
        listed = PyGUIProxy.GetWndList()
        reload(PyGUIProxy if self.rng.random() < 0.7 else PyWndBaseClass)
        sys.modules["PyWindowProxy"] = CheckedProxy(self)
        PyWndBaseClass.PyWindowProxy = sys.modules["PyWindowProxy"]
        for wnd in listed.values():
            PyGUIProxy.AddWnd(wnd)
        gc.collect()

    def framework(self):
        """What scripts do to the framework's own objects: a side of the
        shipped rectangle made a property, or its slot put back."""
        self.stats["framework"] += 1
        if self.side:
            self.undo_framework()
        else:
            cls = PyWndBaseClass.PyRect
            self.side = (cls, cls.__dict__["_left"])

            cls._left = property(lambda rect: rect.__dict__.get("left", 0),
                                 lambda rect, value: rect.__dict__.__setitem__("left", value))

    def undo_framework(self):
        if self.side:
            cls, slot = self.side
            cls._left = slot
            self.side = None

    def host_deletes(self):
        """The host loads one of its windows, lets the scripts adopt its
        children and cells, then unregisters it and deletes it."""
        if not self.hosts:
            return
        host = self.rng.choice(self.hosts)
        if self.rng.random() < 0.5:
            self.proxy(P.PyCreateWndResFile, (host, self.rng.choice(LAYOUTS[:3]), 0))
        for _ in range(self.rng.randint(0, 3)):
            self.proxy(P.PyGetDlgChild, (host, self.rng.choice(CHILD_NAMES)))
        self.proxy(P.PyQorListCtrl2InsertColumn, (host, 0, 30))
        self.proxy(P.PyQorListCtrl2InsertItem, (host, 0, 20))
        self.proxy(P.PyQorListCtrl2GetSubItem, (host, 0, 0))
        if self.rng.random() < 0.5:
            self.proxy(P.PyGetHScrollBar, (host,))
        if self.depth > 0:
            return  # the host deletes from its own code, not from inside a script's
        self.stats["host_deletes"] += 1
        qorsim.unregister(host)
        try:
            qorsim.delete_window(host)
        except ValueError:  # went already, with a window it belonged to
            sys.exc_clear()
        self.forget(host)

    def gui_deletes_inflight(self):
        """From script code run inside calls: the GUI deletes the window one
        of them works on (its own teardown, a dialog closed by the game):
        the call goes on without it, the id is gone."""
        pool = [w for w in self.inflight[-3:]
                if isinstance(w, (int, long)) and not isinstance(w, bool) and
                (w in self.created or w in self.adopted or w in self.hosts) and
                w not in self.deleting]
        if not pool:
            return
        wid = self.rng.choice(pool)
        self.stats["gui_inflight_deletes"] += 1
        if wid in self.hosts:
            qorsim.unregister(wid)
        self.deleting.append(wid)
        try:
            qorsim.delete_window(wid)
        except ValueError:  # went already, with a window it belonged to
            sys.exc_clear()
        finally:
            self.deleting.remove(wid)
        self.forget(wid)

    def delete_inflight(self):
        """From script code run inside calls: delete a window one of them
        works on (the library refuses while the call runs)."""
        pool = [w for w in self.inflight
                if isinstance(w, (int, long)) and not isinstance(w, bool) and w in self.live]
        if not pool:
            return
        self.stats["inflight_deletes"] += 1
        self.proxy(P.PyDeleteWnd, (self.rng.choice(pool),))

    def nested(self, count):
        """Calls made from inside script code the library called."""
        if self.depth >= 2:
            return
        self.depth += 1
        self.stats["nested"] += 1
        try:
            for _ in range(count):
                self.action()
        finally:
            self.depth -= 1

    # ---- script code the library calls ----

    def install(self):
        # The scripts' own calls (the framework holds the module it was
        # given) go through the same checks as the fuzzer's.
        sys.modules["PyWindowProxy"] = CheckedProxy(self)
        PyWndBaseClass.PyWindowProxy = sys.modules["PyWindowProxy"]
        PyGUIProxy._qor_fuzz_event = self.script_event
        PyWndBaseClass._qor_fuzz_factory = self.script_factory
        for name in sorted(set(SCRIPT_FUNCTION.values())):
            self.swap(PyGUIProxy, name, "_qor_fuzz_event")
        for name in ("CreateNewPos", "CreateNewRECT"):
            self.swap(PyWndBaseClass, name, "_qor_fuzz_factory")

    def swap(self, module, name, hook):
        fn = getattr(module, name)
        # The handler holds this very function object: only its code changes.
        self.originals[name] = types.FunctionType(fn.func_code, fn.func_globals, name)
        self.bound[name] = (module, fn)
        scope = {}
        exec ("def %s(*args):\n    return %s(%r, args)\n" % (name, hook, name)) in scope
        fn.func_code = scope[name].func_code

    def restore(self):
        self.undo_framework()
        sys.modules["PyWindowProxy"] = P
        PyWndBaseClass.PyWindowProxy = P
        for name, (module, fn) in self.bound.items():
            fn.func_code = self.originals[name].func_code
            setattr(module, name, fn)
        del PyGUIProxy._qor_fuzz_event
        del PyWndBaseClass._qor_fuzz_factory

    def script_event(self, name, args):
        if name == "OnPreDestroy" and args and self.rng.random() < 0.3:
            # A window's end reported: reach its neighbours, adopt, delete.
            self.stats["going_reaches"] += 1
            for _ in range(self.rng.randint(1, 3)):
                fn = self.rng.choice([P.PyGetDlgChild, P.PyGetResWnd, P.PyGetParent,
                                      P.PyGetVScrollBar, P.PyQorListCtrl2GetSubItem,
                                      P.PyDeleteWnd])
                target = self.rng.choice([args[0]] + self.inflight[-2:] + self.live[-3:] +
                                         self.adopted.keys()[-3:])
                if not isinstance(target, (int, long)):
                    continue
                extra = {P.PyGetDlgChild: (self.rng.choice(CHILD_NAMES),),
                         P.PyGetResWnd: (self.rng.randint(0, 2),),
                         P.PyQorListCtrl2GetSubItem: (0, 0)}.get(fn, ())
                self.proxy(fn, (target,) + extra)
        if self.answers and name == "OnChildMsg" and len(args) > 1:
            self.answers.handles.add(args[1])
        if self.storming and self.rng.random() < 0.02:
            # A script that exits or is interrupted inside an event: reported
            # as its failure; qorhost raises Ctrl-C again where it returns.
            self.stats["exits"] += 1
            raise self.rng.choice([SystemExit(3), KeyboardInterrupt()])
        r = self.rng.random()
        if r < 0.4:
            return self.originals[name](*args)
        if r < 0.55:
            self.stats["raises"] += 1
            raise RuntimeError("%s fails on purpose" % name)
        if r < 0.65:
            return self.rng.choice([None, "text", 2 ** 100, -2 ** 100, 2 ** 31, 1.5, self.shape()])
        if r < 0.7 and args:
            self.proxy(P.PyDeleteWnd, (args[0],))  # its own window
            return None
        if r < 0.75:
            self.delete_inflight()
        elif r < 0.8:
            self.gui_deletes_inflight()
        if name == "OnChildMsg" and len(args) > 1:
            self.senders.append(args[1])
            if len(self.senders) > 16:
                self.senders = self.senders[-8:]
        self.nested(self.rng.randint(1, 3))
        return self.rng.choice([None, 0, 1, self.shape()])

    def script_factory(self, name, args):
        r = self.rng.random()
        if r < 0.7:
            return self.originals[name]()
        if r < 0.8:
            raise RuntimeError("%s fails on purpose" % name)
        if r < 0.85:
            return self.rng.choice([None, 7, (), "text"])
        self.nested(1)
        return self.originals[name]()

    # ---- epochs ----

    def cleanup(self):
        """Deletes what this epoch made: the state the next epoch starts from."""
        self.undo_framework()
        for name, (module, fn) in self.bound.items():
            setattr(module, name, fn)
        for wid in list(self.adopted):
            qorsim.unregister(wid)
        for wid in list(self.live):
            P.PyDeleteWnd(wid)
            PyGUIProxy.RemoveWnd(wid)
        for wid in list(self.hosts):
            qorsim.unregister(wid)
            try:
                qorsim.delete_window(wid)
            except ValueError:  # gone already: an interrupt cut its bookkeeping short
                sys.exc_clear()
        for wid in PyGUIProxy.GetWndList().keys():
            PyGUIProxy.RemoveWnd(wid)
        if self.armed_traps:
            # Sprung now, so that the reference count is taken without them.
            self.armed_traps = 0
            self.restart()
        self.reset_state()
        qorsim.clear_log()
        qorsim.clear_journal()
        sys.exc_clear()
        gc.collect()
        self.callbacks = []

    def cycle(self):
        # The entry points once more, as a host that restarts its scripts;
        # now and then the end comes from inside the diagnostics.
        self.stats["cycles"] += 1
        # A new binding looks every name up again: a missing one stops the
        # process, as it should, so the scripts put their names back first.
        for name, (module, fn) in self.bound.items():
            setattr(module, name, fn)
        if self.rng.random() < 0.5:
            ender = Ender(self.rng.randint(-3, 3))
            PyGUIProxy.AddWnd(ender)
            PyGUIProxy._wndList[ender.key] = ender
            qorsim.check_window_info()
            PyGUIProxy.RemoveWnd(ender.key)
            if ender.ended:
                qorsim.init()
                qorsim.set_root(qorsim.root())
                return
        qorsim.finit()
        qorsim.init()
        qorsim.set_root(qorsim.root())

    def run(self):
        self.install()
        baseline = None
        drift = []
        next_cleanup = self.epoch
        try:
            while self.stats["calls"] < self.budget and not self.faults:
                self.step += 1
                try:
                    self.action()
                except KeyboardInterrupt:
                    # Raised again where a handler's Ctrl-C returned to us,
                    # at any line: the library may have been left unbound.
                    self.stats["interrupts"] += 1
                    self.calm()
                    self.inflight = []
                    sys.exc_clear()
                    for name, (module, fn) in self.bound.items():
                        setattr(module, name, fn)
                    qorsim.init()
                    qorsim.set_root(qorsim.root())
                if self.step % 2000 == 0:
                    qorsim.clear_log()
                if self.stats["calls"] >= next_cleanup:
                    next_cleanup += self.epoch
                    self.cleanup()
                    if self.rng.random() < 0.3:
                        self.cycle()
                    if HAS_REFCOUNT:
                        total = sys.gettotalrefcount()
                        # A reload makes the modules' objects anew: the
                        # count is measured from there on.
                        if baseline is None or self.reloaded:
                            baseline = total
                            self.reloaded = False
                        drift.append(total - baseline)
        finally:
            self.restore()
        self.cleanup()
        return drift


class Answers(object):
    """Writes down each call with its arguments, its answer (with its type)
    and the log lines it left, so that two builds' runs can be compared
    line by line. Handles are addresses by nature: each one a call answered
    or an event delivered reads as H; other object addresses are the
    comparer's to mask."""

    def __init__(self, path):
        self.out = open(path, "w")
        self.handles = set()

    def canon(self, v):
        if isinstance(v, bool) or v is None:
            return repr(v)
        if isinstance(v, (int, long)):
            return "H" if v and v in self.handles else "%d" % v
        if isinstance(v, float):
            # All its digits, as C writes them: repr keeps fewer on 2.7 than on
            # 2.5; infinities, NaN and exponents as glibc writes them (Windows'
            # C runtime writes 1.#INF, 1.#QNAN and three-digit exponents).
            if v != v:
                return "nan"
            if v in (INFINITY, -INFINITY):
                return v > 0 and "inf" or "-inf"
            return EXPONENT.sub(r"e\1\2", "%.17g" % v)
        if isinstance(v, tuple):
            return "(%s)" % ", ".join(self.canon(x) for x in v)
        if isinstance(v, list):
            return "[%s]" % ", ".join(self.canon(x) for x in v)
        return short(v)

    def call(self, name, args, answer):
        if name in ("PyQorTreeCtrlInsertNode", "PyGetTreeNodeAllChildNode"):
            for h in answer if isinstance(answer, list) else [answer]:
                if isinstance(h, (int, long)) and not isinstance(h, bool) and h:
                    self.handles.add(h)
        self.out.write("%s%s -> %s %s\n" % (name, self.canon(tuple(args)),
                                            type(answer).__name__, self.canon(answer)))
        for level, text in qorsim.log():
            words = [("H" if w.lstrip("-").isdigit() and int(w) in self.handles else w)
                     for w in text.split(" ")]
            self.out.write("  log %d %r\n" % (level, " ".join(words)))
        qorsim.clear_log()


def main(argv):
    # optparse: the game's Python 2.5 has no argparse.
    parser = optparse.OptionParser(prog="fuzz_driver")
    parser.add_option("--seed", default=None)
    parser.add_option("--calls", default="200000")
    parser.add_option("--epoch", default="20000",
                      help="calls between two clean-ups and reference counts")
    parser.add_option("--avoid-adopted-parents", action="store_true", default=False,
                      help="never make the GUI take down a window scripts reached "
                           "children through, nor such a child")
    parser.add_option("--trace", action="store_true", default=False, help="print every call")
    parser.add_option("--answers", metavar="FILE",
                      help="write every call, its answer and its log lines to FILE")
    opts, rest = parser.parse_args(argv)
    if rest:
        parser.error("unrecognized arguments: %s" % " ".join(rest))
    # Numbers in decimal only (optparse's own int would read 010 as octal).
    for name in ("seed", "calls", "epoch"):
        value = getattr(opts, name)
        if value is not None:
            try:
                setattr(opts, name, int(value))
            except ValueError:
                parser.error("argument --%s: invalid int value: %r" % (name, value))
    seed = opts.seed if opts.seed is not None else random.SystemRandom().randint(0, 2 ** 31)
    say("fuzz seed %d calls %d" % (seed, opts.calls))

    qorsim.echo_log(0)
    # A float given for an integer warns; whether that shows is each
    # interpreter's own default (2.5 shows it, 2.7 does not): none shows here.
    import warnings
    warnings.filterwarnings("ignore", "integer argument expected, got float")
    sink = Sink()
    saved = sys.stderr
    sys.stderr = sink
    try:
        fuzzer = Fuzzer(seed, opts.calls, opts.epoch, opts.avoid_adopted_parents, opts.trace)
        if opts.answers:
            fuzzer.answers = Answers(opts.answers)
            # Each value of the same type on every build: an int where 32
            # bits hold it, a long beyond (0L, 1L and -1L stay longs).
            EDGE_INTS[:] = [v if isinstance(v, bool) or (type(v) is long and abs(v) <= 1)
                            else int(v) if -2 ** 31 <= v < 2 ** 31 else long(v)
                            for v in EDGE_INTS]
        drift = fuzzer.run()
    finally:
        sys.stderr = saved
    stats = fuzzer.stats
    say("fuzz seed %d: %d steps, %d calls, %d events (%d refused by the host), %d creates, "
        "%d deletes, %d nested, %d raising script functions, %d tracebacks, %d cycles, "
        "%d calls avoided; %d rebinds, %d reloads, %d host deletions, %d deletions in calls "
        "(%d by the GUI), "
        "%d reaches from a going window, %d rounds of another thread, %d changes to the "
        "framework; %d storms, %d finalisers, %d traps, %d exits and interrupts raised in "
        "events, %d interrupts come back" % (seed, fuzzer.step, stats["calls"], stats["events"], stats["host_refused"],
           stats["creates"], stats["deletes"], stats["nested"], stats["raises"],
           sink.tracebacks, stats["cycles"], stats["avoided"], stats["rebinds"],
           stats["reloads"], stats["host_deletes"], stats["inflight_deletes"],
           stats["gui_inflight_deletes"], stats["going_reaches"], stats["threaded"], stats["framework"], stats["storms"],
           stats["finalisers"], stats["traps"], stats["exits"], stats["interrupts"]))
    failed = list(fuzzer.faults) + fuzzer.other.faults
    if HAS_REFCOUNT:
        say("fuzz seed %d: reference count after each epoch, against the first: %r"
            % (seed, drift))
        # A leak of one reference on a path taken once in a thousand calls
        # grows by the epoch's calls / 1000 each epoch.
        if len(drift) >= 2 and max(abs(d) for d in drift) > max(100, opts.epoch // 2000):
            failed.append("reference count drifts: %r" % drift)
    for text in failed:
        say("FAULT seed %d: %s" % (seed, text))
    say("fuzz: %d passed, %d failed" % (0 if failed else 1, 1 if failed else 0))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
