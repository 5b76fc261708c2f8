#include "core/models/order/order_divider.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderDivider OrderDivider::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderDivider");
  OrderDivider out;
  out.id = r.text("divider_id");
  out.code = r.text("code");
  out.quantity = r.integer("quantity");
  out.maintainGreaterPrice = r.booleanOr("maintain_greater_price", false);
  out.canComplementUnitItem = r.booleanOr("can_complement_unit_item", false);
  return out;
}

boost::json::object OrderDivider::toJson() const {
  return RecordWriter()
      .text("divider_id", id)
      .text("code", code)
      .integer("quantity", quantity)
      .boolean("maintain_greater_price", maintainGreaterPrice)
      .boolean("can_complement_unit_item", canComplementUnitItem)
      .take();
}

}  // namespace pdv
