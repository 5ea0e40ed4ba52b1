// A counting global operator new for the benchmark binary: the library and
// the GUI allocate through it, Python's objects never do. Kept in a file of
// its own so that no caller sees malloc and free behind new and delete.

#include "heapcount.h"

#include <cstdlib>
#include <new>

namespace {
unsigned long long g_news = 0;
}

unsigned long long CxxNews() {
    return g_news;
}

void* operator new(std::size_t n) {
    ++g_news;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return ::operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
