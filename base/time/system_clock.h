#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "base/time/clock.h"

namespace pdv {

// The device's own clocks. localZone() follows the TZ environment variable
// when it names a known zone, then the system zone, then UTC.
class SystemClock final : public Clock {
 public:
  UtcTime nowUtc() const override;
  MonotonicTime monotonic() const override;
  const date::time_zone* localZone() const override;

  // The zone resolution above, for other clocks that want the same answer.
  static const date::time_zone* resolveLocalZone();

 private:
  // TZ is read on every call (tests change it) but looked up only on change.
  mutable std::mutex mutex_;
  mutable std::optional<std::string> cachedTz_;
  mutable const date::time_zone* cachedZone_ = nullptr;
};

}  // namespace pdv
