// The frame that all "PyWindowProxy" functions share: the method table the
// scripts see, how a pending Python error becomes the text of a log line,
// and how a body answers the failures its row declares.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "RowFrame.h"
#include "PythonWndRegFun.h"
#include "qortest.h"

namespace {

using namespace qorapi;

// The registration order scripts and the client's tables have always used.
// clang-format off
const char* const kNames[] = {
    // 1-9
    "PyNewWnd", "PyDeleteWnd", "PyRegisterAccelKey", "PyUnRegisterAccelKey", "PyCreateWnd",
    "PyCreateWndResFile", "PyDestoryWnd", "PyReCreateRes", "PyCopyFromWnd",
    // 10-13
    "PySendMessage", "PySendMsgToParent", "PyGetRootWnd", "PyGetModuleWnd",
    // 14-17
    "PyGetStyle", "PySetStyle", "PyAddStyle2AllChild", "PyAddStyle",
    // 18
    "PyGetParent",
    // 19-28
    "PyGetFontSize", "PyGetFontName", "PyGetGroupID", "PySetGroupID", "PyGetMouseOverDesc",
    "PySetMouseOverDesc", "PyGetMsgFx", "PySetMsgFx", "PyGetLockFlag", "PySetLockFlag",
    // 29-31
    "PyWndToScreen", "PyScreenToWnd", "PyGetCursorPos",
    // 32-33
    "PyGetDlgChild", "PyGetChildForWnd",
    // 34-41
    "PySetActive", "PySetFocus", "PyGetQorWndWidth", "PyGetQorWndHeight", "PyGetWndTextColor",
    "PySetWndTextColor", "PyGetWndTextBcColor", "PySetWndTextBcColor",
    // 42
    "PyGetResWnd",
    // 43-51
    "PyIsActive", "PyIsEnable", "PyIsShow", "PyIsCreated", "PyEnableWindow", "PyShowQorWnd",
    "PyShowQorWndToTop", "PySetQorWndText", "PyGetQorWndText",
    // 52-53
    "PySetWindowRect", "PyGetWindowRect",
    // 54-60
    "PyDrawWndBackground", "PySetFont", "PySetTransparent", "PyGetTransparent", "PyFadeQorWnd",
    "PySetFlashTime", "PyStopFlash",
    // 61-68
    "PySetMaxTextLenght", "PyGetMaxTextLenght", "PyInsertStr", "PySelect", "PyDisableIme",
    "PyGetLineCount", "PyIsHookShortcut", "PySetEnableAutoChangeLine",
    // 69-70
    "PyGetHScrollBar", "PyGetVScrollBar",
    // 71-83
    "PySetCheck", "PyGetCheck", "PyComboBoxInsertItem", "PyComboBoxAddItem",
    "PyComboBoxRemoveAllItem", "PyComboBoxRemoveItem", "PyComboBoxRemoveItemByText",
    "PyComboBoxGetItemNum", "PyComboBoxSetItemHeight", "PyComboBoxGetCurrentSel",
    "PyComboBoxSetSel", "PyComboBoxGetSelText", "PyComboBoxGetItemText",
    // 84-93
    "PyProgressGetPos", "PyProgressGetRange", "PyProgressGetFillArea", "PyProgressGetStep",
    "PyProgressSetPos", "PyProgressSetRange", "PyProgressSetStep", "PyProgressSetFillArea",
    "PyProgressSetFillColor", "PyProgressSetImageColor",
    // 94-122
    "PyListCtrlInsertColumn", "PyListCtrlInsertItem", "PyListCtrlSetSubItem",
    "PyListCtrlGetSelectItem", "PyListCtrlDeleteAllItem", "PyListCtrlDeleteItem",
    "PyListCtrlGetItemCount", "PyListCtrlGetSubItemText", "PyListCtrlSelectItem",
    "PyQorListBoxInsertItem", "PyQorListBoxAddItem", "PyQorListBoxRemoveAllItem",
    "PyQorListBoxRemoveItem", "PyQorListBoxRemoveItemByText", "PyQorListBoxSetSel",
    "PyQorListBoxSetClient", "PyQorListBoxSetItemTextColor", "PyQorListBoxSetItemTextBcColor",
    "PyQorListBoxSetItemBkColor", "PyQorListBoxSetItemTextAlign", "PyQorListBoxSetItemHeight",
    "PyQorListBoxGetCurrentSel", "PyQorListBoxGetCurrentMouseOn", "PyQorListBoxGetSelText",
    "PyQorListBoxGetItemText", "PyQorListBoxGetItemsCount", "PyQorListBoxSetItemColor",
    "PyQorListBoxSetItemImage", "PyQorListBoxSetItemSelectFx",
    // 123-150
    "PyScrollBarSetRange", "PyScrollBarSetPage", "PyScrollBarSetPos", "PyScrollBarSetBar",
    "PyScrollBarGetRange", "PyScrollBarGetPage", "PyScrollBarGetPos", "PyQorTreeCtrlInsertNode",
    "PyQorTreeCtrlDeleteNode", "PyQorTreeCtrlDeleteAll", "PyQorTreeCtrlExpandNode",
    "PyQorTreeCtrlIsExpand", "PyQorTreeCtrlSelectNode", "PyQorTreeCtrlIsSelect",
    "PyQorTreeCtrlSetNodeText", "PyQorTreeCtrlSetNodeAscendData", "PyQorTreeCtrlSetNodeParam",
    "PyQorTreeCtrlGetNodeText", "PyGetTreeNodeAllChildNode", "PyQorItemWndSetSelected",
    "PyQorItemWndIsSelected", "PyQorRichWndAddImageToIconList", "PyQorRichWndAddWndText",
    "PyQorRichWndUpPage", "PyQorRichWndDownPage", "PyQorRichWndGetClickItemRect",
    "PyQorRichWndSetRollText", "PyQorRichWndSetAutoResetMaxSize",
    // 151-165
    "PyQorListCtrl2InsertColumn", "PyQorListCtrl2InsertItem", "PyQorListCtrl2InsertItemFromRes",
    "PyQorListCtrl2SetItemHeight", "PyQorListCtrl2GetSubItem", "PyQorListCtrl2GetSelectItem",
    "PyQorListCtrl2GetSelectSubItem", "PyQorListCtrl2DeleteAllItem",
    "PyQorListCtrl2DeleteAllItemAndWidth", "PyQorListCtrl2DeleteItem", "PyQorListCtrl2GetItemCount",
    "PyQorListCtrl2GetSubItemCount", "PyQorListCtrl2SelectItem", "PyQorListCtrl2ResetSelect",
    "PyQorListCtrl2ResetItem",
    // 166-200
    "PyWndOnPreDestroy", "PyWndOnChildmsg", "PyWndOnHeld", "PyWndOnDrag", "PyWndOnActive",
    "PyWndOnCreate", "PyWndOnResCreate", "PyWndOnChildCreate", "PyWndOnParentWndMoved",
    "PyWndOnWndMoved", "PyWndOnWndShow", "PyWndOnPreShowtMouseDesc", "PyWndOnSetWindowRect",
    "PyWndOnCommand", "PyWndOnMouseEnter", "PyWndOnMouseLeave", "PyWndOnLButtonDown",
    "PyWndOnLButtonDBClick", "PyWndOnKeyDown", "PyWndOnChar", "PyWndOnImeChar", "PyWndOnKeyUp",
    "PyWndOnMouseMove", "PyWndOnLButtonUp", "PyWndOnMButtonDBClick", "PyWndOnMButtonDown",
    "PyWndOnMButtonUp", "PyWndOnMouseWheel", "PyWndOnRButtonDBClick", "PyWndOnRButtonDown",
    "PyWndOnRButtonUp", "PyWndOnSetCursor", "PyScorllBarOnPosChanged", "PyCheckButtonOnCheck",
    "PyEditBoxOnMatchMaxTextLength",
};
// clang-format on
constexpr size_t kCount = sizeof(kNames) / sizeof(kNames[0]);
// Ties the array to the 200 table entries the tests walk: a name added or dropped above stops the
// build instead of shifting the comparisons. Index k holds registration number k + 1, so
// kNames[54], "PySetFont", is number 55.
static_assert(kCount == 200, "the module has 200 functions");

// GBK bytes of the four documented entries, by registration number (1-based).
struct Doc {
    size_t number;
    const char* bytes;
};
// The bytes are written as escapes so the expected text doesn't depend on the encoding of this
// source. A hex escape runs on as long as hex digits follow; in the first row the 'w' after \xc3
// ends it, while a letter from a to f there would be swallowed.
const Doc kDocs[] = {
    {55, "\xc9\xe8\xd6\xc3wnd\xd7\xd6\xcc\xe5"},               // 设置wnd字体
    {56, "\xc9\xe8\xd6\xc3\xcd\xb8\xc3\xf7\xb6\xc8"},          // 设置透明度
    {57, "\xbb\xf1\xc8\xa1\xcd\xb8\xc3\xf7\xb6\xc8"},          // 获取透明度
    {58, "\xbd\xa5\xd2\xfe\xbd\xa5\xcf\xd6\xb4\xb0\xbf\xda"},  // 渐隐渐现窗口
};

// Takes the 1-based registration number, not the array index. A number without a row in kDocs
// gives an empty string rather than null, so the caller can compare it with EXPECT_STREQ against a
// docstring that must be present but empty.
const char* ExpectedDoc(size_t number) {
    for (const Doc& d : kDocs)
        if (d.number == number) return d.bytes;
    return "";
}

TEST(MethodTable, NamesInRegistrationOrderThenTheEnd) {
    const PyMethodDef* table = PyWindowProxyMethods();
    for (size_t k = 0; k < kCount; ++k) {
        // Asserted, not just expected: a null name marks the end of a method table, and going on
        // past it could read beyond the array.
        ASSERT_NE(table[k].ml_name, nullptr) << "table ends early at " << k;
        EXPECT_STREQ(table[k].ml_name, kNames[k]) << "entry " << k + 1;
    }
    // The entry after the last name must be the all-zero one at which Python stops reading. A
    // 201st function would show up here as a name that isn't null.
    const PyMethodDef& end = table[kCount];
    EXPECT_EQ(end.ml_name, nullptr);
    EXPECT_EQ(end.ml_meth, nullptr);
    EXPECT_EQ(end.ml_flags, 0);
    EXPECT_EQ(end.ml_doc, nullptr);
}

// Compares each function pointer with those before it, 200 * 199 / 2 = 19900 pairs in all, which
// catches a row copied under a new name while still pointing at the old function.
TEST(MethodTable, PositionalTuplesOnlyAndAFunctionBehindEveryName) {
    const PyMethodDef* table = PyWindowProxyMethods();
    for (size_t k = 0; k < kCount; ++k) {
        // Compared for equality, not as a bit test, so METH_VARARGS combined with METH_KEYWORDS
        // fails as well.
        EXPECT_EQ(table[k].ml_flags, METH_VARARGS) << kNames[k];
        EXPECT_NE(table[k].ml_meth, nullptr) << kNames[k];
        for (size_t j = 0; j < k; ++j)
            EXPECT_NE(table[k].ml_meth, table[j].ml_meth) << kNames[k] << " shares " << kNames[j];
    }
}

TEST(MethodTable, FourGbkDocstringsAndEmptyTextsElsewhere) {
    const PyMethodDef* table = PyWindowProxyMethods();
    for (size_t k = 0; k < kCount; ++k) {
        ASSERT_NE(table[k].ml_doc, nullptr) << kNames[k] << ": scripts would see None";
        // k counts from 0 and the documented entries from 1: k = 57 asks for number 58, the
        // docstring of PyFadeQorWnd.
        EXPECT_STREQ(table[k].ml_doc, ExpectedDoc(k + 1)) << kNames[k];
    }
}

TEST(MethodTable, ScriptsSeeTheDocstringBytes) {
    qortest::StartPython();
    EXPECT_EQ(qortest::Eval("__import__('PyWindowProxy').PyFadeQorWnd.__doc__ == "
                            "u'\\u6e10\\u9690\\u6e10\\u73b0\\u7a97\\u53e3'.encode('gbk')"),
              "True");
    // An empty docstring reads as '' and an absent one as None, which is how the module itself, on
    // the next line, differs from its functions.
    EXPECT_EQ(qortest::Eval("__import__('PyWindowProxy').PyNewWnd.__doc__"), "''");
    EXPECT_EQ(qortest::Eval("__import__('PyWindowProxy').__doc__"), "None");
}

// ---- FetchPyErrorText ----

struct Pending {
    // Also becomes the test's name once its other characters are turned into underscores, so two
    // rows must still differ after that.
    const char* what;
    const char* value;  // Python expression of the error's value; null: no value
    const char* start;  // the text before the call
    const char* expect;
};

// A str value, or one of a subclass, replaces the text. An int, a unicode string, a tuple or an
// exception instance leaves it as it was: the message inside ValueError('inside') is not dug out.
// The rows that start with "old" tell text left alone from text that was emptied.
const Pending kPending[] = {
    {"string value", "'bad unit'", "", "bad unit"},
    {"string value replaces the old text", "'bad unit'", "old", "bad unit"},
    {"subclass of str", "type('S', (str,), {})('sub text')", "", "sub text"},
    {"int value", "5", "", ""},
    {"exception instance", "ValueError('inside')", "", ""},
    {"unicode value", "u'wide'", "", ""},
    {"non-string keeps the old text", "(1, 2)", "old", "old"},
    {"no value", nullptr, "old", "old"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Pending. Without it a failing row would be printed as raw bytes.
void PrintTo(const Pending& p, std::ostream* os) {
    *os << p.what;
}

class FetchErrorText : public ::testing::TestWithParam<Pending> {
protected:
    void SetUp() override { qortest::StartPython(); }
};

// Returns a new reference that the caller must release, or null with a Python error set. The
// module and its dictionary are borrowed references, so neither is released here.
PyObject* Evaluated(const char* expr) {
    PyObject* globals = PyModule_GetDict(PyImport_AddModule("__main__"));
    return PyRun_String(expr, Py_eval_input, globals, globals);
}

TEST_P(FetchErrorText, TakesOnlyStringValuesAndClearsTheError) {
    const Pending& c = GetParam();
    PyObject* value = nullptr;
    if (c.value) {
        value = Evaluated(c.value);
        ASSERT_NE(value, nullptr) << c.value;
    }
    // Counted after the value exists and compared again before it is released, so the value weighs
    // the same both times and a difference can come only from setting and fetching the error.
    const long before = qortest::TotalRefCount();
    // PyErr_SetObject takes a reference of its own, so the one held here outlives the clearing of
    // the error. PyErr_SetNone leaves the error without a value, the case of the row whose
    // expression is null.
    if (value)
        PyErr_SetObject(PyExc_ValueError, value);
    else
        PyErr_SetNone(PyExc_ValueError);
    std::string text = c.start;
    qorapi::FetchPyErrorText(text);
    EXPECT_EQ(text, c.expect);
    EXPECT_EQ(PyErr_Occurred(), nullptr);
    EXPECT_EQ(qortest::TotalRefCount(), before);  // -1 == -1 off the debug interpreter
    // The X form accepts null, which the row without a value needs.
    Py_XDECREF(value);
}

// Test names may hold just letters, digits and underscores, so "int value" becomes "int_value".
// The cast to unsigned char matters because isalnum is undefined for negative values other than
// EOF.
INSTANTIATE_TEST_SUITE_P(Values, FetchErrorText, ::testing::ValuesIn(kPending),
                         [](const ::testing::TestParamInfo<Pending>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(FetchErrorTextNothingPending, LeavesTheTextAlone) {
    qortest::StartPython();
    // An error left pending by earlier code would be fetched below and could replace the text.
    PyErr_Clear();
    std::string text = "kept";
    qorapi::FetchPyErrorText(text);
    EXPECT_EQ(text, "kept");
}

// The parse-failure line of a unit whose conversion raised an exception
// object rather than the parser's own message: the last field stays empty.
TEST(ParseFailure, NonStringErrorValueLogsAnEmptyLastField) {
    qortest::StartPython();
    qortest::ClearLog();
    // Converting the argument to an integer calls __int__, which raises ValueError with the int 5
    // as its value. That is not a string, so there is no text to put into the log line.
    ASSERT_TRUE(
        qortest::RunPy("class _Bad(object):\n"
                       "    def __int__(self):\n"
                       "        raise ValueError(5)\n"
                       "import PyWindowProxy\n"
                       "_r = PyWindowProxy.PyDeleteWnd(_Bad())\n"));
    EXPECT_EQ(qortest::Eval("_r"), "-18L");
    EXPECT_EQ(PyErr_Occurred(), nullptr);
    const auto lines = qortest::LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, 3);
    const std::string& m = lines[0].message;
    // The line is checked as head, number, tail. The tail ends right after "is ", so matching it
    // at the very end of the message proves that the error text is empty.
    const std::string head = std::string(" ") + qorapi::rows::PyDeleteWnd_Source + "  ";
    const std::string tail = " Line PyArg_ParseTuple ERROR is ";
    // Strictly greater leaves at least one character for the line number. It also keeps the
    // unsigned subtractions below from wrapping around on a short message.
    ASSERT_GT(m.size(), head.size() + tail.size()) << m;
    EXPECT_EQ(m.compare(0, head.size(), head), 0) << m;
    EXPECT_EQ(m.compare(m.size() - tail.size(), tail.size(), tail), 0) << m;
    // What remains between head and tail is the source line number. It is checked for being digits
    // and not for its value, so edits to the source that move the call don't break the test.
    const std::string line = m.substr(head.size(), m.size() - head.size() - tail.size());
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.find_first_not_of("0123456789"), std::string::npos) << m;
}

// A failure a body answers for itself is answered and logged as its row
// declares it: the declared answer, as a long or None, and the declared text
// with the values given, or no line for a failure declared unlogged.
TEST(DeclaredFailure, AnswersAndLogsAsItsRowDeclares) {
    namespace fails = qorapi::fails;
    struct Case {
        // Deferred in a function because the array is built before Python is started and before
        // the log is cleared; each failure has to happen inside the loop.
        std::function<PyObject*()> fail;
        // The repr tells a long from an int, as in "-17L" against "-17", which a comparison of
        // values would not.
        std::string repr;
        // An empty list demands that no line at all was logged.
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {[] { return qorapi::Fail<fails::PyDeleteWnd::NotRegistered>(5); },
         "-17L",
         {" PyDeleteWnd   ERROR  NULL == pWndProxy id is 5"}},
        {[] { return qorapi::Fail<fails::PyDeleteWnd::CallInProgress>(-1); },
         "-18L",
         {" PyDeleteWnd   ERROR  call in progress id is -1"}},
        {[] { return qorapi::Fail<fails::PyCopyFromWnd::NotRegistered>(1, 2); },
         "None",
         {" PyCopyFromWnd  ERROR  NULL == pWnd id is 1, SrcWndID is 2"}},
        {[] { return qorapi::Fail<fails::PyNewWnd::NoSuchClass>("CX"); },
         "None",
         {" PyNewWnd Error,Type Not Found, type is CX "}},
        {[] { return qorapi::Fail<fails::PyGetChildForWnd::NoChildOfThatName>(); }, "0L", {}},
        {[] { return qorapi::Fail<fails::PyGetChildForWnd::ChildNotRegistered>(); }, "1L", {}},
        {[] { return qorapi::Fail<fails::PyWndOnDrag::WindowGone>(); }, "None", {}},
    };
    qortest::StartPython();
    for (const Case& c : cases) {
        qortest::ClearLog();
        PyObject* answer = c.fail();
        ASSERT_NE(answer, nullptr) << c.repr;
        PyObject* repr = PyObject_Repr(answer);
        ASSERT_NE(repr, nullptr);
        // The char pointer belongs to the repr object, so it must be compared before that object
        // is released.
        EXPECT_EQ(PyString_AsString(repr), c.repr);
        Py_DECREF(repr);
        Py_DECREF(answer);
        // Compares the whole list, so a surplus or repeated line fails as well as a wrong one.
        EXPECT_EQ(qortest::LogMessages(), c.log) << c.repr;
        // A function that returns an answer must not leave an error pending, or Python may raise
        // it later at an unrelated place.
        EXPECT_EQ(PyErr_Occurred(), nullptr);
    }
}

}  // namespace
