#pragma once

#include <functional>

#include "core/utils/utc_time.h"

namespace pdv {

// The time stamped on stored records. By default it is the device clock in
// UTC; while the sync engine is connected it installs a source corrected by
// the server's offset, and removes it again when it resets. Tests install a
// fixed source the same way (see ScopedServerClockSource).
class ServerClock {
 public:
  using Source = std::function<UtcTime()>;

  ServerClock() = delete;

  static UtcTime now();

  // Replaces the time source; an empty function restores the device clock.
  static void installSource(Source source);
  static void resetSource();
  // The device clock again (what the sync client's provider does when it
  // goes away).
  static void reset() { resetSource(); }
};

// Installs a source for the lifetime of the object and restores the previous
// one afterwards.
class ScopedServerClockSource {
 public:
  explicit ScopedServerClockSource(ServerClock::Source source);
  ~ScopedServerClockSource();
  ScopedServerClockSource(const ScopedServerClockSource&) = delete;
  ScopedServerClockSource& operator=(const ScopedServerClockSource&) = delete;

 private:
  ServerClock::Source previous_;
};

}  // namespace pdv
