#include "core/models/order/order_benefit.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderBenefit OrderBenefit::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderBenefit");
  OrderBenefit out;
  out.id = r.optText("id");
  out.amountCents = r.optInteger("amount_cents");
  out.target = r.optText("target");
  out.sponsorships = r.optRecords<OrderSponsorship>("sponsorships");
  return out;
}

boost::json::object OrderBenefit::toJson() const {
  return RecordWriter()
      .text("id", id)
      .integer("amount_cents", amountCents)
      .text("target", target)
      .records("sponsorships", sponsorships)
      .take();
}

}  // namespace pdv
