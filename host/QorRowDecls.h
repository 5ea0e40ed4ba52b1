#pragma once
// The declarations of the functions of "PyWindowProxy", in registration
// order, as the library reads them (PyWindowProxyMethods.def), with what they
// are for people (PyWindowProxyProse.def): qorsim.rows() and the row
// benchmarks answer them to tools and tests, which iterate the real functions
// rather than a copy of their own. Likewise the events (ScriptEvents.def,
// ScriptEventsProse.def).

#include <Python.h>

#include <string>

namespace qorrows {

// Texts equal at compile time.
constexpr bool SameText(const char* a, const char* b) {
    if (!a || !b) return a == b;
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// A failure a body answers for itself (the row's FAILS).
struct FailDecl {
    const char* key;
    const char* answer;
    const char* log;  // "": not logged
};
// Each row's failures, by the row's name; a null key ends them.
namespace fails {
#define QOR_FAILS(...) __VA_ARGS__,
#define QOR_FAIL(KEY, ANSWER, LOG) \
    { #KEY, ANSWER, LOG }
#define QOR_ROW(NAME, DOC, KIND, SOURCE, CLASS, FORMAT, PARAMS, ON_PARSE, ON_MISSING, NOT_FOUND, \
                PARSE_OWN, FAILS)                                                                \
    inline constexpr FailDecl NAME[] = {FAILS{nullptr, nullptr, nullptr}};
#include "PyWindowProxyMethods.def"
}  // namespace fails

// When each failure happens, in words (the row's WHENS).
struct WhenDecl {
    const char* key;
    const char* when;
};
namespace whens {
#define QOR_WHENS(...) __VA_ARGS__,
#define QOR_WHEN(KEY, WHEN) \
    { #KEY, WHEN }
#define QOR_ROW_PROSE(NAME, SUMMARY, ANSWER, NOTE, WHENS) \
    inline constexpr WhenDecl NAME[] = {WHENS{nullptr, nullptr}};
#include "PyWindowProxyProse.def"
}  // namespace whens

struct RowDecl {
    const char* name;
    const char* doc;
    const char* kind;    // "Fn", "Raw" or "Manual"
    const char* source;  // the file that holds its body, as log lines name it
    const char* cls;
    const char* format;  // null: it reads no arguments
    const char* params;  // the arguments' names, comma-separated
    const char* onParse;
    const char* onMissing;  // "kInBody": the body answers for itself
    const char* notFound;
    const char* parseOwn;
    const FailDecl* fails;  // ends with a null key
};
inline constexpr RowDecl kRowDecls[] = {
#define QOR_ROW(NAME, DOC, KIND, SOURCE, CLASS, FORMAT, PARAMS, ON_PARSE, ON_MISSING, NOT_FOUND, \
                PARSE_OWN, FAILS)                                                                \
    {#NAME,  DOC,       #KIND,       SOURCE,    #CLASS,    FORMAT,                               \
     PARAMS, #ON_PARSE, #ON_MISSING, NOT_FOUND, PARSE_OWN, fails::NAME},
#include "PyWindowProxyMethods.def"
};

struct RowProse {
    const char* name;
    const char* summary;    // one sentence of what it does
    const char* answer;     // its answer on success, in words
    const char* note;       // or null
    const WhenDecl* whens;  // the row's failures' keys in their order; ends with a null key
};
inline constexpr RowProse kRowProse[] = {
#define QOR_ROW_PROSE(NAME, SUMMARY, ANSWER, NOTE, WHENS) \
    {#NAME, SUMMARY, ANSWER, NOTE, whens::NAME},
#include "PyWindowProxyProse.def"
};

// The prose is read beside the rows by place, so it must list the same rows
// and, in each, the same failures, in the same order.
constexpr bool SameFailures(const FailDecl* f, const WhenDecl* w) {
    for (; f->key && w->key; ++f, ++w) {
        if (!SameText(f->key, w->key)) return false;
    }
    return !f->key && !w->key;
}
constexpr bool ProseMatchesRows() {
    constexpr size_t n = sizeof(kRowDecls) / sizeof(kRowDecls[0]);
    if (n != sizeof(kRowProse) / sizeof(kRowProse[0])) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!SameText(kRowDecls[i].name, kRowProse[i].name)) return false;
        if (!SameFailures(kRowDecls[i].fails, kRowProse[i].whens)) return false;
    }
    return true;
}
static_assert(ProseMatchesRows(),
              "PyWindowProxyProse.def must list the rows and their failures of "
              "PyWindowProxyMethods.def, in its order");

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

// A row's failures as a list of (when, answer, log) tuples; the whens lie
// beside the failures (ProseMatchesRows).
inline PyObject* FailureList(const FailDecl* fails, const WhenDecl* whens) {
    PyObject* list = PyList_New(0);
    if (!list) return nullptr;
    for (; fails->key; ++fails, ++whens) {
        if (!AppendNew(list, Py_BuildValue("(sss)", whens->when, fails->answer, fails->log)))
            return nullptr;
    }
    return list;
}

inline PyObject* RowList() {
    PyObject* list = PyList_New(0);
    if (!list) return nullptr;
    for (size_t i = 0; i < sizeof(kRowDecls) / sizeof(kRowDecls[0]); ++i) {
        const RowDecl& r = kRowDecls[i];
        const RowProse& p = kRowProse[i];
        const bool inBody = std::string(r.onMissing) == "kInBody";
        const bool reads = r.format != nullptr;
        PyObject* item = Py_BuildValue(
            "{s:s,s:s,s:s,s:s,s:s,s:s,s:N,s:s,s:N,s:N,s:N,s:N,s:s,s:N,s:N}", "name", r.name,
            "summary", p.summary, "doc", r.doc, "kind", r.kind, "source", r.source, "cls", r.cls,
            "format", TextOrNone(r.format), "params", r.params, "on_parse",
            TextOrNone(reads ? r.onParse : nullptr), "on_missing",
            TextOrNone(inBody ? nullptr : r.onMissing), "not_found", TextOrNone(r.notFound),
            "parse_own", TextOrNone(r.parseOwn), "answer", p.answer, "failures",
            FailureList(r.fails, p.whens), "note", TextOrNone(p.note));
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
    const char* caller;  // the entry point that calls a script function no event calls
};
inline constexpr EventDecl kEventDecls[] = {
#define QOR_EVENT(OP, SCRIPT, SIGNATURE, FORMAT, VALUES, NOT_FOUND, FAILED, LEVEL, ...) \
    {#SCRIPT, #OP, SIGNATURE, FORMAT, VALUES, NOT_FOUND, FAILED, LEVEL, nullptr},
#define QOR_SCRIPT_FN(SCRIPT, FORMAT, CALLER) \
    {#SCRIPT, nullptr, nullptr, FORMAT, nullptr, nullptr, nullptr, 0, CALLER},
#define QOR_LOOKUP_FN(SCRIPT, FORMAT, CALLER) \
    {#SCRIPT, nullptr, nullptr, FORMAT, nullptr, nullptr, nullptr, 0, CALLER},
#include "ScriptEvents.def"
};

// What each event is for people (ScriptEventsProse.def), one an event.
struct EventProse {
    const char* script;
    const char* back;  // what goes back to the GUI, in words
    const char* note;  // or null
};
inline constexpr EventProse kEventProse[] = {
#define QOR_EVENT_PROSE(SCRIPT, BACK, NOTE) {#SCRIPT, BACK, NOTE},
#include "ScriptEventsProse.def"
};
constexpr size_t kEventProseCount = sizeof(kEventProse) / sizeof(kEventProse[0]);

// The prose is read beside the events by place: the events come first in
// the records, the script functions no event calls after them.
constexpr bool ProseMatchesEvents() {
    constexpr size_t n = sizeof(kEventDecls) / sizeof(kEventDecls[0]);
    size_t events = 0;
    while (events < n && kEventDecls[events].op) ++events;
    for (size_t i = events; i < n; ++i) {
        if (kEventDecls[i].op) return false;
    }
    if (events != kEventProseCount) return false;
    for (size_t i = 0; i < events; ++i) {
        if (!SameText(kEventDecls[i].script, kEventProse[i].script)) return false;
    }
    return true;
}
static_assert(ProseMatchesEvents(),
              "ScriptEventsProse.def must list the events of ScriptEvents.def, in its order");

inline PyObject* EventList() {
    PyObject* list = PyList_New(0);
    if (!list) return nullptr;
    for (size_t i = 0; i < sizeof(kEventDecls) / sizeof(kEventDecls[0]); ++i) {
        const EventDecl& e = kEventDecls[i];
        const EventProse* p = i < kEventProseCount ? &kEventProse[i] : nullptr;
        PyObject* item = Py_BuildValue(
            "{s:s,s:N,s:N,s:N,s:N,s:N,s:N,s:i,s:N,s:N,s:N}", "script", e.script, "op",
            TextOrNone(e.op), "signature", TextOrNone(e.signature), "format", TextOrNone(e.format),
            "values", TextOrNone(e.values), "not_found", TextOrNone(e.notFound), "failed",
            TextOrNone(e.failed), "level", e.level, "back", TextOrNone(p ? p->back : nullptr),
            "note", TextOrNone(p ? p->note : nullptr), "caller", TextOrNone(e.caller));
        if (!AppendNew(list, item)) return nullptr;
    }
    return list;
}

}  // namespace qorrows

// A new list of one dict per function: name, summary (one sentence), doc, kind ("Fn", "Raw",
// "Manual"), source (the file that holds its body, as log lines name it), cls, format (None: it
// reads no arguments), params (the arguments' names, comma-separated), on_parse and on_missing (the
// answer's name, e.g. "kBadArgs"; None where the body answers for itself), not_found and parse_own
// (log texts, or None), answer (on success, in words), failures (the body's own: a list of (when,
// answer, log) tuples, log "" when not logged) and note (or None).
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
