#pragma once

#include <functional>

namespace pdv {

// Runs `fn` on a later iteration of the default GLib main context, never
// inside the caller. Posts keep their order: two posts from the UI thread run
// in the order they were made. UI thread only.
void postToMainContext(std::function<void()> fn);

// Runs whatever the default main context has ready, without blocking, until
// nothing is left or `maxIterations` dispatches happened (a source that keeps
// re-arming itself cannot hang the caller). Returns the dispatch count.
int drainMainContext(int maxIterations = 100000);

}  // namespace pdv
