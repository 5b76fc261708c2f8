#include "core/models/catalog/divider_item.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

DividerItem DividerItem::fromJson(const boost::json::object& json) {
  RecordReader r(json, "DividerItem");
  DividerItem out;
  out.id = r.text("id");
  out.gridId = r.optText("grid_id");
  out.variationId = r.optText("variation_id");
  out.quantity = r.optInteger("quantity");
  out.gridsCombinations = r.recordsOr<DividerGridCombination>("grids_combinations");
  return out;
}

boost::json::object DividerItem::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("grid_id", gridId)
      .text("variation_id", variationId)
      .integer("quantity", quantity)
      .records("grids_combinations", gridsCombinations)
      .take();
}

std::vector<std::pair<std::string, std::string>> DividerItem::fillingPairs() const {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const auto& combination : gridsCombinations) {
    if (combination.counts()) {
      pairs.emplace_back(*combination.gridId, *combination.variationId);
    }
  }
  if (pairs.empty() && gridId && variationId) {
    pairs.emplace_back(*gridId, *variationId);
  }
  return pairs;
}

}  // namespace pdv
