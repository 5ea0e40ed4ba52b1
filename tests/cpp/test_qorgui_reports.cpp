// The GUI's own failure reports and the log's hooks for a host: reports go
// to their own channel and never into the log; the origin a host gives a
// line shows in the echoed line and never in its message.

#include <gtest/gtest.h>
#include <filesystem>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qortest.h"
#include "QorCommon/QorLog.h"
#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"

namespace {

// Loads broken layouts, asks for unknown window classes and writes log lines, then compares the
// exact text that comes back. The fixture empties the fault list, the heard texts and the log
// capture before each test, so the tests can assert exact counts. The layout tests look at a fault
// twice, in QorSim::Faults() and in what the listener collected, and the two must agree. The
// listeners are free functions, so they collect into vectors at namespace level.
std::vector<std::string> g_heard;
void Hear(const std::string& text) {
    g_heard.push_back(text);
}

class Reports : public ::testing::Test {
protected:
    void SetUp() override {
        QorSim::ClearFaults();
        QorSim::SetFaultListener(Hear);
        g_heard.clear();
        QorCommon::QorLogSetCapture(true);
        QorCommon::QorLogClearCaptured();
        folder_ = qortest::MakeTempDir("qor_reports_");
    }
    // The listener goes first, so nothing later lands in g_heard. The file must go before the
    // folder, because std::filesystem::remove takes a directory only when it is empty and throws
    // otherwise. A test that wrote no file is fine: std::remove then just returns an error, which
    // is ignored.
    void TearDown() override {
        QorSim::SetFaultListener(nullptr);
        QorSim::ClearFaults();
        std::remove((folder_ + "/f.json").c_str());
        std::filesystem::remove(folder_);
    }
    // Each call overwrites the same f.json, so only the latest text is on disk. The temporary
    // stream closes at the end of its statement, so the text is written out before the path is
    // returned.
    std::string File(const std::string& text) {
        const std::string path = folder_ + "/f.json";
        std::ofstream(path) << text;
        return path;
    }
    std::string folder_;
};

TEST_F(Reports, EachLayoutFailureSaysWhyOnTheGuisChannel) {
    struct Row {
        std::string text;
        std::string says;
    } rows[] = {
        {"", "cannot be opened"},  // no file written: see below
        {"{ \"class\": ", "is no JSON: "},
        {"[1, 2]", "is refused: the top window is no JSON object"},
        {R"({"children": [{}, {"class": "CNope"}]})",
         "is refused: children[1] names the unknown window class \"CNope\""},
        {R"({"children": [{"children": [{"rect": [1, 2, 3]}]}]})",
         "is refused: children[0].children[0] has a \"rect\" that is not four integers"},
        {R"({"style": "bold"})",
         "is refused: the top window has a \"style\" that is no 32-bit number"},
    };
    for (const Row& row : rows) {
        QorSim::ClearFaults();
        g_heard.clear();
        const std::string path = row.text.empty() ? folder_ + "/missing.json" : File(row.text);
        CQorWnd* w = CQorWndClass::CreateQorWndobject("CQorWnd");
        EXPECT_EQ(0, w->Create(path.c_str(), nullptr)) << row.says;
        // Deleted ahead of the ASSERT below, which returns from the test on failure and would leak
        // the window.
        delete w;
        ASSERT_EQ(1u, QorSim::Faults().size()) << row.says;
        const std::string fault = QorSim::Faults()[0];
        // Position 0 means the fault starts with the file's name; the reason may stand anywhere
        // after it, as the JSON reader adds its own words.
        EXPECT_EQ(0u, fault.find("layout file \"" + path + "\" ")) << fault;
        EXPECT_NE(std::string::npos, fault.find(row.says)) << fault;
        EXPECT_EQ(std::vector<std::string>{fault}, g_heard);
    }
    // The capture is not emptied between rows, so one check covers them all.
    EXPECT_TRUE(QorCommon::QorLogCaptured().empty()) << "the GUI logs nothing";
}

TEST_F(Reports, WhatTheJsonReaderOrTheFileRefusesIsReportedToo) {
    // Refusals from below the layout's own checks: a number no double holds
    // (well-formed JSON), and a folder named for the file. Each is reported
    // once, naming the file, by every way of loading a layout.
    struct Row {
        std::string text;  // empty: the folder itself is named
        std::string says;
    } rows[] = {
        {R"({"rect": [0, 0, 10, 1e400]})", "is refused: "},
        {R"({"show": -1e400})", "is refused: "},
        {R"({"children": [{"text": "a", "style": 1e999}]})", "is refused: "},
        {"", "is a folder, not a file"},
    };
    for (const Row& row : rows) {
        const std::string path = row.text.empty() ? folder_ : File(row.text);
        using Load = std::function<int(CQorWnd&)>;
        // The loaders hold path by reference, so they are built anew for each row.
        const Load loads[] = {
            [&](CQorWnd& w) { return w.Create(path.c_str(), nullptr); },
            [&](CQorWnd& w) { return w.CreateWnd("", 0, 0, 1, 1, 0, nullptr, path.c_str(), 0, 0); },
            [&](CQorWnd& w) { return w.ReCreateRes(path.c_str()); },
        };
        for (const Load& load : loads) {
            QorSim::ClearFaults();
            g_heard.clear();
            std::unique_ptr<CQorWnd> w(CQorWndClass::CreateQorWndobject("CQorWnd"));
            EXPECT_EQ(0, load(*w)) << row.says;
            // The third row's text has a child, so this also shows that a refused layout leaves no
            // half-built children.
            EXPECT_TRUE(w->GetChildren().empty());
            ASSERT_EQ(1u, QorSim::Faults().size()) << row.says << " " << row.text;
            const std::string fault = QorSim::Faults()[0];
            EXPECT_EQ(0u, fault.find("layout file \"" + path + "\" " + row.says)) << fault;
            EXPECT_EQ(std::vector<std::string>{fault}, g_heard);
        }
    }
    // The folder row is last, so the fault still held is the one from its final load.
    EXPECT_NE(std::string::npos, QorSim::Faults()[0].find(folder_)) << "the folder named";
}

TEST_F(Reports, AnUnknownClassIsReportedAndTheChannelKeepsTheLatest) {
    EXPECT_EQ(nullptr, CQorWndClass::CreateQorWndobject("CNope"));
    EXPECT_EQ(nullptr, CQorWndClass::CreateQorWndobject(nullptr));
    ASSERT_EQ(2u, QorSim::Faults().size());
    EXPECT_EQ("unknown window class \"CNope\"", QorSim::Faults()[0]);
    // With the two faults above, kMaxFaults + 7 are reported and kMaxFaults kept. The last k is
    // kMaxFaults + 4, the number expected in the newest name.
    for (size_t k = 0; k < QorSim::kMaxFaults + 5; ++k)
        CQorWndClass::CreateQorWndobject(("C" + std::to_string(k)).c_str());
    const auto faults = QorSim::Faults();
    ASSERT_EQ(QorSim::kMaxFaults, faults.size());
    EXPECT_EQ("unknown window class \"C" + std::to_string(QorSim::kMaxFaults + 4) + "\"",
              faults.back());
    EXPECT_TRUE(QorCommon::QorLogCaptured().empty());
}

std::string Here() {
    return "script.py:7";
}
std::vector<QorCommon::LogLine> g_lines;
void Listen(const QorCommon::LogLine& line) {
    g_lines.push_back(line);
}

TEST_F(Reports, TheOriginShowsInTheEchoedLineAndNeverInTheMessage) {
    // A writable array, since mkstemp replaces the X's in place.
    char name[] = "/tmp/qor_log_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    QorCommon::QorLogSetFile(name);
    QorCommon::QorLogSetEcho(true);
    QorCommon::QorLogSetOrigin(Here);
    QorCommon::QorLogSetListener(Listen);
    g_lines.clear();
    QorCommon::QorLog(3, " Py%s  ERROR  id is %d ", "Thing", 5);
    // Dropped between the two lines, so the second is echoed as "[2] plain" with no origin.
    QorCommon::QorLogSetOrigin(nullptr);
    QorCommon::QorLog(2, "plain");
    QorCommon::QorLogSetListener(nullptr);
    QorCommon::QorLogSetFile(nullptr);

    std::ifstream in(name);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(name);
    // Two spaces follow "7:", one from the separator and one that opens the message itself.
    EXPECT_EQ("[3] script.py:7:  PyThing  ERROR  id is 5 \n[2] plain\n", text);
    const auto& captured = QorCommon::QorLogCaptured();
    ASSERT_EQ(2u, captured.size());
    EXPECT_EQ(" PyThing  ERROR  id is 5 ", captured[0].message);
    EXPECT_EQ("script.py:7", captured[0].origin);
    ASSERT_EQ(2u, g_lines.size());
    EXPECT_EQ(" PyThing  ERROR  id is 5 ", g_lines[0].message);
    EXPECT_EQ("", g_lines[1].origin);
}

}  // namespace
