#pragma once
// The process keeps one malloc arena for all its threads. The UI thread owns
// every record; workers only build large short-lived trees (a decoded cache
// file, an encoded snapshot) that the UI thread reads and lets go of. With a
// private arena per worker, glibc maps fresh heaps for such a tree and hands
// them back to the system when it is freed, so every cache load took its
// hundreds of megabytes of page faults again (three times the parse itself).
// One arena reuses the memory, and per-thread caches keep small allocations
// off its lock. Call it first thing in main, before any thread exists.

#include <malloc.h>

namespace pdv {

inline void useOneHeapArena() {
  mallopt(M_ARENA_MAX, 1);
}

}  // namespace pdv
