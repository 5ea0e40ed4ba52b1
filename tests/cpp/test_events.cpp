// Event dispatch: every operation of the script handler, the values its
// script function receives, what goes back to the GUI, and the failure paths.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "CWndPyHandler.h"
#include "PyHandleTable.h"
#include "PyWndRegistry.h"
#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"
#include "QorGUIPyProxy.h"
#include "qortest.h"

namespace {

using namespace qorapi;

using qortest::Eval;

// Drives one table of handler operations through GetPyHandler() along four routes: a normal call,
// an id nobody registered, a script that raises, and a foreign thread. The script side is a
// recording module, imported as P: P.calls collects each call as a name and its argument tuple,
// and P.answers sets what a function returns or raises. Tests compare the repr of P.calls, the
// text of the returned value and the exact log lines. The proxy, the registered window and the
// sender are shared by the whole suite, so the fixture empties the recordings, answers and log
// before each test.
constexpr int kWid = 4000;
// No window may be created or registered under this id. The expected log texts below spell 4999
// and 4000 out as digits, so changing either constant means changing those strings too.
constexpr int kUnknown = 4999;

struct Case {
    const char* op;                                        // the handler operation
    const char* script;                                    // the script function it calls
    // Gives an empty string for operations without a result, so one signature serves both kinds.
    std::function<std::string(CWndPyHandler&, int)> fire;  // answers what went back
    // Compared as Python 2 repr text, so it fixes the type as well as the value: a long shows its
    // L suffix and a string its quotes.
    std::string args;  // repr of the values the script receives after the id
};

std::string S(int v) {
    return std::to_string(v);
}
// Without this overload a bool would promote to int and print as 1 or 0, and the "true" and
// "false" comparisons would fail.
std::string S(bool v) {
    return v ? "true" : "false";
}
std::string S(TPos p) {
    return "(" + S(p.x) + ", " + S(p.y) + ")";
}

// Global so that the captureless lambda in the table can reach it. It is read when the case fires,
// not when the table is built, and must be set before NotFound or CallFailed asks for its id.
CQorWnd* g_sender = nullptr;

// #OP turns the method name into the text used in traces and log comparisons, so it must be the
// C++ spelling. The ## before __VA_ARGS__ drops the comma when an operation takes nothing beyond
// the id.
#define VOID_CASE(OP, SCRIPT, ARGS, ...)                                                         \
    Case {                                                                                       \
#OP, SCRIPT, [](CWndPyHandler& h, int w) { h.OP(w, ##__VA_ARGS__); return std::string(); }, ARGS \
    }
// The overload of S follows the operation's return type: an int gives digits, a bool gives true or
// false.
#define VALUE_CASE(OP, SCRIPT, ARGS, ...)                                                     \
    Case {                                                                                    \
#OP, SCRIPT, [](CWndPyHandler & h, int w) { return S(h.OP(w, ##__VA_ARGS__)); }, ARGS \
    }

std::vector<Case> Cases() {
    // The OnDrag lambda copies both points, because it is fired after this function has returned.
    const TPos a{1, -2}, b{30, 40};
    return {
        VALUE_CASE(OnCommand, "OnCommand", "7, -8", 7, -8),
        Case{"OnChildmsg", "OnChildMsg",
             [](CWndPyHandler& h, int w) {
                 // 4294967295 has all 32 bits set: the script receives it unsigned, as
                 // 4294967295L, while the log lines print the same bits as -1.
                 h.OnChildmsg(w, CTRL_MSG{g_sender, 1u, 4294967295u, 3u});
                 return std::string();
             },
             ""},  // checked on its own below
        VOID_CASE(OnHeld, "OnHeld", "5, 6", 5, 6),
        Case{"OnDrag", "OnDrag", [a, b](CWndPyHandler& h, int w) { return S(h.OnDrag(w, a, b)); },
             "1, -2, 30, 40"},
        VOID_CASE(OnActive, "OnActive", "1", true),
        VOID_CASE(OnCreate, "OnCreate", ""),
        VOID_CASE(OnResCreate, "OnResCreate", "'dlg.json'", "dlg.json"),
        VOID_CASE(OnChildCreate, "OnChildCreate", ""),
        VOID_CASE(OnParentWndMoved, "OnParentWndMoved", "-3, 4", -3, 4),
        VOID_CASE(OnWndMoved, "OnWndMoved", "3, -4", 3, -4),
        VOID_CASE(OnWndShow, "OnWndShow", "0", false),
        VALUE_CASE(OnPreShowtMouseDesc, "OnPreShowtMouseDesc", ""),
        VOID_CASE(OnPreDestroy, "OnPreDestroy", ""),
        VOID_CASE(OnDestroyed, "OnDestroyed", ""),
        VOID_CASE(OnSetWindowRect, "OnSetWindowRect", ""),
        VOID_CASE(OnMouseEnter, "OnMouseEnter", ""),
        VOID_CASE(OnMouseLeave, "OnMouseLeave", ""),
        VOID_CASE(OnChar, "OnChar", "65, 4294967295L", 65u, 4294967295u),
        VOID_CASE(OnImeChar, "OnImeChar", "2147483648L, 1", 2147483648u, 1u),
        VOID_CASE(OnKeyDown, "OnKeyDown", "13, -1", 13, -1),
        VOID_CASE(OnKeyUp, "OnKeyUp", "13, 0", 13, 0),
        VOID_CASE(OnMButtonDBClick, "OnMButtonDBClick", "3000000000L, -5, 6", 3000000000u, -5, 6),
        VOID_CASE(OnMButtonDown, "OnMButtonDown", "1, 5, 6", 1u, 5, 6),
        VOID_CASE(OnMButtonUp, "OnMButtonUp", "2, 5, -6", 2u, 5, -6),
        VOID_CASE(OnMouseWheel, "OnMouseWheel", "8, -120, 10, 20", 8u, short(-120), 10, 20),
        VALUE_CASE(OnSetCursor, "OnSetCursor", ""),
        VOID_CASE(OnMouseMove, "OnMouseMove", "100, 200", 100, 200),
        VOID_CASE(OnLButtonDBClick, "OnLButtonDBClick", "1, 2", 1, 2),
        VOID_CASE(OnLButtonDown, "OnLButtonDown", "-1, -2", -1, -2),
        VOID_CASE(OnLButtonUp, "OnLButtonUp", "1, 2", 1, 2),
        VOID_CASE(OnRButtonDBClick, "OnRButtonDBClick", "1, 2", 1, 2),
        VOID_CASE(OnRButtonDown, "OnRButtonDown", "3, 4", 3, 4),
        VOID_CASE(OnRButtonUp, "OnRButtonUp", "5, 6", 5, 6),
        VOID_CASE(OnPosChanged, "OnPosChanged", ""),
        VOID_CASE(OnCheck, "OnCheck", "1", 1),
        VOID_CASE(OnMatchMaxTextLength, "OnMatchMaxTextLength", ""),
        VOID_CASE(OnLClickNode, "OnLClickNode", "77", 77),
        VOID_CASE(OnLDBClickNode, "OnLDBClickNode", "78", 78),
        VOID_CASE(OnRClickNode, "OnRClickNode", "79", 79),
        VOID_CASE(OnRDBClickNode, "OnRDBClickNode", "80", 80),
    };
}

// The two messages of the common pattern, or an operation's own.
std::string NotFound(const Case& c) {
    // The texts are matched character for character, spacing included. Operations with their own
    // wording put one space before "Error", except OnHeld, which has two like the common form.
    const std::string op = c.op;
    if (op == "OnChildmsg")
        return " CWndPyHandler::OnChildmsg Error  Wid Not Found wid is 4999, cm is " +
               S(g_sender->GetWndID()) + " 1 -1  3 ";
    if (op == "OnHeld")
        return " CWndPyHandler::OnHeld  Error  Wid Not Found wid is 4999, xScreen is 5, yScreen is "
               "6 ";
    if (op == "OnResCreate")
        return " CWndPyHandler::OnResCreate Error  Wid Not Found wid is 4999, szResInfo is "
               "dlg.json ";
    if (op == "OnPreDestroy")
        return " CWndPyHandler::OnPreDestroy Error  Wid Not Found wid is 4999 ";
    // This operation is logged under a different name from the one it is called by, so the common
    // text cannot be built from c.op alone.
    const std::string name = op == "OnRClickNode" ? "m_pOnRClickNode" : op;
    return " CWndPyHandler::" + name + "  Error  Wid Not Found wid is 4999 ";
}

std::string CallFailed(const Case& c) {
    const std::string op = c.op;
    if (op == "OnChildmsg")
        return " CWndPyHandler::OnChildmsg Error  NULL == ret wid is 4000, cm is " +
               S(g_sender->GetWndID()) + " 1 -1  3 ";
    // Ends in two spaces, where the not-found text of the same operation ends in one.
    if (op == "OnHeld")
        return " CWndPyHandler::OnHeld  Error  NULL == ret wid is 4000, xScreen is 5, yScreen is 6 "
               " ";
    if (op == "OnResCreate")
        return " CWndPyHandler::OnResCreate Error  NULL == ret wid is 4000, szResInfo is dlg.json ";
    if (op == "OnPreDestroy") return " CWndPyHandler::OnPreDestroy Error  NULL == ret wid is 4000 ";
    const std::string name = op == "OnRClickNode" ? "m_pOnRClickNode" : op;
    return " CWndPyHandler::" + name + "  Error  NULL == ret wid is 4000 ";
}

// SetNextWndID comes before each creation so that the windows get 4000 and 4001, the ids the
// expectations rely on. Only the first is registered for events; the second serves purely as a
// message sender. The final import binds P and B for the Python snippets and Eval calls of the
// tests.
class Events : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qortest::ResetProxy();
        qortest::UseScriptRoot(qortest::Fixture("recording"));
        PyInintMoudleClass::Init();
        QorSim::SetNextWndID(kWid);
        wnd_ = CQorWndClass::CreateQorWndobject("CQorWnd");
        QorSim::SetNextWndID(kWid + 1);
        g_sender = CQorWndClass::CreateQorWndobject("CQorWnd");
        PyInintMoudleClass::RegisterProxyWnd(wnd_);
        qortest::RunPy(
            "import script.gameclient.gui.PyGUIProxy as P\n"
            "import script.gameclient.gui.PyWndBaseClass as B\n");
    }
    static void TearDownTestSuite() {
        qortest::ResetProxy();
        delete wnd_;
        delete g_sender;
    }
    void SetUp() override {
        qortest::RunPy("del P.calls[:]; P.answers.clear()");
        qortest::ClearLog();
    }
    // A Python error left pending would surface in some later, unrelated call, so each test must
    // end without one.
    void TearDown() override { EXPECT_FALSE(PyErr_Occurred()); }
    static CQorWnd* wnd_;
};
CQorWnd* Events::wnd_ = nullptr;

