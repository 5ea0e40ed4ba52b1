"""The failures each row's record describes in words (qorsim.rows()) are
the ones its body answers and logs: each is triggered here and its logged
text and answer compared with the record, so that the reference, which
quotes the records, quotes what the library does."""
from __future__ import with_statement

import PyWindowProxy as P
import qorsim
import qortest
import test_hazards

UNKNOWN = 987655
qorsim.echo_log(0)
RECORDS = dict((r["name"], r) for r in qorsim.rows())


class Records(qortest.TestCase):
    # The library's refusals these tests provoke and check: ids of no window or of another class,
    # an unknown class, a sender the library does not know.
    tolerated = [
        r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is",
        r"Type Not Found, type is CNoSuchWnd",
        r"ERROR  unknown pSender",
    ]

    def setUp(self):
        qortest.TestCase.setUp(self)
        self.assertFalse(qorsim.lookup(UNKNOWN))
        self.wid = qorsim.host_window("CQorWnd")
        qorsim.register(self.wid)

    def tearDown(self):
        qorsim.unregister(self.wid)
        qortest.TestCase.tearDown(self)

    # name, which failure of its record, the arguments (w: a registered
    # window's id), the values its log text is formatted with
    CASES = [
        ("PyDeleteWnd", 0, lambda w: (UNKNOWN,), lambda w: (UNKNOWN,)),
        ("PyCopyFromWnd", 0, lambda w: (w, UNKNOWN, 1), lambda w: (w, UNKNOWN)),
        ("PyGetChildForWnd", 0, lambda w: (UNKNOWN, w, "x"), lambda w: (UNKNOWN,)),
        ("PyGetChildForWnd", 1, lambda w: (w, UNKNOWN, "x"), lambda w: (UNKNOWN,)),
        ("PyComboBoxInsertItem", 1, lambda w: (UNKNOWN, 0, "t", 0, 0, 0, 0),
         lambda w: (UNKNOWN,)),
        ("PyComboBoxAddItem", 1, lambda w: (UNKNOWN, "t", 0, 0, 0, 0), lambda w: (UNKNOWN,)),
        ("PyProgressGetFillArea", 0, lambda w: (UNKNOWN,), lambda w: (UNKNOWN,)),
        ("PyScrollBarSetBar", 0, lambda w: (), lambda w: (0,)),
        ("PyWndOnChildmsg", 0, lambda w: (w, 12345, 1, 2, 3), lambda w: (12345,)),
    ]

    def assertRecorded(self, name, index, answer):
        when, want, log = RECORDS[name]["failures"][index]
        self.assertEqual(want, "None" if answer is None else str(answer), (name, when))
        return log

    def test_each_logged_failure_logs_its_records_text(self):
        for name, index, args, values in self.CASES:
            qorsim.clear_log()
            answer = getattr(P, name)(*args(self.wid))
            log = self.assertRecorded(name, index, answer)
            self.assertEqual([(3, log % values(self.wid))], qorsim.log(), name)

    def test_an_unknown_window_class_logs_the_records_text(self):
        with self.expectGuiFault('unknown window class "CNoSuchWnd"', count=1):
            qorsim.clear_log()
            answer = P.PyNewWnd("CNoSuchWnd")
        log = self.assertRecorded("PyNewWnd", 0, answer)
        self.assertEqual([(3, log % "CNoSuchWnd")], qorsim.log())

    def test_a_refused_delete_logs_the_records_text(self):
        # Staged by the hazard test, which holds the library to its own copy.
        when, want, log = RECORDS["PyDeleteWnd"]["failures"][1]
        self.assertEqual(("-18", test_hazards.DeletingDuringACall.REFUSED), (want, log))

    def test_every_logged_failure_is_tried(self):
        tried = set((name, index) for name, index, _, _ in self.CASES)
        tried |= set([("PyNewWnd", 0), ("PyDeleteWnd", 1)])
        logged = set((name, k) for name, r in RECORDS.items()
                     for k, (_, _, log) in enumerate(r["failures"]) if log)
        self.assertEqual(logged, tried)


if __name__ == "__main__":
    qortest.main()
