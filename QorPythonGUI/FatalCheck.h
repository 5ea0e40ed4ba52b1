#pragma once
// Start-up faults the client cannot run with: stop the process at once. The
// streams are flushed first, or the Python error just printed to the
// buffered standard output would be lost with the process.

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace qorapi {

[[noreturn]] inline void FatalStop() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::abort();
}

}  // namespace qorapi

#define QOR_FATAL_CHECK(cond)               \
    do {                                    \
        if (!(cond)) ::qorapi::FatalStop(); \
    } while (0)
