// Faults of the scripts the client binds to: the ones that stop it at
// start-up say why (the log line and the Python error, both in the output),
// and script modules that fail at every event never stop it: each failure
// is one error report and one log line.
//
// The script roots are written at test time: each is the contract module
// with one thing broken.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CWndPyHandler.h"
#include "PyWndRegistry.h"
#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"
#include "QorGUIPyProxy.h"
#include "ScriptBinding.h"
#include "qortest.h"

namespace {

using namespace qorapi;

namespace fs = std::filesystem;

// The names the binding fetches from the event module, then the one the
// diagnostics look up, then the two factories of the base module.
const std::vector<std::string> kEventNames = {
    "OnPreDestroy",     "OnChildMsg",       "OnHeld",           "OnDrag",
    "OnActive",         "OnCreate",         "OnResCreate",      "OnChildCreate",
    "OnParentWndMoved", "OnWndMoved",       "OnWndShow",        "OnPreShowtMouseDesc",
    "OnDestroyed",      "OnSetWindowRect",  "OnCommand",        "OnMouseEnter",
    "OnMouseLeave",     "OnLButtonDown",    "OnLButtonDBClick", "OnMouseMove",
    "OnKeyDown",        "OnChar",           "OnImeChar",        "OnKeyUp",
    "OnLButtonUp",      "OnMButtonDBClick", "OnMButtonDown",    "OnMButtonUp",
    "OnMouseWheel",     "OnRButtonDBClick", "OnRButtonDown",    "OnRButtonUp",
    "OnSetCursor",      "OnPosChanged",     "OnCheck",          "OnMatchMaxTextLength",
    "OnNodeExpand",     "OnLClickNode",     "OnLDBClickNode",   "OnRClickNode",
    "OnRDBClickNode",   "CheckWndListLen",  "SetPyRootWnd",
};
const std::vector<std::string> kFactoryNames = {"CreateNewPos", "CreateNewRECT"};

std::string PyList(const std::vector<std::string>& names, const std::string& skip) {
    std::string out = "[";
    for (const auto& n : names)
        if (n != skip) out += "'" + n + "', ";
    return out + "]";
}

// An event module whose every contract function is made by `make`, a Python
// expression of `name` (the default records nothing and answers None).
std::string EventModule(const std::string& skip = "",
                        const std::string& make = "lambda *args: None") {
    return "def _make(name):\n"
           "    return " +
           make +
           "\n"
           "for _n in " +
           PyList(kEventNames, skip) +
           " + ['GetWndList']:\n"
           "    globals()[_n] = _make(_n)\n";
}

std::string BaseModule(const std::string& skip = "") {
    return "class _Obj(object):\n"
           "    pass\n"
           "for _n in " +
           PyList(kFactoryNames, skip) +
           ":\n"
           "    globals()[_n] = _Obj\n";
}

// Where the script roots of one run go. A death test's child process makes
// its own and never cleans up, so each is made inside the folder the parent
// made (the child inherits its name) and goes with it.
constexpr const char* kRootsVariable = "QOR_FAULTS_ROOTS";

class RootsFolder {
public:
    RootsFolder() {
        if (std::getenv(kRootsVariable)) return;  // a death test's child
        m_own = qortest::MakeTempDir("qorfaults-");
        qortest::SetEnv(kRootsVariable, m_own);
    }
    ~RootsFolder() {
        if (m_own.empty()) return;
        std::error_code ec;
        fs::remove_all(m_own, ec);
        qortest::UnsetEnv(kRootsVariable);
    }
    RootsFolder(const RootsFolder&) = delete;
    RootsFolder& operator=(const RootsFolder&) = delete;

private:
    std::string m_own;
};

// A script root of its own: the two modules as given, or absent (null).
class ScriptRoot {
public:
    ScriptRoot(const char* proxy, const char* base) {
        m_dir = qortest::MakeTempDir("root-", std::getenv(kRootsVariable));
        const fs::path gui = fs::path(m_dir) / "script" / "gameclient" / "gui";
        fs::create_directories(gui);
        Write(fs::path(m_dir) / "script" / "__init__.py", "");
        Write(fs::path(m_dir) / "script" / "gameclient" / "__init__.py", "");
        Write(gui / "__init__.py", "");
        if (proxy) Write(gui / "PyGUIProxy.py", proxy);
        if (base) Write(gui / "PyWndBaseClass.py", base);
    }
    ScriptRoot(const ScriptRoot&) = delete;
    ScriptRoot& operator=(const ScriptRoot&) = delete;
    const std::string& dir() const { return m_dir; }

private:
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path) << text;
    }
    std::string m_dir;
};

