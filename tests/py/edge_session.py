"""Every function of PyWindowProxy over the edge values of each of its
integer arguments, the others good, on fresh windows of the function's
class; each call, its answer and its log lines are written down (see
fuzz_driver.Answers) for the differential test to hold two builds' runs
against each other:

    qorhost tests/py/edge_session.py FILE
"""
import sys

import PyWindowProxy as P
import qorsim
from fuzz_driver import Answers
from surface import FORMATLESS, NO_ID, ORDER, ROWS
from test_refcount_surface import Bench, good_args

# Around every edge of "i", "I", "h", "b" and "l", on both sides of 32 and
# 64 bits, as ints, longs and the odd types the parser converts or refuses.
EDGES = [0, 1, -1, 2, 127, 128, 255, 256, -128, -129, 32767, 32768, -32768, -32769,
         65535, 65536, 2 ** 31 - 1, 2 ** 31, -2 ** 31, -2 ** 31 - 1, 2 ** 32 - 1, 2 ** 32,
         2 ** 32 + 5, -2 ** 32, -2 ** 32 - 1, 2 ** 40, -2 ** 40, 2 ** 63 - 1, 2 ** 63,
         -2 ** 63, -2 ** 63 - 1, 2 ** 64, 2 ** 64 + 1, 2 ** 100, -2 ** 100, 0L, 5L, -1L,
         True, False, 1.0, -0.5, 3.7, -3.7, 255.9, 2.0 ** 31, -2.0 ** 31 - 1, 2.0 ** 32 + 5,
         1e300, float("inf"), float("nan"), 1j]
INT_UNITS = "iIhbl"


def run(out):
    import warnings
    warnings.filterwarnings("ignore", "integer argument expected, got float")
    answers = Answers(out)
    qorsim.echo_log(0)
    for name in ORDER:
        row = ROWS[name]
        fn = getattr(P, name)
        qorsim.clear_log()
        bench = Bench()  # fresh windows, and a live tree node in bench.node
        answers.handles.add(bench.node)
        if name in FORMATLESS:
            for e in EDGES:
                answers.call(name, (e,), fn(e))
        else:
            good = good_args(row, bench)
            for k, unit in enumerate(row.fmt):
                if unit not in INT_UNITS or (k == 0 and name in NO_ID):
                    continue
                for e in EDGES:
                    args = good[:k] + (e,) + good[k + 1:]
                    answers.call(name, args, fn(*args))
            answers.call(name, good, fn(*good))
        bench.close()
    answers.out.close()


if __name__ == "__main__":
    run(sys.argv[1])
