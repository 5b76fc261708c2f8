#pragma once
// The inbox's one source of the current time: the list, the threads and the
// customer summaries stamp and compare through it, so tests replace it with
// virtual time.

#include <chrono>
#include <memory>

#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "core/utils/utc_time.h"

namespace date {
class time_zone;
}

namespace pdv {

class InboxClock {
 public:
  explicit InboxClock(std::shared_ptr<const Clock> clock) : clock_(std::move(clock)) {}

  UtcTime now() const;
  // The zone whose calendar dates "today" and "yesterday" refer to.
  const date::time_zone* zone() const { return clock_->localZone(); }

  bool operator==(const InboxClock& other) const { return clock_ == other.clock_; }

 private:
  std::shared_ptr<const Clock> clock_;
};

// The calendar date of `time` in `zone` (days since the epoch): two times
// are on the same day when these are equal, whatever their hours.
std::chrono::sys_days inboxLocalDay(UtcTime time, const date::time_zone* zone);

// Over clockProvider.
extern const Provider<InboxClock> inboxClockProvider;

}  // namespace pdv
