#pragma once

#include <cstddef>

/// Reuse of small heap blocks for objects made and dropped many times a frame (tween states, timed
/// sequences and their coroutine frames): a freed block waits on a free list of its size class and the next
/// request of that class takes it, so steady frames allocate nothing. Blocks are never given back to the
/// system. Main thread only. Under AddressSanitizer every request goes to the system allocator, so the
/// sanitizer still sees each object's lifetime.
namespace kelvorin::platform::core {

/// A block of at least `bytes` bytes, aligned for any object of that size.
void* AllocateBlock(size_t bytes);
/// Gives back a block from AllocateBlock with the same `bytes`.
void FreeBlock(void* block, size_t bytes) noexcept;
/// Makes `count` blocks of `bytes` bytes wait on their free list, so that the first `count` requests of that
/// size at a new peak take them instead of the system's (a warm-up at start).
void ReserveBlocks(size_t bytes, size_t count);

/// Class-specific allocation through the block pool: derive from it (the sized delete sees the dynamic
/// type's size through a virtual destructor).
struct PooledAllocation {
  static void* operator new(size_t bytes) { return AllocateBlock(bytes); }
  static void operator delete(void* block, size_t bytes) noexcept { FreeBlock(block, bytes); }
};

/// A standard allocator through the block pool, for the small arrays of objects made many times a frame
/// (a shake's waypoints): `std::vector<T, BlockAllocator<T>>`.
template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>& /*other*/) noexcept {}
  T* allocate(size_t count) { return static_cast<T*>(AllocateBlock(count * sizeof(T))); }
  void deallocate(T* block, size_t count) noexcept { FreeBlock(block, count * sizeof(T)); }
  template <class U>
  bool operator==(const BlockAllocator<U>& /*other*/) const noexcept {
    return true;
  }
};

}  // namespace kelvorin::platform::core
