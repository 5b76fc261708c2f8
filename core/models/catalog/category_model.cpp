#include "core/models/catalog/category_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

CategoryModel CategoryModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "CategoryModel");
  CategoryModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.name = r.text("name");
  out.slug = r.text("slug");
  out.position = r.integerOr("position", 0);
  out.scheduleGroupId = r.optText("schedule_group_id");
  out.isActive = r.booleanOr("is_active", true);
  out.taxProfiles = r.recordsOr<TaxProfileBinding>("tax_profiles");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object CategoryModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("name", name)
      .text("slug", slug)
      .integer("position", position)
      .text("schedule_group_id", scheduleGroupId)
      .boolean("is_active", isActive)
      .records("tax_profiles", taxProfiles)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

}  // namespace pdv
