#pragma once

#include <cstddef>

namespace pdv {

// Worker computations started and not yet finished back on the UI thread,
// detached ones included (a load lets go of its decoded files that way).
// Kept apart from background.h, which most sources include, because only
// the benchmarks ask: a measured pass must not overlap the last one's
// freeing.
std::size_t backgroundJobsInFlight();

}  // namespace pdv
