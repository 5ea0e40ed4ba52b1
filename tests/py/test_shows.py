"""qorsim.shows reads a window as the scripts would find it, by no call of
the library: a scroll bar's position is the one PyScrollBarGetPos answers,
truncated and out of the int range alike, and reading leaves the journal
and its recording as they were. A window id the GUI does not know is
refused the same way by every qorsim function that takes one."""
import PyWindowProxy as P
import qorsim
import qortest
from apirows import Windows

INT_MIN = -2 ** 31
UNKNOWN = 987654321  # no window ever gets this id in these tests


class Shows(qortest.TestCase):
    def setUp(self):
        qortest.TestCase.setUp(self)
        self.windows = Windows()

    def tearDown(self):
        qorsim.record(0)
        qorsim.clear_journal()
        self.windows.close()
        qortest.TestCase.tearDown(self)

    def test_a_scroll_bars_position_is_the_one_the_scripts_read(self):
        bar = self.windows.make("CQorScrollBar")
        # Whole positions the GUI's float holds; ones it rounds (2**24 + 1);
        # and 2**31 - 1, which it rounds to 2**31: past the int range, so
        # both answer the smallest int.
        for pos in [0, 7, -7, 2 ** 24 + 1, -(2 ** 24 + 1), 2 ** 31 - 128, INT_MIN, 2 ** 31 - 1]:
            P.PyScrollBarSetPos(bar, pos)
            self.assertEqual(P.PyScrollBarGetPos(bar), qorsim.shows(bar)["pos"], pos)
        self.assertEqual(INT_MIN, qorsim.shows(bar)["pos"])

    def test_a_progress_bars_position(self):
        bar = self.windows.make("CQorProgress")
        P.PyProgressSetRange(bar, 0, 100)
        P.PyProgressSetPos(bar, 40)
        self.assertEqual(P.PyProgressGetPos(bar), qorsim.shows(bar)["pos"])
        self.assertEqual(40, qorsim.shows(bar)["pos"])

    def test_reading_leaves_the_journal_and_its_recording_as_they_were(self):
        bar = self.windows.make("CQorScrollBar")
        for recording in (1, 0):
            qorsim.record(recording)
            qorsim.clear_journal()
            qorsim.shows(bar)
            self.assertEqual([], qorsim.journal(bar))
            P.PyScrollBarSetPos(bar, 3)  # recorded as before, or not
            self.assertEqual(bool(recording), ("SetPos", 3) in qorsim.journal(bar))

    def test_a_window_the_gui_does_not_know_is_refused_by_every_function(self):
        calls = [
            ("shows", ()), ("picture", ()), ("find", ("panel",)), ("path", ()),
            ("fire", ("OnLButtonDown", 1, 2)), ("click", ()), ("double_click", ()),
            ("right_click", ()), ("hover", ()), ("drag", ((0, 0), (5, 5))), ("wheel", (120,)),
            ("type_text", ("a",)), ("key", (13,)), ("delete_window", ()), ("register", ()),
            ("set_root", ()),
        ]
        root = qorsim.root()
        for name, rest in calls:
            self.assertRaisesRegexp(ValueError, "^no window with id %d$" % UNKNOWN,
                                    getattr(qorsim, name), UNKNOWN, *rest)
        self.assertFalse(qorsim.lookup(UNKNOWN))
        self.assertEqual(root, qorsim.root())


if __name__ == "__main__":
    qortest.main()
