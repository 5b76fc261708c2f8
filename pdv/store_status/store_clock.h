#pragma once
// The clock of every display whose content depends on the time of day: the
// store's open/closed status, the availability windows of the lists, the
// timers of the order and route cards. It runs only while something listens.

#include <chrono>

#include "base/providers/providers.h"
#include "core/utils/utc_time.h"

namespace pdv {

inline constexpr std::chrono::seconds kStoreClockPeriod{60};

// The current time (UTC) every 60 seconds, counted from the first listen;
// the timer stops when nothing listens any more.
extern const StreamProvider<UtcTime> storeClockTickProvider;

// The current time at once, then every tick of storeClockTickProvider.
extern const StreamProvider<UtcTime> storeStatusClockProvider;

}  // namespace pdv
