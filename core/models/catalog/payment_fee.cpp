#include "core/models/catalog/payment_fee.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"
#include "core/utils/money.h"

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

std::int64_t PaymentFee::calculateTotalCents(std::int64_t baseCents) const {
  const std::int64_t fixed = amountCents.value_or(0);
  const std::int64_t rate = percentBps.value_or(0);
  if (rate < 1) {
    return fixed;
  }
  return sumCents({fixed, percentOf(baseCents, rate)});
}

}  // namespace pdv
