// The benchmark process is set up like the application's before anything
// runs: one heap arena for every thread (as the launcher's main does), and
// logging switched off, since the benchmarks measure the work, not the
// console (each module logger takes the global level when it is created).
#include <spdlog/spdlog.h>

#include "base/memory/heap_arenas.h"

namespace {

const bool kProcessSetUp = [] {
  pdv::useOneHeapArena();
  spdlog::set_level(spdlog::level::off);
  return true;
}();

}  // namespace