TEST_F(Events, EachScriptFunctionReceivesTheIdAndTheValues) {
    for (const Case& c : Cases()) {
        // Its arguments include a handle known only at run time, so it has a test of its own.
        if (std::string(c.op) == "OnChildmsg") continue;
        SCOPED_TRACE(c.op);
        qortest::RunPy("del P.calls[:]");
        c.fire(*GetPyHandler(), kWid);
        // A one-element tuple prints with a trailing comma, so an operation without values expects
        // [('OnCreate', (4000,))], while OnHeld expects [('OnHeld', (4000, 5, 6))].
        const std::string expected = "[('" + std::string(c.script) + "', (4000" +
                                     (c.args.empty() ? "," : ", " + c.args) + "))]";
        EXPECT_EQ(Eval("P.calls"), expected);
        EXPECT_TRUE(qortest::LogMessages().empty());
    }
}

TEST_F(Events, ChildMessageCarriesTheSenderAsA32BitHandle) {
    GetPyHandler()->OnChildmsg(kWid, CTRL_MSG{g_sender, 1u, 4294967295u, 3u});
    // First call, its argument tuple, second argument: the handle that follows the window id.
    const std::string handle = Eval("P.calls[0][1][1]");
    EXPECT_EQ(Eval("P.calls"), "[('OnChildMsg', (4000, " + handle + ", " + S(g_sender->GetWndID()) +
                                   ", 1, 4294967295L, 3))]");
    EXPECT_EQ(Eval("type(P.calls[0][1][1]).__name__"), "'int'");
    // Parsed wider than 32 bits so that an oversized handle fails the range check below instead of
    // throwing from the conversion.
    const long long value = std::stoll(handle);
    ASSERT_TRUE(value >= INT32_MIN && value <= INT32_MAX) << value;
    // The address itself where it fits, else what the table maps back to it.
    if constexpr (qorapi::kAddressIsHandle)
        EXPECT_EQ(value, int32_t(reinterpret_cast<intptr_t>(g_sender)));
    else
        EXPECT_EQ(qorapi::SenderHandles::Instance().Find(int32_t(value)), g_sender);
    // No sender: handle 0 and sender id 0, nothing read through a null pointer.
    qortest::RunPy("del P.calls[:]");
    GetPyHandler()->OnChildmsg(kWid, CTRL_MSG{nullptr, 9u, 8u, 7u});
    EXPECT_EQ(Eval("P.calls"), "[('OnChildMsg', (4000, 0, 0, 9, 8, 7))]");
}

