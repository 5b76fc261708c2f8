#pragma once
// Whether the store schedules orders of a kind, asked of the server again
// each time the sync connection comes or goes.

#include <string>

#include "base/providers/providers.h"
#include "pdv/order/scheduling_slots_service.h"

namespace pdv {

// True while the sync connection is up (authenticated, syncing, realtime).
extern const Provider<bool> schedulingOnlineProvider;

// The key of `schedulingAvailabilityProvider`.
std::string schedulingAvailabilityKey(const std::string& kind, const std::string& storeId);

// Keyed by schedulingAvailabilityKey(kind, store id); the lookup without
// product ids. Dropped when no schedule row watches it.
extern const ProviderFamily<FutureProvider<SchedulingSlotsOutcome>, std::string>
    schedulingAvailabilityProvider;

}  // namespace pdv
