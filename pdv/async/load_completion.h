#pragma once

#include <utility>
#include <vector>

#include "base/async/task.h"

namespace pdv {

// Marks the end of a settings object's first load, whether it succeeded or
// not, so start-up code can wait for it instead of acting on placeholders.
// Waiters left when the owner goes away fail with TaskAbandoned.
class LoadCompletion {
 public:
  bool isDone() const { return done_; }

  void complete() {
    if (done_) {
      return;
    }
    done_ = true;
    auto waiters = std::move(waiters_);
    for (auto& waiter : waiters) {
      waiter.complete();
    }
  }

  // A task of its own for every caller; already finished once the load ended.
  Task<void> wait() {
    if (done_) {
      return ready();
    }
    Completer<void> waiter;
    Task<void> task = waiter.task();
    waiters_.push_back(std::move(waiter));
    return task;
  }

 private:
  bool done_ = false;
  std::vector<Completer<void>> waiters_;
};

}  // namespace pdv
