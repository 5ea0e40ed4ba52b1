// The frame's steps out of line: the answers for a failure, and the reports
// of a call from another thread and of arguments that do not parse.

#include "RowFrame.h"

namespace qorapi {

PyObject* Answer(Ans a) {
    switch (a) {
        case Ans::BadArgs:
            return Long(PYRET_BAD_ARGS);
        case Ans::NotFound:
            return Long(PYRET_WND_NOT_FOUND);
        case Ans::Zero:
            return Zero();
        case Ans::None:
        case Ans::InBody:  // never asked for: such a body answers for itself
            break;
    }
    return None();
}

void FetchPyErrorText(std::string& text) {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    if (value && PyString_Check(value)) text = PyString_AsString(value);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
}

PyObject* RefuseThread(const RowText& text, Ans answer) {
    QorCommon::QorLog(3, " %s  ERROR  not the GUI thread", text.name);
    return Answer(answer);
}

void ReportParseFailure(const RowText& text, const char* file, int line) {
    std::string error;
    FetchPyErrorText(error);
    if (text.parseOwn)
        QorCommon::QorLog(3, text.parseOwn, error.c_str());
    else
        QorCommon::QorLog(3, " %s  %d Line PyArg_ParseTuple ERROR is %s", file, line,
                          error.c_str());
    PyErr_Clear();
}

}  // namespace qorapi
