/*
 * Converts a 99Food order block between a JSON object and OrderFood99, one key per field in each
 * direction. fromJson pulls the values through a RecordReader into a fresh struct; toJson chains
 * them into a RecordWriter and takes the finished object. Amounts, codes and statuses are copied
 * as they come, with no arithmetic or interpretation. The two key lists mirror each other, so a
 * field added to just one of them would be lost on a read followed by a write.
 */
#include "core/models/order/order_food99.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderFood99 OrderFood99::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderFood99");
  OrderFood99 out;
  // The order id goes into a plain string; the other fields are optionals, which can record that
  // no value was given.
  out.food99OrderId = r.text("food99_order_id");
  out.orderIndex = r.optInteger("order_index");
  out.shopId = r.optText("shop_id");
  out.deliveryType = r.optInteger("delivery_type");
  out.fulfillmentMode = r.optInteger("fulfillment_mode");
  out.payMethod = r.optInteger("pay_method");
  out.payChannel = r.optInteger("pay_channel");
  out.changeForCents = r.optInteger("change_for_cents");
  out.handoverCode = r.optText("handover_code");
  out.takeawayCode = r.optText("takeaway_code");
  out.virtualPhone = r.optText("virtual_phone");
  out.locator = r.optText("locator");
  out.expectedCookEta = r.optDateTime("expected_cook_eta");
  out.expectedArrivedEta = r.optDateTime("expected_arrived_eta");
  // This total is read on its own, not summed from additional_fees, so the two are not reconciled
  // here.
  out.totalAdditionalFeeCents = r.optInteger("total_additional_fee_cents");
  out.additionalFees = r.optRecords<OrderFood99Fee>("additional_fees");
  out.cancelStatus = r.optInteger("cancel_status");
  out.cancelApply = r.optRecord<OrderFood99CancelApply>("cancel_apply");
  out.confirmFailedAt = r.optDateTime("confirm_failed_at");
  out.confirmError = r.optText("confirm_error");
  out.isTest = r.optBoolean("is_test");
  return out;
}

boost::json::object OrderFood99::toJson() const {
  return RecordWriter()
      .text("food99_order_id", food99OrderId)
      .integer("order_index", orderIndex)
      .text("shop_id", shopId)
      .integer("delivery_type", deliveryType)
      .integer("fulfillment_mode", fulfillmentMode)
      .integer("pay_method", payMethod)
      .integer("pay_channel", payChannel)
      .integer("change_for_cents", changeForCents)
      .text("handover_code", handoverCode)
      .text("takeaway_code", takeawayCode)
      .text("virtual_phone", virtualPhone)
      .text("locator", locator)
      .dateTime("expected_cook_eta", expectedCookEta)
      .dateTime("expected_arrived_eta", expectedArrivedEta)
      .integer("total_additional_fee_cents", totalAdditionalFeeCents)
      .records("additional_fees", additionalFees)
      .integer("cancel_status", cancelStatus)
      .record("cancel_apply", cancelApply)
      .dateTime("confirm_failed_at", confirmFailedAt)
      .text("confirm_error", confirmError)
      .boolean("is_test", isTest)
      .take();
}

}  // namespace pdv
