#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/courier_service/settlement_adjustment.h"

namespace pdv {

// What the store sends to confirm a settlement.
struct SettlementInput {
  std::int64_t cashReceivedCents = 0;
  bool cardChecked = false;
  bool rained = false;
  std::vector<SettlementAdjustment> adjustments;
  std::optional<std::string> comment;
  bool paidFromDrawer = false;
  bool sendWhatsapp = false;

  // Every key always, "comment" as null when there is none.
  boost::json::object toJson() const;
};

}  // namespace pdv
