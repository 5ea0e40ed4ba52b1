// The two diagnostics: CheckWindowInfo's lines and log messages for the
// scripts' window list, and PrintWndNum's two counts, byte for byte.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"
#include "QorGUIPyProxy.h"
#include "qortest.h"

namespace {

using qortest::Eval;

// The GBK bytes the diagnostics write.
const std::string kLabel = "\xb4\xb0\xbf\xda ID:";  // 窗口 ID:
std::string Repeated(int wid) {  // " CheckWindowInfo 错误， Key %d 是重复 "
    return " CheckWindowInfo \xb4\xed\xce\xf3\xa3\xac Key " + std::to_string(wid) +
           " \xca\xc7\xd6\xd8\xb8\xb4 ";
}
std::string NotFound(int key) {  // " CheckWindowInfo 错误， Key %d 在C++层窗口列表未找到 "
    // The literal is split before "C++" because a hex escape takes in every hex digit that
    // follows: without the break, the C would be read as part of \xda.
    return " CheckWindowInfo \xb4\xed\xce\xf3\xa3\xac Key " + std::to_string(key) +
           " \xd4\xda"
           "C++\xb2\xe3\xb4\xb0\xbf\xda\xc1\xd0\xb1\xed\xce\xb4\xd5\xd2\xb5\xbd ";
}
const char kListFailed[] = " CWndPyHandler::GetPyWndList NULL == ret";
const char kNoList[] = "PyInintMoudleClass::CheckWindowInfo Error NULL == pPyWndList";
const char kCountFailed[] = " CWndPyHandler::PrintWndList Error  NULL == ret ";

// Everything written to std::cout while it lives, and where it was flushed:
// each line of the diagnostics is flushed, the script count is not.
class CoutCapture {
public:
    // Puts the buffer in place of the one std::cout uses. The destructor has to put the old one
    // back, or std::cout would go on writing into a dead object.
    CoutCapture() : old_(std::cout.rdbuf(&buf_)) {}
    ~CoutCapture() { std::cout.rdbuf(old_); }
    // The text with a '|' wherever std::cout was flushed.
    std::string Flushed() const {
        std::string out = buf_.str();
        // Goes from the last flush to the first, so that an inserted mark does not shift the
        // offsets still to come. With "ab\ncd\n" flushed at 3 and 6, the mark at 6 goes in first,
        // then the one at 3, giving "ab\n|cd\n|".
        for (auto it = buf_.flushes.rbegin(); it != buf_.flushes.rend(); ++it) out.insert(*it, "|");
        return out;
    }

private:
    struct Buf : std::stringbuf {
        std::vector<size_t> flushes;
        // Flushing std::cout ends up here. The length of the text so far is the flush position,
        // and 0 reports success; -1 would put the stream into a failed state.
        int sync() override {
            flushes.push_back(str().size());
            return 0;
        }
    } buf_;
    // Declared after buf_ because members are built in the order of their declaration, and the
    // initializer of this one already hands buf_ to std::cout.
    std::streambuf* old_;
};

// What the call wrote, with its flushes marked.
std::string CheckWindowInfo() {
    CoutCapture out;
    PyInintMoudleClass::CheckWindowInfo();
    return out.Flushed();
}

std::string PrintWndNum() {
    CoutCapture out;
    PyInintMoudleClass::PrintWndNum();
    return out.Flushed();
}

// The expected output for one window: label, id, four blanks, class name, eight blanks, text, then
// the line end and the mark of its flush. The comparison is exact, so the blanks count.
std::string Line(int wid, CQorWnd& w) {
    return kLabel + std::to_string(wid) + "    " + w.GetWndClassName() + "        " +
           w.GetQorWndText() + "\n|";
}

// One Init serves the whole suite. What a test changes is undone around it: recorded calls,
// answers and log before it, its windows after it.
class Diagnostics : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qortest::ResetProxy();
        qortest::UseScriptRoot(qortest::Fixture("recording"));
        PyInintMoudleClass::Init();
        qortest::RunPy(
            "import script.gameclient.gui.PyGUIProxy as P\n"
            "class W(object):\n"
            "    def __init__(self, wid): self._Wid = wid\n"
            "class NoWid(object): pass\n"
            "class BadWid(object):\n"
            "    @property\n"
            "    def _Wid(self): raise KeyError('no id today')\n");
    }
    static void TearDownTestSuite() { qortest::ResetProxy(); }
    void SetUp() override {
        qortest::RunPy("del P.calls[:]; P.answers.clear()");
        qortest::ClearLog();
    }
    void TearDown() override {
        // The ids are read while the windows still exist. The cast turns the id -1 into
        // 4294967295, which has to lead to the same entry.
        for (auto& w : windows_) PyInintMoudleClass::UnRegisterProxyWnd(unsigned(w->GetWndID()));
        windows_.clear();
        EXPECT_FALSE(PyErr_Occurred());
        // After the expectation has reported it, a leftover error is dropped so that it cannot
        // disturb the next test.
        PyErr_Clear();
    }
    // A registered window with this id, of the class, with the text.
    CQorWnd& Registered(int wid, const char* cls = "CQorWnd", const std::string& text = "") {
        QorSim::SetNextWndID(wid);
        windows_.emplace_back(CQorWndClass::CreateQorWndobject(cls));
        // Refers to the window itself, not to the vector's element, so it stays valid when a later
        // call makes the vector grow.
        CQorWnd& w = *windows_.back();
        EXPECT_EQ(w.GetWndID(), wid);
        w.SetQorWndText(text);
        PyInintMoudleClass::RegisterProxyWnd(&w);
        return w;
    }
    // The text is Python source, evaluated where W and the other classes are known. It need not be
    // a dictionary: other values, and exception classes that make the call raise, go the same way.
    static void ScriptList(const std::string& dict) {
        ASSERT_TRUE(qortest::RunPy("P.answers['GetWndList'] = " + dict));
    }
    std::vector<std::unique_ptr<CQorWnd>> windows_;
};

