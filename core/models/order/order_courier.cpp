#include "core/models/order/order_courier.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderCourier OrderCourier::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderCourier");
  OrderCourier out;
  out.id = r.text("courier_id");
  out.name = r.text("name");
  out.payoutPercentBps = r.optInteger("payout_percent_bps");
  out.feeCents = r.optInteger("fee_cents");
  out.phone = r.optText("phone");
  return out;
}

boost::json::object OrderCourier::toJson() const {
  return RecordWriter()
      .text("courier_id", id)
      .text("name", name)
      .integer("payout_percent_bps", payoutPercentBps)
      .integer("fee_cents", feeCents)
      .text("phone", phone)
      .take();
}

}  // namespace pdv
