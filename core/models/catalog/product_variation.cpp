/*
 * Carries one variation of a product between JSON and its struct, along with its own prices,
 * compositions, questions and dividers. Much of what the product requires or defaults is optional
 * here, and an absent value is kept as absent rather than filled in from the product. Code that
 * needs a final value has to decide on the fallback itself.
 */
#include "core/models/catalog/product_variation.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

ProductVariation ProductVariation::fromJson(const boost::json::object& json) {
  RecordReader r(json, "ProductVariation");
  ProductVariation out;
  out.id = r.text("id");
  out.gridId = r.text("grid_id");
  // The grid and its entry come as an id plus an optional full record. Code that needs the label
  // must cope with the record being empty, while the id field is there either way.
  out.grid = r.optRecord<GridModel>("grid");
  out.gridVariationId = r.text("grid_variation_id");
  out.gridVariation = r.optRecord<GridVariation>("grid_variation");
  out.code = r.optText("code");
  // Absent and false are kept apart here, but ProductModel::canDivideAny treats both as not
  // divisible.
  out.canDivide = r.optBoolean("can_divide");
  out.internalCode = r.optText("internal_code");
  out.position = r.optInteger("position");
  out.name = r.optText("name");
  out.description = r.optText("description");
  out.descriptionDetailed = r.optText("description_detailed");
  out.un = r.optText("un");
  out.complementEnable = r.optBoolean("complement_enable");
  out.complementLimit = r.optInteger("complement_limit");
  out.availabilities = r.recordsOr<Availability>("availabilities");
  // As on the product, an optional list separates "not sent" from "sent empty"; dividers follow
  // the same rule. The availabilities, restrictions and tax profiles become empty lists instead,
  // so they can be looped over directly.
  out.compositions = r.optRecords<Composition>("compositions");
  out.compositionGroups = r.optRecords<CompositionGrouped>("composition_groups");
  out.questions = r.optRecords<ProductQuestion>("questions");
  out.dividers = r.optRecords<DividerModel>("dividers");
  out.restrictedTo = r.textsOr("restricted_to");
  out.taxProfiles = r.recordsOr<TaxProfileBinding>("tax_profiles");
  out.isActive = r.booleanOr("is_active", true);
  // Both times may be absent on a variation, whereas the product reads them as plain values; check
  // them before use.
  out.createdAt = r.optDateTime("created_at");
  out.updatedAt = r.optDateTime("updated_at");
  return out;
}

// The order of the calls is the key order, which differs from the product's on purpose of the
// format; a new field needs its call here and its read in fromJson.
boost::json::object ProductVariation::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("grid_id", gridId)
      .record("grid", grid)
      .text("grid_variation_id", gridVariationId)
      .record("grid_variation", gridVariation)
      .text("code", code)
      .boolean("can_divide", canDivide)
      .text("internal_code", internalCode)
      .integer("position", position)
      .text("name", name)
      .text("description", description)
      .text("description_detailed", descriptionDetailed)
      .text("un", un)
      .boolean("complement_enable", complementEnable)
      .integer("complement_limit", complementLimit)
      .records("availabilities", availabilities)
      .records("compositions", compositions)
      .records("composition_groups", compositionGroups)
      .records("questions", questions)
      .records("dividers", dividers)
      .texts("restricted_to", restrictedTo)
      .records("tax_profiles", taxProfiles)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

}  // namespace pdv
