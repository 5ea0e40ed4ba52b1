"""Records: the JSON writer that puts the layouts tests make on file where
the game's Python 2.5 has no json module, and the sessions `qorhost
--window --record` writes as tests (SessionTest), run again headless."""
# run_script's execfile compiles the script with this module's future
# features: scripts have always run with the with-statement (on 2.5 too),
# and with no other.
from __future__ import with_statement

import gc
import os
import re
import sys

import qorsim
from qortest.strict import TestCase

# The kit's frames are unittest's own: tracebacks leave them out.
__unittest = True

_JSON_ESCAPES = {'\\': '\\\\', '"': '\\"', '\b': '\\b', '\f': '\\f', '\n': '\\n',
                 '\r': '\\r', '\t': '\\t'}
_JSON_SPECIAL = re.compile(u'([\\\\"]|[^\\ -~])')


def _json_escape(match):
    char = match.group(0)
    if char in _JSON_ESCAPES:
        return _JSON_ESCAPES[char]
    code = ord(char)
    if code < 0x10000:
        return '\\u%04x' % code
    code -= 0x10000  # a wide build's character: two halves, as on a narrow build
    return '\\u%04x\\u%04x' % (0xd800 | (code >> 10), 0xdc00 | (code & 0x3ff))


def to_json(value, encoding="utf-8"):
    """`value` (dicts, lists, tuples, strings, numbers, booleans, None) as
    JSON text, as json.dumps(value, encoding=encoding) writes it: byte
    strings are decoded with `encoding`, and what is not printable ASCII is
    escaped. The game's Python 2.5 has no json module; layouts that tests
    make are written with this."""
    if isinstance(value, basestring):
        if isinstance(value, str):
            value = value.decode(encoding)
        return '"' + str(_JSON_SPECIAL.sub(_json_escape, value)) + '"'
    if value is None:
        return "null"
    if value is True:
        return "true"
    if value is False:
        return "false"
    if isinstance(value, (int, long)):
        return str(value)
    if isinstance(value, float):
        if value != value:
            return "NaN"
        if value in (1e400, -1e400):
            return "Infinity" if value > 0 else "-Infinity"
        return repr(value)
    if isinstance(value, (list, tuple)):
        return "[" + ", ".join([to_json(item, encoding) for item in value]) + "]"
    if isinstance(value, dict):
        items = []
        for key, item in value.iteritems():
            if isinstance(key, float) or key is None:
                key = to_json(key)
            elif isinstance(key, (int, long)):
                key = str(key)  # True too, as json's own encoder writes it
            elif not isinstance(key, basestring):
                raise TypeError("key %r is not a string" % (key,))
            items.append(to_json(key, encoding) + ": " + to_json(item, encoding))
        return "{" + ", ".join(items) + "}"
    raise TypeError("%r is not JSON serializable" % (value,))


def run_script(path):
    """Runs a dialog's script as `qorhost --window` runs it: as __main__,
    in a namespace of its own, its folder first on sys.path."""
    path = os.path.abspath(path)
    folder = os.path.dirname(path)
    if folder not in sys.path:
        sys.path.insert(0, folder)
    namespace = {"__name__": "__main__", "__file__": path, "__builtins__": __builtins__}
    execfile(path, namespace)
    return namespace


class SessionTest(TestCase):
    """A person's session with a dialog, as `qorhost --window --record`
    writes it: setUp runs the class's `script` (a path from the test file's
    folder) as the window ran it, the gestures name controls by their
    layout paths below the root window ("party_dialog/add"; "" is the root,
    with the point on the screen), and tearDown deletes the script windows
    the run listed."""

    script = None

    def setUp(self):
        TestCase.setUp(self)
        from script.gameclient.gui import PyGUIProxy
        self._listed_before = dict(PyGUIProxy.GetWndList())
        qorsim.hover(None)
        path = self.script
        if not os.path.isabs(path):
            module = sys.modules.get(self.__class__.__module__)
            here = os.path.dirname(os.path.abspath(getattr(module, "__file__", "") or "."))
            path = os.path.join(here, path)
        self.namespace = run_script(path)

    def tearDown(self):
        from script.gameclient.gui import PyGUIProxy
        qorsim.hover(None)
        listed = PyGUIProxy.GetWndList()
        for wid in sorted(listed.keys(), reverse=True):  # children before their dialogs
            wnd = listed[wid]
            if self._listed_before.get(wid) is not wnd and PyGUIProxy.FindWnd(wid) is wnd:
                wnd.delete()
        gc.collect()
        TestCase.tearDown(self)

    def find(self, path):
        """The id of the control at a layout path below the root window."""
        if not path:
            return qorsim.root()
        return qorsim.find(qorsim.root(), path)

    def _id(self, ctrl):
        if isinstance(ctrl, basestring):
            return self.find(ctrl)
        return getattr(ctrl, "_Wid", ctrl)

    def row(self, ctrl, text):
        """The target (wid, x, y) of the list's row showing `text`, as
        qorsim.row answers it; the gestures take it in the control's place."""
        return qorsim.row(self._id(ctrl), text)

    def node(self, ctrl, path):
        """The target (wid, x, y) of the tree's node at the path of texts
        ("Potions/Healing"), as qorsim.node answers it."""
        return qorsim.node(self._id(ctrl), path)

    # Each gesture refuses what a player could not do, as qorsim's do;
    # force=True sends it raw.
    def _at(self, gesture, ctrl, x, y, force):
        if isinstance(ctrl, tuple):  # a target: (wid, x, y)
            return gesture(ctrl, force=force)
        if x is None:
            return gesture(self._id(ctrl), force=force)
        return gesture(self._id(ctrl), x, y, force=force)

    def click(self, ctrl, x=None, y=None, force=False):
        return self._at(qorsim.click, ctrl, x, y, force)

    def double_click(self, ctrl, x=None, y=None, force=False):
        return self._at(qorsim.double_click, ctrl, x, y, force)

    def right_click(self, ctrl, x=None, y=None, force=False):
        return self._at(qorsim.right_click, ctrl, x, y, force)

    def drag(self, ctrl, start, end, steps=5, force=False):
        return qorsim.drag(self._id(ctrl), start, end, steps, force=force)

    def wheel(self, ctrl, delta, x=None, y=None, force=False):
        wid = self._id(ctrl)
        if x is None:
            return qorsim.wheel(wid, delta, force=force)
        return qorsim.wheel(wid, delta, x, y, force=force)

    def type_text(self, ctrl, text, force=False):
        return qorsim.type_text(self._id(ctrl), text, force=force)

    def key(self, ctrl, keys, force=False):
        return qorsim.key(self._id(ctrl), keys, force=force)

    def assertShows(self, ctrl, msg=None, **expected):
        TestCase.assertShows(self, self._id(ctrl), msg, **expected)

    def assertGone(self, path, msg=None):
        """No control is at the layout path any more."""
        try:
            wid = self.find(path)
        except LookupError:
            return
        standard = "%r is still there (%s #%d)" % (path, qorsim.shows(wid)["class"], wid)
        self.fail(msg and ("%s\n%s" % (standard, msg)) or standard)
