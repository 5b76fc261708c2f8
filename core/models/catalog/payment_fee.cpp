#include "core/models/catalog/payment_fee.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

PaymentFee PaymentFee::fromJson(const boost::json::object& json) {
  RecordReader r(json, "PaymentFee");
  PaymentFee out;
  out.amountCents = r.optInteger("amount_cents");
  out.percentBps = r.optInteger("percent_bps");
  return out;
}

boost::json::object PaymentFee::toJson() const {
  return RecordWriter()
      .integer("amount_cents", amountCents)
      .integer("percent_bps", percentBps)
      .take();
}

}  // namespace pdv
