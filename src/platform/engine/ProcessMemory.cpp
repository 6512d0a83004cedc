#include "platform/engine/ProcessMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kf {

void TuneAllocator() {
#if defined(__GLIBC__)
  // Two arenas: the main thread's and one the other threads share. Measured
  // over a level ride with two rasteriser threads, these two settings lower
  // the peak by about 5 MB; the frame rate did not move.
  mallopt(M_ARENA_MAX, 2);
  // A fixed threshold: glibc's own one rises after the first large block is
  // freed, and from then on large blocks come from the heap and stay there.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace kf
