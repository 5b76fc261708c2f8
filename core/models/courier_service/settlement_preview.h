#pragma once

#include <boost/json/object.hpp>
#include <optional>

#include "core/models/courier_service/courier_settlement.h"
#include "core/models/courier_service/pay_breakdown.h"
#include "core/models/courier_service/settlement_pay_rule.h"
#include "core/models/courier_service/shift_summary.h"

namespace pdv {

// What the settlement screen shows before and after a decision.
struct SettlementPreview {
  bool confirmed = false;
  bool shiftOpen = false;
  ShiftSummary summary;
  std::optional<SettlementPayRule> rule;
  PayBreakdown breakdown;
  std::optional<CourierSettlement> settlement;
  std::optional<bool> whatsappSent;

  // Checks, in order: "summary" is an object (else: Missing "summary"),
  // "shift_id", the summary's own keys, then a present settlement's keys.
  static SettlementPreview fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

}  // namespace pdv
