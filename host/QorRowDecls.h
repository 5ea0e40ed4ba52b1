#pragma once
// The declarations of the functions of "PyWindowProxy", in registration
// order, as the library reads them (PyWindowProxyMethods.def): qorsim.rows()
// and the row benchmarks answer them to tools and tests, which iterate the
// real functions rather than a copy of their own.

#include <Python.h>

#include <string>

namespace qorrows {

struct RowDecl {
    const char* name;
    const char* doc;
    const char* kind;  // "Fn", "Raw" or "Manual"
    const char* cls;
    const char* format;  // null: it reads no arguments
    const char* params;  // the arguments' names, comma-separated
    const char* onParse;
    const char* onMissing;  // "kInBody": the body answers for itself
    const char* notFound;
    const char* parseOwn;
    const char* summary;  // one sentence of what it does
};
inline const RowDecl kRowDecls[] = {
#define QOR_ROW(NAME, DOC, KIND, CLASS, FORMAT, PARAMS, ON_PARSE, ON_MISSING, NOT_FOUND, \
                PARSE_OWN, SUMMARY)                                                      \
    {#NAME,     DOC,         #KIND,     #CLASS,    FORMAT, PARAMS,                       \
     #ON_PARSE, #ON_MISSING, NOT_FOUND, PARSE_OWN, SUMMARY},
#include "../QorPythonGUI/PyWindowProxyMethods.def"
#undef QOR_ROW
};

inline PyObject* TextOrNone(const char* s) {
    if (s) return PyString_FromString(s);
    Py_RETURN_NONE;
}

inline PyObject* RowList() {
    PyObject* list = PyList_New(0);
    if (!list) return nullptr;
    for (const RowDecl& r : kRowDecls) {
        const bool inBody = std::string(r.onMissing) == "kInBody";
        const bool reads = r.format != nullptr;
        PyObject* item = Py_BuildValue(
            "{s:s,s:s,s:s,s:s,s:s,s:N,s:s,s:N,s:N,s:N,s:N}", "name", r.name, "summary", r.summary,
            "doc", r.doc, "kind", r.kind, "cls", r.cls, "format", TextOrNone(r.format), "params",
            r.params, "on_parse", TextOrNone(reads ? r.onParse : nullptr), "on_missing",
            TextOrNone(inBody ? nullptr : r.onMissing), "not_found", TextOrNone(r.notFound),
            "parse_own", TextOrNone(r.parseOwn));
        const bool appended = item && PyList_Append(list, item) == 0;
        Py_XDECREF(item);
        if (!appended) {
            Py_DECREF(list);
            return nullptr;
        }
    }
    return list;
}

}  // namespace qorrows

// A new list of one dict per function: name, summary (one sentence), doc, kind ("Fn", "Raw",
// "Manual"), cls, format (None: it reads no arguments), params (the
// arguments' names, comma-separated), on_parse and on_missing (the answer's name, e.g. "kBadArgs";
// None where the body answers for itself), not_found and parse_own (log texts, or None).
inline PyObject* QorRowDeclarations() {
    return qorrows::RowList();
}
