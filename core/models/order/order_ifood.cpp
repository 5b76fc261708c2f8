/*
 * Converts the iFood part of an order to and from JSON, composing it from separate record types
 * for takeout, schedule, delivery, dispute, benefits and fees. Reading and writing use the same
 * keys, so a dispute status changed in memory goes out with the nested handshake.
 */
#include "core/models/order/order_ifood.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderIfood OrderIfood::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderIfood");
  OrderIfood out;
  out.timing = r.optText("timing");
  // Taken from its own key, not added up from additional_fees.
  out.totalAdditionalFeeCents = r.optInteger("total_additional_fee_cents");
  out.takeout = r.optRecord<OrderTakeout>("takeout");
  out.schedule = r.optRecord<OrderSchedule>("schedule");
  out.delivery = r.optRecord<OrderDelivery>("delivery");
  out.handshake = r.optRecord<OrderHandshake>("handshake");
  out.benefits = r.optRecords<OrderBenefit>("benefits");
  out.additionalFees = r.optRecords<OrderAdditionalFee>("additional_fees");
  return out;
}

boost::json::object OrderIfood::toJson() const {
  return RecordWriter()
      .text("timing", timing)
      .integer("total_additional_fee_cents", totalAdditionalFeeCents)
      .record("takeout", takeout)
      .record("schedule", schedule)
      .record("delivery", delivery)
      .record("handshake", handshake)
      .records("benefits", benefits)
      .records("additional_fees", additionalFees)
      .take();
}

}  // namespace pdv
