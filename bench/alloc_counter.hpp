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

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace kelvorin::bench {

inline std::atomic<uint64_t> g_allocationCount{0};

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
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  kelvorin::bench::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
  kelvorin::bench::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(pointer, size);
}
void* memalign(size_t alignment, size_t size) {
  kelvorin::bench::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  kelvorin::bench::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  kelvorin::bench::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif
