/*
 * Reads a decided shift settlement from JSON, including its pay rule and adjustments, and renders
 * it for developers. The amounts are copied as received: nothing here adds up the parts or
 * compares them with the total. The nested records parse and describe themselves through their own
 * fromJson and describe.
 */
#include "core/models/courier_service/courier_settlement.h"

#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/courier_service/record_description.h"

namespace pdv {

CourierSettlement CourierSettlement::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  CourierSettlement out;
  // These three required keys come first, so a record lacking one of them fails before any other
  // field is read.
  out.id = r.requiredString("id");
  out.shiftId = r.requiredString("shift_id");
  out.decidedAt = r.requiredDate("decided_at");
  out.storeId = r.textOrEmpty("store_id");
  out.status = CourierSettlementStatus::parse(r.find("status"));
  out.cashReceivedCents = r.count("cash_received_cents");
  out.cashDifferenceCents = r.count("cash_difference_cents");
  out.cardChecked = r.flag("card_checked");
  out.rained = r.flag("rained");
  // Optional, so a settlement can stand without a pay rule; describe then gives null for it.
  out.rule = r.nested<SettlementPayRule>("rule");
  out.deliveriesPayCents = r.count("deliveries_pay_cents");
  out.dailyCents = r.count("daily_cents");
  out.rainCents = r.count("rain_cents");
  out.adjustmentsCents = r.count("adjustments_cents");
  out.totalPayCents = r.count("total_pay_cents");
  out.paidFromDrawer = r.flag("paid_from_drawer");
  out.comment = r.textOrNone("comment");
  out.decidedByUserId = r.textOrNone("decided_by_user_id");
  out.decidedByName = r.textOrNone("decided_by_name");
  // An unreadable adjustment is dropped without touching adjustmentsCents, so the two can
  // disagree. With entries of 500 and an unreadable -200, a received sum of 300 stays 300 while
  // the list adds up to 500.
  out.adjustments = r.skipBad<SettlementAdjustment>("adjustments");
  return out;
}

boost::json::object CourierSettlement::describe() const {
  return RecordDescription()
      .field("id", id)
      .field("shiftId", shiftId)
      .field("storeId", storeId)
      .field("status", status)
      .field("cashReceivedCents", cashReceivedCents)
      .field("cashDifferenceCents", cashDifferenceCents)
      .field("cardChecked", cardChecked)
      .field("rained", rained)
      .field("rule", rule)
      .field("deliveriesPayCents", deliveriesPayCents)
      .field("dailyCents", dailyCents)
      .field("rainCents", rainCents)
      .field("adjustmentsCents", adjustmentsCents)
      .field("totalPayCents", totalPayCents)
      .field("paidFromDrawer", paidFromDrawer)
      .field("comment", comment)
      .field("decidedByUserId", decidedByUserId)
      .field("decidedByName", decidedByName)
      .field("decidedAt", decidedAt)
      .field("adjustments", adjustments)
      .take();
}

}  // namespace pdv
