/*
 * Replaces the global operator new and delete with counted malloc and plain free; the count only
 * rises, so callers subtract two readings.
 */
#include "platform/web/AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {
// The page has one thread.
long allocations = 0;

void* Allocate(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would throw here as if memory had run out, so 0 bytes
    // becomes 1.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Counted before malloc, so a failed request counts too.
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// free needs no size.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace tb::web {

long AllocationsSoFar() {
    return allocations;
}

}  // namespace tb::web
