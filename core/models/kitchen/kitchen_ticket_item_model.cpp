/*
 * Maps one ticket line between its JSON object and the struct; KitchenTicketModel goes through
 * both functions for its items.
 */
#include "core/models/kitchen/kitchen_ticket_item_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

KitchenTicketItemModel KitchenTicketItemModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "KitchenTicketItemModel");
  KitchenTicketItemModel out;
  out.id = r.text("id");
  out.orderItemId = r.text("order_item_id");
  out.productId = r.text("product_id");
  out.productName = r.text("product_name");
  out.categoryId = r.optText("category_id");
  out.quantity = r.integerOr("quantity", 0);
  // The fallbacks here repeat the member initialisers in the header; keep both alike, or an item
  // built in code and one read from sparse JSON will differ.
  out.unit = r.textOr("unit", "UN");
  out.prepMinutes = r.integerOr("prep_minutes", 0);
  out.startOffsetSeconds = r.integerOr("start_offset_seconds", 0);
  return out;
}

boost::json::object KitchenTicketItemModel::toJson() const {
  // An empty categoryId leaves its key out, while the plain fields are written even when they hold
  // a default.
  return RecordWriter()
      .text("id", id)
      .text("order_item_id", orderItemId)
      .text("product_id", productId)
      .text("product_name", productName)
      .text("category_id", categoryId)
      .integer("quantity", quantity)
      .text("unit", unit)
      .integer("prep_minutes", prepMinutes)
      .integer("start_offset_seconds", startOffsetSeconds)
      .take();
}

}  // namespace pdv
