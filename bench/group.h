#pragma once
// What the benchmark binaries share: variants of one call timed by turns.

#include <Python.h>
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "heapcount.h"

// Calls a case's Python runner for `n` calls; false (the error printed) when it raised.
inline bool CallRunner(PyObject* run, long n) {
    PyObject* r = PyObject_CallFunction(run, const_cast<char*>("l"), n);
    if (!r) {
        PyErr_Print();
        return false;
    }
    Py_DECREF(r);
    return true;
}

// One way to make a call, run `calls` times in a row; false when it raised.
struct Variant {
    std::string name;
    std::function<bool(long calls)> run;
    std::function<void()> after;                 // untimed, after each block (may be empty)
    std::function<void(long calls)> ready = {};  // untimed, before each block (may be empty)
};

// The variants of one group run by turns inside every iteration, each a block
// of `calls` calls timed on its own, the order turning from one iteration to
// the next: the ratios between them come from the same moments of the run,
// however the machine's load drifts. Counters: ns_<variant> per call (per
// `per` units when given) and new_<variant>, C++ allocations per call.
inline void RunGroup(benchmark::State& state, const std::vector<Variant>& variants, long calls,
                     double per = 0) {
    using Clock = std::chrono::steady_clock;
    const size_t n = variants.size();
    std::vector<double> ns(n, 0);
    std::vector<unsigned long long> news(n, 0);
    size_t turn = 0;
    for (auto _ : state) {
        for (size_t j = 0; j < n; ++j) {
            const size_t k = (j + turn) % n;
            if (variants[k].ready) variants[k].ready(calls);
            const unsigned long long news0 = CxxNews();
            const auto t0 = Clock::now();
            const bool ok = variants[k].run(calls);
            const auto t1 = Clock::now();
            news[k] += CxxNews() - news0;
            ns[k] += std::chrono::duration<double, std::nano>(t1 - t0).count();
            if (!ok) {
                state.SkipWithError(("the " + variants[k].name + " block raised").c_str());
                return;
            }
            if (variants[k].after) variants[k].after();
        }
        ++turn;
    }
    const double done = double(state.iterations()) * double(calls);
    for (size_t k = 0; k < n; ++k) {
        state.counters["ns_" + variants[k].name] =
            ns[k] / (per > 0 ? double(state.iterations()) * per : done);
        state.counters["new_" + variants[k].name] = double(news[k]) / done;
    }
}

// --instr [--blocks N1 N2] [--only VARIANT] CASE...: the arguments both
// binaries take (bench/instr.py passes them); false when they are wrong.
struct InstrArgs {
    long n1, n2;
    std::string only;  // empty: every variant
    std::vector<std::string> cases;
};
inline bool ParseInstrArgs(std::vector<std::string> args, InstrArgs& out) {
    while (!args.empty()) {
        if (args[0] == "--blocks" && args.size() >= 3) {
            out.n1 = std::atol(args[1].c_str());
            out.n2 = std::atol(args[2].c_str());
            if (out.n1 < 1 || out.n2 <= out.n1) return false;
            args.erase(args.begin(), args.begin() + 3);
        } else if (args[0] == "--only" && args.size() >= 2) {
            out.only = args[1];
            args.erase(args.begin(), args.begin() + 2);
        } else {
            break;
        }
    }
    out.cases = args;
    return true;
}

// Two blocks of each variant (or only `only`) under callgrind, n1 and n2
// calls, each dumped as "NAME.VARIANT N" (bench/instr.py takes the
// difference per call); false when a block raised. Every variant is warmed
// by a block of the larger size before any is counted: what the calls grow
// and nothing shrinks (the registry, the handle tables) then has one size
// for all the counted blocks, whichever variant comes first, and a
// simulated cache holds what a steady loop of them holds.
inline bool CountBlocks(const std::string& name, const std::vector<Variant>& variants,
                        const InstrArgs& args) {
    for (const Variant& v : variants) {
        if (!args.only.empty() && v.name != args.only) continue;
        if (v.ready) v.ready(args.n2);
        if (!v.run(args.n2)) return false;
        if (v.after) v.after();
    }
    for (const Variant& v : variants) {
        if (!args.only.empty() && v.name != args.only) continue;
        for (long n : {args.n1, args.n2}) {
            if (v.ready) v.ready(n);
            CALLGRIND_ZERO_STATS;
            CALLGRIND_TOGGLE_COLLECT;
            const bool ok = v.run(n);
            CALLGRIND_TOGGLE_COLLECT;
            const std::string tag = name + "." + v.name + " " + std::to_string(n);
            CALLGRIND_DUMP_STATS_AT(tag.c_str());
            if (!ok) return false;
            if (v.after) v.after();
        }
    }
    return true;
}
