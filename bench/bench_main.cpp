/*
 * Replaces the global allocation functions with malloc-backed ones that count calls and requested
 * bytes, then runs the registered benchmarks. A benchmark reads the call count before and after
 * its timed loop, and the difference is what was allocated meanwhile.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "alloc_counter.h"
#include "engine/log.h"

namespace {
std::atomic<uint64_t> gAllocations{0};
std::atomic<uint64_t> gAllocatedBytes{0};
}

namespace bench {
uint64_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
uint64_t AllocatedBytes() { return gAllocatedBytes.load(std::memory_order_relaxed); }
}  // namespace bench

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    gAllocatedBytes.fetch_add(n, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory here, so a zero-byte
    // request asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
