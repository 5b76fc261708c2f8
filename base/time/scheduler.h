#pragma once

#include <chrono>
#include <functional>

#include "base/time/timer.h"

namespace pdv {

// Every timer of the application goes through a Scheduler, so tests can run
// hours of retries and back-offs on VirtualTime in milliseconds. Callbacks run
// on the UI thread, from the main loop, never inside after()/every().
// An exception escaping a callback is reported as an unhandled error.
class Scheduler {
 public:
  using Duration = std::chrono::steady_clock::duration;
  using TimePoint = std::chrono::steady_clock::time_point;

  virtual ~Scheduler() = default;

  // The time its timers count on: what lets a timer tell how late it fired.
  virtual TimePoint now() const = 0;

  // Calls `fn` once, `delay` from now (a negative delay counts as zero).
  [[nodiscard]] virtual Timer after(Duration delay, std::function<void()> fn) = 0;
  // Calls `fn` every `period` (which must be positive) until cancelled.
  [[nodiscard]] virtual Timer every(Duration period, std::function<void()> fn) = 0;
};

}  // namespace pdv
