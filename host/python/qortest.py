"""Shared helpers of the script tests, which run inside qorhost.

    class MyTest(qortest.TestCase):
        def test_x(self):
            self.assertNoLeak(lambda: PyWindowProxy.PyGetStyle(wid))

    if __name__ == "__main__":
        qortest.main()
"""
import gc
import sys
import unittest

import qorsim

HAS_REFCOUNT = hasattr(sys, "gettotalrefcount")


def log_since(mark=0):
    """The (level, message) log lines after the first `mark` ones."""
    return qorsim.log()[mark:]


class TestCase(unittest.TestCase):
    def setUp(self):
        qorsim.clear_log()
        self.assertIsNone(qorsim.pending_error())

    def tearDown(self):
        # A call that left a Python error pending is a fault of its own.
        self.assertIsNone(qorsim.pending_error())

    def messages(self):
        return [m for _, m in qorsim.log()]

    def assertLogged(self, message, level=3):
        """The log holds exactly this line (level, message) among its lines."""
        lines = qorsim.log()
        self.assertIn((level, message), lines, "log was %r" % (lines,))

    def assertLogEquals(self, expected):
        self.assertEqual(qorsim.log(), list(expected))

    def assertNoPendingError(self):
        self.assertIsNone(qorsim.pending_error())

    def assertNoLeak(self, fn, repeat=100):
        """Calls fn `repeat` times; on the debug interpreter the total
        reference count must come back to where it was, and no call may
        leave an error pending. Returns the last result."""
        result = fn()
        self.assertIsNone(qorsim.pending_error())
        result = None
        fn()
        gc.collect()
        if not HAS_REFCOUNT:
            for _ in xrange(repeat):
                fn()
                self.assertIsNone(qorsim.pending_error())
            return fn()
        qorsim.clear_log()
        before = sys.gettotalrefcount()
        for _ in xrange(repeat):
            fn()
            err = qorsim.pending_error()
            if err is not None:
                self.fail("error left pending: %s" % err)
        qorsim.clear_log()
        gc.collect()
        after = sys.gettotalrefcount()
        # A leak of one reference per call shows as `repeat`; the loop's own
        # bookkeeping moves the count by a few at most.
        self.assertLess(abs(after - before), repeat // 2,
                        "reference count moved by %d over %d calls" % (after - before, repeat))
        return fn()


class _Stream(object):
    """The runner's stream: the host's standard streams are the module
    "game", which writes but has nothing to flush."""

    def write(self, text):
        sys.stdout.write(text)

    def flush(self):
        pass


def main():
    runner = unittest.TextTestRunner(stream=_Stream(), verbosity=2)
    result = unittest.main(exit=False, testRunner=runner).result
    sys.exit(0 if result.wasSuccessful() else 1)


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
        import json
        import os
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            json.dump(desc, f)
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
        self.assertNotEqual(0, wid, "no child %r" % name)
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
        return match.group(1)
