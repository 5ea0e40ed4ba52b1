"""What every "PyWindowProxy" function shares, as scripts see it: the module,
argument units and their ranges, the parse-failure line, result types, and
failures that never raise."""
from __future__ import with_statement

import os
import re
import sys

import PyWindowProxy as P
import qorsim
import qortest
from datamodel import TOO_LARGE

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
COMMON_PARSE = re.compile(r"^ (\S+)  (\d+) Line PyArg_ParseTuple ERROR is (.*)$")
# The file that holds each function's body, as its log lines name it.
SOURCES = dict((row["name"], row["source"]) for row in qorsim.rows())
UNKNOWN = 987653

# Failures are checked in the captured log; echoed, they would bury the report.
qorsim.echo_log(0)

DOCS = {
    "PySetFont": u"\u8bbe\u7f6ewnd\u5b57\u4f53",
    "PySetTransparent": u"\u8bbe\u7f6e\u900f\u660e\u5ea6",
    "PyGetTransparent": u"\u83b7\u53d6\u900f\u660e\u5ea6",
    "PyFadeQorWnd": u"\u6e10\u9690\u6e10\u73b0\u7a97\u53e3",
}


def functions():
    return [n for n in dir(P) if not n.startswith("__")]


class Frame(qortest.TestCase):
    # The library's refusals these tests provoke and check: an unknown class, ids of no window or
    # of another class, arguments of the wrong type or number.
    tolerated = [
        r"Type Not Found, type is CNoSuchWnd",
        r"ERROR  NULL == p\w+ (id|nChildId|nParentId) is",
        r"PyArg_ParseTuple ERROR is",
    ]

    def setUp(self):
        qortest.TestCase.setUp(self)
        self.assertFalse(qorsim.lookup(UNKNOWN))
        self.wid = qorsim.host_window("CQorWnd")
        qorsim.register(self.wid)
        qorsim.record(1)
        qorsim.clear_journal()

    def tearDown(self):
        qorsim.record(0)
        qorsim.unregister(self.wid)
        qorsim.delete_window(self.wid)
        qorsim.clear_journal()
        qortest.TestCase.tearDown(self)

    def parse_line(self):
        """(file, line, parser text) of the one parse-failure line logged."""
        lines = qorsim.log()
        self.assertEqual(len(lines), 1, lines)
        self.assertEqual(lines[0][0], 3)
        m = COMMON_PARSE.match(lines[0][1])
        self.assertTrue(m, lines[0][1])
        return m.group(1), int(m.group(2)), m.group(3)

    def assertRowAt(self, name, path, line):
        with open(os.path.join(SOURCE_DIR, path)) as f:
            lines = f.readlines()
        self.assertTrue(0 < line <= len(lines), "%s:%d" % (path, line))
        self.assertIn("(%s," % name, lines[line - 1])

    # ---- the module ----

    def test_module_holds_the_200_functions_without_a_self(self):
        names = functions()
        self.assertEqual(len(names), 200)
        self.assertIsNone(P.__doc__)
        for name in names:
            fn = getattr(P, name)
            self.assertEqual(type(fn).__name__, "builtin_function_or_method", name)
            self.assertIsNone(fn.__self__, name)

    def test_docstrings_are_gbk_bytes_or_empty_text(self):
        for name in functions():
            doc = getattr(P, name).__doc__
            expected = DOCS[name].encode("gbk") if name in DOCS else ""
            self.assertIsInstance(doc, str, name)
            self.assertEqual(doc, expected, name)

    def test_keyword_arguments_are_refused_by_python(self):
        # name, positional arguments, keyword arguments
        cases = [
            ("PyNewWnd", (), {"type": "CQorWnd"}),
            ("PyDeleteWnd", (self.wid,), {"x": 1}),
            ("PySetStyle", (self.wid,), {"style": 1}),
            ("PyCopyFromWnd", (self.wid, self.wid), {"deep": 0}),
        ]
        qorsim.set_next_id(UNKNOWN)
        for name, args, kwargs in cases:
            with self.assertRaises(TypeError) as caught:
                getattr(P, name)(*args, **kwargs)
            self.assertEqual(str(caught.exception), "%s() takes no keyword arguments" % name)
        # The functions never ran: nothing logged, called, or made (the id
        # set aside for the next window is still free).
        self.assertEqual(qorsim.log(), [])
        self.assertEqual(qorsim.journal(self.wid), [])
        made = qorsim.host_window("CQorWnd")
        qorsim.delete_window(made)
        self.assertEqual(made, UNKNOWN)

    # ---- the parse-failure line ----

    def test_set_style_with_one_argument(self):
        r = P.PySetStyle(self.wid)
        self.assertIs(type(r), long)
        self.assertEqual(r, -18)
        path, line, text = self.parse_line()
        self.assertEqual(path, SOURCES["PySetStyle"])
        self.assertEqual(text, "function takes exactly 2 arguments (1 given)")
        self.assertRowAt("PySetStyle", path, line)
        self.assertNoPendingError()
        self.assertEqual(qorsim.journal(self.wid), [])

    def test_set_style_of_an_unregistered_id(self):
        self.assertEqual(P.PySetStyle(UNKNOWN, 1), -17)
        self.assertLogEquals([(3, " PySetStyle  ERROR  NULL == pWnd id is %d" % UNKNOWN)])

    def test_each_row_names_its_own_line(self):
        seen = {}
        for name in ("PyNewWnd", "PyDeleteWnd", "PySetStyle", "PyCopyFromWnd"):
            qorsim.clear_log()
            getattr(P, name)()
            path, line, _ = self.parse_line()
            self.assertEqual(path, SOURCES[name])
            self.assertRowAt(name, path, line)
            seen[name] = line
        self.assertEqual(len(set(seen.values())), len(seen), seen)

    def test_error_value_that_is_no_string_leaves_the_last_field_empty(self):
        class Raising(object):
            def __int__(self):
                raise ValueError(5)

        # A conversion that raises an exception object, and a text the codec
        # cannot take (its error is an exception object too).
        # name, arguments, answer, own line (None: the common one)
        cases = [
            ("PyDeleteWnd", (Raising(),), -18, None),
            ("PyNewWnd", (u"\u4e2d",), None, None),
            ("PyDestoryWnd", (Raising(),), -18, " PyDestroyWnd  PyArg_ParseTuple ERROR is "),
            ("PyReCreateRes", (self.wid, u"\u4e2d"), -18,
             " PyReCreateRes  PyArg_ParseTuple ERROR is "),
        ]
        for name, args, answer, own in cases:
            qorsim.clear_log()
            self.assertEqual(getattr(P, name)(*args), answer)
            if own:
                self.assertLogEquals([(3, own)])
            else:
                self.assertEqual(self.parse_line()[2], "", name)
            self.assertNoLeak(lambda: getattr(P, name)(*args))

    # ---- units and their ranges ----

    def test_unit_ranges(self):
        w = self.wid
        # call, arguments, the parser's text (None: the parser takes them)
        cases = [
            ("PyCopyFromWnd", (w, w, 256), "unsigned byte integer is greater than maximum"),
            ("PyCopyFromWnd", (w, w, -1), "unsigned byte integer is less than minimum"),
            ("PyCopyFromWnd", (w, w, 255), None),
            ("PyRegisterAccelKey", (w, 0, 0, 0, 0, 32768, 0),
             "signed short integer is greater than maximum"),
            ("PyRegisterAccelKey", (w, 0, 0, 0, 0, -32768, 0), None),
            # beyond 32 bits every integer unit fails as a C long first
            ("PyDeleteWnd", (2 ** 31,), TOO_LARGE),
            ("PyDeleteWnd", (-2 ** 31 - 1,), TOO_LARGE),
            ("PyDeleteWnd", (2 ** 40,), TOO_LARGE),
            ("PyCopyFromWnd", (w, w, 2 ** 32), TOO_LARGE),
            ("PyRegisterAccelKey", (w, 0, 0, 0, 0, -2 ** 31 - 1, 0), TOO_LARGE),
            ("PyDeleteWnd", (2 ** 31 - 1,), None),
            ("PyDeleteWnd", (-2 ** 31,), None),
            # a float is taken, truncated (see below); a complex is not
            ("PySetStyle", (w, 1.0), None),
            ("PySetStyle", (w, 2j), "can't convert complex to int; use int(abs(z))"),
            # an integer beyond 32 bits is a long there, whatever the unit
            ("PySetQorWndText", (w, 2 ** 40), "argument 2 must be string, not long"),
            ("PySetQorWndText", (w, 7), "argument 2 must be string, not int"),
            # "l" is a C long of 32 bits
            ("PyWndToScreen", (w, 2 ** 31, 0, 0, 0), TOO_LARGE),
            ("PyWndToScreen", (w, 0, 0, 0, -2 ** 31 - 1), TOO_LARGE),
            # the units fail in order: the "l" out of range before the text
            ("PyWndToScreen", (w, 2 ** 40, "x", 0, 0), TOO_LARGE),
            ("PyWndToScreen", (w, 2 ** 31 - 1, -2 ** 31, 0, 0), None),
        ]
        for name, args, text in cases:
            qorsim.clear_log()
            with self.allowWarning("is the float"):  # a float, on purpose
                getattr(P, name)(*args)
            if text is None:
                self.assertFalse([m for m in self.messages() if "PyArg_ParseTuple" in m],
                                 (name, args))
            else:
                self.assertEqual(self.parse_line()[2], text, (name, args))

    def test_unsigned_unit_takes_the_low_32_bits(self):
        for given, seen in ((-1, 4294967295), (2 ** 32 + 5, 5), (2 ** 31, 2147483648)):
            qorsim.clear_journal()
            self.assertEqual(P.PySetStyle(self.wid, given), 0)
            self.assertEqual(qorsim.journal(self.wid), [("SetStyle", seen)])
        self.assertEqual(qorsim.log(), [])

    def test_a_float_for_an_integer_is_truncated_after_a_warning(self):
        import warnings
        saved = warnings.filters[:], warnings.showwarning
        seen = []

        def show(message, category, filename, lineno, file=None, line=None):
            seen.append((str(message), category, os.path.basename(filename)))
        try:
            warnings.showwarning = show
            warnings.simplefilter("always", DeprecationWarning)
            for given, got in ((7.9, 7), (-7.9, 4294967289), (2.0 ** 32 + 3, 3)):
                qorsim.clear_journal()
                self.assertEqual(P.PySetStyle(self.wid, given), 0)
                self.assertEqual(qorsim.journal(self.wid), [("SetStyle", got)])
            self.assertEqual([("integer argument expected, got float", DeprecationWarning,
                               "test_frame.py")] * 3, seen)
            self.assertEqual(qorsim.log(), [])
            # Made an error, the warning fails the call as any bad argument
            # does; its value is the warning itself, no string, so the
            # line's last field is empty.
            warnings.simplefilter("error", DeprecationWarning)
            qorsim.clear_journal()
            self.assertEqual(P.PySetStyle(self.wid, 1.5), -18)
            self.assertEqual(qorsim.journal(self.wid), [])
            self.assertEqual(self.parse_line()[2], "")
        finally:
            warnings.filters[:], warnings.showwarning = saved

    def test_byte_flags_are_bools_for_the_gui(self):
        src = qorsim.host_window("CQorWnd")
        qorsim.register(src)
        try:
            for given, seen in ((0, False), (1, True), (2, True), (255, True), (True, True)):
                qorsim.clear_journal()
                P.PyCopyFromWnd(self.wid, src, given)
                (entry,) = [e for e in qorsim.journal(self.wid) if e[0] == "CopyFromWnd"]
                self.assertIs(entry[2], seen, given)
        finally:
            qorsim.unregister(src)
            qorsim.delete_window(src)

    # ---- answers ----

    def test_codes_and_results_are_longs(self):
        self.assertIs(type(P.PyDeleteWnd(UNKNOWN)), long)
        self.assertIs(type(P.PyDeleteWnd("x")), long)
        self.assertIs(type(P.PyGetStyle(self.wid)), long)
        self.assertIs(type(P.PyRegisterAccelKey(self.wid, 0, 0, 0, 1, 0, 0)), long)
        self.assertIs(P.PyIsShow(self.wid), True)

    def test_failures_answering_none_keep_none_counted(self):
        before = sys.getrefcount(None)
        with self.expectGuiFault('unknown window class "CNoSuchWnd"', count=20000):
            for _ in xrange(20000):
                P.PyGetStyle()
                P.PyCopyFromWnd(UNKNOWN, UNKNOWN, 0)
                P.PyNewWnd("CNoSuchWnd")
        qorsim.clear_log()
        self.assertLess(abs(sys.getrefcount(None) - before), 100)

    def test_wrong_window_class_is_answered_as_an_unknown_id(self):
        # A plain window is no flash window: the row never treats it as one.
        self.assertEqual(P.PyStopFlash(self.wid), -17)
        self.assertLogEquals([(3, " PyStopFlash  ERROR  NULL == pWnd id is %d" % self.wid)])
        self.assertEqual(qorsim.journal(self.wid), [])


if __name__ == "__main__":
    qortest.main()
