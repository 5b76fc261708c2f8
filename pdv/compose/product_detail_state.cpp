/*
 * Derives prices, catalog lists and completeness from one snapshot of choices. copyWith makes the
 * next snapshot and leaves the old one intact. The list accessors decide whether the variation or
 * the product supplies groups, questions and recipe, and canAddToCart and the group lookup go
 * through them, so they follow the current variation. Derived values are computed again at each
 * call, with nothing cached. The accessors hand out references and pointers into the state or its
 * product, so a caller must keep the state alive while using them.
 */
#include "pdv/compose/product_detail_state.h"

#include <algorithm>

#include "core/models/catalog/availability.h"
#include "core/utils/cents_math.h"
#include "core/utils/product_restriction.h"
#include "pdv/compose/compose_money.h"

namespace pdv {

namespace {

// The accessors return references, so "no list" needs an object that outlives the call. The
// function static gives one shared empty vector per element type.
template <typename T>
const std::vector<T>& emptyList() {
  static const std::vector<T> empty;
  return empty;
}

// An empty list on the variation counts as missing: a variation with no groups on a product with
// two gives the product's two. The member pointers let groups and questions share this one rule.
template <typename T>
const std::vector<T>& variationOrProduct(
    const std::optional<ProductVariation>& variation,
    const std::optional<std::vector<T>> ProductVariation::*ofVariation, const ProductModel& product,
    const std::optional<std::vector<T>> ProductModel::*ofProduct) {
  if (variation && ((*variation).*ofVariation) && !((*variation).*ofVariation)->empty()) {
    return *((*variation).*ofVariation);
  }
  if (product.*ofProduct) {
    return *(product.*ofProduct);
  }
  return emptyList<T>();
}

// How many units one item may take in a group whose maximum is not set.
constexpr std::int64_t kUnboundedGroupLimit = 99;

}  // namespace

// The product must not be null: the accessors and price functions dereference it without a check.
ProductDetailState::ProductDetailState(std::shared_ptr<const ProductModel> product,
                                       std::optional<std::string> storeId)
    : product(std::move(product)), storeId(std::move(storeId)) {}

// The changes come by value so that their lists can be moved into the copy instead of copied a
// second time.
ProductDetailState ProductDetailState::copyWith(ProductDetailChanges c) const {
  ProductDetailState next = *this;
  if (c.quantity) {
    next.quantity = *c.quantity;
  }
  // The flag is tested first, so clearing wins when a replacement variation is passed as well. The
  // divider below follows the same order.
  if (c.clearVariation) {
    next.selectedVariation.reset();
  } else if (c.selectedVariation) {
    next.selectedVariation = std::move(c.selectedVariation);
  }
  if (c.selectedComplements) {
    next.selectedComplements = std::move(*c.selectedComplements);
  }
  if (c.keptCompositionIds) {
    next.keptCompositionIds = std::move(*c.keptCompositionIds);
  }
  if (c.selectedQuestionAnswers) {
    next.selectedQuestionAnswers = std::move(*c.selectedQuestionAnswers);
  }
  if (c.observation) {
    next.observation = std::move(c.observation);
  }
  if (c.availableComplements) {
    next.availableComplements = std::move(*c.availableComplements);
  }
  if (c.selectedProductComplements) {
    next.selectedProductComplements = std::move(*c.selectedProductComplements);
  }
  if (c.isInitializedFromItem) {
    next.isInitializedFromItem = *c.isInitializedFromItem;
  }
  if (c.clearDivider) {
    next.selectedDivider.reset();
  } else if (c.selectedDivider) {
    next.selectedDivider = std::move(c.selectedDivider);
  }
  if (c.selectedFlavorCount) {
    next.selectedFlavorCount = *c.selectedFlavorCount;
  }
  // An override can be replaced by a later change but not removed, and basePriceCents prefers it
  // even after the variation changes.
  if (c.overrideBasePriceCents) {
    next.overrideBasePriceCents = c.overrideBasePriceCents;
  }
  return next;
}

const std::vector<CompositionGrouped>& ProductDetailState::compositionGroups() const {
  return variationOrProduct(selectedVariation, &ProductVariation::compositionGroups, *product,
                            &ProductModel::compositionGroups);
}

const std::vector<ProductQuestion>& ProductDetailState::questions() const {
  return variationOrProduct(selectedVariation, &ProductVariation::questions, *product,
                            &ProductModel::questions);
}

// There is no fallback to the product here, unlike groups and questions. A missing recipe and an
// empty one look the same to callers.
const std::vector<Composition>& ProductDetailState::compositions() const {
  if (selectedVariation && selectedVariation->compositions) {
    return *selectedVariation->compositions;
  }
  return emptyList<Composition>();
}

std::vector<ComplementModel> ProductDetailState::selectableComplements() const {
  if (!isDivided()) {
    return availableComplements;
  }
  std::vector<ComplementModel> out;
  for (const ComplementModel& c : availableComplements) {
    if (c.enableUnitInDivider) {
      out.push_back(c);
    }
  }
  return out;
}

// An override wins outright. Otherwise the price comes from the row found for the product, the
// variation if one is chosen, and the store if one is known; when no row is found the price is 0.
std::int64_t ProductDetailState::basePriceCents() const {
  if (overrideBasePriceCents) {
    return *overrideBasePriceCents;
  }
  const ProductVariation* variation = selectedVariation ? &*selectedVariation : nullptr;
  std::optional<std::string_view> store;
  if (storeId) {
    store = *storeId;
  }
  const Availability* row = ProductRestriction::priceRow(*product, variation, store);
  return row != nullptr ? row->priceCents : 0;
}

// Sums the group add-ons without applying the product quantity: two at 150 cents and one at 300
// give 600.
std::int64_t ProductDetailState::complementsPriceCents() const {
  std::int64_t total = 0;
  for (const GroupChoice& group : selectedComplements) {
    for (const OrderComplement& c : group.items) {
      total = cents::add(total, cents::mul(c.priceCents, c.quantity));
    }
  }
  return total;
}

std::int64_t ProductDetailState::productComplementsPriceCents() const {
  std::int64_t total = 0;
  for (const OrderComplement& c : selectedProductComplements) {
    total = cents::add(total, cents::mul(c.priceCents, c.quantity));
  }
  return total;
}

// Quantity and add-ons are passed separately because the unit decides whether the add-ons are
// multiplied by the quantity.
std::int64_t ProductDetailState::totalPriceCents() const {
  return compose::portionTotalCents(
      basePriceCents(), quantity,
      cents::add(complementsPriceCents(), productComplementsPriceCents()), unit());
}

// Checks run from variation to questions to groups, and the first failure answers false. The
// variation comes first because it can change which questions and groups apply.
bool ProductDetailState::canAddToCart() const {
  if (!product->variations.empty() && !selectedVariation) {
    return false;
  }
  // The order line carries no answers for a divided item, so a required question must not block
  // it. Inactive questions do not block either.
  if (!isDivided()) {
    for (const ProductQuestion& q : questions()) {
      if (q.required && q.isActive && !selectedQuestionAnswers.contains(q.id)) {
        return false;
      }
    }
  }
  for (const CompositionGrouped& group : compositionGroups()) {
    const std::vector<OrderComplement>* chosen = groupItems(group.id);
    // The minimum is compared with the summed quantities, not the number of different items: with
    // minValue 2, one item taken twice is enough. An untouched group counts as 0.
    if (group.required) {
      std::int64_t total = 0;
      if (chosen != nullptr) {
        for (const OrderComplement& c : *chosen) {
          total = cents::add(total, c.quantity);
        }
      }
      if (total < group.minValue) {
        return false;
      }
    }
    if (chosen == nullptr) {
      continue;
    }
    // The tighter of the group and item limits applies to each item. A group maximum of 5 with an
    // item maximum of 2 gives 2; with neither set the limit is 99.
    for (const CompositionGroupItem& item : group.items) {
      std::int64_t limit = group.maxValue > 0 ? group.maxValue : kUnboundedGroupLimit;
      if (item.maxQuantity && *item.maxQuantity < limit) {
        limit = *item.maxQuantity;
      }
      for (const OrderComplement& c : *chosen) {
        if (c.id == item.ingredientId && c.quantity > limit) {
          return false;
        }
      }
    }
  }
  return true;
}

// Null means that the current variation or product has no such group, which can happen for a
// choice made under another variation.
const CompositionGrouped* ProductDetailState::findGroup(const std::string& groupId) const {
  const auto& groups = compositionGroups();
  const auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const CompositionGrouped& g) { return g.id == groupId; });
  return it == groups.end() ? nullptr : &*it;
}

// Null means the group has no entry among the choices; an entry with an empty item list gives a
// non-null pointer.
const std::vector<OrderComplement>* ProductDetailState::groupItems(
    const std::string& groupId) const {
  const auto it = std::find_if(selectedComplements.begin(), selectedComplements.end(),
                               [&](const GroupChoice& g) { return g.groupId == groupId; });
  return it == selectedComplements.end() ? nullptr : &it->items;
}

}  // namespace pdv
