#pragma once

#include <chrono>

namespace date {
class time_zone;
}

namespace pdv {

// Every reading of time goes through a Clock, so tests can run on virtual
// time. The wall clock (UTC) may jump; the monotonic one never does and is
// the one to measure intervals with.
class Clock {
 public:
  using UtcTime = std::chrono::system_clock::time_point;
  using MonotonicTime = std::chrono::steady_clock::time_point;

  virtual ~Clock() = default;

  virtual UtcTime nowUtc() const = 0;
  virtual MonotonicTime monotonic() const = 0;
  // The zone screens show local time in; never null.
  virtual const date::time_zone* localZone() const = 0;
};

}  // namespace pdv
