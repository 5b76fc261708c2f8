/*
 * Converts a payment's discount share to and from JSON. Both values stay optional, so an absent
 * percentage or total can be told apart from a real 0 in memory.
 */
#include "core/models/order/order_payment_discount.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderPaymentDiscount OrderPaymentDiscount::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderPaymentDiscount");
  OrderPaymentDiscount out;
  out.percentBps = r.optInteger("percent_bps");
  out.totalCents = r.optInteger("total_cents");
  return out;
}

boost::json::object OrderPaymentDiscount::toJson() const {
  return RecordWriter()
      .integer("percent_bps", percentBps)
      .integer("total_cents", totalCents)
      .take();
}

}  // namespace pdv
