#include "core/models/order/order_additional_fee.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderAdditionalFee OrderAdditionalFee::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderAdditionalFee");
  OrderAdditionalFee out;
  out.id = r.optText("id");
  out.type = r.optText("type");
  out.description = r.optText("description");
  out.amountCents = r.optInteger("amount_cents");
  return out;
}

boost::json::object OrderAdditionalFee::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("type", type)
      .text("description", description)
      .integer("amount_cents", amountCents)
      .take();
}

}  // namespace pdv
