#include "core/models/catalog/composition_grouped.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

CompositionGrouped CompositionGrouped::fromJson(const boost::json::object& json) {
  RecordReader r(json, "CompositionGrouped");
  CompositionGrouped out;
  out.id = r.text("id");
  out.name = r.text("name");
  out.minValue = r.integerOr("min_value", 0);
  out.maxValue = r.integerOr("max_value", 0);
  out.required = r.booleanOr("required", false);
  out.items = r.recordsOr<CompositionGroupItem>("items");
  out.position = r.integerOr("position", 0);
  out.isActive = r.booleanOr("is_active", true);
  out.selectionMode = r.textOr("selection_mode", "list");
  out.slotShape = r.optText("slot_shape");
  return out;
}

boost::json::object CompositionGrouped::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("name", name)
      .integer("min_value", minValue)
      .integer("max_value", maxValue)
      .boolean("required", required)
      .records("items", items)
      .integer("position", position)
      .boolean("is_active", isActive)
      .text("selection_mode", selectionMode)
      .text("slot_shape", slotShape)
      .take();
}

}  // namespace pdv
