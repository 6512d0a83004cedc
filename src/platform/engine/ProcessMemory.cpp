#include "platform/engine/ProcessMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kf {

void TuneAllocator() {
#if defined(__GLIBC__)
  // Two arenas: the main thread's and one the other threads share. Over a
  // level ride with two rasteriser threads and the adaptive render scale these
  // two settings lowered the peak by ~2.5 MB and steadied it run to run; the
  // stage's frame time on one core did not move (32.5 ms without, 31.1 with,
  // three runs each).
  mallopt(M_ARENA_MAX, 2);
  // A fixed threshold: glibc's own one rises after the first large block is
  // freed, and from then on large blocks come from the heap and stay there.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace kf
