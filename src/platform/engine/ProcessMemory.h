#pragma once
// How the process asks the C library for memory. On a phone the whole
// process's resident set is what the system weighs before it kills a game,
// and most of it is not ours: the GL driver, its shader compiler and the sound
// library allocate through the same malloc as we do.

namespace kf {

// Settles the allocator before any thread starts (the first thing main does):
// few arenas, since every thread that allocates (the rasteriser's, the sound
// mixer's) would otherwise keep an arena of its own with its freed memory in
// it, and blocks of 128 KB or more mapped on their own, so a large image or
// buffer that is freed goes back to the system at once instead of staying in
// the heap. Does nothing where the C library has no such settings.
void TuneAllocator();

}  // namespace kf
