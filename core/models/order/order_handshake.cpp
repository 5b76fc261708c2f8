/*
 * Converts an iFood dispute to and from JSON and works out where it stands at a given moment.
 * fromJson and toJson carry the same keys, including the nested lists of alternatives, evidences
 * and items. The state is not stored: it is derived on request from status and expiresAt, so it
 * changes as time passes without any write to the record.
 */
#include "core/models/order/order_handshake.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderHandshake OrderHandshake::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderHandshake");
  OrderHandshake out;
  out.disputeId = r.optText("dispute_id");
  out.action = r.optText("action");
  out.message = r.optText("message");
  out.expiresAt = r.optDateTime("expires_at");
  out.type = r.optText("type");
  out.timeoutAction = r.optText("timeout_action");
  out.status = r.optText("status");
  out.acceptCancellationReasons = r.optTexts("accept_cancellation_reasons");
  out.selectedAlternativeId = r.optText("selected_alternative_id");
  out.selectedType = r.optText("selected_type");
  out.selectedAmountCents = r.optInteger("selected_amount_cents");
  // For these lists, an absent optional and an empty vector remain distinct in memory.
  out.alternatives = r.optRecords<HandshakeAlternative>("alternatives");
  out.evidences = r.optRecords<HandshakeEvidence>("evidences");
  out.items = r.optRecords<HandshakeItem>("items");
  out.garnishItems = r.optRecords<HandshakeGarnish>("garnish_items");
  return out;
}

boost::json::object OrderHandshake::toJson() const {
  return RecordWriter()
      .text("dispute_id", disputeId)
      .text("action", action)
      .text("message", message)
      .dateTime("expires_at", expiresAt)
      .text("type", type)
      .text("timeout_action", timeoutAction)
      .text("status", status)
      .texts("accept_cancellation_reasons", acceptCancellationReasons)
      .text("selected_alternative_id", selectedAlternativeId)
      .text("selected_type", selectedType)
      .integer("selected_amount_cents", selectedAmountCents)
      .records("alternatives", alternatives)
      .records("evidences", evidences)
      .records("items", items)
      .records("garnish_items", garnishItems)
      .take();
}

// The order of the tests matters: an answer wins over the deadline, so a dispute accepted before
// 12:00 is still answered at 13:00. Unanswered with a 12:00 deadline, it is open at 11:59 and
// expired at 12:00 exactly.
HandshakeState OrderHandshake::state(UtcTime now) const {
  if (isAnswered()) {
    return HandshakeState::answered;
  }
  // The optional is tested before it is dereferenced; without a deadline an unanswered dispute
  // stays open at whatever time is passed.
  if (expiresAt && *expiresAt <= now) {
    return HandshakeState::expired;
  }
  return HandshakeState::open;
}

}  // namespace pdv
