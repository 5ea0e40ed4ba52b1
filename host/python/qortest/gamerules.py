"""What the game takes quietly but a strict test does not: a float where
the library reads an integer (the game truncates it, after a warning that
2.7 hides and 2.5 prints), an event method under a name no event has (it
never runs), a child looked for that is not there (the answer is None).

Each is a report of the kind "warning", told as the host's reports are (at
the author's line, once) and taken with them by take_reports. The library,
its warning and its log are left as they are: the kit only listens, through
warnings.showwarning while a strict test runs, and through the framework's
hook (PyWndBaseClass._rules) while the kit is loaded."""
from __future__ import absolute_import

import difflib
import dis
import inspect
import operator
import sys
import types
import warnings

import qorsim

__unittest = True

WARNING = "warning"
FLOAT_TEXT = "integer argument expected, got float"
_INT_UNITS = "iIhbl"

# The reports of the kit's own, in order with the host's: each one first
# takes what the host gathered before it.
_taken = []


def take_reports():
    """qorsim.take_reports(), with the kit's own reports in their places."""
    _taken.extend(qorsim.take_reports())
    found = _taken[:]
    del _taken[:]
    return found


def frame_of(frame):
    """A frame object as the host tells one: (file, line, function, module,
    module file)."""
    glob = frame.f_globals
    name, source = glob.get("__name__"), glob.get("__file__")
    return (frame.f_code.co_filename, frame.f_lineno, frame.f_code.co_name,
            isinstance(name, str) and name or None, isinstance(source, str) and source or None)


def _stack(frame):
    stack = []
    while frame is not None:
        stack.append(frame_of(frame))
        frame = frame.f_back
    return tuple(stack)


def note(text, stack):
    """Adds a report of the kit's, as the host tells its own (nothing held
    back): `text` at the innermost frame of `stack` (innermost first) that
    is the author's."""
    _taken.extend(qorsim.take_reports())
    origin = stack and ("%s:%d" % stack[0][:2]) or ""
    _taken.append((WARNING, 0, text, origin, tuple(stack), ""))


# ---- event methods under no event's name ----

_event_names = []


def _events():
    """The names of the events PyGUIProxy has the library call, from the
    library's table."""
    if not _event_names:
        _event_names.extend(r["script"] for r in qorsim.events_table()
                            if r["script"].startswith("On"))
    return _event_names


def _like_an_event(name, lowered):
    return name.startswith("On") and (name[2:3].isupper() or name.lower() in lowered)


def misnamed_events(cls, base):
    """(name, nearest event) of each method of cls's own that is named like
    an event (On, then a capital) but is none; the names `base` (the
    framework's class) defines and those in cls.notEvents are left be."""
    events = _events()
    lowered = dict((e.lower(), e) for e in events)
    known = set(events) | set(dir(base)) | set(getattr(cls, "notEvents", ()))
    found = []
    for name, value in vars(cls).items():
        if name in known or not _like_an_event(name, lowered):
            continue
        if isinstance(value, (staticmethod, classmethod)):
            value = getattr(value.__get__(None, cls), "im_func", value.__get__(None, cls))
        function = value
        if not isinstance(function, types.FunctionType):
            continue
        nearest = lowered.get(name.lower()) or difflib.get_close_matches(
            name, events, 1, 0.0)[0]
        found.append((function.func_code.co_firstlineno, name, nearest))
    found.sort()  # as the class defines them
    return [(name, nearest) for _, name, nearest in found]


def _class_place(cls):
    """Where an already defined class stands, as a one-frame stack."""
    try:
        path = inspect.getsourcefile(cls) or inspect.getfile(cls)
        line = inspect.findsource(cls)[1] + 1
    except (IOError, TypeError):
        return ()
    return ((path, line, "<module>"),)


def _check_class(cls, stack):
    for name, nearest in misnamed_events(cls, _base):
        note("class %s: %s is no event, so it never runs; the nearest event is %s (a "
             "helper of that name goes in the class's notEvents)" % (cls.__name__, name,
                                                                      nearest), stack)


# ---- a child that is not there ----

def _names_below(wid, name):
    # find's LookupError lists them; the name is known to be missing.
    if not isinstance(name, str) or not name or "/" in name or "\0" in name:
        name = "\x01"
    try:
        qorsim.find(wid, name)
    except LookupError:
        return str(sys.exc_info()[1]).split("the names there: ", 1)[-1]
    except Exception:
        pass
    return "unknown (the window is gone)"


