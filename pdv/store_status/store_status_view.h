#pragma once
// The displayed open/closed state of the active store, kept current as the
// store clock ticks and as the store record changes.

#include <memory>
#include <optional>

#include "base/providers/providers.h"
#include "core/models/store/store_model.h"
#include "core/utils/utc_time.h"
#include "pdv/store_status/store_leg_status.h"

namespace pdv {

struct StoreStatusView {
  StoreModel store;
  StoreLegStatus delivery;
  StoreLegStatus balcony;
  StoreStatusSummary summary;
};

// Both legs and the summary of `store` at `now`. Pure.
StoreStatusView storeStatusViewAt(const StoreModel& store, UtcTime now);

// The active store's record as the local data store has it; none without
// an active store. Until the data store binds its own record here, nothing
// is shown.
extern const Provider<std::optional<StoreModel>> storeStatusActiveStoreProvider;

// None without a store record. Recomputed on every clock tick and every
// change of the record; before the clock's first value, the current time.
extern const Provider<std::optional<StoreStatusView>> storeStatusViewProvider;

}  // namespace pdv
