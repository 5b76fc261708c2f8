#pragma once
// A sellable product of a tenant (resource "products"). "compositions",
// "composition_groups" and "questions" keep the difference between a missing
// list and an empty one; the other lists default to empty.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/availability.h"
#include "core/models/catalog/category_model.h"
#include "core/models/catalog/composition.h"
#include "core/models/catalog/composition_grouped.h"
#include "core/models/catalog/featured_product.h"
#include "core/models/catalog/product_image.h"
#include "core/models/catalog/product_question.h"
#include "core/models/catalog/product_variation.h"
#include "core/models/catalog/tax_profile_binding.h"
#include "core/utils/utc_time.h"

namespace pdv {

struct ProductModel {
  std::string id;
  std::string tenantId;
  std::string categoryId;
  std::optional<CategoryModel> category;
  std::optional<std::string> internalCode;
  std::optional<std::string> code;
  std::optional<bool> canDivide;
  std::optional<std::int64_t> position;
  std::string name;
  std::string slug;
  std::optional<std::string> description;
  std::optional<std::string> descriptionDetailed;
  std::string un = "UN";
  // Absent: the order workflow offers complements.
  std::optional<bool> complementEnable;
  std::optional<std::int64_t> complementLimit;
  bool enableServiceCharge = true;
  std::vector<ProductImage> images;
  std::vector<Availability> availabilities;
  std::vector<TaxProfileBinding> taxProfiles;
  std::optional<std::vector<Composition>> compositions;
  std::optional<std::vector<CompositionGrouped>> compositionGroups;
  std::optional<std::vector<ProductQuestion>> questions;
  std::vector<ProductVariation> variations;
  std::vector<FeaturedProduct> featured;
  // Restriction contexts ("menu", "combo"); empty means everywhere.
  std::vector<std::string> restrictedTo;
  bool isActive = true;
  UtcTime createdAt;
  UtcTime updatedAt;

  static ProductModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // Price of the first active sale row. Rows are not filtered by store: call it
  // on the product in the store view. Throws StateError when no row is active.
  std::int64_t activePriceCents() const;
  // The product or any variation (inactive ones too) may be split by a divider.
  bool canDivideAny() const;
};

}  // namespace pdv
