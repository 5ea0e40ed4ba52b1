// A tiny game client: starts Python, wires the proxy up in the order the
// entry points ask for, registers one window, lets a script read it through
// "PyWindowProxy", and takes it all down.
//
//   tinyhost [SCRIPT_DIR]   (default: the installed package's script folder)

#include <Python.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "QorGUI/QorWnd.h"
#include "QorGUIPyProxy.h"

int main(int argc, char** argv) {
    const std::string scripts = argc > 1 ? argv[1] : QOR_PACKAGE_SCRIPT_DIR;
    Py_Initialize();
    PyRun_SimpleString(("import sys; sys.path.insert(0, '" + scripts + "')").c_str());

    PyInintMoudleClass::InitGlobalPyWindowMoudle();
    PyInintMoudleClass::InitIOHook();
    PyInintMoudleClass::Init();
    CQorWnd* root = CQorWndClass::CreateQorWndobject("CQorWnd");
    PyInintMoudleClass::SetRootWnd(root);

    CQorWnd* button = CQorWndClass::CreateQorWndobject("CQorWnd");
    button->SetQorWndText("OK");
    PyInintMoudleClass::RegisterProxyWnd(button);
    const std::string id = std::to_string(button->GetWndID());
    const bool found = PyInintMoudleClass::GetQorWndByPyWndID(button->GetWndID()) == button;

    // The script's print travels through the module "game" to our stdout.
    const int rc = PyRun_SimpleString(("import PyWindowProxy\n"
                                       "print 'tinyhost: window %d says %r' % (" +
                                       id + ", PyWindowProxy.PyGetQorWndText(" + id + "))\n")
                                          .c_str());
    std::fflush(stdout);
    PyInintMoudleClass::PrintWndNum();
    std::cout << std::endl;

    PyInintMoudleClass::Finit();
    delete button;
    delete root;
    Py_Finalize();
    if (rc != 0 || !found) {
        std::cout << "tinyhost: failed" << std::endl;
        return 1;
    }
    std::cout << "tinyhost: ok" << std::endl;
    return 0;
}
