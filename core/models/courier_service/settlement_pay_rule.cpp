/*
 * Reads a courier's pay rule from JSON and renders it for developers; no pay is calculated here.
 */
#include "core/models/courier_service/settlement_pay_rule.h"

#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/courier_service/record_description.h"

namespace pdv {

SettlementPayRule SettlementPayRule::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  SettlementPayRule out;
  // Kept as plain text and not checked against the known modes, so callers must handle an empty or
  // unfamiliar one. Nor is it matched with the amounts below.
  out.mode = r.textOrEmpty("mode");
  out.perKmCents = r.optInt("per_km_cents");
  out.feeShareBps = r.optInt("fee_share_bps");
  out.rainBonusCents = r.optInt("rain_bonus_cents");
  return out;
}

boost::json::object SettlementPayRule::describe() const {
  return RecordDescription()
      .field("mode", mode)
      .field("perKmCents", perKmCents)
      .field("feeShareBps", feeShareBps)
      .field("rainBonusCents", rainBonusCents)
      .take();
}

}  // namespace pdv
