#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "platform/system/System.h"

namespace {

// Blocks below this come from the heap, so a freed picture's memory is
// reused by the next one instead of going back to the system.
const int kHeapBlockLimit = 32 << 20;
// What the heap keeps free at its top before it gives memory back; above
// the reserve, so the reserve stays.
const int kKeptFree = 1 << 30;
// Address space the heap takes in one step, backed by huge pages where the
// kernel grants them on request. Only the pages touched become resident.
const int kHeapReserve = 256 << 20;
const int kDefaultTopPad = 128 << 10;
// Large enough that the heap has to grow to serve it.
const size_t kGrowingBlock = size_t(16) << 20;
const uintptr_t kHugePage = uintptr_t(2) << 20;

}  // namespace

void PrepareProcessHeap() {
  mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
  mallopt(M_TRIM_THRESHOLD, kKeptFree);
  uintptr_t before = reinterpret_cast<uintptr_t>(sbrk(0));
  mallopt(M_TOP_PAD, kHeapReserve);
  // Volatile, so the block is really taken and given back.
  void* volatile block = malloc(kGrowingBlock);
  free(block);
  mallopt(M_TOP_PAD, kDefaultTopPad);
  uintptr_t after = reinterpret_cast<uintptr_t>(sbrk(0));
  uintptr_t start = (before + kHugePage - 1) & ~(kHugePage - 1);
  // Without a grown heap (another allocator, a data limit) nothing changes.
  if (after > start + kHugePage) madvise(reinterpret_cast<void*>(start), after - start, MADV_HUGEPAGE);
}
