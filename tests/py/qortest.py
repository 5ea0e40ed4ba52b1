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
