"""Fixtures for tests that make their own dialogs: a layout written to a
file of its own (layout_file), and WindowTest, which makes host windows,
journals what the GUI is asked and cleans up after the test."""
from __future__ import absolute_import, with_statement

import os

import qorsim
from qortest.records import to_json
from qortest.strict import TestCase

# The kit's frames are unittest's own: tracebacks leave them out.
__unittest = True


def layout_file(layout, name="dialog.json"):
    """Writes `layout` (a dialog as the GUI's layout files hold it) as JSON
    to a file `name` in a folder of its own, and answers the file's path;
    the folder goes when the process ends. For tests that make their own
    dialogs: `path = qortest.layout_file(DIALOG)`, then `wnd.load(path)`."""
    import atexit
    import shutil
    import tempfile
    folder = tempfile.mkdtemp(prefix="qor_layout_")
    atexit.register(shutil.rmtree, folder, True)
    path = os.path.join(folder, name)
    f = open(path, "w")
    try:
        f.write(to_json(layout))
    finally:
        f.close()
    return path


class WindowTest(TestCase):
    """Makes windows, journals what the GUI is asked, and cleans up: every id
    the test registered or had adopted is unregistered, and every script
    window it listed taken off the list, before the windows it made are
    deleted, so no registry entry outlives its window.

    Subclasses set PARSE_LOG (a regex of their source file's parse-failure
    line) and may set DIALOG (the layout `loaded` builds by default)."""

    PARSE_LOG = None
    DIALOG = None

    @classmethod
    def setUpClass(cls):
        import tempfile
        cls.folder = tempfile.mkdtemp(prefix="qor_%s_" % cls.__name__.lower())

    @classmethod
    def tearDownClass(cls):
        import shutil
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        TestCase.setUp(self)
        self._ids = []
        self._made = []
        self._listed = []
        qorsim.clear_journal()
        qorsim.record(1)

    def tearDown(self):
        from script.gameclient.gui import PyGUIProxy
        qorsim.record(0)
        for wid in self._listed:
            PyGUIProxy.RemoveWnd(wid)
        for wid in self._ids:
            qorsim.unregister(wid)
        for wid in reversed(self._made):
            try:
                qorsim.delete_window(wid)
            except ValueError:  # went with the window it belonged to
                pass
        qorsim.clear_journal()
        TestCase.tearDown(self)

    def host(self, cls="CQorWnd", register=True):
        wid = qorsim.host_window(cls)
        self._made.append(wid)
        if register:
            qorsim.register(wid)
            self._ids.append(wid)
        return wid

    def layout(self, desc, name="layout.json"):
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            f.write(to_json(desc))
        return path

    def loaded(self, desc=None):
        """A registered host window built from the layout, under the root."""
        import PyWindowProxy
        wid = self.host()
        path = self.layout(self.DIALOG if desc is None else desc)
        self.assertEqual(1, PyWindowProxy.PyCreateWndResFile(wid, path, 0))
        return wid

    def adopted(self, wid):
        """Notes an id the library registered, for clean-up; answers it."""
        self._ids.append(wid)
        return wid

    def child(self, parent, name):
        import PyWindowProxy
        wid = PyWindowProxy.PyGetDlgChild(parent, name)
        if not wid:
            from qortest.naming import control_name
            self.fail("no child %r of %s" % (name, control_name(parent)))
        return self.adopted(wid)

    def calls(self, wid, op):
        """The arguments of each `op` the GUI was asked on the window."""
        return [entry[1:] for entry in qorsim.journal(wid) if entry[0] == op]

    def assertAnswer(self, expected, answer):
        """Same value and same type: a long is not an int, 1 is not True.
        A type stands for any value of that type."""
        if expected is None:
            self.assertIsNone(answer)
        elif isinstance(expected, type):
            self.assertIs(expected, type(answer))
        else:
            self.assertEqual((type(expected), expected), (type(answer), answer))

    def assertParseLogged(self):
        """One level-3 line naming the source file and the parser's message;
        answers the message."""
        lines = qorsim.log()
        self.assertEqual(1, len(lines), lines)
        level, message = lines[0]
        self.assertEqual(3, level)
        match = self.PARSE_LOG.match(message)
        self.assertIsNotNone(match, message)
        self._declare(lines)
        return match.group(1)
