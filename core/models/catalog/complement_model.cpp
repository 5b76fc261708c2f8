#include "core/models/catalog/complement_model.h"

#include <algorithm>

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

ComplementModel ComplementModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "ComplementModel");
  ComplementModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.internalCode = r.optText("internal_code");
  out.name = r.text("name");
  out.priceCents = r.integer("price_cents");
  out.taxProfileIds = r.textsOr("tax_profile_ids");
  out.categoryIds = r.texts("category_ids");
  out.isUnique = r.booleanOr("is_unique", false);
  out.enableUnitInDivider = !r.booleanOr("disable_unit_in_divider", false);
  out.isActive = r.boolean("is_active");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object ComplementModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("internal_code", internalCode)
      .text("name", name)
      .integer("price_cents", priceCents)
      .texts("tax_profile_ids", taxProfileIds)
      .texts("category_ids", categoryIds)
      .boolean("is_unique", isUnique)
      .boolean("disable_unit_in_divider", !enableUnitInDivider)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

bool ComplementModel::belongsToCategory(std::string_view categoryId) const {
  return std::find(categoryIds.begin(), categoryIds.end(), categoryId) != categoryIds.end();
}

}  // namespace pdv
