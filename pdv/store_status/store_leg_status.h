#pragma once
// What the screens show about one sales leg of a store (delivery or counter)
// and about the store as a whole, computed from its opening hours.

#include <date/tz.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

enum class StoreLeg { delivery, balcony };

// A moment in the store's own zone.
using StoreDateTime = date::zoned_seconds;

// One opening shift on one date. An end that is not after the start lies on
// the next day.
struct StoreShiftWindow {
  std::string opening;
  std::string closing;
  StoreDateTime start;
  StoreDateTime end;
};

struct StoreScheduleChange {
  StoreDateTime at;
  bool opens = false;
};

struct StoreLegStatus {
  bool open = false;
  bool isAuto = false;
  std::string detailLabel;
  std::optional<StoreScheduleChange> nextChange;
  std::int64_t daysUntilChange = 0;
  std::vector<StoreShiftWindow> todayShifts;
  bool withinShift = false;
};

enum class StoreStatusTone { open, closed, mixed };

struct StoreStatusSummary {
  StoreStatusTone tone = StoreStatusTone::closed;
  std::string label;
};

}  // namespace pdv
