/*
 * Reads a manual pay correction from JSON, writes it back for sending, and renders it for
 * developers. The two outputs differ: toJson uses the service's keys and leaves out the id, while
 * describe shows every member.
 */
#include "core/models/courier_service/settlement_adjustment.h"

#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/courier_service/record_description.h"

namespace pdv {

SettlementAdjustment SettlementAdjustment::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  SettlementAdjustment out;
  out.id = r.textOrNone("id");
  out.kind = SettlementAdjustmentKind::parse(r.find("kind"));
  out.cents = r.requiredInt("cents");
  out.kmM = r.optInt("km_m");
  out.note = r.textOrNone("note");
  return out;
}

boost::json::object SettlementAdjustment::toJson() const {
  boost::json::object out;
  // Sends the wire form of the kind, where describe shows its member name.
  out["kind"] = kind.wire();
  out["cents"] = cents;
  // Tests presence and not value, so a kmM of 0 is written as 0 and only nothing becomes null.
  out["km_m"] = kmM ? boost::json::value(*kmM) : boost::json::value(nullptr);
  out["note"] = note ? boost::json::value(*note) : boost::json::value(nullptr);
  return out;
}

boost::json::object SettlementAdjustment::describe() const {
  return RecordDescription()
      .field("id", id)
      .field("kind", kind)
      .field("cents", cents)
      .field("kmM", kmM)
      .field("note", note)
      .take();
}

}  // namespace pdv
