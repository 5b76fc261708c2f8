#pragma once

#include "base/async/task.h"
#include "base/time/scheduler.h"

namespace pdv {

// Sleeps on `scheduler`: the task finishes `duration` from now. The timer
// runs to its end even if the task is dropped; await it with guarded() to
// stop caring once an owner is gone.
Task<void> delay(Scheduler& scheduler, Scheduler::Duration duration);

}  // namespace pdv
