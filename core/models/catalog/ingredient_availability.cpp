/*
 * Maps an ingredient's per-store flag to and from JSON. The three fields are read with no fallback
 * value, and the two functions must agree on the keys for a round trip to hold.
 */
#include "core/models/catalog/ingredient_availability.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

IngredientAvailability IngredientAvailability::fromJson(const boost::json::object& json) {
  RecordReader r(json, "IngredientAvailability");
  IngredientAvailability out;
  out.id = r.text("id");
  out.storeId = r.text("store_id");
  out.isActive = r.boolean("is_active");
  return out;
}

boost::json::object IngredientAvailability::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("store_id", storeId)
      .boolean("is_active", isActive)
      .take();
}

}  // namespace pdv
