// Start-up and shut-down: binding the handler to the script modules, the
// root window, and the faults that stop the client.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CWndPyHandler.h"
#include "PyCompat.h"
#include "PyWndRegistry.h"
#include "QorGUI/QorSim.h"
#include "QorGUI/QorWnd.h"
#include "QorGUIPyProxy.h"
#include "ScriptBinding.h"
#include "ScriptObjects.h"
#include "qortest.h"

namespace {

using namespace qorapi;

using qortest::Eval;
using qortest::Fixture;

// Each test starts with no binding, the recording scripts first on the path and an empty log, and
// calls Init itself when it needs it. The module is imported as P into __main__, where Eval and
// RunPy find it. Init then binds that same module from sys.modules, so P.calls shows what the
// binding called.
class Binding : public ::testing::Test {
protected:
    void SetUp() override {
        qortest::ResetProxy();
        qortest::UseScriptRoot(Fixture("recording"));
        // The list is emptied in place, so the module's functions go on recording into the one
        // that P.calls reads.
        qortest::RunPy("import script.gameclient.gui.PyGUIProxy as P; del P.calls[:]");
        // The log is cleared last, so that a test asserting an empty log does not count messages
        // from the set-up.
        qortest::ClearLog();
    }
    void TearDown() override { qortest::ResetProxy(); }
};

// Inside a death statement: the log lines and what the process prints to
// standard output (the redirected Python streams) go where the death test
// reads them.
using qortest::StdoutToStderr;

// Asking for the handler creates it but binds nothing: until Init, the lookups of modules,
// functions and factories answer null.
TEST_F(Binding, HandlerIsMadeUnboundAndOnce) {
    CWndPyHandler* h = GetPyHandler();
    EXPECT_EQ(GetPyHandler(), h);
    EXPECT_FALSE(ScriptBinding::IsBound());
    EXPECT_EQ(ScriptBinding::GUIProxyModule(), nullptr);
    EXPECT_EQ(ScriptBinding::Bound(ScriptBinding::Fn::OnPreDestroy), nullptr);
    EXPECT_EQ(ScriptBinding::Bound(ScriptBinding::Fn::SetPyRootWnd), nullptr);
    EXPECT_EQ(ScriptBinding::RectFactory(), nullptr);
}

TEST_F(Binding, InitBindsEveryNameAndASecondInitChangesNothing) {
    PyInintMoudleClass::Init();
    CWndPyHandler* h = GetPyHandler();
    ASSERT_TRUE(ScriptBinding::IsBound());
    EXPECT_NE(ScriptBinding::Bound(ScriptBinding::Fn::OnRDBClickNode), nullptr);
    EXPECT_NE(ScriptBinding::Bound(ScriptBinding::Fn::CheckWndListLen), nullptr);
    EXPECT_NE(ScriptBinding::PosFactory(), nullptr);
    PyWndRegistry* r = PyWndRegistry::Existing();
    ASSERT_NE(r, nullptr);
    PyObject* module = ScriptBinding::GUIProxyModule();
    // The reference count shows what the pointers cannot: a second import would find the same
    // module but hold one more reference to it.
    const Py_ssize_t refs = Py_REFCNT(module);
    PyInintMoudleClass::Init();
    EXPECT_EQ(GetPyHandler(), h);
    EXPECT_EQ(PyWndRegistry::Existing(), r);
    EXPECT_EQ(Py_REFCNT(module), refs);  // imported nothing again
}

TEST_F(Binding, FinitThenInitBindsAfreshWithAnEmptyRegistry) {
    PyInintMoudleClass::Init();
    // The id is fixed beforehand so that the lookup after the second Init can ask for 900 by
    // number.
    QorSim::SetNextWndID(900);
    std::unique_ptr<CQorWnd> w(CQorWndClass::CreateQorWndobject("CQorWnd"));
    PyInintMoudleClass::RegisterProxyWnd(w.get());
    // The pointer is borrowed and has to be fetched now, since Finit clears it. sys.modules keeps
    // the module alive, so its count can still be read afterwards.
    PyObject* module = ScriptBinding::GUIProxyModule();
    const Py_ssize_t refs = Py_REFCNT(module);
    PyInintMoudleClass::Finit();
    EXPECT_FALSE(ScriptBinding::IsBound());
    EXPECT_EQ(ExistingPyHandler(), nullptr);
    EXPECT_EQ(PyWndRegistry::Existing(), nullptr);
    EXPECT_EQ(Py_REFCNT(module), refs - 1);
    PyInintMoudleClass::Finit();  // nothing left to release
    PyInintMoudleClass::Init();
    EXPECT_TRUE(ScriptBinding::IsBound());
    // The window itself still lives, so a null answer means the new registry took over no entries
    // from the old one.
    EXPECT_EQ(PyInintMoudleClass::GetQorWndByPyWndID(900), nullptr);
    EXPECT_EQ(PyWndRegistry::Existing()->Count(), 0u);
}

TEST_F(Binding, EveryFunctionAndFactoryHasAReferenceOfItsOwnFromInitToFinit) {
    PyInintMoudleClass::Init();
    // fn is borrowed: taking a reference here would keep the object alive by the test's own hand
    // and hide a binding that holds none.
    struct Kept {
        PyObject* fn;
        Py_ssize_t refs;
    };
    std::vector<Kept> kept;
    for (size_t k = 0; k < ScriptBinding::kFnCount; ++k)
        kept.push_back({ScriptBinding::Bound(ScriptBinding::Fn(k)), 0});
    kept.push_back({ScriptBinding::PosFactory(), 0});
    kept.push_back({ScriptBinding::RectFactory(), 0});
    for (Kept& k : kept) {
        ASSERT_NE(k.fn, nullptr);
        k.refs = Py_REFCNT(k.fn);
    }
    // The modules, still in sys.modules, keep each alive without the binding.
    PyInintMoudleClass::Finit();
    // Exactly one less for each entry. An object bound under two names would lose two and fail
    // here, so this also shows that the entries are distinct.
    for (size_t k = 0; k < kept.size(); ++k)
        EXPECT_EQ(Py_REFCNT(kept[k].fn), kept[k].refs - 1) << k;
    EXPECT_EQ(ScriptBinding::Bound(ScriptBinding::Fn::SetPyRootWnd), nullptr);
    EXPECT_EQ(ScriptBinding::PosFactory(), nullptr);
    // Bound again from the same modules: each takes its reference back.
    PyInintMoudleClass::Init();
    EXPECT_EQ(ScriptBinding::Bound(ScriptBinding::Fn(0)), kept[0].fn);
    // Back at the first count: a binding that took two references, or none, would show here as a
    // leak or a shortfall.
    for (size_t k = 0; k < kept.size(); ++k) EXPECT_EQ(Py_REFCNT(kept[k].fn), kept[k].refs) << k;
}

// Setting the same root twice reports it to the scripts twice but registers it once. A new root
// does not unregister the old one, so the count goes from 1 to 2.
TEST_F(Binding, RootWindowIsRegisteredAndReported) {
    PyInintMoudleClass::Init();
    QorSim::SetNextWndID(910);
    std::unique_ptr<CQorWnd> a(CQorWndClass::CreateQorWndobject("CQorWnd"));
    std::unique_ptr<CQorWnd> b(CQorWndClass::CreateQorWndobject("CQorWnd"));
    PyInintMoudleClass::SetRootWnd(a.get());
    PyInintMoudleClass::SetRootWnd(a.get());
    EXPECT_EQ(PyWndRegistry::Instance()->rootWnd, a.get());
    EXPECT_EQ(PyWndRegistry::Instance()->Count(), 1u);
    PyInintMoudleClass::SetRootWnd(b.get());
    EXPECT_EQ(PyWndRegistry::Instance()->rootWnd, b.get());
    EXPECT_EQ(PyWndRegistry::Instance()->Count(), 2u);
    // Each recorded call is a pair of name and argument tuple. With ids 910 and 911 the text would
    // hold (910,), (910,) and (911,), in the order of the calls and with no L, so the id arrives
    // as a plain int.
    EXPECT_EQ(Eval("[c for c in P.calls if c[0] == 'SetPyRootWnd']"),
              "[('SetPyRootWnd', (" + std::to_string(a->GetWndID()) + ",)), ('SetPyRootWnd', (" +
                  std::to_string(a->GetWndID()) + ",)), ('SetPyRootWnd', (" +
                  std::to_string(b->GetWndID()) + ",))]");
    EXPECT_TRUE(qortest::LogMessages().empty());
}

TEST_F(Binding, FactoriesAnswerNewObjectsOrNullWithTheirMessage) {
    PyInintMoudleClass::Init();
    PyObject* pos = NewScriptPos();
    ASSERT_NE(pos, nullptr);
    PyObject* pos2 = NewScriptPos();
    // Both objects are still held at this point, so a freed address used again cannot pass for a
    // shared object, nor two new ones for the same.
    EXPECT_NE(pos, pos2);
    Py_DECREF(pos);
    Py_DECREF(pos2);
    // This switch makes the fixture's factories fail. Each failed call then answers null and logs
    // one line, in the order of the calls.
    qortest::RunPy("import script.gameclient.gui.PyWndBaseClass as B; B.fail[0] = True");
    EXPECT_EQ(NewScriptPos(), nullptr);
    EXPECT_EQ(NewScriptRect(), nullptr);
    qortest::RunPy("B.fail[0] = False");
    EXPECT_FALSE(PyErr_Occurred());
    const auto log = qortest::LogMessages();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], " CWndPyHandler::GetPyPosObject NULL == ret");
    EXPECT_EQ(log[1], " CWndPyHandler::GetPyRectObject NULL == ret");
}