class Faults : public ::testing::Test {
protected:
    void SetUp() override {
        qortest::StartPython();  // before a death statement turns the log's echo on
        qortest::ResetProxy();
        qortest::ClearLog();
    }
    void TearDown() override {
        qortest::ResetProxy();
        qortest::UseScriptRoot(QOR_SCRIPT_ROOT);
    }
    RootsFolder m_roots;
};

// Inside a death statement: what the Python streams print (standard output)
// and the log lines both go where the death test reads them.
void OutputToStderr() {
    qortest::StdoutToStderr();
}

struct StartFault {
    const char* what;
    std::string proxy;   // the event module's source; empty: no such file
    std::string base;    // the base module's source; empty: no such file
    const char* output;  // what the stopped process printed, in order
};

TEST_F(Faults, ABrokenScriptModuleStopsTheBindingWithTheLogLineAndThePythonError) {
    const std::string event = EventModule(), base = BaseModule();
    const std::vector<StartFault> faults = {
        {"no event module", "", base,
         "file_name = script\\.gameclient\\.gui\\.PyGUIProxy(.|\n)*"
         "ImportError: No module named PyGUIProxy"},
        {"an event module that does not compile", "def broken(:\n", base,
         "file_name = script\\.gameclient\\.gui\\.PyGUIProxy(.|\n)*SyntaxError"},
        {"an event module whose import fails at run time", "x = 1 / 0\n" + event, base,
         "file_name = script\\.gameclient\\.gui\\.PyGUIProxy(.|\n)*ZeroDivisionError"},
        {"an event module that imports what is not there", "import no_such_helper\n" + event, base,
         "file_name = script\\.gameclient\\.gui\\.PyGUIProxy(.|\n)*"
         "ImportError: No module named no_such_helper"},
        {"no base module", event, "",
         "file_name = script\\.gameclient\\.gui\\.PyWndBaseClass(.|\n)*"
         "ImportError: No module named PyWndBaseClass"},
        {"a base module that raises", event, "raise RuntimeError('the base module is broken')\n",
         "file_name = script\\.gameclient\\.gui\\.PyWndBaseClass(.|\n)*"
         "RuntimeError: the base module is broken"},
    };
    for (const StartFault& f : faults) {
        SCOPED_TRACE(f.what);
        ScriptRoot root(f.proxy.empty() ? nullptr : f.proxy.c_str(),
                        f.base.empty() ? nullptr : f.base.c_str());
        EXPECT_DEATH(
            {
                OutputToStderr();
                qortest::UseScriptRoot(root.dir());
                PyInintMoudleClass::Init();
            },
            qortest::Says(f.output));
    }
}

TEST_F(Faults, EachMissingContractFunctionStopsTheBindingSilently) {
    // A missing name raises no Python error: nothing to print, no log line.
    std::vector<std::pair<std::string, std::string>> roots;  // (event, base) module sources
    for (const auto& name : kEventNames) roots.emplace_back(EventModule(name), BaseModule());
    for (const auto& name : kFactoryNames) roots.emplace_back(EventModule(), BaseModule(name));
    for (size_t k = 0; k < roots.size(); ++k) {
        const std::string& name =
            k < kEventNames.size() ? kEventNames[k] : kFactoryNames[k - kEventNames.size()];
        SCOPED_TRACE(name);
        ScriptRoot root(roots[k].first.c_str(), roots[k].second.c_str());
        EXPECT_EXIT(
            {
                OutputToStderr();
                qortest::UseScriptRoot(root.dir());
                PyInintMoudleClass::Init();
                std::fprintf(stderr, "bound without %s\n", name.c_str());
                std::exit(0);
            },
            qortest::Aborted(), qortest::Says("^$"));
    }
}

