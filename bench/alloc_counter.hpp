#pragma once

// Counts heap allocations made anywhere in the program: operator new, and malloc, calloc, realloc and
// the aligned forms called directly (as SDL and Box2D do). Include it in exactly one source file of a
// benchmark program: it defines the C allocator's entry points, which forward to glibc's own.
//
//   kelvorin::bench::AllocationCounter counter;
//   ...work...
//   state.counters["allocs"] = (double)counter.Count();
//
// Under AddressSanitizer the allocator belongs to the sanitizer, so nothing is replaced and
// AllocationCounter::Available() is false.
//
// To find where allocations come from, a benchmark sets AllocationTrace(true) around the part it measures;
// with KELVORIN_BENCH_ALLOC_TRACE=1 in the environment, each allocation then writes its call stack to
// stderr (resolve the addresses with addr2line -f -C -e PROGRAM).

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace kelvorin::bench {

inline std::atomic<uint64_t> g_allocationCount{0};
inline bool g_allocationTrace = false;
inline thread_local bool g_inAllocationTrace = false;

/// Allocations since construction (or the last Reset).
class AllocationCounter {
 public:
  AllocationCounter() : _start(Total()) {}
  uint64_t Count() const { return Total() - _start; }
  void Reset() { _start = Total(); }
  static uint64_t Total() { return g_allocationCount.load(std::memory_order_relaxed); }
  static constexpr bool Available() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
  }

 private:
  uint64_t _start;
};

}  // namespace kelvorin::bench

#if !defined(__SANITIZE_ADDRESS__)
#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>

namespace kelvorin::bench {

/// Turns the call stacks of allocations on or off (only with KELVORIN_BENCH_ALLOC_TRACE=1).
inline void AllocationTrace(bool on) {
  static const bool wanted = std::getenv("KELVORIN_BENCH_ALLOC_TRACE") != nullptr;
  if (on && wanted) {
    // The first backtrace loads the unwinder, which allocates: done before tracing starts.
    void* frames[4];
    backtrace(frames, 4);
  }
  g_allocationTrace = on && wanted;
}

inline void TraceAllocation() {
  if (!g_allocationTrace || g_inAllocationTrace) return;
  g_inAllocationTrace = true;
  void* frames[40];
  const int n = backtrace(frames, 40);
  static constexpr char kHeader[] = "allocation:\n";
  (void)!write(2, kHeader, sizeof kHeader - 1);
  backtrace_symbols_fd(frames, n, 2);
  g_inAllocationTrace = false;
}

}  // namespace kelvorin::bench

extern "C" {
// glibc's own allocator entry points, which the counting ones below hand on to.
// NOLINTBEGIN(bugprone-reserved-identifier)
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
// NOLINTEND(bugprone-reserved-identifier)

void* malloc(size_t size) {
  kelvorin::bench::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
  kelvorin::bench::TraceAllocation();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  kelvorin::bench::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
  kelvorin::bench::TraceAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
  kelvorin::bench::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
  kelvorin::bench::TraceAllocation();
  return __libc_realloc(pointer, size);
}
void* memalign(size_t alignment, size_t size) {
  kelvorin::bench::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
  kelvorin::bench::TraceAllocation();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  kelvorin::bench::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
  kelvorin::bench::TraceAllocation();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  kelvorin::bench::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
  kelvorin::bench::TraceAllocation();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#else
namespace kelvorin::bench {
inline void AllocationTrace(bool /*on*/) {}
}  // namespace kelvorin::bench
#endif
