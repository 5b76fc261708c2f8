#pragma once
// Drives the real GLib main loop (and optionally virtual time) from tests.

#include <chrono>
#include <functional>
#include <stdexcept>
#include <utility>

#include "base/async/task.h"
#include "base/time/virtual_time.h"

namespace pdv::test {

// Runs what the default main context has ready, without blocking.
void pumpPending();

// Runs the main loop until `done()` holds or `timeout` of real time passed
// (a guard against hangs, generous because sanitized runs on a busy machine
// are slow);
// true when `done()` held. Real I/O always goes first: only when the loop has
// nothing ready and no source became ready within a short real wait does
// `virtualTime` (when given) jump to its next timer.
bool pumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(30),
               VirtualTime* virtualTime = nullptr);

// Like pumpUntil with virtual time, but virtual time moves only after the
// loop stayed quiet for `quiet`: for tests whose answers come over a real
// socket, where a loopback round trip on a loaded, sanitized machine can take
// longer than pumpUntil's 2 ms and a time limit must never pass while an
// answer is merely on its way.
bool pumpUntilQuiet(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                    VirtualTime& virtualTime,
                    std::chrono::milliseconds quiet = std::chrono::milliseconds(100));

class TaskTimeout : public std::runtime_error {
 public:
  TaskTimeout() : std::runtime_error("task did not finish in time") {}
};

// Pumps until `task` finishes, then returns its value or rethrows its error.
// Throws TaskTimeout when it does not finish within `timeout`.
template <class T>
T runToCompletion(Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(30),
                  VirtualTime* virtualTime = nullptr) {
  if (!pumpUntil([&] { return task.isReady(); }, timeout, virtualTime)) {
    throw TaskTimeout();
  }
  return std::move(task).get();
}

}  // namespace pdv::test
