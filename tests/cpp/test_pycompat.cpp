// What PyCompat.h brings to the older interpreters must answer as the later
// ones define it: PyLong_AsLongAndOverflow (2.7) for every kind of number and
// failure, with no reference kept or lost, and (where the interpreter has
// its own) exactly as the interpreter's; a frame's line (2.7).

#include <Python.h>
#include <frameobject.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "PyCompat.h"
#include "qortest.h"

namespace {

PyObject* Evaluated(const std::string& expr) {
    PyObject* main = PyModule_GetDict(PyImport_AddModule("__main__"));  // borrowed
    return PyRun_String(expr.c_str(), Py_eval_input, main, main);
}

class PyCompat : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, and puts into __main__ the names the
    // expressions below use. held answers __int__ with the HUGE object itself, so a reference lost
    // or kept on that result shows in HUGE's own count.
    static void SetUpTestSuite() {
        qortest::StartPython();
        ASSERT_TRUE(
            qortest::RunPy("import sys\n"
                           "HUGE = 2 ** 100\n"
                           "class Sub(long): pass\n"
                           "class Gives(object):\n"
                           "    def __init__(self, v): self.v = v\n"
                           "    def __int__(self): return self.v\n"
                           "class Raises(object):\n"
                           "    def __int__(self): raise ValueError('no int here')\n"
                           "class Classic:\n"
                           "    def __int__(self): return 9\n"
                           "held = Gives(HUGE)\n"));
    }
};

TEST_F(PyCompat, LongAsLongAndOverflowAnswersAs27) {
    const std::string kNoInteger = "TypeError: an integer is required";
    struct Case {
        const char* expr;
        long value;
        int overflow;
        std::string error;
    };
    // The rows step one past each limit and then on to where cutting off high bits would mislead:
    // 2 * sys.maxint + 1 has all low bits set and would be cut to -1, and -2 * sys.maxint - 2 has
    // them all clear and would be cut to 0. Objects with an __int__ go through it, and its answer
    // may itself overflow.
    const Case kCases[] = {
        {"0", 0, 0, ""},
        {"-7", -7, 0, ""},
        {"True", 1, 0, ""},
        {"sys.maxint", LONG_MAX, 0, ""},
        {"-sys.maxint - 1", LONG_MIN, 0, ""},
        {"0L", 0, 0, ""},
        {"-5L", -5, 0, ""},
        {"long(sys.maxint)", LONG_MAX, 0, ""},
        {"-sys.maxint - 1L", LONG_MIN, 0, ""},
        {"sys.maxint + 1", -1, 1, ""},
        {"-sys.maxint - 2", -1, -1, ""},
        {"2 * sys.maxint + 1", -1, 1, ""},
        {"-2 * sys.maxint - 2", -1, -1, ""},
        {"HUGE", -1, 1, ""},
        {"-HUGE", -1, -1, ""},
        {"Sub(12)", 12, 0, ""},
        {"Sub(HUGE)", -1, 1, ""},
        {"2.75", 2, 0, ""},
        {"-1e300", -1, -1, ""},
        {"Gives(40)", 40, 0, ""},
        {"Gives(40L)", 40, 0, ""},
        {"held", -1, 1, ""},
        {"Gives(-HUGE)", -1, -1, ""},
        {"Classic()", 9, 0, ""},
        {"Gives('5')", -1, 0, "TypeError: nb_int should return int object"},
        {"Raises()", -1, 0, "ValueError: no int here"},
        {"'5'", -1, 0, kNoInteger},
        {"None", -1, 0, kNoInteger},
    };
    PyObject* huge = Evaluated("HUGE");
    ASSERT_NE(huge, nullptr);
    for (const Case& c : kCases) {
        PyObject* o = Evaluated(c.expr);
        ASSERT_NE(o, nullptr) << c.expr;
        const Py_ssize_t refs = Py_REFCNT(o);
        const Py_ssize_t hugeRefs = Py_REFCNT(huge);
        // None of the legal answers 0, 1 and -1, so a call that leaves it unset is noticed, even
        // when it fails.
        int overflow = 7;
        const long v = qorcompat::LongAsLongAndOverflow(o, &overflow);
        // Taken before the counts are read: after Raises() the pending traceback holds the frame
        // whose self is o, which would raise its count.
        const std::string error = qortest::TakeError();
        EXPECT_EQ(v, c.value) << c.expr;
        EXPECT_EQ(overflow, c.overflow) << c.expr;
        EXPECT_EQ(error, c.error) << c.expr;
        EXPECT_EQ(Py_REFCNT(o), refs) << c.expr;
        EXPECT_EQ(Py_REFCNT(huge), hugeRefs) << c.expr;  // what __int__ answered, released
#if PY_VERSION_HEX >= 0x02070000
        int own = 7;
        EXPECT_EQ(PyLong_AsLongAndOverflow(o, &own), v) << c.expr;
        EXPECT_EQ(own, overflow) << c.expr;
        EXPECT_EQ(qortest::TakeError(), error) << c.expr;
#endif
        Py_DECREF(o);
    }
    Py_DECREF(huge);
    int overflow = 7;
    EXPECT_EQ(qorcompat::LongAsLongAndOverflow(nullptr, &overflow), -1);
    EXPECT_EQ(overflow, 0);
    // Of the error text only the first 12 characters, the exception's kind with its colon, are
    // compared.
    EXPECT_EQ(qortest::TakeError().compare(0, 12, "SystemError:"), 0);
}

// The line of the innermost frame, traced or not, as the traceback tells it.
TEST_F(PyCompat, FrameLineNumberIsTheRunningLine) {
    static int seen = -1;
    // Static because PyCFunction_New keeps a pointer to the definition, and the function stays in
    // __main__ after this test returns. seen is static too, so the lambda can set it without a
    // capture and still convert to a plain function pointer.
    static PyMethodDef kLine = {"line",
                                [](PyObject*, PyObject*) -> PyObject* {
                                    // A C function gets no Python frame of its own, so the
                                    // thread's current frame is that of f, the caller.
                                    seen = PyFrame_GetLineNumber(PyThreadState_GET()->frame);
                                    Py_RETURN_NONE;
                                },
                                METH_NOARGS, nullptr};
    PyObject* fn = PyCFunction_New(&kLine, nullptr);
    ASSERT_NE(fn, nullptr);
    PyObject* main = PyModule_GetDict(PyImport_AddModule("__main__"));  // borrowed
    ASSERT_EQ(PyDict_SetItemString(main, "line", fn), 0);
    Py_DECREF(fn);
    // A local trace function makes the frame keep f_lineno itself.
    for (const char* tracing : {"pass\n", "sys.settrace(trace)\n"}) {
        // Reset for each round, or the 5 left by the first would let the second pass without a
        // call.
        seen = -1;
        ASSERT_TRUE(qortest::RunPy(std::string("import sys\n"
                                               "def trace(*a): return trace\n"
                                               "def f():\n"
                                               "    x = 1\n"
                                               "    line()\n") +
                                   tracing +
                                   "f()\n"
                                   "sys.settrace(None)\n"));
        // Counted from the top of the script, import sys is 1 and the call line() is 5. The
        // tracing line comes after f, so both rounds expect the same number.
        EXPECT_EQ(seen, 5) << tracing;
    }
}

}  // namespace