class _Rules(object):
    """The framework's hook (PyWndBaseClass._rules). What the kit cannot
    tell (a window gone, a call off the GUI's thread) it leaves untold: the
    script goes on as it would in the game."""

    def NewClass(self, cls):
        try:
            _check_class(cls, _stack(sys._getframe(1)))
        except Exception:
            pass

    def NoChild(self, wnd, name):
        from qortest.naming import control_name
        try:
            where = control_name(wnd._Wid)
        except Exception:
            where = repr(wnd)
        note("child(%s) of %s: no such child; the names there: %s (child(name, "
             "optional=True) when it may be missing)" % (
                 _quoted(name), where, _names_below(wnd._Wid, name)),
             _stack(sys._getframe(1)))


def _quoted(text):
    if isinstance(text, str) and '"' not in text:
        return '"%s"' % text
    return repr(text)


_base = None


def _install():
    global _base
    try:
        from script.gameclient.gui import PyWndBaseClass
    except ImportError:
        return
    _base = PyWndBaseClass.PyWndBase
    PyWndBaseClass._rules = _Rules()
    # The classes defined before the kit was loaded.
    todo = list(_base.__subclasses__())
    seen = set()
    while todo:
        cls = todo.pop()
        if cls in seen:
            continue
        seen.add(cls)
        todo.extend(cls.__subclasses__())
        _check_class(cls, _class_place(cls))


_install()


# ---- a float where the library reads an integer ----
#
# The warning names no value: the value is read again from the calling
# frame, by the bytecode of the call that frame is running (f_lasti): each
# argument's instructions, found back from the call, are played again when
# they only load (constants, names, a module's or an instance's own
# attributes, items of a tuple, list or dict) and do arithmetic on plain
# numbers, and when the others are plain values too (no __int__ of a
# script's class ran as the library read them), so the value is the one
# passed. Otherwise the report names the function and no value.

_OPS = dis.opmap
_LOADS = set(_OPS[n] for n in ("LOAD_CONST", "LOAD_FAST", "LOAD_NAME", "LOAD_GLOBAL",
                               "LOAD_DEREF") if n in _OPS)
_BINARY = dict((_OPS[n], f) for n, f in [
    ("BINARY_ADD", operator.add), ("BINARY_SUBTRACT", operator.sub),
    ("BINARY_MULTIPLY", operator.mul), ("BINARY_DIVIDE", getattr(operator, "div", None)),
    ("BINARY_TRUE_DIVIDE", operator.truediv), ("BINARY_FLOOR_DIVIDE", operator.floordiv),
    ("BINARY_MODULO", operator.mod), ("BINARY_POWER", operator.pow),
    ("BINARY_SUBSCR", None)] if n in _OPS)
_UNARY = dict((_OPS[n], f) for n, f in [("UNARY_NEGATIVE", operator.neg),
                                         ("UNARY_POSITIVE", operator.pos)])
_LOAD_ATTR = _OPS["LOAD_ATTR"]
_CALL = _OPS["CALL_FUNCTION"]
_CALL_VAR = _OPS["CALL_FUNCTION_VAR"]
_BUILD = {_OPS["BUILD_TUPLE"]: tuple, _OPS["BUILD_LIST"]: list}
_NUMBERS = (int, long, float, bool)
_PLAIN = _NUMBERS + (str, unicode, type(None))


class _Unknown(Exception):
    pass


def _instructions(code):
    """(offset, opcode, argument) of each instruction."""
    text, out, k, extended = code.co_code, [], 0, 0
    while k < len(text):
        op = ord(text[k])
        if op >= dis.HAVE_ARGUMENT:
            arg = ord(text[k + 1]) + ord(text[k + 2]) * 256 + extended
            extended = 0
            if op == dis.EXTENDED_ARG:
                extended = arg * 65536
                k += 3
                continue
            out.append((k, op, arg))
            k += 3
        else:
            out.append((k, op, None))
            k += 1
    return out


def _effect(op, arg):
    """(popped, pushed) of an instruction an argument may hold."""
    if op in _LOADS:
        return 0, 1
    if op == _LOAD_ATTR or op in _UNARY:
        return 1, 1
    if op in _BINARY:
        return 2, 1
    if op in _BUILD:
        return arg, 1
    if op == _CALL:
        return 1 + (arg & 0xFF) + 2 * (arg >> 8), 1
    raise _Unknown()