// The side of a rectangle answer (a new reference).
PyObject* Side(PyObject* rect, const char* name) {
    // A null rectangle or a missing attribute gives null with no error left pending, so the caller
    // only has to check the pointer.
    PyObject* v = rect ? PyObject_GetAttrString(rect, name) : nullptr;
    if (!v) PyErr_Clear();
    return v;
}

// Sides of the common values are shared from Init until Finit (made on
// their first answer), others are made per answer; a later Init shares
// new ones.
TEST_F(Binding, SideLongsAreSharedFromInitToFinitOnly) {
    PyInintMoudleClass::Init();
    PyObject* a =
        qorapi::RectObject({{"_left", 7}, {"_right", 3000}, {"_top", -64}, {"_bottom", -65}});
    PyObject* b =
        qorapi::RectObject({{"_left", 7}, {"_right", 3000}, {"_top", -64}, {"_bottom", -65}});
    ASSERT_TRUE(a && b && a != Py_None && b != Py_None);
    // The values sit on both sides of the limits: -64 is shared and -65 is not, 7 is shared and
    // 3000 is not.
    const struct {
        const char* name;
        long value;
        bool shared;
    } sides[] = {
        {"_left", 7, true}, {"_right", 3000, false}, {"_top", -64, true}, {"_bottom", -65, false}};
    for (const auto& side : sides) {
        PyObject* x = Side(a, side.name);
        PyObject* y = Side(b, side.name);
        ASSERT_TRUE(x && y) << side.name;
        EXPECT_EQ(PyLong_AsLong(x), side.value) << side.name;
        EXPECT_EQ(PyLong_AsLong(y), side.value) << side.name;
        // This compares the objects, not their values. Python 2 keeps no cache of small longs, so
        // one object in two rectangles can only come from the binding's own sharing.
        EXPECT_EQ(x == y, side.shared) << side.name;
        Py_DECREF(x);
        Py_DECREF(y);
    }
    PyInintMoudleClass::Finit();
    PyInintMoudleClass::Init();
    PyObject* c = qorapi::RectObject({{"_left", 7}});
    // Rectangle a still holds the long from before Finit, so its address cannot have been reused
    // for the new one, and comparing the pointers is meaningful.
    PyObject* before = Side(a, "_left");
    PyObject* after = Side(c, "_left");
    ASSERT_TRUE(before && after);
    EXPECT_NE(before, after);  // the first Init's long is only the old rectangles' now
    EXPECT_EQ(PyLong_AsLong(after), 7);
    Py_DECREF(before);
    Py_DECREF(after);
    Py_XDECREF(a);
    Py_XDECREF(b);
    Py_XDECREF(c);
    EXPECT_FALSE(PyErr_Occurred());
}

