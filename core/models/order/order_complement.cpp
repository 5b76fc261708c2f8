#include "core/models/order/order_complement.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderComplement OrderComplement::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderComplement");
  OrderComplement out;
  out.id = r.text("complement_id");
  out.name = r.text("name");
  out.priceCents = r.integer("price_cents");
  out.quantity = r.integer("quantity");
  out.isUnique = r.booleanOr("is_unique", false);
  out.taxation = r.optRecord<OrderTaxation>("taxation");
  out.externalCode = r.optText("external_code");
  return out;
}

boost::json::object OrderComplement::toJson() const {
  return RecordWriter()
      .text("complement_id", id)
      .text("name", name)
      .integer("price_cents", priceCents)
      .integer("quantity", quantity)
      .boolean("is_unique", isUnique)
      .record("taxation", taxation)
      .text("external_code", externalCode)
      .take();
}

}  // namespace pdv
