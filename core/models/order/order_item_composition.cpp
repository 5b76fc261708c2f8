/*
 * Reads and writes one recipe ingredient of a line as JSON. It carries no price, so keeping or
 * removing an ingredient leaves the line's add-on sum alone.
 */
#include "core/models/order/order_item_composition.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderItemComposition OrderItemComposition::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderItemComposition");
  OrderItemComposition out;
  out.id = r.optText("id");
  out.productCompositionId = r.text("product_composition_id");
  // Without the key the ingredient counts as kept, and OrderItem::showsEach ignores it.
  out.removed = r.booleanOr("removed", false);
  out.ingredientId = r.text("ingredient_id");
  out.ingredientName = r.text("ingredient_name");
  // Falls back to 0, which then cannot be told apart from a quantity sent as 0.
  out.ingredientQuantity = r.integerOr("ingredient_quantity", 0);
  out.ingredientExternalCode = r.optText("ingredient_external_code");
  return out;
}

boost::json::object OrderItemComposition::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("product_composition_id", productCompositionId)
      .boolean("removed", removed)
      .text("ingredient_id", ingredientId)
      .text("ingredient_name", ingredientName)
      .integer("ingredient_quantity", ingredientQuantity)
      .text("ingredient_external_code", ingredientExternalCode)
      .take();
}

}  // namespace pdv
