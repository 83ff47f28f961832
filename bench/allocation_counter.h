// Counts the allocations of a benchmark program. Include it in exactly one source file of the program: it
// replaces the global allocation functions.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

inline std::size_t AllocationCount = 0;

// Kept out of line: once inlined into a caller, g++ would pair its new-expression with the free() inside
// and warn about a mismatch.
[[gnu::noinline]] void *operator new(std::size_t size) {
    ++AllocationCount;
    if (void *p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void *operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void operator delete(void *p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void *p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void *p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void *p, std::size_t) noexcept {
    std::free(p);
}
