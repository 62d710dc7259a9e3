/*
 * Replaces the global operator new and hooks Bullet's allocator so that both add to one counter,
 * whose difference across a stretch of code gives its allocations.
 */
#include "AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> g_allocations{0};

void* CountedAlloc(std::size_t size) {
    ++g_allocations;
    return std::malloc(size);
}
void CountedFree(void* p) { std::free(p); }

// Bullet's own allocations go through its allocator hook.
const bool g_hooked = [] {
    // Runs during static initialisation, before main builds any physics world.
    btAlignedAllocSetCustom(&CountedAlloc, &CountedFree);
    return true;
}();

}  // namespace

long benchsupport::AllocationCount() { return g_allocations.load(); }

// The default array form forwards here, so it is counted too.
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