TEST_F(Events, ResultsGoBackWithTheir32BitReading) {
    struct R {
        const char* answer;
        // The cursor result is true for any nonzero reading. None, text, floats and integers
        // outside the signed 32-bit range read as -1, hence true: 2**31 is one too large, while
        // -2**31 just fits.
        std::string command, cursor;
    } table[] = {
        {"7", "7", "true"},      {"0", "0", "false"},
        {"False", "0", "false"}, {"True", "1", "true"},
        {"None", "-1", "true"},  {"'x'", "-1", "true"},
        {"2**31", "-1", "true"}, {"-2**31", "-2147483648", "true"},
        {"7L", "7", "true"},     {"2**70", "-1", "true"},
        {"1.5", "-1", "true"},
    };
    for (const R& r : table) {
        SCOPED_TRACE(r.answer);
        qortest::RunPy(std::string("P.answers['OnCommand'] = P.answers['OnPreShowtMouseDesc'] = "
                                   "P.answers['OnSetCursor'] = ") +
                       r.answer);
        EXPECT_EQ(S(GetPyHandler()->OnCommand(kWid, 1, 2)), r.command);
        EXPECT_EQ(S(GetPyHandler()->OnPreShowtMouseDesc(kWid)), r.command);
        EXPECT_EQ(S(GetPyHandler()->OnSetCursor(kWid)), r.cursor);
        // A conversion that does not fit must not leave its Python error behind; it is not logged
        // either, as the check after the loop shows.
        EXPECT_FALSE(PyErr_Occurred());
    }
    EXPECT_TRUE(qortest::LogMessages().empty());
}

