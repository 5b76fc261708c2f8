#pragma once

#include <chrono>
#include <optional>

#include "base/time/clock.h"
#include "core/utils/utc_time.h"

namespace pdv {

// Learns the server's clock from the timestamps of its frames and notices
// when the device clock moves on its own (set by hand, NTP step) against the
// monotonic clock, so the client can ask the server for the time again.
class ServerTimeTracker {
 public:
  using Duration = std::chrono::microseconds;

  // Device time and monotonic time taken at one moment (a frame's arrival).
  struct Reading {
    UtcTime device;
    Clock::MonotonicTime elapsed;
  };

  // Differences below this are network delay or ordinary drift: ignored.
  static constexpr Duration kSignificantDifference = std::chrono::seconds(2);
  static constexpr std::chrono::seconds kAskInterval{30};

  explicit ServerTimeTracker(const Clock& clock) : clock_(clock) {}

  Reading read() const;
  void learn(UtcTime serverTime, const Reading& reading);
  // The device time corrected by the learned offset.
  UtcTime now() const;
  Duration offset() const { return offset_; }
  bool hasLearned() const { return learned_.has_value(); }
  // How far the device clock moved beyond the real time passed since the
  // last learn; zero before any learn.
  Duration deviceClockJump() const;
  // True (and remembered) when the clock jumped and the server was not asked
  // within the last 30 s since the last learn.
  bool shouldAskServer();

 private:
  UtcTime deviceNow() const;

  const Clock& clock_;
  Duration offset_{0};
  std::optional<Reading> learned_;
  std::optional<Clock::MonotonicTime> lastAsk_;
};

}  // namespace pdv
