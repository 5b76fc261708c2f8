#include "core/models/catalog/composition.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

Composition Composition::fromJson(const boost::json::object& json) {
  RecordReader r(json, "Composition");
  Composition out;
  out.id = r.text("id");
  out.ingredientId = r.text("ingredient_id");
  out.ingredient = r.optRecord<IngredientModel>("ingredient");
  out.position = r.integerOr("position", 0);
  out.isActive = r.booleanOr("is_active", true);
  return out;
}

boost::json::object Composition::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("ingredient_id", ingredientId)
      .record("ingredient", ingredient)
      .integer("position", position)
      .boolean("is_active", isActive)
      .take();
}

}  // namespace pdv