TEST_F(Faults, ARootReportThatFailsStopsWithThePythonError) {
    struct Case {
        const char* what;
        const char* make;  // SetPyRootWnd, as an expression of `name`
        const char* output;
    };
    const std::vector<Case> cases = {
        {"not callable", "None", "TypeError: 'NoneType' object is not callable"},
        {"takes no argument", "lambda: None", "TypeError: <lambda>\\(\\) takes no arguments"},
        {"raises with a message", "(lambda wid: [][wid])", "IndexError: list index out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string event = EventModule() + "SetPyRootWnd = " + c.make + "\n";
        const std::string base = BaseModule();
        ScriptRoot root(event.c_str(), base.c_str());
        EXPECT_DEATH(
            {
                OutputToStderr();
                qortest::UseScriptRoot(root.dir());
                PyInintMoudleClass::Init();
                QorSim::SetNextWndID(7100);
                PyInintMoudleClass::SetRootWnd(CQorWndClass::CreateQorWndobject("CQorWnd"));
                std::fprintf(stderr, "rooted\n");
            },
            qortest::Says(c.output));
    }
}

// ---- script modules that fail at every event ----

CQorWnd* g_sender = nullptr;

struct EventCall {
    const char* op;
    const char* script;  // the script function it calls
    std::function<void(CWndPyHandler&, int)> fire;
};

#define EV(OP, SCRIPT, ...)                                                         \
    EventCall {                                                                     \
#OP, SCRIPT, [](CWndPyHandler & h, int w) { (void)h.OP(w, ##__VA_ARGS__); } \
    }

std::vector<EventCall> DispatchedEvents() {
    return {
        EV(OnCommand, "OnCommand", 1, 2),
        EventCall{"OnChildmsg", "OnChildMsg",
                  [](CWndPyHandler& h, int w) {
                      h.OnChildmsg(w, CTRL_MSG{g_sender, 1, 2, 3});
                  }},
        EV(OnHeld, "OnHeld", 1, 2),
        EV(OnDrag, "OnDrag", TPos{1, 2}, TPos{3, 4}),
        EV(OnActive, "OnActive", true),
        EV(OnCreate, "OnCreate"),
        EV(OnResCreate, "OnResCreate", "res.json"),
        EV(OnChildCreate, "OnChildCreate"),
        EV(OnParentWndMoved, "OnParentWndMoved", 1, 2),
        EV(OnWndMoved, "OnWndMoved", 1, 2),
        EV(OnWndShow, "OnWndShow", false),
        EV(OnPreShowtMouseDesc, "OnPreShowtMouseDesc"),
        EV(OnPreDestroy, "OnPreDestroy"),
        EV(OnDestroyed, "OnDestroyed"),
        EV(OnSetWindowRect, "OnSetWindowRect"),
        EV(OnMouseEnter, "OnMouseEnter"),
        EV(OnMouseLeave, "OnMouseLeave"),
        EV(OnChar, "OnChar", 65u, 4294967295u),
        EV(OnImeChar, "OnImeChar", 65u, 0u),
        EV(OnKeyDown, "OnKeyDown", 13, 0),
        EV(OnKeyUp, "OnKeyUp", 13, 0),
        EV(OnMButtonDBClick, "OnMButtonDBClick", 1u, 2, 3),
        EV(OnMButtonDown, "OnMButtonDown", 1u, 2, 3),
        EV(OnMButtonUp, "OnMButtonUp", 1u, 2, 3),
        EV(OnMouseWheel, "OnMouseWheel", 0u, short(-120), 2, 3),
        EV(OnSetCursor, "OnSetCursor"),
        EV(OnMouseMove, "OnMouseMove", 1, 2),
        EV(OnLButtonDBClick, "OnLButtonDBClick", 1, 2),
        EV(OnLButtonDown, "OnLButtonDown", 1, 2),
        EV(OnLButtonUp, "OnLButtonUp", 1, 2),
        EV(OnRButtonDBClick, "OnRButtonDBClick", 1, 2),
        EV(OnRButtonDown, "OnRButtonDown", 1, 2),
        EV(OnRButtonUp, "OnRButtonUp", 1, 2),
        EV(OnPosChanged, "OnPosChanged"),
        EV(OnCheck, "OnCheck", 1),
        EV(OnMatchMaxTextLength, "OnMatchMaxTextLength"),
        EV(OnLClickNode, "OnLClickNode", 5),
        EV(OnLDBClickNode, "OnLDBClickNode", 5),
        EV(OnRClickNode, "OnRClickNode", 5),
        EV(OnRDBClickNode, "OnRDBClickNode", 5),
    };
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// What one event printed to the process's standard output.
std::string Printed(const std::function<void()>& fire) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    fire();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

TEST_F(Faults, AScriptModuleFailingAtEveryEventKeepsTheClientRunning) {
    struct Kind {
        const char* what;
        const char* make;   // every event function, as an expression of `name`
        const char* error;  // the error's report, {} for the function's name
        size_t frames;      // traceback headers: a call that never ran a frame has none
    };
    const std::vector<Kind> kinds = {
        {"raising", "lambda *args: (_ for _ in ()).throw(RuntimeError(name + ' refuses'))",
         "RuntimeError: {} refuses", 1},
        {"not callable", "None", "TypeError: 'NoneType' object is not callable", 0},
        {"of the wrong arity", "lambda: None", "TypeError: <lambda>() takes no arguments", 0},
    };
    constexpr int kRounds = 20;  // a client that keeps going, event after event
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const std::string event = EventModule("", kind.make), base = BaseModule();
        ScriptRoot root(event.c_str(), base.c_str());
        qortest::UseScriptRoot(root.dir());
        PyInintMoudleClass::Init();
        ASSERT_TRUE(ScriptBinding::IsBound());
        QorSim::SetNextWndID(7200);
        std::unique_ptr<CQorWnd> wnd(CQorWndClass::CreateQorWndobject("CQorWnd"));
        std::unique_ptr<CQorWnd> sender(CQorWndClass::CreateQorWndobject("CQorWnd"));
        g_sender = sender.get();
        PyInintMoudleClass::RegisterProxyWnd(wnd.get());
        const int wid = wnd->GetWndID();
        for (int round = 0; round < kRounds; ++round) {
            for (const EventCall& e : DispatchedEvents()) {
                SCOPED_TRACE(e.op);
                qortest::ClearLog();
                const std::string out = Printed([&] { e.fire(*GetPyHandler(), wid); });
                EXPECT_FALSE(PyErr_Occurred());
                std::string error = kind.error;
                if (error.find("{}") != std::string::npos)
                    error.replace(error.find("{}"), 2, e.script);
                EXPECT_EQ(Count(out, "Traceback (most recent call last)"), kind.frames) << out;
                EXPECT_EQ(Count(out, error), 1u) << out;
                const auto lines = qortest::LogLines();
                ASSERT_EQ(lines.size(), 1u);
                EXPECT_NE(lines[0].message.find("NULL == ret"), std::string::npos)
                    << lines[0].message;
                EXPECT_EQ(int(lines[0].level), 3);
                if (round > 0) continue;
                // The same event for a window nobody registered: a log line, no print.
                qortest::ClearLog();
                EXPECT_EQ(Printed([&] { e.fire(*GetPyHandler(), wid + 1000); }), "");
                EXPECT_EQ(qortest::LogLines().size(), 1u);
            }
            // Never called, never printed, never logged.
            qortest::ClearLog();
            EXPECT_EQ(Printed([&] { GetPyHandler()->OnNodeExpand(wid, 5); }), "");
            EXPECT_TRUE(qortest::LogLines().empty());
        }
        PyInintMoudleClass::UnRegisterProxyWnd(unsigned(wid));
        g_sender = nullptr;
        qortest::ResetProxy();
    }
}

}  // namespace
