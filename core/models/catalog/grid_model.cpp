#include "core/models/catalog/grid_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

GridModel GridModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "GridModel");
  GridModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.name = r.text("name");
  out.variations = r.records<GridVariation>("variations");
  out.isActive = r.boolean("is_active");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object GridModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("name", name)
      .records("variations", variations)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

const GridVariation* GridModel::getVariation(std::string_view gridVariationId) const {
  for (const auto& entry : variations) {
    if (entry.id == gridVariationId) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace pdv
