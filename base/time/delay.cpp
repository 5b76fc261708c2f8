/*
 * Completes a task from a one-shot timer, detached so that dropping its handle cancels nothing.
 */
#include "base/time/delay.h"

namespace pdv {

Task<void> delay(Scheduler& scheduler, Scheduler::Duration duration) {
  Completer<void> completer;
  Task<void> task = completer.task();
  scheduler.after(duration, [completer]() mutable { completer.complete(); }).detach();
  return task;
}

}  // namespace pdv
