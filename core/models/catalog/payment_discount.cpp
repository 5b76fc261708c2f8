/*
 * Reads and writes a discount's percentage exactly as received; values below 1 are kept here, and
 * ignoring them is left to the code that applies the discount.
 */
#include "core/models/catalog/payment_discount.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

PaymentDiscount PaymentDiscount::fromJson(const boost::json::object& json) {
  RecordReader r(json, "PaymentDiscount");
  PaymentDiscount out;
  out.percentBps = r.optInteger("percent_bps");
  return out;
}

boost::json::object PaymentDiscount::toJson() const {
  return RecordWriter().integer("percent_bps", percentBps).take();
}

}  // namespace pdv
