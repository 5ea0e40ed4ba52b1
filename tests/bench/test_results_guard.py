#!/usr/bin/env python3
"""The figures' guard (bench/results.py): a fresh count that strays from the
committed record, or puts a case over its bound, fails; one that holds
passes; a page that is not what the records make fails."""
import copy
import json
import os
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "bench"))
import results  # noqa: E402


class Guard(unittest.TestCase):
    def setUp(self):
        self.record = results.rows_record("x86_64")

    def fresh(self, **lib):
        """The committed record, with the library's count of some cases set."""
        f = copy.deepcopy(self.record)
        for case, count in lib.items():
            f["cases"][case.replace("__", ".")]["lib"] = count
        return f

    def test_the_record_itself_holds(self):
        self.assertEqual([], results.compare(self.fresh()))

    def test_drift_and_bounds(self):
        row = self.record["cases"]["row.PyGetStyle"]
        event = self.record["cases"]["event.OnMouseMove"]
        loop = row["loop"]
        cases = [
            # (what, the case's new lib count, a word the report names)
            ("a row over its bound", loop + 1.16 * (row["floor"] - loop), "over its bound 1.15"),
            ("a row 6% dearer", row["lib"] * 1.06 - 0.06 * loop, "in the record"),
            ("an event over its bound", event["floor"] * 1.11, "over its bound 1.10"),
        ]
        for what, count, word in cases:
            case = "row.PyGetStyle" if what.startswith("a row") else "event.OnMouseMove"
            wrong = results.compare(self.fresh(**{case.replace(".", "__"): count}))
            self.assertTrue(wrong, what)
            self.assertTrue(any(case in w and word in w for w in wrong), (what, wrong))
        # 3% cheaper is within the record's tolerance and under the bound.
        self.assertEqual([], results.compare(self.fresh(row__PyGetStyle=row["lib"] * 0.97
                                                        + 0.03 * loop)))

    def test_a_case_with_its_own_bound_is_held_to_it(self):
        own = results.bounds()
        case = "event.OnDrag"
        floor = self.record["cases"][case]["floor"]
        wrong = results.compare(self.fresh(event__OnDrag=floor * (own[case][0] + 0.01)))
        self.assertTrue(any("over its bound %.2f" % own[case][0] in w for w in wrong), wrong)

    def test_memory_per_node_is_held_to_its_bound(self):
        name, of, bound = results.MEMORY_BOUND
        f = self.fresh()
        f["memory"][name] = f["memory"][of] * (bound + 0.01)
        record = copy.deepcopy(f)  # the record moved with it: only the bound speaks
        results_record = results.rows_record
        results.rows_record = lambda model: record
        try:
            wrong = results.compare(f)
        finally:
            results.rows_record = results_record
        self.assertEqual(1, len(wrong), wrong)
        self.assertIn("over its bound %.2f" % bound, wrong[0])

    def test_a_missing_case_fails(self):
        f = self.fresh()
        del f["cases"]["row.PyGetStyle"]
        self.assertTrue(any("not measured" in w for w in results.compare(f)))

    def test_a_page_edited_by_hand_fails(self):
        page = results.read_text(results.PAGES[0])
        edited = page.replace("| functions within 1.15", "| functions within 1.16", 1)
        self.assertNotEqual(page, edited)
        self.assertNotEqual(edited, results.render(edited, results.blocks()))
        self.assertEqual(page, results.render(page, results.blocks()))


if __name__ == "__main__":
    unittest.main()
