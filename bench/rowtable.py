"""The one table the row benchmarks read: the functions of PyWindowProxy
(their rows: name, kind, format, the class they serve), the events of the
handler with their values, the script function each event calls, and how to
make a window of every class ready for a call.

The rows and events live in the tests' surface.py, which takes the rows from
the library's own declarations (qorsim.rows() in qorhost, qorfloor.rows()
here); the way to make windows ready, in the surface test.
"""
import sys
import types
import unittest

# The surface test imports the host's test module at its top; a benchmark
# process has none, and needs only the table: the rows' declarations, which
# the benchmark's own module answers.
if "qorsim" not in sys.modules:
    import qorfloor

    sys.modules["qorsim"] = types.ModuleType("qorsim")
    sys.modules["qorsim"].rows = qorfloor.rows
# Nor the host's test kit, whose import starts watching the host; the table's
# test classes only need a base.
if "qortest" not in sys.modules:
    _kit = types.ModuleType("qortest")
    _kit.TestCase = unittest.TestCase
    sys.modules["qortest"] = _kit

from surface import EVENT_VALUES, FORMATLESS, ORDER, ROWS, SCRIPT_FUNCTION  # noqa: E402
from test_refcount_surface import Bench, success_call  # noqa: E402

__all__ = ["EVENT_VALUES", "FORMATLESS", "ORDER", "ROWS", "SCRIPT_FUNCTION", "Bench",
           "success_call"]
