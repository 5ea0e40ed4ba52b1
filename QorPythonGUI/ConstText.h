#pragma once
// Texts compared at compile time: what a record of the .def files says,
// held against what the code builds from it (a signature, an answer).

#include <cstddef>

namespace qorapi {

constexpr bool SameText(const char* a, const char* b) {
    for (size_t k = 0;; ++k) {
        if (a[k] != b[k]) return false;
        if (!a[k]) return true;
    }
}

}  // namespace qorapi
