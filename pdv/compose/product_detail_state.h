#pragma once
// What the operator has chosen so far for one product in the configurator,
// and the price and completeness derived from it. Immutable: every change
// goes through copyWith (see ProductDetailChoices for the operations).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/catalog/complement_model.h"
#include "core/models/catalog/composition.h"
#include "core/models/catalog/composition_grouped.h"
#include "core/models/catalog/divider_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/catalog/product_question.h"
#include "core/models/catalog/product_variation.h"
#include "core/models/order/order_complement.h"

namespace pdv {

// The items chosen in one composition group, in the order chosen.
struct GroupChoice {
  std::string groupId;
  std::vector<OrderComplement> items;
};

// Group choices keep the order in which groups were first chosen: the line
// lists its groups in that order. Replacing a group keeps its place;
// removing it and choosing again puts it last.
using GroupChoices = std::vector<GroupChoice>;

struct ProductDetailState;

// Replacements for copyWith. An empty member keeps the old value; only the
// variation and the divider can be set back to none, through the flags.
struct ProductDetailChanges {
  std::optional<double> quantity{};
  std::optional<ProductVariation> selectedVariation{};
  std::optional<GroupChoices> selectedComplements{};
  std::optional<std::set<std::string>> keptCompositionIds{};
  std::optional<std::map<std::string, std::string>> selectedQuestionAnswers{};
  std::optional<std::string> observation{};
  std::optional<std::vector<ComplementModel>> availableComplements{};
  std::optional<std::vector<OrderComplement>> selectedProductComplements{};
  std::optional<bool> isInitializedFromItem{};
  std::optional<DividerModel> selectedDivider{};
  std::optional<std::int64_t> selectedFlavorCount{};
  std::optional<std::int64_t> overrideBasePriceCents{};
  bool clearVariation = false;
  bool clearDivider = false;
};

struct ProductDetailState {
  // Shared, never changed: copies of the state stay cheap.
  std::shared_ptr<const ProductModel> product;
  double quantity = 1;
  std::optional<ProductVariation> selectedVariation;
  GroupChoices selectedComplements;
  std::set<std::string> keptCompositionIds;
  std::map<std::string, std::string> selectedQuestionAnswers;
  std::optional<std::string> observation;
  std::vector<ComplementModel> availableComplements;
  std::vector<OrderComplement> selectedProductComplements;
  bool isInitializedFromItem = false;
  std::optional<DividerModel> selectedDivider;
  std::int64_t selectedFlavorCount = 1;
  std::optional<std::int64_t> overrideBasePriceCents;
  std::optional<std::string> storeId;

  ProductDetailState(std::shared_ptr<const ProductModel> product,
                     std::optional<std::string> storeId);

  ProductDetailState copyWith(ProductDetailChanges changes) const;

  // --- Derived values -------------------------------------------------------
  // The variation's groups when it has any, else the product's.
  const std::vector<CompositionGrouped>& compositionGroups() const;
  const std::vector<ProductQuestion>& questions() const;
  // Recipe ingredients of the chosen variation; the product's own are never
  // offered.
  const std::vector<Composition>& compositions() const;
  // While the item is divided, complements that cannot go on a single flavour
  // are left out.
  std::vector<ComplementModel> selectableComplements() const;
  bool isDivided() const { return selectedFlavorCount >= 2 && selectedDivider.has_value(); }

  std::int64_t basePriceCents() const;
  std::int64_t complementsPriceCents() const;
  std::int64_t productComplementsPriceCents() const;
  // Unit price times quantity plus add-ons, half away from zero. Add-ons of a
  // product sold by weight or volume are charged once per portion.
  std::int64_t totalPriceCents() const;
  bool canAddToCart() const;

  // The product's own unit; the variation's un is not consulted.
  UnitType unit() const { return UnitType::fromCode(product->un); }
  const CompositionGrouped* findGroup(const std::string& groupId) const;
  const std::vector<OrderComplement>* groupItems(const std::string& groupId) const;
};

}  // namespace pdv
