/*
 * Converts a payment's fee to and from JSON, and works out the fee for a given base through the
 * shared rule in paymentFeeCents.
 */
#include "core/models/order/order_payment_fee.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"
#include "core/utils/payment_fee_rule.h"

namespace pdv {

OrderPaymentFee OrderPaymentFee::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderPaymentFee");
  OrderPaymentFee out;
  out.percentBps = r.optInteger("percent_bps");
  out.amountCents = r.optInteger("amount_cents");
  out.totalCents = r.optInteger("total_cents");
  return out;
}

boost::json::object OrderPaymentFee::toJson() const {
  return RecordWriter()
      .integer("percent_bps", percentBps)
      .integer("amount_cents", amountCents)
      .integer("total_cents", totalCents)
      .take();
}

// Changes nothing in the record, so a caller that wants the result kept has to store it in
// totalCents itself.
std::int64_t OrderPaymentFee::calculateTotalCents(std::int64_t baseCents) const {
  return paymentFeeCents(amountCents, percentBps, baseCents);
}

}  // namespace pdv
