/*
 * Holds a courier's settlement as plain values, with money in whole cents. A default-built one has
 * zero amounts and an unknown status until fromJson fills it.
 */
#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/courier_service/courier_enums.h"
#include "core/models/courier_service/settlement_adjustment.h"
#include "core/models/courier_service/settlement_pay_rule.h"
#include "core/utils/utc_time.h"

namespace pdv {

// The settlement decided for a courier's shift.
struct CourierSettlement {
  std::string id;
  std::string shiftId;
  std::string storeId;
  CourierSettlementStatus status = CourierSettlementStatus::unknown;
  std::int64_t cashReceivedCents = 0;
  std::int64_t cashDifferenceCents = 0;  // signed
  bool cardChecked = false;
  bool rained = false;
  // Nothing when the settlement has no pay rule, which differs from a rule whose fields are all
  // empty.
  std::optional<SettlementPayRule> rule;
  std::int64_t deliveriesPayCents = 0;
  std::int64_t dailyCents = 0;
  std::int64_t rainCents = 0;
  std::int64_t adjustmentsCents = 0;  // signed
  // Taken from the JSON, so changing one of the parts above does not update it.
  std::int64_t totalPayCents = 0;
  bool paidFromDrawer = false;
  std::optional<std::string> comment;
  std::optional<std::string> decidedByUserId;
  std::optional<std::string> decidedByName;
  UtcTime decidedAt;
  std::vector<SettlementAdjustment> adjustments;  // unreadable ones left out

  // Needs "id", "shift_id" and "decided_at".
  static CourierSettlement fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

}  // namespace pdv
