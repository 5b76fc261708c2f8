/*
 * Converts one grid entry between JSON and its struct. Both directions spell out the same keys, so
 * a key renamed in one must be renamed in the other for a round trip to keep the field.
 */
#include "core/models/catalog/grid_variation.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

GridVariation GridVariation::fromJson(const boost::json::object& json) {
  RecordReader r(json, "GridVariation");
  GridVariation out;
  out.id = r.text("id");
  out.internalCode = r.optText("internal_code");
  out.name = r.text("name");
  out.isActive = r.boolean("is_active");
  // Absent and 0 look the same once read.
  out.position = r.integerOr("position", 0);
  return out;
}

boost::json::object GridVariation::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("internal_code", internalCode)
      .text("name", name)
      .boolean("is_active", isActive)
      .integer("position", position)
      .take();
}

}  // namespace pdv
