// The module "PyWindowProxy": its method table and shared steps, and the
// window-level functions (lifecycle, messaging and hierarchy, attributes,
// geometry, edit box, check button and combo box, and the tree walk).

#include "PythonWndRegFun.h"

#include <vector>

#include "PyApiFrame.h"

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
            break;
    }
    return None();
}

bool InRange(const Long32& x) {
    if (x.v > INT_MAX) {
        PyErr_SetString(PyExc_OverflowError, "signed integer is greater than maximum");
        return false;
    }
    if (x.v < INT_MIN) {
        PyErr_SetString(PyExc_OverflowError, "signed integer is less than minimum");
        return false;
    }
    return true;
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

PyObject* AdoptedId(CQorWnd* wnd, Adopt order) {
    if (!wnd) return Zero();
    const int wid = wnd->GetWndID();
    PyWndRegistry* registry = PyWndRegistry::Instance();
    const bool known = registry->HasWnd(wid);
    if (order == Adopt::HandlerFirst || !known) wnd->RegisterPyHandler(GetPyHandler());
    if (!known) registry->AddWnd(wid, new ProxyWndEntry{wnd, false});
    return Long(wid);
}

namespace {

PyObject* FilledObject(PyObject* obj, std::initializer_list<Attr> attrs) {
    if (!obj) return None();
    for (const Attr& a : attrs) {
        PyObject* v = PyLong_FromLong(a.value);
        if (!v) {
            Py_DECREF(obj);
            return nullptr;
        }
        PyObject_SetAttrString(obj, a.name, v);
        Py_DECREF(v);
    }
    return obj;
}

}  // namespace

PyObject* RectObject(std::initializer_list<Attr> attrs) {
    return FilledObject(GetPyHandler()->GetPyRectObject(), attrs);
}

PyObject* PosObject(TPos pos) {
    return FilledObject(GetPyHandler()->GetPyPosObject(), {{"_x", pos.x}, {"_y", pos.y}});
}

bool ReadRectAttrs(PyObject* obj, tagRECT& out) {
    static const char* const kNames[4] = {"_left", "_right", "_top", "_bottom"};
    PyObject* v[4];
    for (int k = 0; k < 4; ++k) v[k] = PyObject_GetAttrString(obj, kNames[k]);
    const bool all = v[0] && v[1] && v[2] && v[3];
    if (all) {
        out.left = PyResultToInt32(v[0]);
        out.right = PyResultToInt32(v[1]);
        out.top = PyResultToInt32(v[2]);
        out.bottom = PyResultToInt32(v[3]);
    }
    for (PyObject* x : v) Py_XDECREF(x);
    PyErr_Clear();  // the attribute error of a missing one goes no further
    return all;
}

}  // namespace qorapi

using namespace qorapi;

namespace {

char kDocEmpty[] = "";
char kDocSetFont[] = "\xc9\xe8\xd6\xc3wnd\xd7\xd6\xcc\xe5";                      // 设置wnd字体
char kDocSetTransparent[] = "\xc9\xe8\xd6\xc3\xcd\xb8\xc3\xf7\xb6\xc8";          // 设置透明度
char kDocGetTransparent[] = "\xbb\xf1\xc8\xa1\xcd\xb8\xc3\xf7\xb6\xc8";          // 获取透明度
char kDocFadeQorWnd[] = "\xbd\xa5\xd2\xfe\xbd\xa5\xcf\xd6\xb4\xb0\xbf\xda";      // 渐隐渐现窗口

PyMethodDef kMethods[] = {
#define QOR_METHOD(NAME, DOC) {#NAME, NAME, METH_VARARGS, DOC},
#include "PyWindowProxyMethods.def"
#undef QOR_METHOD
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyMethodDef* PyWindowProxyMethods() { return kMethods; }

// ==== Window lifecycle and resources ====

// ==== Messaging and window hierarchy ====

// ==== Window attributes ====

// ==== Geometry and coordinates ====

// ==== Edit box, check button and combo box ====

// ==== Tree walk ====
