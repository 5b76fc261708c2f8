#pragma once

#include <utility>

#include "base/async/task.h"
#include "base/time/scheduler.h"
#include "base/time/timer.h"

namespace pdv {

// True when `task` finished within `limit`, false when the time ran out
// first (the task goes on unobserved); the task's own failure is rethrown.
// The limit runs on `scheduler`, so tests drive it with VirtualTime.
template <class T>
Task<bool> finishesWithin(Scheduler& scheduler, Scheduler::Duration limit, Task<T> task) {
  Completer<bool> outcome;
  Task<bool> result = outcome.task();
  std::move(task).onComplete([outcome](TaskResult<T> finished) mutable {
    if (finished) {
      outcome.complete(true);
    } else {
      outcome.fail(finished.error());
    }
  });
  Timer timer = scheduler.after(limit, [outcome]() mutable { outcome.complete(false); });
  co_return co_await result;
}

}  // namespace pdv
