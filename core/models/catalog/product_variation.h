#pragma once
// A grid variation of a product (one size, say) with sale rows of its own.
// Key order differs from the product's: "internal_code" follows "can_divide"
// and "restricted_to" precedes "tax_profiles".

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/availability.h"
#include "core/models/catalog/composition.h"
#include "core/models/catalog/composition_grouped.h"
#include "core/models/catalog/divider_model.h"
#include "core/models/catalog/grid_model.h"
#include "core/models/catalog/grid_variation.h"
#include "core/models/catalog/product_question.h"
#include "core/models/catalog/tax_profile_binding.h"
#include "core/utils/utc_time.h"

namespace pdv {

struct ProductVariation {
  std::string id;
  std::string gridId;
  std::optional<GridModel> grid;
  std::string gridVariationId;
  std::optional<GridVariation> gridVariation;
  std::optional<std::string> code;
  std::optional<bool> canDivide;
  std::optional<std::string> internalCode;
  std::optional<std::int64_t> position;
  std::optional<std::string> name;
  std::optional<std::string> description;
  std::optional<std::string> descriptionDetailed;
  // No default here, unlike the product.
  std::optional<std::string> un;
  std::optional<bool> complementEnable;
  std::optional<std::int64_t> complementLimit;
  std::vector<Availability> availabilities;
  std::optional<std::vector<Composition>> compositions;
  std::optional<std::vector<CompositionGrouped>> compositionGroups;
  std::optional<std::vector<ProductQuestion>> questions;
  std::optional<std::vector<DividerModel>> dividers;
  std::vector<std::string> restrictedTo;
  std::vector<TaxProfileBinding> taxProfiles;
  bool isActive = true;
  std::optional<UtcTime> createdAt;
  std::optional<UtcTime> updatedAt;

  static ProductVariation fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
