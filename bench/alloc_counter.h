#pragma once
// Counts heap allocations made by this program, so benchmarks can report
// (and assert) that steady play allocates nothing.
#include <cstdint>

namespace bench {
uint64_t AllocationCount();
// Bytes asked for by those allocations, in all.
uint64_t AllocatedBytes();
}  // namespace bench
