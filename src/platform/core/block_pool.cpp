/*
 * Serves small blocks from one free list per size class, last freed first, with the links stored
 * inside the waiting blocks. Allocation and release must derive the same class from the same byte
 * count.
 */
#include "platform/core/block_pool.hpp"

#include <array>
#include <new>

namespace kelvorin::platform::core {

namespace {

constexpr size_t kGranule = 32;
constexpr size_t kLargest = 4096;  // larger requests go straight to the system

struct FreeBlockLink {
  FreeBlockLink* next;
};

std::array<FreeBlockLink*, kLargest / kGranule + 1>& FreeLists() {
  static std::array<FreeBlockLink*, kLargest / kGranule + 1> lists{};
  return lists;
}

// Rounds up: 32 bytes give class 1, 33 give 2 and 4096 give 128. Zero is raised to 1 beforehand,
// so list 0 stays empty.
size_t SizeClass(size_t bytes) {
  return (bytes + kGranule - 1) / kGranule;
}

}  // namespace

void* AllocateBlock(size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  return ::operator new(bytes);
#else
  if (bytes == 0) bytes = 1;
  if (bytes > kLargest) return ::operator new(bytes);
  size_t c = SizeClass(bytes);
  FreeBlockLink*& head = FreeLists()[c];
  if (FreeBlockLink* block = head) {
    head = block->next;
    return block;
  }
  // Takes the full class size, since a later, larger request may reuse the block: 40 bytes take
  // 64.
  return ::operator new(c* kGranule);
#endif
}

void FreeBlock(void* block, size_t bytes) noexcept {
  if (!block) return;
#if defined(__SANITIZE_ADDRESS__)
  ::operator delete(block, bytes);
#else
  if (bytes == 0) bytes = 1;
  if (bytes > kLargest) {
    ::operator delete(block, bytes);
    return;
  }
  FreeBlockLink*& head = FreeLists()[SizeClass(bytes)];
  // The link overwrites the block's first bytes; the smallest block, 32 bytes, has room for it.
  auto* link = static_cast<FreeBlockLink*>(block);
  link->next = head;
  head = link;
#endif
}

void ReserveBlocks(size_t bytes, size_t count) {
#if !defined(__SANITIZE_ADDRESS__)
  if (bytes == 0 || bytes > kLargest) return;
  // One slab, cut into blocks that are never given back (as every block of the pool).
  const size_t size = SizeClass(bytes) * kGranule;
  auto* slab = static_cast<unsigned char*>(::operator new(size* count));
  for (size_t i = 0; i < count; ++i) FreeBlock(slab + i * size, bytes);
#else
  (void)bytes;
  (void)count;
#endif
}

}  // namespace kelvorin::platform::core
