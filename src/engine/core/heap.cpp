#include "engine/core/heap.h"

#include <cstdlib>  // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng::heap {

namespace {
#if defined(__GLIBC__)
/// The smallest sheet picture is about this size; text and data blocks stay below it.
constexpr int kMappedBlockBytes = 128 * 1024;
/// The main thread's heap and one for the decoding threads.
constexpr int kHeaps = 2;
#endif
}  // namespace

void returnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    // Setting the threshold also stops glibc from raising it when a mapped block is freed.
    mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
    mallopt(M_ARENA_MAX, kHeaps);
#endif
}

void releaseFreePages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace eng::heap
