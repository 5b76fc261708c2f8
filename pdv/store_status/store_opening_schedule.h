#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/models/store/store_opening_hour.h"
#include "core/utils/utc_time.h"
#include "pdv/store_status/store_leg_status.h"

namespace pdv {

// Name of the logger that reports unknown store time zones.
inline constexpr const char* kStoreScheduleLoggerName = "StoreSchedule";

// The status of one leg at `now`: whether a shift runs, the next scheduled
// change (only for a leg that follows its hours) and the labels. Opening
// hours are read as wall-clock times of the zone named `timeZone`; an
// unknown zone gives no shifts and no change. Pure.
StoreLegStatus resolveStoreLegStatus(const std::vector<StoreOpeningHour>& openingHours, UtcTime now,
                                     std::string_view status, std::string_view mode,
                                     std::string_view timeZone);

// One tone and a short label for both legs together.
StoreStatusSummary resolveStoreStatusSummary(const StoreLegStatus& balcony,
                                             const StoreLegStatus& delivery);

// The short form of a leg's label, as the summary shows it
// ("Aberta · fecha 22:00").
std::string storeLegShortLabel(const StoreLegStatus& leg);

// The shifts of one date of the store's zone, sorted by start.
std::vector<StoreShiftWindow> storeShiftsOn(const std::vector<StoreOpeningHour>& openingHours,
                                            date::local_days day, const date::time_zone& zone);

}  // namespace pdv
