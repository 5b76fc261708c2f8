#include "core/models/catalog/composition_group_item.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

CompositionGroupItem CompositionGroupItem::fromJson(const boost::json::object& json) {
  RecordReader r(json, "CompositionGroupItem");
  CompositionGroupItem out;
  out.id = r.text("id");
  out.ingredientId = r.text("ingredient_id");
  out.ingredient = r.optRecord<IngredientModel>("ingredient");
  out.priceCents = r.integer("price_cents");
  out.maxQuantity = r.optInteger("max_quantity");
  out.position = r.integerOr("position", 0);
  out.isActive = r.booleanOr("is_active", true);
  return out;
}

boost::json::object CompositionGroupItem::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("ingredient_id", ingredientId)
      .record("ingredient", ingredient)
      .integer("price_cents", priceCents)
      .integer("max_quantity", maxQuantity)
      .integer("position", position)
      .boolean("is_active", isActive)
      .take();
}

}  // namespace pdv