def _operands(ins, end, count):
    """The instructions of each of the `count` values on the stack before
    ins[end], first value first."""
    parts = []
    for _ in range(count):
        need, k = 1, end
        while need:
            k -= 1
            if k < 0:
                raise _Unknown()
            popped, pushed = _effect(ins[k][1], ins[k][2])
            need += popped - pushed
            if need < 0:
                raise _Unknown()
        parts.append(ins[k:end])
        end = k
    parts.reverse()
    return parts


def _name(frame, name, scopes):
    for scope in scopes:
        if name in scope:
            return scope[name]
    raise _Unknown()


def _attribute(base, name):
    if isinstance(base, types.ModuleType):
        return getattr(base, name)
    own = getattr(base, "__dict__", None)
    kind = type(base)
    if (isinstance(own, dict) and name in own and not hasattr(kind, name) and
            kind.__getattribute__ is object.__getattribute__):
        return own[name]
    if kind is types.InstanceType and name in own and not hasattr(base.__class__, name):
        return own[name]
    # A slot (PyWndBase's _Wid): its descriptor reads the object, no script.
    slot = getattr(kind, name, None)
    if (type(slot) is types.MemberDescriptorType and
            kind.__getattribute__ is object.__getattribute__):
        return slot.__get__(base, kind)
    raise _Unknown()


def _play(frame, part):
    """The value the instructions `part` give, played again in `frame`."""
    code, stack = frame.f_code, []
    local = frame.f_locals
    for _, op, arg in part:
        if op == _OPS["LOAD_CONST"]:
            stack.append(code.co_consts[arg])
        elif op == _OPS["LOAD_FAST"]:
            stack.append(_name(frame, code.co_varnames[arg], [local]))
        elif op == _OPS["LOAD_NAME"]:
            stack.append(_name(frame, code.co_names[arg],
                               [local, frame.f_globals, frame.f_builtins]))
        elif op == _OPS["LOAD_GLOBAL"]:
            stack.append(_name(frame, code.co_names[arg], [frame.f_globals, frame.f_builtins]))
        elif op == _OPS["LOAD_DEREF"]:
            stack.append(_name(frame, (code.co_cellvars + code.co_freevars)[arg], [local]))
        elif op == _LOAD_ATTR:
            stack.append(_attribute(stack.pop(), code.co_names[arg]))
        elif op == _CALL and arg == 2 and len(stack) > 2 and stack[-3] is getattr:
            # getattr(module, name): how a table of calls reaches its function
            name, base = stack.pop(), stack.pop()
            if type(name) is not str or not isinstance(base, types.ModuleType):
                raise _Unknown()
            stack[-1] = getattr(base, name)
        elif op in _BUILD:
            items = arg and stack[-arg:] or []
            del stack[len(stack) - arg:]
            stack.append(_BUILD[op](items))
        elif op in _UNARY:
            value = stack.pop()
            if type(value) not in _NUMBERS:
                raise _Unknown()
            stack.append(_UNARY[op](value))
        elif op in _BINARY:
            right, left = stack.pop(), stack.pop()
            if _BINARY[op] is None:  # a subscript
                if type(left) not in (tuple, list, dict) or type(right) not in _PLAIN:
                    raise _Unknown()
                stack.append(left[right])
            elif type(left) in _NUMBERS and type(right) in _NUMBERS:
                stack.append(_BINARY[op](left, right))
            else:
                raise _Unknown()
        else:
            raise _Unknown()
    return stack[0]


_UNREAD = object()  # an argument whose value cannot be read exactly


def _played(frame, part):
    try:
        return _play(frame, part)
    except Exception:  # _Unknown, or a name unbound, a key missing: not what was passed
        return _UNREAD


def call_in(frame):
    """(function, [argument values]) of the call `frame` is running, each
    _UNREAD that cannot be read exactly; raises _Unknown when the call's
    arguments cannot even be told apart."""
    try:
        ins = _instructions(frame.f_code)
        at = [k for k, i in enumerate(ins) if i[0] == frame.f_lasti]
        if not at or ins[at[0]][1] not in (_CALL, _CALL_VAR) or ins[at[0]][2] >> 8:
            raise _Unknown()
        starred = ins[at[0]][1] == _CALL_VAR
        parts = _operands(ins, at[0], 1 + ins[at[0]][2] + starred)
    except Exception:
        raise _Unknown()
    values = [_played(frame, part) for part in parts]
    if starred:  # f(a, *rest)
        rest = values.pop()
        values.extend(type(rest) in (tuple, list) and rest or [_UNREAD])
    return values[0], values[1:]


