#pragma once
// The one script handler: receives every event of the windows that carry it
// and hands each to its function of script.gameclient.gui.PyGUIProxy. Its
// operations are declared from their records in ScriptEvents.def. Above the
// binding and what is in progress; the script road and the entry points
// above it.

#include <Python.h>

#include "QorGUI/IQorGUIScriptHandler.h"

// QOR_EVENT_EACH(F, values...): F(value) for each of up to five values of a
// record's PARAMETERS; F(v) pastes its own prefix onto v, so F##_ (no value)
// and F##_QOR_EVENT_END (the padding) expand to nothing. The values pass
// through QOR_EVENT_EXPAND: MSVC's traditional preprocessor hands a
// forwarded __VA_ARGS__ on as one argument, and splits it only when the
// result is scanned again.
#define QOR_EVENT_EXPAND(x) x
#define QOR_EVENT_EACH(F, ...)                                                                     \
    QOR_EVENT_EXPAND(QOR_EVENT_EACH_I(F, __VA_ARGS__, QOR_EVENT_END, QOR_EVENT_END, QOR_EVENT_END, \
                                      QOR_EVENT_END, ))
#define QOR_EVENT_EACH_I(F, a, b, c, d, e, ...) F(a) F(b) F(c) F(d) F(e)

// A value as the operation's parameter, after `int wid`.
#define QOR_EVENT_PARAM(v) QOR_EVENT_PARAM_##v
#define QOR_EVENT_PARAM_
#define QOR_EVENT_PARAM_QOR_EVENT_END
#define QOR_EVENT_PARAM_AS_INT(n) , int n
#define QOR_EVENT_PARAM_BOOL_AS_INT(n) , bool n
#define QOR_EVENT_PARAM_SHORT_AS_INT(n) , short n
#define QOR_EVENT_PARAM_AS_U32(n) , unsigned int n
#define QOR_EVENT_PARAM_AS_TEXT(n) , const char* n
#define QOR_EVENT_PARAM_NODE(n) , int n
#define QOR_EVENT_PARAM_MSG(n) , const CTRL_MSG& n
#define QOR_EVENT_PARAM_POS(n) , const TPos& n

class CWndPyHandler final : public IQorGUIScriptHandler {
public:
    CWndPyHandler() = default;

    void Release() override;

    PyObject* GetPyWndList();  // new reference, or null
    void PrintWndList();

    // Every operation of IQorGUIScriptHandler after Release, one a record.
    // The interface fixes their slots; the records keep the binding's order.
#define QOR_EVENT(OP, SCRIPT, SIGNATURE, FORMAT, VALUES, NOT_FOUND, FAILED, LEVEL, HOW, RESULT, \
                  ...)                                                                          \
    RESULT OP(int wid QOR_EVENT_EACH(QOR_EVENT_PARAM, __VA_ARGS__)) override;
#include "ScriptEvents.def"

private:
    ~CWndPyHandler() = default;
    static void ForgetGoing(int wid);
};

namespace qorapi {

CWndPyHandler* GetPyHandler();       // creates the handler on first use
CWndPyHandler* ExistingPyHandler();  // null when there is none
void ForgetPyHandler();              // after Release: the next GetPyHandler makes a new one

}  // namespace qorapi
