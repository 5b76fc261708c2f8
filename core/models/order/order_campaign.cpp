#include "core/models/order/order_campaign.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderCampaign OrderCampaign::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderCampaign");
  OrderCampaign out;
  out.percentBps = r.optInteger("percent_bps");
  out.discountCents = r.optInteger("discount_cents");
  return out;
}

boost::json::object OrderCampaign::toJson() const {
  return RecordWriter()
      .integer("percent_bps", percentBps)
      .integer("discount_cents", discountCents)
      .take();
}

}  // namespace pdv
