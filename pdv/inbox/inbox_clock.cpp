/*
 * Cuts the shared clock's time to UtcTime's precision and derives local calendar days.
 */
#include "pdv/inbox/inbox_clock.h"

#include <date/tz.h>

#include "core/providers/time_providers.h"

namespace pdv {

UtcTime InboxClock::now() const {
  return std::chrono::time_point_cast<UtcTime::duration>(clock_->nowUtc());
}

std::chrono::sys_days inboxLocalDay(UtcTime time, const date::time_zone* zone) {
  const auto local = zone->to_local(time);
  // Relabels the local date as sys_days without converting it back to UTC.
  return std::chrono::sys_days(std::chrono::floor<date::days>(local).time_since_epoch());
}

const Provider<InboxClock> inboxClockProvider{
    "inboxClockProvider", [](Ref& ref) { return InboxClock(ref.watch(clockProvider)); }};

}  // namespace pdv
