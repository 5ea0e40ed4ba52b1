#include "qortest.h"

#include <cstdlib>

#include "QorGUIPyProxy.h"

namespace qortest {

void StartPython() {
    if (Py_IsInitialized()) return;
    QorCommon::QorLogSetCapture(true);
    QorCommon::QorLogSetEcho(false);
    setenv("QORGUI_LAYOUT_DIR", QOR_SCRIPT_ROOT "/samples/layouts", 0);
    Py_Initialize();
    RunPy("import sys; sys.path.insert(0, '" QOR_SCRIPT_ROOT "')");
    PyInintMoudleClass::InitGlobalPyWindowMoudle();
    PyInintMoudleClass::InitIOHook();
}

bool RunPy(const std::string& code) { return PyRun_SimpleString(code.c_str()) == 0; }

std::vector<std::string> LogMessages() {
    std::vector<std::string> out;
    for (const auto& l : QorCommon::QorLogCaptured()) out.push_back(l.message);
    return out;
}

std::vector<QorCommon::LogLine> LogLines() { return QorCommon::QorLogCaptured(); }

void ClearLog() { QorCommon::QorLogClearCaptured(); }

}  // namespace qortest
