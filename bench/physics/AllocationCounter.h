#pragma once

namespace benchsupport {

// Heap allocations made so far by operator new and by Bullet's allocator (both counted once this
// program links AllocationCounter.cpp).
long AllocationCount();

}  // namespace benchsupport
