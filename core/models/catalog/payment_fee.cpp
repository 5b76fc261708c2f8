/*
 * Carries a fee's two optional parts through JSON and works out the charge for an amount paid.
 */
#include "core/models/catalog/payment_fee.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"
#include "core/utils/payment_fee_rule.h"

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

// With 100 cents fixed and 250 bps on a base of 2000, the percentage gives 50 and the total is 150
// cents.
std::int64_t PaymentFee::calculateTotalCents(std::int64_t baseCents) const {
  // The same rule as the fee block stored on an order payment.
  return paymentFeeCents(amountCents, percentBps, baseCents);
}

}  // namespace pdv