TEST_F(Events, DragAnswersThePositionTheScriptReturns) {
    const TPos a{1, 2}, b{3, 4};
    qortest::RunPy(
        "def _drag(w, x1, y1, x2, y2):\n"
        "    p = B.CreateNewPos(); p._x = x2 + 100; p._y = -y1; return p\n"
        "P.answers['OnDrag'] = _drag");
    // With a = (1, 2) and b = (3, 4), the script sets x to 3 + 100 and y to -2.
    EXPECT_EQ(S(GetPyHandler()->OnDrag(kWid, a, b)), "(103, -2)");
    qortest::RunPy("class _OnlyY(object): _y = 9\nP.answers['OnDrag'] = lambda *a: _OnlyY()");
    // Each coordinate is read separately: the missing _x becomes -1 and _y is still used.
    EXPECT_EQ(S(GetPyHandler()->OnDrag(kWid, a, b)), "(-1, 9)");
    qortest::RunPy(
        "class _Huge(object): _x = 2**40; _y = 'no'\nP.answers['OnDrag'] = lambda *a: _Huge()");
    // 2**40 does not fit 32 bits and 'no' is not a number, so both fall back to -1.
    EXPECT_EQ(S(GetPyHandler()->OnDrag(kWid, a, b)), "(-1, -1)");
    EXPECT_FALSE(PyErr_Occurred());
    EXPECT_EQ(S(GetPyHandler()->OnDrag(kUnknown, a, b)), "(3, 4)");  // the second, unchanged
}

TEST_F(Events, UnregisteredWindowIsLoggedAndNeverReachesTheScript) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.op);
        qortest::ClearLog();
        const std::string result = c.fire(*GetPyHandler(), kUnknown);
        const std::string op = c.op;
        if (op == "OnCommand" || op == "OnPreShowtMouseDesc") {
            EXPECT_EQ(result, "0");
        }
        if (op == "OnSetCursor") {
            EXPECT_EQ(result, "false");
        }
        const auto lines = qortest::LogLines();
        // Stops the test before lines[0] is read from an empty list.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].message, NotFound(c));
        // OnPreDestroy reports an unknown window one level lower than the others. When its script
        // function raises, it uses level 3 like the rest.
        EXPECT_EQ(int(lines[0].level), op == "OnPreDestroy" ? 2 : 3);
    }
    // The loop never clears the recordings, so this one check covers every case.
    EXPECT_EQ(Eval("P.calls"), "[]");
}

TEST_F(Events, RaisingScriptPrintsLogsAndGivesTheDefault) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.op);
        // An exception class as the answer makes the recording function raise it.
        qortest::RunPy(std::string("P.answers['") + c.script + "'] = ValueError");
        qortest::ClearLog();
        const std::string result = c.fire(*GetPyHandler(), kWid);
        EXPECT_FALSE(PyErr_Occurred());
        const std::string op = c.op;
        if (op == "OnCommand" || op == "OnPreShowtMouseDesc") {
            EXPECT_EQ(result, "0");
        }
        if (op == "OnSetCursor") {
            EXPECT_EQ(result, "false");
        }
        if (op == "OnDrag") {
            // A failed script gives (0, 0), unlike an unregistered window, where the second
            // position comes back unchanged.
            EXPECT_EQ(result, "(0, 0)");
        }
        const auto lines = qortest::LogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].message, CallFailed(c));
        EXPECT_EQ(int(lines[0].level), 3);
    }
}

