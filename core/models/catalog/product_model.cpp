/*
 * Carries a product with its nested records between JSON and its struct, and answers two questions
 * about it: its current price and whether it can be divided. Reading decides what a missing key
 * means, either an empty optional, an empty list or a fixed default. The price and divide checks
 * then work on the loaded rows alone, in the order they were received.
 */
#include "core/models/catalog/product_model.h"

#include "core/exceptions/state_error.h"
#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

ProductModel ProductModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "ProductModel");
  ProductModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.categoryId = r.text("category_id");
  out.category = r.optRecord<CategoryModel>("category");
  out.internalCode = r.optText("internal_code");
  out.code = r.optText("code");
  out.canDivide = r.optBoolean("can_divide");
  out.position = r.optInteger("position");
  out.name = r.text("name");
  out.slug = r.text("slug");
  out.description = r.optText("description");
  out.descriptionDetailed = r.optText("description_detailed");
  // A missing unit becomes "UN" here, and toJson then writes that text, so a round trip doesn't
  // keep the absence.
  out.un = r.textOr("un", "UN");
  out.complementEnable = r.optBoolean("complement_enable");
  out.complementLimit = r.optInteger("complement_limit");
  // Missing means the service charge applies; a product has to opt out with an explicit false.
  out.enableServiceCharge = r.booleanOr("enable_service_charge", true);
  out.images = r.recordsOr<ProductImage>("images");
  out.availabilities = r.recordsOr<Availability>("availabilities");
  out.taxProfiles = r.recordsOr<TaxProfileBinding>("tax_profiles");
  // These three stay optional so that toJson can tell a list that was not sent from one sent
  // empty. Switching them to recordsOr would merge the two cases.
  out.compositions = r.optRecords<Composition>("compositions");
  out.compositionGroups = r.optRecords<CompositionGrouped>("composition_groups");
  out.questions = r.optRecords<ProductQuestion>("questions");
  out.variations = r.recordsOr<ProductVariation>("variations");
  out.featured = r.recordsOr<FeaturedProduct>("featured");
  out.restrictedTo = r.textsOr("restricted_to");
  out.isActive = r.booleanOr("is_active", true);
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

// The calls follow the order of the product's keys. ProductVariation uses another order, so don't
// copy a block of calls from one to the other.
boost::json::object ProductModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("category_id", categoryId)
      .record("category", category)
      .text("internal_code", internalCode)
      .text("code", code)
      .boolean("can_divide", canDivide)
      .integer("position", position)
      .text("name", name)
      .text("slug", slug)
      .text("description", description)
      .text("description_detailed", descriptionDetailed)
      .text("un", un)
      .boolean("complement_enable", complementEnable)
      .integer("complement_limit", complementLimit)
      .boolean("enable_service_charge", enableServiceCharge)
      .records("images", images)
      .records("availabilities", availabilities)
      .records("tax_profiles", taxProfiles)
      .records("compositions", compositions)
      .records("composition_groups", compositionGroups)
      .records("questions", questions)
      .records("variations", variations)
      .records("featured", featured)
      .texts("restricted_to", restrictedTo)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

// Takes the first active row, not the cheapest: rows of 500 inactive, 900 active and 700 active
// give 900. A product's own active flag is not looked at.
std::int64_t ProductModel::activePriceCents() const {
  for (const auto& row : availabilities) {
    if (row.isActive) {
      return row.priceCents;
    }
  }
  // Throwing keeps a product without a sale row from passing as one that costs 0.
  throw StateError("Product " + name + " has no active availability");
}

// One true flag is enough. An absent flag counts as false, and a false on the product doesn't
// overrule a true on one of its variations, so the loop still has to run.
bool ProductModel::canDivideAny() const {
  if (canDivide.value_or(false)) {
    return true;
  }
  for (const auto& variation : variations) {
    if (variation.canDivide.value_or(false)) {
      return true;
    }
  }
  return false;
}

}  // namespace pdv
