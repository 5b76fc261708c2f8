#include "core/models/catalog/divider_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

DividerModel DividerModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "DividerModel");
  DividerModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.name = r.text("name");
  out.context = r.text("context");
  out.icon = r.optText("icon");
  out.maintainGreaterPrice = r.booleanOr("maintain_greater_price", false);
  out.canComplementUnitItem = r.booleanOr("can_complement_unit_item", false);
  out.items = r.recordsOr<DividerItem>("items");
  out.isActive = r.booleanOr("is_active", true);
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object DividerModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("name", name)
      .text("context", context)
      .text("icon", icon)
      .boolean("maintain_greater_price", maintainGreaterPrice)
      .boolean("can_complement_unit_item", canComplementUnitItem)
      .records("items", items)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

bool DividerModel::hasItemFor(std::string_view gridId, std::string_view gridVariationId) const {
  for (const auto& item : items) {
    if (item.gridId == gridId && item.variationId == gridVariationId) {
      return true;
    }
  }
  return false;
}

}  // namespace pdv