TEST_F(Binding, ImportClearsAnErrorLeftPendingBefore) {
    qortest::RunPy("import script.gameclient.gui.PyWndBaseClass");  // found in sys.modules below
    // The module is already in sys.modules, so no module code runs that might clear this error by
    // chance: the import function has to do it.
    PyErr_SetString(PyExc_RuntimeError, "left over");
    PyObject* m = ImportScriptModule("script.gameclient.gui.PyWndBaseClass");
    EXPECT_NE(m, nullptr);
    EXPECT_FALSE(PyErr_Occurred());
    Py_XDECREF(m);
    EXPECT_TRUE(qortest::LogMessages().empty());
}

// Each statement runs in a child process, so the script root, binding and window ids it changes do
// not reach the next case or the other tests. The matcher reads standard error only, hence
// StdoutToStderr first where a printed text is expected.
TEST_F(Binding, FaultsAtStartUpStopWithWhatTheyHaveToSay) {
    // The log line comes first and the script's own error text somewhere after it. The group
    // (.|\n)* spans the lines between, as a dot alone does not match a line break.
    EXPECT_DEATH(
        {
            StdoutToStderr();
            qortest::UseScriptRoot(Fixture("raising_import"));
            PyInintMoudleClass::Init();
        },
        qortest::Says(
            "Script\\| \\[E\\] pModule == NULL : file_name = script.gameclient.gui.PyGUIProxy"
            "(.|\n)*the event module is broken"));
    EXPECT_DEATH(
        {
            StdoutToStderr();
            qortest::UseScriptRoot(Fixture("missing_module"));
            PyInintMoudleClass::Init();
        },
        "file_name = script.gameclient.gui.PyWndBaseClass");
    // If Init came back, the exit with code 0 would not count as an abort, and the case would
    // fail.
    EXPECT_EXIT(
        {
            qortest::UseScriptRoot(Fixture("missing_name"));
            PyInintMoudleClass::Init();
            std::exit(0);  // not reached: the binding stops at the missing name
        },
        qortest::Aborted(), qortest::Says(""));
    // The function to call is still null without Init. The process stops with the Python error
    // instead of going on without a root window.
    EXPECT_DEATH(
        {
            StdoutToStderr();
            QorSim::SetNextWndID(920);
            PyInintMoudleClass::SetRootWnd(CQorWndClass::CreateQorWndobject("CQorWnd"));
        },
        "SystemError");  // nothing bound before Init
    // Init has to come first, or this would end like the case above. The fixture raises the
    // exception class stored under a function's name, so an error raised inside the script's
    // function is fatal too.
    EXPECT_DEATH(
        {
            StdoutToStderr();
            PyInintMoudleClass::Init();
            qortest::RunPy("P.answers['SetPyRootWnd'] = KeyError");
            QorSim::SetNextWndID(921);
            PyInintMoudleClass::SetRootWnd(CQorWndClass::CreateQorWndobject("CQorWnd"));
        },
        "KeyError: 'SetPyRootWnd'");
}

}  // namespace
