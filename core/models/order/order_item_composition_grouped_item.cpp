/*
 * Reads and writes one chosen group item as JSON. Its quantity and price are the two factors
 * OrderItem::addonsCents multiplies into the add-ons of a portion.
 */
#include "core/models/order/order_item_composition_grouped_item.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderItemCompositionGroupedItem OrderItemCompositionGroupedItem::fromJson(
    const boost::json::object& json) {
  RecordReader r(json, "OrderItemCompositionGroupedItem");
  OrderItemCompositionGroupedItem out;
  out.id = r.optText("id");
  out.productCompositionGroupItemId = r.text("product_composition_group_item_id");
  // A missing quantity becomes 0, so the item adds nothing to the price: 0 × 150 is 0, whereas 2 ×
  // 150 adds 300 per portion.
  out.quantity = r.integerOr("quantity", 0);
  out.priceCents = r.integer("price_cents");
  out.ingredientId = r.text("ingredient_id");
  out.ingredientName = r.text("ingredient_name");
  // Separate from quantity above and not used in the add-on sum.
  out.ingredientQuantity = r.integerOr("ingredient_quantity", 0);
  out.ingredientExternalCode = r.optText("ingredient_external_code");
  return out;
}

boost::json::object OrderItemCompositionGroupedItem::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("product_composition_group_item_id", productCompositionGroupItemId)
      .integer("quantity", quantity)
      .integer("price_cents", priceCents)
      .text("ingredient_id", ingredientId)
      .text("ingredient_name", ingredientName)
      .integer("ingredient_quantity", ingredientQuantity)
      .text("ingredient_external_code", ingredientExternalCode)
      .take();
}

}  // namespace pdv
