#pragma once
// The availability rules shared by the catalog queries. Both helpers are
// pure: they read a record and never change it; the store view is a copy.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/catalog/store_view.h"

namespace pdv {

using ScheduleTest = std::function<bool(const std::optional<std::string>& scheduleGroupId)>;

struct AvailabilityFilterMixin {
  // The record in the store view of storeId (a copy; the stored record keeps
  // the rows of every store).
  template <typename Record>
  static Record filterAvailability(const Record& record, std::string_view storeId) {
    return storeView(record, storeId);
  }

  // Offered in the store now: no rows at all, or an active row of the store
  // whose schedule group the test finds open.
  template <typename Record>
  static bool isAvailableNow(const Record& record, std::string_view storeId,
                             const ScheduleTest& scheduleOpen) {
    if (record.availabilities.empty()) {
      return true;
    }
    for (const auto& row : record.availabilities) {
      if (row.storeId == storeId && row.isActive && scheduleOpen(row.scheduleGroupId)) {
        return true;
      }
    }
    return false;
  }

  // Combos, campaigns, payment methods and delivery fees: an active row of
  // the store; a record without rows is offered nowhere.
  template <typename Record>
  static bool hasActiveRowFor(const Record& record, std::string_view storeId) {
    for (const auto& row : record.availabilities) {
      if (row.storeId == storeId && row.isActive) {
        return true;
      }
    }
    return false;
  }
};

}  // namespace pdv
