/*
 * Carries an ingredient between JSON and its struct, nested tax bindings and per-store rows
 * included. Field rules sit in the choice of reader call: plain calls name no fallback, the "opt"
 * call fills an optional, and the "Or" calls settle on an empty list.
 */
#include "core/models/catalog/ingredient_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

IngredientModel IngredientModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "IngredientModel");
  IngredientModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.internalCode = r.optText("internal_code");
  out.name = r.text("name");
  // For the four lists read with an "Or" call, a missing key ends up as an empty vector, so later
  // code can loop over them without a presence check.
  out.storeIds = r.textsOr("store_ids");
  out.availabilityIds = r.textsOr("availability_ids");
  out.taxProfiles = r.recordsOr<TaxProfileBinding>("tax_profiles");
  out.availabilities = r.recordsOr<IngredientAvailability>("availabilities");
  out.isActive = r.boolean("is_active");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object IngredientModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("internal_code", internalCode)
      .text("name", name)
      .texts("store_ids", storeIds)
      .texts("availability_ids", availabilityIds)
      .records("tax_profiles", taxProfiles)
      .records("availabilities", availabilities)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

}  // namespace pdv
