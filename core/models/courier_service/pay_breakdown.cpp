/*
 * Reads the pay computed for a shift, with its per-delivery list, and renders it for developers.
 * The sums come from the JSON and are not recomputed from the list.
 */
#include "core/models/courier_service/pay_breakdown.h"

#include "core/models/courier_service/courier_json_reader.h"
#include "core/models/courier_service/record_description.h"

namespace pdv {

DeliveryPay DeliveryPay::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  // Filled by position, so the arguments must follow the declaration order of cents and orderId.
  return DeliveryPay{r.count("cents"), r.textOrEmpty("order_id")};
}

boost::json::object DeliveryPay::describe() const {
  return RecordDescription().field("cents", cents).field("orderId", orderId).take();
}

PayBreakdown PayBreakdown::fromJson(const boost::json::object& json) {
  const CourierJsonReader r(json);
  PayBreakdown out;
  out.deliveriesPayCents = r.count("deliveries_pay_cents");
  out.dailyCents = r.count("daily_cents");
  out.totalPayCents = r.count("total_pay_cents");
  // An entry that cannot be read is left out, so the listed cents may add up to less than
  // deliveriesPayCents.
  out.perDelivery = r.skipBad<DeliveryPay>("per_delivery");
  return out;
}

boost::json::object PayBreakdown::describe() const {
  return RecordDescription()
      .field("deliveriesPayCents", deliveriesPayCents)
      .field("dailyCents", dailyCents)
      .field("totalPayCents", totalPayCents)
      .field("perDelivery", perDelivery)
      .take();
}

}  // namespace pdv
