/*
 * Reads the conference of a courier shift, with its deliveries and collected amounts, and
 * describes it as JSON. The summary reader works on two levels: totals and lists come from the
 * outer object, while store and times come from the nested "shift". Each list is read through its
 * entry type, and a delivery holds a further list of amounts of its own. The describing methods
 * use member names as keys, not the wire keys.
 */
#include "core/models/courier_service/shift_summary.h"

#include <cmath>

#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/courier_service/record_description.h"

namespace pdv {

ShiftCollect ShiftCollect::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  ShiftCollect out;
  // The type is a plain string, so a missing one and an empty one look alike afterwards; kind and
  // name are optionals and can stay absent.
  out.type = r.textOrEmpty("type");
  out.cents = r.count("cents");
  out.kind = r.textOrNone("kind");
  out.name = r.textOrNone("name");
  return out;
}

boost::json::object ShiftCollect::describe() const {
  return RecordDescription()
      .field("type", type)
      .field("cents", cents)
      .field("kind", kind)
      .field("name", name)
      .take();
}

ShiftSummaryItem ShiftSummaryItem::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  ShiftSummaryItem out;
  // The order number may arrive as text or as a number and is kept as text. Text is taken
  // unchanged, so "0042" keeps its zeros, while the number 42 becomes "42". When neither form
  // fits, the string stays empty and the delivery is still returned.
  if (const boost::json::value* number = r.find("order_number")) {
    if (number->is_string()) {
      out.orderNumber = std::string(number->get_string());
    } else if (const auto whole = r.optInt("order_number")) {
      out.orderNumber = std::to_string(*whole);
    }
  }
  out.status = r.textOrEmpty("status");
  out.resolvedAt = r.optDate("resolved_at");
  out.neighborhood = r.textOrNone("neighborhood");
  out.collect = r.skipBad<ShiftCollect>("collect");
  return out;
}

boost::json::object ShiftSummaryItem::describe() const {
  return RecordDescription()
      .field("orderNumber", orderNumber)
      .field("status", status)
      .field("resolvedAt", resolvedAt)
      .field("neighborhood", neighborhood)
      .field("collect", collect)
      .take();
}

CardMachineAmount CardMachineAmount::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  // The braces fill the members by position, so the two reads must follow the declaration order:
  // cents, then kind.
  return CardMachineAmount{r.count("cents"), r.textOrEmpty("kind")};
}

boost::json::object CardMachineAmount::describe() const {
  return RecordDescription().field("cents", cents).field("kind", kind).take();
}

OtherAmount OtherAmount::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  // Has the shape of a card-machine entry, but its label comes from "name" instead of "kind".
  return OtherAmount{r.count("cents"), r.textOrEmpty("name")};
}

boost::json::object OtherAmount::describe() const {
  return RecordDescription().field("cents", cents).field("name", name).take();
}

ShiftSummary ShiftSummary::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  // A separate reader for the nested object lets the required reads fail with their full path. The
  // id is asked for first, so a shift lacking both id and start is reported as "shift.id". The
  // id's value is dropped, since the summary has no member for it.
  const CourierJsonReader shift(r.objectOrEmpty("shift"));
  ShiftSummary out;
  (void)shift.requiredString("id", "shift.id");
  out.startedAt = shift.requiredDate("started_at", "shift.started_at");
  out.storeId = shift.textOrEmpty("store_id");
  out.endedAt = shift.optDate("ended_at");
  out.delivered = r.count("delivered");
  out.failed = r.count("failed");
  out.canceled = r.count("canceled");
  out.cashCents = r.count("cash_cents");
  out.cardMachine = r.skipBad<CardMachineAmount>("card_machine");
  // The total comes from its own key and is not added up from the list above. Changing an entry of
  // the list therefore leaves this total as it was.
  out.cardMachineCents = r.count("card_machine_cents");
  out.paidOnlineCents = r.count("paid_online_cents");
  out.awaitingOnlineCents = r.count("awaiting_online_cents");
  out.other = r.skipBad<OtherAmount>("other");
  out.freightCents = r.count("freight_cents");
  // The payout is the one amount that can be absent: a sent 0 is held as 0, and a missing value
  // stays empty, so callers can tell the two apart.
  out.payoutCents = r.optInt("payout_cents");
  out.settled = r.flag("settled");
  out.kmM = r.count("km_m");
  out.onRouteS = r.count("on_route_s");
  out.items = r.skipBad<ShiftSummaryItem>("items");
  return out;
}

boost::json::object ShiftSummary::describe() const {
  return RecordDescription()
      .field("storeId", storeId)
      .field("startedAt", startedAt)
      .field("endedAt", endedAt)
      .field("delivered", delivered)
      .field("failed", failed)
      .field("canceled", canceled)
      .field("cashCents", cashCents)
      .field("cardMachine", cardMachine)
      .field("cardMachineCents", cardMachineCents)
      .field("paidOnlineCents", paidOnlineCents)
      .field("awaitingOnlineCents", awaitingOnlineCents)
      .field("other", other)
      .field("freightCents", freightCents)
      .field("payoutCents", payoutCents)
      .field("settled", settled)
      .field("kmM", kmM)
      .field("onRouteS", onRouteS)
      .field("items", items)
      .take();
}

}  // namespace pdv
