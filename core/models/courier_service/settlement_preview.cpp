/*
 * Reads a settlement preview from JSON and describes one as JSON again. The nested objects are
 * handed to their own types, and the shift id is checked but not kept. The describing side uses
 * the member names as keys, such as "shiftOpen" for "shift_open", so its output is not in the wire
 * form.
 */
#include "core/models/courier_service/settlement_preview.h"

#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/courier_service/record_description.h"

namespace pdv {

SettlementPreview SettlementPreview::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  const boost::json::value* summary = r.find("summary");
  if (summary == nullptr || !summary->is_object()) {
    throw CourierFormatError("Missing \"summary\"");
  }
  (void)r.requiredString("shift_id");
  SettlementPreview out;
  out.summary = ShiftSummary::fromJson(summary->get_object());
  out.settlement = r.nested<CourierSettlement>("settlement");
  if (const boost::json::value* status = r.find("status")) {
    // Only the exact text "confirmed" counts; a missing status or a number leaves the flag false.
    // The type test has to come first because get_string requires a string.
    out.confirmed = status->is_string() && status->get_string() == "confirmed";
  }
  out.shiftOpen = r.flag("shift_open");
  out.rule = r.nested<SettlementPayRule>("rule");
  out.breakdown = PayBreakdown::fromJson(r.objectOrEmpty("breakdown"));
  out.whatsappSent = r.optBool("whatsapp_sent");
  return out;
}

boost::json::object SettlementPreview::describe() const {
  return RecordDescription()
      .field("confirmed", confirmed)
      .field("shiftOpen", shiftOpen)
      .field("summary", summary)
      .field("rule", rule)
      .field("breakdown", breakdown)
      .field("settlement", settlement)
      .field("whatsappSent", whatsappSent)
      .take();
}

}  // namespace pdv