TEST_F(Diagnostics, EmptyListPrintsAndLogsNothing) {
    Registered(5);
    ScriptList("{}");
    // The walk follows the scripts' list and not the registry, so window 5, which only C++ knows,
    // is not mentioned.
    EXPECT_EQ(CheckWindowInfo(), "");
    EXPECT_TRUE(qortest::LogMessages().empty());
    EXPECT_EQ(Eval("P.calls"), "[('GetWndList', ())]");
}

TEST_F(Diagnostics, OneLinePerListedWindowWithLabelBlanksAndText) {
    // GBK text goes out as the window holds it: 确定 (OK).
    CQorWnd& a = Registered(5, "CQorListBox", "\xc8\xb7\xb6\xa8");
    CQorWnd& b = Registered(6, "CQorWnd", "t");
    // One id is an int and the other a long; both have to find their window.
    ScriptList("{5: W(5), 6: W(6L)}");
    // Small int keys walk in their own order.
    EXPECT_EQ(CheckWindowInfo(), Line(5, a) + Line(6, b));
    EXPECT_EQ(Line(6, b), kLabel + "6    " + b.GetWndClassName() + "        t\n|");
    EXPECT_TRUE(qortest::LogMessages().empty());
}

TEST_F(Diagnostics, RepeatedIdIsLoggedOnceAndStillPrinted) {
    CQorWnd& w = Registered(7, "CQorWnd", "seven");
    ScriptList("{7: W(7), 9: W(7)}");
    EXPECT_EQ(CheckWindowInfo(), Line(7, w) + Line(7, w));
    const auto lines = qortest::LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, Repeated(7));
    EXPECT_EQ(int(lines[0].level), 3);
}

TEST_F(Diagnostics, EveryRepetitionIsLogged) {
    Registered(7);
    // The keys differ from the id, so the 7 in the messages can only be the id. The first of the
    // three entries is no repetition, which leaves two messages.
    ScriptList("{1: W(7), 2: W(7), 3: W(7)}");
    CheckWindowInfo();
    EXPECT_EQ(qortest::LogMessages(), std::vector<std::string>(2, Repeated(7)));
}

TEST_F(Diagnostics, UnregisteredIdIsReportedWithTheDictionaryKey) {
    CQorWnd& w = Registered(7);
    // Key and id differ to show which is used where: the window is looked up by the id 15, and the
    // message names the key 12.
    ScriptList("{12: W(15), 7: W(7)}");
    EXPECT_EQ(CheckWindowInfo(), Line(7, w));  // the walk goes on past the missing one
    const auto lines = qortest::LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message, NotFound(12));
    EXPECT_EQ(int(lines[0].level), 3);
}

