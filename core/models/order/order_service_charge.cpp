/*
 * Maps the service charge block to and from JSON. The fee and its rate pass through whatever
 * is_permitted says, so code that adds up a total has to test isPermitted itself before using
 * feeCents.
 */
#include "core/models/order/order_service_charge.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderServiceCharge OrderServiceCharge::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderServiceCharge");
  OrderServiceCharge out;
  out.isPermitted = r.boolean("is_permitted");
  out.feeCents = r.optInteger("fee_cents");
  out.percentBps = r.optInteger("percent_bps");
  return out;
}

boost::json::object OrderServiceCharge::toJson() const {
  return RecordWriter()
      .boolean("is_permitted", isPermitted)
      .integer("fee_cents", feeCents)
      .integer("percent_bps", percentBps)
      .take();
}

}  // namespace pdv
