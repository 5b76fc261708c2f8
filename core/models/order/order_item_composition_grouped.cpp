/*
 * Reads and writes a composition group and its chosen items as JSON; the items' prices feed
 * OrderItem::addonsCents.
 */
#include "core/models/order/order_item_composition_grouped.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderItemCompositionGrouped OrderItemCompositionGrouped::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderItemCompositionGrouped");
  OrderItemCompositionGrouped out;
  out.id = r.optText("id");
  out.name = r.text("name");
  // The limits and the required flag are carried as data: the number of items is not compared with
  // them here.
  out.minValue = r.integerOr("min_value", 0);
  out.maxValue = r.integerOr("max_value", 0);
  out.required = r.booleanOr("required", false);
  // A plain vector, not an optional; it may be empty, and showsEach then ignores the group.
  out.items = r.records<OrderItemCompositionGroupedItem>("items");
  return out;
}

boost::json::object OrderItemCompositionGrouped::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("name", name)
      .integer("min_value", minValue)
      .integer("max_value", maxValue)
      .boolean("required", required)
      .records("items", items)
      .take();
}

}  // namespace pdv