TEST_F(Diagnostics, ListThatCannotBeHadIsLoggedTwice) {
    struct C {
        const char* what;
        const char* setUp;
        const char* tearDown;
    } table[] = {
        {"raises", "P.answers['GetWndList'] = RuntimeError", ""},
        // Looked up by name at each call, so a function gone since binding is missed.
        {"missing", "_saved = P.GetWndList; del P.GetWndList", "P.GetWndList = _saved"},
    };
    // With a window registered, the empty output cannot be put down to an empty registry.
    Registered(7);
    for (const C& c : table) {
        SCOPED_TRACE(c.what);
        qortest::ClearLog();
        ASSERT_TRUE(qortest::RunPy(c.setUp));
        EXPECT_EQ(CheckWindowInfo(), "");
        // The handler logs the failed call first, then CheckWindowInfo logs that it got no list.
        EXPECT_EQ(qortest::LogMessages(), (std::vector<std::string>{kListFailed, kNoList}));
        EXPECT_FALSE(PyErr_Occurred());
        // The module is shared by the suite, so the removed function has to come back before the
        // next row or test.
        ASSERT_TRUE(qortest::RunPy(c.tearDown));
    }
}

TEST_F(Diagnostics, ResultThatIsNotADictionaryYieldsNoEntries) {
    Registered(7);
    // The first answer does hold a window with a registered id, yet in a list and not a
    // dictionary. Unlike a failed call, such an answer is passed over without a message.
    for (const char* answer : {"[W(7)]", "None", "7", "'7'"}) {
        SCOPED_TRACE(answer);
        ScriptList(answer);
        EXPECT_EQ(CheckWindowInfo(), "");
        EXPECT_TRUE(qortest::LogMessages().empty());
    }
}

// Entries no script should make: ids and keys that are not integers read as
// -1, and no Python error is left behind.
TEST_F(Diagnostics, OddEntriesReadAsMinusOneWithoutPendingError) {
    // The log is expected in the order of the walk. In the last row both ids read as -1: entry 1
    // is not found, then entry 2 is first reported as a repetition of -1 and after that as not
    // found, so the check for repetition comes before the lookup.
    struct Odd {
        const char* entries;
        std::vector<std::string> log;
    } table[] = {
        {"{3: NoWid()}", {NotFound(3)}},
        {"{3: BadWid()}", {NotFound(3)}},
        {"{3: W('7')}", {NotFound(3)}},
        {"{3: W(None)}", {NotFound(3)}},
        {"{3: W(7.0)}", {NotFound(3)}},
        {"{3: W(2**40)}", {NotFound(3)}},
        {"{3: W(-2**31 - 1)}", {NotFound(3)}},
        {"{'x': W(15)}", {NotFound(-1)}},
        {"{(1, 2): W(15)}", {NotFound(-1)}},
        {"{2**40: W(15)}", {NotFound(-1)}},
        {"{3L: W(15)}", {NotFound(3)}},
        {"{1: NoWid(), 2: W('x')}", {NotFound(1), Repeated(-1), NotFound(2)}},
    };
    // Window 7 exists so that '7' and 7.0 would find it if they were converted. They must read as
    // -1 instead.
    Registered(7);
    for (const Odd& c : table) {
        SCOPED_TRACE(c.entries);
        qortest::ClearLog();
        ScriptList(c.entries);
        EXPECT_EQ(CheckWindowInfo(), "");
        EXPECT_EQ(qortest::LogMessages(), c.log);
        EXPECT_FALSE(PyErr_Occurred());
    }
}

TEST_F(Diagnostics, ValueWithoutIdMeetsAWindowRegisteredAsMinusOne) {
    // -1 is an id like any other: an entry read as -1 finds that window.
    CQorWnd& w = Registered(-1, "CQorWnd", "minus one");
    ScriptList("{4: NoWid()}");
    EXPECT_EQ(CheckWindowInfo(), Line(-1, w));
    EXPECT_TRUE(qortest::LogMessages().empty());
}

TEST_F(Diagnostics, CountsLeaveTheScriptCountOpenEnded) {
    Registered(1);
    Registered(2);
    Registered(3);
    // Differs from the three registered windows, so the two counts cannot be mixed up unnoticed.
    ASSERT_TRUE(qortest::RunPy("P.answers['CheckWndListLen'] = 4"));
    EXPECT_EQ(PrintWndNum(), "C++ Window Num is: 3\n|Python Window Num is:4");
    EXPECT_TRUE(qortest::LogMessages().empty());
    EXPECT_EQ(Eval("P.calls"), "[('CheckWndListLen', ())]");
}

TEST_F(Diagnostics, ScriptCountThatIsNotAnIntegerReadsMinusOne) {
    Registered(1);
    // A bool counts as an integer, so True shows 1, while 4.5 is not truncated and 2**40 does not
    // fit. The shown -1 looks the same as a script that really answers -1.
    struct C {
        const char* answer;
        const char* shown;
    } table[] = {{"5L", "5"},     {"-3", "-3"},  {"'four'", "-1"}, {"None", "-1"},
                 {"2**40", "-1"}, {"4.5", "-1"}, {"True", "1"}};
    for (const C& c : table) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(qortest::RunPy(std::string("P.answers['CheckWndListLen'] = ") + c.answer));
        EXPECT_EQ(PrintWndNum(),
                  std::string("C++ Window Num is: 1\n|Python Window Num is:") + c.shown);
        EXPECT_FALSE(PyErr_Occurred());
    }
    EXPECT_TRUE(qortest::LogMessages().empty());
}

