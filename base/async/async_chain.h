#pragma once

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include "base/async/task.h"

namespace pdv {

// Runs asynchronous work items strictly one after another, in the order
// run() was called: an item starts only once the previous one has finished.
// When the chain is idle the item starts at once (inside run(), like any
// eager task); otherwise it starts on the main loop right after its
// predecessor. A failing item fails only the task its caller got; the chain
// goes on with the next one. Items already queued run to the end even if
// the chain object is destroyed. UI thread only.
class AsyncChain {
 public:
  AsyncChain() = default;
  AsyncChain(const AsyncChain&) = delete;
  AsyncChain& operator=(const AsyncChain&) = delete;

  // `work` is a callable returning Task<T>; it is called when the item's turn
  // comes, and kept alive until its task has finished.
  template <class F>
  auto run(F work) -> std::invoke_result_t<F&> {
    Completer<void> done;
    std::optional<Task<void>> previous = std::exchange(tail_, done.task());
    return runAfter(std::move(previous), std::move(work), std::move(done));
  }

  // True while no item is queued or running.
  bool idle() const { return !tail_ || tail_->isReady(); }

 private:
  template <class F>
  static auto runAfter(std::optional<Task<void>> previous, F work, Completer<void> done)
      -> std::invoke_result_t<F&> {
    using Result = typename std::invoke_result_t<F&>::value_type;
    // Marks this item finished however it ends, after `work` is destroyed.
    struct Finish {
      Completer<void>& done;
      ~Finish() { done.complete(); }
    } finish{done};
    if (previous) {
      // Never fails: every item completes its `done` normally.
      co_await *previous;
    }
    if constexpr (std::is_void_v<Result>) {
      co_await work();
    } else {
      // Handed straight on, not through a named local: moving a variant
      // result out of such a local made GCC 12 at -O2 report a read of an
      // uninitialised alternative (-Wmaybe-uninitialized, a false alarm
      // inside std::variant's move).
      co_return co_await work();
    }
  }

  std::optional<Task<void>> tail_;
};

}  // namespace pdv