def _units(function):
    name = getattr(function, "__name__", None)
    proxy = sys.modules.get("PyWindowProxy")
    if type(name) is not str or proxy is None or getattr(proxy, name, None) is not function:
        return None, None
    for row in qorsim.rows():
        if row["name"] == name:
            return name, row["format"]
    return name, None


def _truncated(value, unit):
    if value != value:
        return 0
    whole = int(value)
    return unit == "I" and whole & 0xFFFFFFFF or whole


class FloatWatch(object):
    """While a strict test runs: each float the library warns of is a report,
    at the author's line; other warnings go on as before."""

    def __init__(self):
        self._shown = warnings.showwarning
        self._filters = warnings.filters[:]
        # A place that warned before, in or out of a test, is in its
        # module's registry and would warn no more: forgotten while the
        # test runs, then put back.
        self._registered = []
        for module in sys.modules.values():
            registry = getattr(module, "__warningregistry__", None)
            if isinstance(registry, dict):
                for key in [k for k in registry if k and k[0] == FLOAT_TEXT]:
                    self._registered.append((registry, key, registry.pop(key)))
        self._last = (None, None, 0)
        warnings.filterwarnings("always", FLOAT_TEXT, DeprecationWarning)
        warnings.showwarning = self.showwarning

    def stop(self):
        warnings.showwarning = self._shown
        warnings.filters[:] = self._filters
        for registry, key, value in self._registered:
            registry.setdefault(key, value)

    def showwarning(self, message, category, filename, lineno, *rest):
        frame = sys._getframe(1)
        while frame is not None and frame.f_globals is warnings.__dict__:
            frame = frame.f_back  # the warnings module's, where it is Python
        if (str(message) != FLOAT_TEXT or not issubclass(category, DeprecationWarning) or
                frame is None):
            return self._shown(message, category, filename, lineno, *rest)
        note(self._told(frame), _stack(frame))

    def _told(self, frame):
        try:
            function, values = call_in(frame)
        except _Unknown:
            return ("a call was given a float where the game reads an integer, which it "
                    "truncates (%s)" % FLOAT_TEXT)
        name, units = _units(function)
        name = name or getattr(function, "__name__", None) or "a call"
        floats = [k for k, v in enumerate(values)
                  if isinstance(v, float) and (units is None or (k < len(units) and
                                                                 units[k] in _INT_UNITS))]
        plain = not [v for v in values if type(v) not in _PLAIN]
        if not floats or not plain:
            return ("%s: an argument is a float where the game reads an integer, which it "
                    "truncates (%s)" % (name, FLOAT_TEXT))
        # The floats of one call warn in order; a call run again (a loop)
        # starts over.
        place, count = (id(frame), frame.f_lasti), 0
        if self._last[:2] == place and self._last[2] < len(floats):
            count = self._last[2]
        self._last = place + (count + 1,)
        k = floats[count]
        value = values[k]
        unit = units and units[k] or "i"
        if value * 0 != 0 and value == value:  # infinite
            return "%s: argument %d is the float %r, which the game cannot read as an " \
                   "integer" % (name, k + 1, value)
        return "%s: argument %d is the float %r, which the game truncates to %d" % (
            name, k + 1, value, _truncated(value, unit))


class GameRules(object):
    """What TestCase offers for these reports."""

    def expectWarning(self, pattern=None, count=None):
        """The block makes the kit warn (a float where the game reads an
        integer, a child missing, an event method misnamed) with a text
        matching `pattern`: at least once, or exactly `count` times."""
        import re
        rx = pattern is not None and re.compile(pattern) or None

        def matches(r):
            return r[0] == WARNING and (rx is None or rx.search(r[2]))

        from qortest.strict import _call  # the strict case imports this module
        from qortest.tracing import _callers_place
        return self._expect(_call("expectWarning", pattern, count=(count, None)),
                            _callers_place(), "warning", matches, count, lambda hits: False)

    def allowWarning(self, pattern=None):
        """The block may make the kit warn with a text matching `pattern`,
        any number of times, none included."""
        import re
        rx = pattern is not None and re.compile(pattern) or None
        return self._allow(lambda r: r[0] == WARNING and (rx is None or rx.search(r[2])))

    def _allow(self, matches):
        import contextlib

        @contextlib.contextmanager
        def allowed():
            mark = len(self._drain())
            yield
            block = self._drain()[mark:]
            self._pending[mark:] = [r for r in block if not matches(r)]

        return allowed()
