#include "core/models/order/order_delivery.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderDelivery OrderDelivery::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderDelivery");
  OrderDelivery out;
  out.localizer = r.optText("localizer");
  out.pickupCode = r.optText("pickup_code");
  out.deliveredBy = r.optText("delivered_by");
  return out;
}

boost::json::object OrderDelivery::toJson() const {
  return RecordWriter()
      .text("localizer", localizer)
      .text("pickup_code", pickupCode)
      .text("delivered_by", deliveredBy)
      .take();
}

}  // namespace pdv
