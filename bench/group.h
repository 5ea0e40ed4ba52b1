#pragma once
// What the benchmark binaries share: variants of one call timed by turns.

#include <Python.h>
#include <benchmark/benchmark.h>

#include <chrono>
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
