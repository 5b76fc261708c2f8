#include "core/models/catalog/divider_grid_combination.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

DividerGridCombination DividerGridCombination::fromJson(const boost::json::object& json) {
  RecordReader r(json, "DividerGridCombination");
  DividerGridCombination out;
  out.id = r.text("id");
  out.gridId = r.optText("grid_id");
  out.variationId = r.optText("variation_id");
  return out;
}

boost::json::object DividerGridCombination::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("grid_id", gridId)
      .text("variation_id", variationId)
      .take();
}

}  // namespace pdv