TEST_F(Events, NodeExpandNeverCallsNorLogs) {
    GetPyHandler()->OnNodeExpand(kWid, 5);
    GetPyHandler()->OnNodeExpand(kUnknown, 5);
    EXPECT_EQ(Eval("P.calls"), "[]");
    EXPECT_TRUE(qortest::LogMessages().empty());
}

TEST_F(Events, NullResourceTextArrivesAsNone) {
    GetPyHandler()->OnResCreate(kWid, nullptr);
    EXPECT_EQ(Eval("P.calls"), "[('OnResCreate', (4000, None))]");
}

TEST_F(Events, ScriptMayDeleteTheEventsOwnWindow) {
    // The script's event function takes the window away from under the event.
    qortest::RunPy(
        "import PyWindowProxy\n"
        "_doomed = PyWindowProxy.PyNewWnd('CQorWnd')\n"
        "P.answers['OnLButtonDown'] = lambda w, x, y: PyWindowProxy.PyDeleteWnd(w)\n");
    // The script keeps the new window's id in _doomed, and the lambda deletes whichever window the
    // event names while the handler is still inside that call.
    const int doomed = std::stoi(Eval("_doomed"));
    ASSERT_NE(PyInintMoudleClass::GetQorWndByPyWndID(unsigned(doomed)), nullptr);
    GetPyHandler()->OnLButtonDown(doomed, 1, 2);
    EXPECT_EQ(PyInintMoudleClass::GetQorWndByPyWndID(unsigned(doomed)), nullptr);
    EXPECT_EQ(QorSim::FindWnd(doomed), nullptr);
    qortest::ClearLog();
    GetPyHandler()->OnLButtonUp(doomed, 1, 2);  // now simply not registered
    EXPECT_EQ(qortest::LogMessages().size(), 1u);
    EXPECT_FALSE(PyErr_Occurred());
}

TEST_F(Events, AnEventFromAnotherThreadReachesNoScript) {
    // A GUI that raised events on a thread of its own: none is delivered,
    // nothing of it is kept as in progress, and the end of a window it tells
    // still takes the window's id.
    qortest::RunPy(
        "import PyWindowProxy\n"
        "_far = PyWindowProxy.PyNewWnd('CQorWnd')\n");
    const int far = std::stoi(Eval("_far"));
    // OnPreDestroy goes to the spare window because, off the GUI thread, it removes the id from
    // the registry; kWid must stay registered for the delivery checked afterwards. Joining first
    // means the log and recordings are complete when read.
    std::thread([far] {
        for (const Case& c : Cases())
            c.fire(*GetPyHandler(), c.op == std::string("OnPreDestroy") ? far : kWid);
    }).join();
    EXPECT_EQ(Eval("P.calls"), "[]");
    const auto lines = qortest::LogLines();
    // One refusal per table entry, OnPreDestroy included. The first line belongs to OnCommand
    // because it heads the table.
    ASSERT_EQ(lines.size(), Cases().size());
    EXPECT_EQ(lines[0].message, " CWndPyHandler::OnCommand  ERROR  not the GUI thread wid is 4000");
    EXPECT_EQ(PyInintMoudleClass::GetQorWndByPyWndID(unsigned(far)), nullptr);
    // The GUI thread's own deliveries go on as before.
    GetPyHandler()->OnChildmsg(kWid, CTRL_MSG{g_sender, 1u, 2u, 3u});
    EXPECT_EQ(Eval("len(P.calls)"), "1");
    // Only the registration ended; the window object still exists and is released here.
    delete QorSim::FindWnd(far);
}

TEST_F(Events, EveryPathLeavesTheReferenceCountWhereItWas) {
    // A negative total means this interpreter does not count references, so there is nothing to
    // measure.
    if (qortest::TotalRefCount() < 0) GTEST_SKIP() << "needs the debug interpreter";
    // Takes each case through success, unknown window and raising script. Recordings and answers
    // are emptied at the end because the objects they hold would otherwise count as growth.
    auto all = [&] {
        for (const Case& c : Cases()) {
            qortest::RunPy("P.answers.clear()");
            c.fire(*GetPyHandler(), kWid);
            c.fire(*GetPyHandler(), kUnknown);
            qortest::RunPy(std::string("P.answers['") + c.script + "'] = ValueError");
            c.fire(*GetPyHandler(), kWid);
        }
        qortest::RunPy("del P.calls[:]; P.answers.clear()");
    };
    EXPECT_TRUE(qortest::RefCountStaysFlat(all));
}

}  // namespace