TEST_F(Diagnostics, RaisingScriptCountLeavesOnlyTheRegistryCount) {
    Registered(1);
    Registered(2);
    ASSERT_TRUE(qortest::RunPy("P.answers['CheckWndListLen'] = ValueError"));
    // The registry's count is written before the script is called and therefore stays. The second
    // label is absent as a whole, so it is written only once the call has succeeded.
    EXPECT_EQ(PrintWndNum(), "C++ Window Num is: 2\n|");
    EXPECT_EQ(qortest::LogMessages(), std::vector<std::string>{kCountFailed});
    EXPECT_FALSE(PyErr_Occurred());
}

TEST_F(Diagnostics, NeitherChangesTheRegistryNorTheScripts) {
    Registered(7);
    ScriptList("{7: W(7), 12: W(15)}");
    ASSERT_TRUE(qortest::RunPy("P.answers['CheckWndListLen'] = 2"));
    CheckWindowInfo();
    PrintWndNum();
    // Still one window after both diagnostics have run: the unknown id 15 was reported, not
    // entered.
    EXPECT_EQ(PrintWndNum(), "C++ Window Num is: 1\n|Python Window Num is:2");
    EXPECT_EQ(PyInintMoudleClass::GetQorWndByPyWndID(15), nullptr);
    EXPECT_EQ(Eval("sorted(P.answers['GetWndList'])"), "[7, 12]");
}

TEST_F(Diagnostics, EveryPathLeavesTheReferenceCountWhereItWas) {
    // A negative total means that this interpreter keeps no overall reference count, which Python
    // does only in debug builds.
    if (qortest::TotalRefCount() < 0) GTEST_SKIP() << "needs the debug interpreter";
    Registered(7);
    auto all = [] {
        for (const char* list : {"{7: W(7), 9: W(7), 12: W(15)}", "{'x': NoWid(), 3: BadWid()}",
                                 "[1]", "RuntimeError"}) {
            ScriptList(list);
            CheckWindowInfo();
        }
        for (const char* count : {"4", "'four'", "ValueError"}) {
            qortest::RunPy(std::string("P.answers['CheckWndListLen'] = ") + count);
            PrintWndNum();
        }
        // Recorded calls, stored answers and log lines would otherwise pile up, and the references
        // they hold would look like a leak.
        qortest::RunPy("del P.calls[:]; P.answers.clear()");
        qortest::ClearLog();
    };
    EXPECT_TRUE(qortest::RefCountStaysFlat(all));
}

// Before Init nothing is bound: the registry count still comes, then the
// Python error that the unbound call raised, then the log message.
TEST(DiagnosticsBeforeInit, CountsAndListReportTheUnboundCall) {
    qortest::StartPython();
    // Another suite may have left the proxy bound, and this test needs it unbound.
    qortest::ResetProxy();
    qortest::ClearLog();
    // The interpreter's error output is caught in a string, because the printed Python error is
    // part of what is checked. The real stream waits in _err and is put back at the end.
    ASSERT_TRUE(
        qortest::RunPy("import sys, StringIO\n"
                       "_err, sys.stderr = sys.stderr, StringIO.StringIO()\n"));
    EXPECT_EQ(PrintWndNum(), "C++ Window Num is: 0\n|");
    EXPECT_EQ(qortest::LogMessages(), std::vector<std::string>{kCountFailed});
    EXPECT_NE(Eval("sys.stderr.getvalue()").find("Error"), std::string::npos)
        << Eval("sys.stderr.getvalue()");
    EXPECT_FALSE(PyErr_Occurred());

    qortest::ClearLog();
    // Emptied so that the text of the first call cannot satisfy the check on the second.
    qortest::RunPy("sys.stderr.truncate(0)");
    EXPECT_EQ(CheckWindowInfo(), "");
    EXPECT_EQ(qortest::LogMessages(), (std::vector<std::string>{kListFailed, kNoList}));
    EXPECT_NE(Eval("sys.stderr.getvalue()").find("Error"), std::string::npos);
    EXPECT_FALSE(PyErr_Occurred());
    qortest::RunPy("sys.stderr = _err");
    qortest::ResetProxy();
}

}  // namespace
