#!/usr/bin/env python3
"""The spread lookup's guard (tests/flat_guard.py): a norm over the bound
fails, whatever moves it; what both sides pay alike, or the library pays at
every size alike, does not."""
import copy
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests"))
import flat_guard as G  # noqa: E402

SMALL, BIG = ("%s.%%s" % (G.CASE % s) for s in G.SIZES)
# Events per call as the normal build measures them (norm 1.027).
MEASURED = {
    SMALL % "lib": {"Ir": 629.7, "D1mr": 0.0},
    SMALL % "floor": {"Ir": 587.7, "D1mr": 0.32, "D1mw": 0.38},
    BIG % "lib": {"Ir": 630.3, "D1mr": 2.34, "D1mw": 0.67},
    BIG % "floor": {"Ir": 587.7, "D1mr": 1.30, "D1mw": 0.67},
}


def changed(**more):
    """The measured events with some added: tag=(event, per call), ..."""
    got = copy.deepcopy(MEASURED)
    for key, changes in more.items():
        tag = (SMALL if key.startswith("small_") else BIG) % key.split("_", 1)[1]
        for event, extra in changes:
            got[tag][event] = got[tag].get(event, 0.0) + extra
    return got


class FlatGuard(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (what, events, passes)
            ("as measured", MEASURED, True),
            ("the lookup misses the last level once a call at 100,000",
             changed(big_lib=[("DLmr", 1)]), False),
            ("the lookup misses D1 three times more a call at 100,000",
             changed(big_lib=[("D1mr", 3)]), False),
            ("the lookup writes where it misses, at 100,000",
             changed(big_lib=[("D1mw", 3)]), False),
            ("the lookup's instructions grow with the registry",
             changed(big_lib=[("Ir", 40)]), False),
            ("the library 20% dearer at every size", changed(
                small_lib=[("Ir", 126)], big_lib=[("Ir", 126)]), True),
            ("the windows' misses, which the floor pays too",
             changed(big_lib=[("D1mr", 3)], big_floor=[("D1mr", 3)]), True),
        ]
        for what, got, passes in cases:
            lines, ok = G.report(got, G.BOUND)
            self.assertEqual(passes, ok, (what, lines[-1]))
            self.assertIn("ok" if passes else "OVER", lines[-1 if passes else -2], what)

    def test_the_bound_is_what_it_is_held_to(self):
        value, _ = G.norm(MEASURED)
        self.assertTrue(G.report(MEASURED, value + 0.001)[1])
        self.assertFalse(G.report(MEASURED, value - 0.001)[1])

    def test_a_case_not_measured_fails(self):
        got = copy.deepcopy(MEASURED)
        del got[BIG % "floor"]
        with self.assertRaises(KeyError):
            G.report(got, G.BOUND)


if __name__ == "__main__":
    unittest.main()
