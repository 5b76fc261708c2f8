/*
 * Maps one sponsorship entry to and from JSON. Every field is optional, so an entry without an
 * amount keeps amountCents empty, which stays distinct from an amount of 0.
 */
#include "core/models/order/order_sponsorship.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderSponsorship OrderSponsorship::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderSponsorship");
  OrderSponsorship out;
  out.id = r.optText("id");
  out.name = r.optText("name");
  out.amountCents = r.optInteger("amount_cents");
  return out;
}

boost::json::object OrderSponsorship::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("name", name)
      .integer("amount_cents", amountCents)
      .take();
}

}  // namespace pdv
