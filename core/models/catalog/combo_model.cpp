#include "core/models/catalog/combo_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

ComboModel ComboModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "ComboModel");
  ComboModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.slug = r.text("slug");
  out.name = r.text("name");
  out.description = r.optText("description");
  out.position = r.optInteger("position");
  out.images = r.recordsOr<ComboImage>("images");
  out.storeIds = r.textsOr("store_ids");
  out.availabilityIds = r.textsOr("availability_ids");
  out.availabilities = r.recordsOr<ComboAvailability>("availabilities");
  out.items = r.recordsOr<ComboItem>("items");
  out.isActive = r.boolean("is_active");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object ComboModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("slug", slug)
      .text("name", name)
      .text("description", description)
      .integer("position", position)
      .records("images", images)
      .texts("store_ids", storeIds)
      .texts("availability_ids", availabilityIds)
      .records("availabilities", availabilities)
      .records("items", items)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

std::optional<std::int64_t> ComboModel::priceAtStore(std::string_view storeId) const {
  for (const auto& row : availabilities) {
    if (row.storeId == storeId && row.isActive) {
      return row.priceCents;
    }
  }
  return std::nullopt;
}

}  // namespace pdv
