/*
 * Builds the JSON body that confirms a settlement, nesting each adjustment through its own toJson.
 */
#include "core/models/courier_service/settlement_input.h"

namespace pdv {

boost::json::object SettlementInput::toJson() const {
  boost::json::object out;
  out["cash_received_cents"] = cashReceivedCents;
  out["card_checked"] = cardChecked;
  out["rained"] = rained;
  boost::json::array list;
  for (const SettlementAdjustment& adjustment : adjustments) {
    list.emplace_back(adjustment.toJson());
  }
  // Set even with no adjustments, which sends an empty array.
  out["adjustments"] = std::move(list);
  // An empty but present comment goes out as "", not null.
  out["comment"] = comment ? boost::json::value(*comment) : boost::json::value(nullptr);
  out["paid_from_drawer"] = paidFromDrawer;
  out["send_whatsapp"] = sendWhatsapp;
  return out;
}

}  // namespace pdv
