#pragma once
// The declarations of the functions of "PyWindowProxy", in registration
// order, as the library reads them (PyWindowProxyMethods.def): qorsim.rows()
// and the row benchmarks answer them to tools and tests, which iterate the
// real functions rather than a copy of their own.

#include <Python.h>

#include <string>

namespace qorrows {

// A failure a body answers for itself (the row's FAILS).
struct FailDecl {
    const char* when;
    const char* answer;
    const char* log;  // "": not logged
};
// Each row's failures, by the row's name.
namespace fails {
#define QOR_FAILS(...) __VA_ARGS__,
#define QOR_FAIL(KEY, WHEN, ANSWER, LOG) \
    { WHEN, ANSWER, LOG }
#define QOR_NO_FAILS
#define QOR_ROW(NAME, DOC, KIND, CLASS, FORMAT, PARAMS, ON_PARSE, ON_MISSING, NOT_FOUND, \
                PARSE_OWN, SUMMARY, ANSWER, FAILS, NOTE)                                 \
    inline const FailDecl NAME[] = {FAILS{nullptr, nullptr, nullptr}};
#include "PyWindowProxyMethods.def"
#undef QOR_ROW
#undef QOR_FAILS
#undef QOR_FAIL
#undef QOR_NO_FAILS
}  // namespace fails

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
    const char* summary;    // one sentence of what it does
    const char* answer;     // its answer on success, in words
    const FailDecl* fails;  // ends with a null `when`
    const char* note;       // or null
};
inline const RowDecl kRowDecls[] = {
#define QOR_ROW(NAME, DOC, KIND, CLASS, FORMAT, PARAMS, ON_PARSE, ON_MISSING, NOT_FOUND, \
                PARSE_OWN, SUMMARY, ANSWER, FAILS, NOTE)                                 \
    {#NAME,       DOC,       #KIND,     #CLASS,  FORMAT, PARAMS,      #ON_PARSE,         \
     #ON_MISSING, NOT_FOUND, PARSE_OWN, SUMMARY, ANSWER, fails::NAME, NOTE},
#include "PyWindowProxyMethods.def"
#undef QOR_ROW
};

inline PyObject* TextOrNone(const char* s) {
    if (s) return PyString_FromString(s);
    Py_RETURN_NONE;
}

// Appends a new item and lets it go; when making or appending it failed,
// the list goes too and the answer is false.
inline bool AppendNew(PyObject*& list, PyObject* item) {
    const bool appended = item && PyList_Append(list, item) == 0;
    Py_XDECREF(item);
    if (!appended) Py_CLEAR(list);
    return appended;
}

// A row's failures as a list of (when, answer, log) tuples.
inline PyObject* FailureList(const FailDecl* fails) {
    PyObject* list = PyList_New(0);
    if (!list) return nullptr;
    for (const FailDecl* f = fails; f->when; ++f) {
        if (!AppendNew(list, Py_BuildValue("(sss)", f->when, f->answer, f->log))) return nullptr;
    }
    return list;
}

inline PyObject* RowList() {
    PyObject* list = PyList_New(0);
    if (!list) return nullptr;
    for (const RowDecl& r : kRowDecls) {
        const bool inBody = std::string(r.onMissing) == "kInBody";
        const bool reads = r.format != nullptr;
        PyObject* item = Py_BuildValue(
            "{s:s,s:s,s:s,s:s,s:s,s:N,s:s,s:N,s:N,s:N,s:N,s:s,s:N,s:N}", "name", r.name, "summary",
            r.summary, "doc", r.doc, "kind", r.kind, "cls", r.cls, "format", TextOrNone(r.format),
            "params", r.params, "on_parse", TextOrNone(reads ? r.onParse : nullptr), "on_missing",
            TextOrNone(inBody ? nullptr : r.onMissing), "not_found", TextOrNone(r.notFound),
            "parse_own", TextOrNone(r.parseOwn), "answer", r.answer, "failures",
            FailureList(r.fails), "note", TextOrNone(r.note));
        if (!AppendNew(list, item)) return nullptr;
    }
    return list;
}

// The records of the script functions the library calls (ScriptEvents.def).
struct EventDecl {
    const char* script;
    const char* op;  // null: no event calls it
    const char* signature;
    const char* format;
    const char* values;
    const char* notFound;
    const char* failed;
    int level;
    const char* back;
    const char* note;
    const char* caller;  // the entry point that calls a script function no event calls
};
inline const EventDecl kEventDecls[] = {
#define QOR_EVENT(OP, SCRIPT, SIGNATURE, FORMAT, VALUES, NOT_FOUND, FAILED, LEVEL, BACK, NOTE, \
                  ...)                                                                         \
    {#SCRIPT, #OP, SIGNATURE, FORMAT, VALUES, NOT_FOUND, FAILED, LEVEL, BACK, NOTE, nullptr},
#define QOR_SCRIPT_FN(SCRIPT, FORMAT, CALLER) \
    {#SCRIPT, nullptr, nullptr, FORMAT, nullptr, nullptr, nullptr, 0, nullptr, nullptr, CALLER},
#define QOR_LOOKUP_FN(SCRIPT, FORMAT, CALLER) QOR_SCRIPT_FN(SCRIPT, FORMAT, CALLER)
#include "ScriptEvents.def"
#undef QOR_EVENT
#undef QOR_SCRIPT_FN
#undef QOR_LOOKUP_FN
};

inline PyObject* EventList() {
    PyObject* list = PyList_New(0);
    if (!list) return nullptr;
    for (const EventDecl& e : kEventDecls) {
        PyObject* item = Py_BuildValue(
            "{s:s,s:N,s:N,s:N,s:N,s:N,s:N,s:i,s:N,s:N,s:N}", "script", e.script, "op",
            TextOrNone(e.op), "signature", TextOrNone(e.signature), "format", TextOrNone(e.format),
            "values", TextOrNone(e.values), "not_found", TextOrNone(e.notFound), "failed",
            TextOrNone(e.failed), "level", e.level, "back", TextOrNone(e.back), "note",
            TextOrNone(e.note), "caller", TextOrNone(e.caller));
        if (!AppendNew(list, item)) return nullptr;
    }
    return list;
}

}  // namespace qorrows

// A new list of one dict per function: name, summary (one sentence), doc, kind ("Fn", "Raw",
// "Manual"), cls, format (None: it reads no arguments), params (the
// arguments' names, comma-separated), on_parse and on_missing (the answer's name, e.g. "kBadArgs";
// None where the body answers for itself), not_found and parse_own (log texts, or None), answer
// (on success, in words), failures (the body's own: a list of (when, answer, log) tuples, log ""
// when not logged) and note (or None).
inline PyObject* QorRowDeclarations() {
    return qorrows::RowList();
}

// A new list of one dict per script function the library calls, in the order
// the binding fetches them: script, op (None: no event calls it), signature
// (the GUI's operation), format, values (their names, comma-separated),
// not_found and failed (the handler's log texts), level (of not_found), back
// (what the GUI gets), note and caller (the entry point that calls a script
// function no event calls); None where a field does not apply.
inline PyObject* QorEventDeclarations() {
    return qorrows::EventList();
}
