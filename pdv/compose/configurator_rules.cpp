/*
 * Derives the texts, limits and prices of the configurator from catalog records and the current
 * state, without changing either. Name searches fold both sides to the same search key, and
 * ingredient names and activity come from the embedded record first, then from the lookup. Limits
 * are settled in one place and reused by the row kinds and the subtitles. Prices stay in integer
 * cents until the final formatting, and a campaign discount touches the base price only, never the
 * add-ons.
 */
#include "pdv/compose/configurator_rules.h"

#include <algorithm>

#include "core/utils/cents_math.h"
#include "core/utils/complement_quantity.h"
#include "core/utils/currency_utils.h"
#include "core/utils/money.h"
#include "core/utils/text_utils.h"
#include "pdv/compose/compose_money.h"
#include "pdv/compose/product_detail_choices.h"
#include "pdv/editor/catalog_listing.h"

namespace pdv {

namespace {

// A divider item with a quantity of 12 therefore offers 8 flavours.
constexpr std::int64_t kConfiguratorFlavourCap = 8;

// Splits on code points, not bytes, so a space that takes several bytes in UTF-8 also separates
// words. Runs of spaces, and spaces at either end, produce no empty words.
std::vector<std::string> addonSearchWords(std::string_view folded) {
  std::vector<std::string> words;
  std::string current;
  const std::u32string points = toCodePoints(folded);
  for (char32_t cp : points) {
    if (isUnicodeSpace(cp)) {
      if (!current.empty()) {
        words.push_back(std::move(current));
        // A moved-from string has an unspecified value, so it is cleared before the next word is
        // built in it.
        current.clear();
      }
    } else {
      appendUtf8(current, cp);
    }
  }
  if (!current.empty()) {
    words.push_back(std::move(current));
  }
  return words;
}

// An empty name counts as missing and falls through to the next source. The lookup itself may be
// empty, and calling an empty std::function would throw, hence the test. While a record is loading
// without a name to show, the result is the unavailable text.
std::string ingredientNameFrom(const std::optional<IngredientModel>& embedded,
                               const std::string& ingredientId, const IngredientLookup& lookup) {
  if (embedded && !embedded->name.empty()) {
    return embedded->name;
  }
  if (lookup) {
    const IngredientRecordLookup found = lookup(ingredientId);
    if (found.record && !found.record->name.empty()) {
      return found.record->name;
    }
  }
  return ProductDetailChoices::kUnavailableName;
}

// Price of a variation's first active availability row, else its first row.
std::optional<std::int64_t> headerRowPrice(const std::vector<Availability>& rows) {
  // Only an empty list gives nullopt. Rows of 1500 (inactive) and 1200 (active) give 1200; if both
  // are inactive the result is 1500.
  if (rows.empty()) {
    return std::nullopt;
  }
  for (const Availability& row : rows) {
    if (row.isActive) {
      return row.priceCents;
    }
  }
  return rows.front().priceCents;
}

}  // namespace

// The words may come in any order and match inside longer words: "que bac" finds "Bacon e Queijo".
bool addonMatches(std::string_view text, std::string_view search) {
  const std::vector<std::string> words = addonSearchWords(catalogSearchKey(search));
  if (words.empty()) {
    return true;
  }
  const std::string folded = catalogSearchKey(text);
  return std::all_of(words.begin(), words.end(), [&](const std::string& word) {
    return folded.find(word) != std::string::npos;
  });
}

// Quotes the search as typed, with its case and accents, and not the folded key used for matching.
std::string addonSearchEmptyText(std::string_view search) {
  return "Nenhum adicional encontrado para \"" + std::string(trimUnicodeSpace(search)) + "\"";
}

std::string compositionItemName(const CompositionGroupItem& item, const IngredientLookup& lookup) {
  return ingredientNameFrom(item.ingredient, item.ingredientId, lookup);
}

std::string compositionIngredientName(const Composition& composition,
                                      const IngredientLookup& lookup) {
  return ingredientNameFrom(composition.ingredient, composition.ingredientId, lookup);
}

// An embedded ingredient decides alone, so the lookup is not asked even when the embedded one is
// inactive. An item offered while its record loads can drop out of the list once the record
// arrives inactive or absent.
std::vector<CompositionGroupItem> offeredCompositionItems(
    const std::vector<CompositionGroupItem>& items, const IngredientLookup& lookup) {
  std::vector<CompositionGroupItem> out;
  for (const CompositionGroupItem& item : items) {
    bool offered = false;
    if (item.ingredient) {
      offered = item.ingredient->isActive;
    } else if (lookup) {
      const IngredientRecordLookup found = lookup(item.ingredientId);
      offered = found.loading || (found.record && found.record->isActive);
    }
    if (offered) {
      out.push_back(item);
    }
  }
  return out;
}

// The whole search has to match either the group name or the item name; words are not spread over
// both. In a group "Molhos", the search "molhos barbecue" does not find the item "Barbecue". A
// blank search matches the group name and so returns all offered items.
std::vector<CompositionGroupItem> searchedCompositionItems(const CompositionGrouped& group,
                                                           std::string_view search,
                                                           const IngredientLookup& lookup) {
  std::vector<CompositionGroupItem> offered = offeredCompositionItems(group.items, lookup);
  if (addonMatches(group.name, search)) {
    return offered;
  }
  std::vector<CompositionGroupItem> out;
  for (CompositionGroupItem& item : offered) {
    if (addonMatches(compositionItemName(item, lookup), search)) {
      out.push_back(std::move(item));
    }
  }
  return out;
}

// With a group limit of 5, an item maximum of 2 gives 2 and a maximum of 7 gives 5.
std::int64_t compositionItemLimit(const CompositionGrouped& group,
                                  const CompositionGroupItem& item) {
  const std::int64_t limit = ProductDetailChoices::groupLimit(group);
  return item.maxQuantity && *item.maxQuantity < limit ? *item.maxQuantity : limit;
}

// A limit at or above kUnboundedGroupLimit counts as no limit and is never printed. The noun
// agrees with the last number shown: the limit when there is one, else the minimum.
std::string compositionRuleText(std::int64_t minValue, std::int64_t limit) {
  const bool bounded = limit < ProductDetailChoices::kUnboundedGroupLimit;
  if (minValue >= 1 && bounded) {
    return "de " + std::to_string(minValue) + " at\u00E9 " + std::to_string(limit) +
           (limit == 1 ? " op\u00E7\u00E3o" : " op\u00E7\u00F5es");
  }
  if (minValue < 1 && !bounded) {
    return "opcional";
  }
  // The limit is certainly bounded here, since the optional case without a limit has already
  // returned.
  if (minValue < 1) {
    return "at\u00E9 " + std::to_string(limit) +
           (limit == 1 ? " op\u00E7\u00E3o" : " op\u00E7\u00F5es");
  }
  return "m\u00EDnimo " + std::to_string(minValue) +
         (minValue == 1 ? " op\u00E7\u00E3o" : " op\u00E7\u00F5es");
}

// The group limit is tested first, because a group limit of 1 also makes the item limit 1 and
// would otherwise read as a checkbox. An item with a maximum of 1 in a group that allows 3 is a
// checkbox.
CompositionRowKind compositionRowKind(const CompositionGrouped& group,
                                      const CompositionGroupItem& item) {
  if (ProductDetailChoices::groupLimit(group) == 1) {
    return CompositionRowKind::single;
  }
  if (compositionItemLimit(group, item) == 1) {
    return CompositionRowKind::checkbox;
  }
  return CompositionRowKind::stepper;
}

std::string_view compositionRowKindName(CompositionRowKind kind) {
  switch (kind) {
    case CompositionRowKind::single:
      return "single";
    case CompositionRowKind::checkbox:
      return "checkbox";
    // Leaving the switch here, with no default label, lets compilers warn about a newly added
    // enumerator while the function still returns on every path.
    case CompositionRowKind::stepper:
      break;
  }
  return "stepper";
}

// A limit set on the variation replaces the product's even when it is below 1: a variation with 0
// on a product with 3 ends up without a limit.
std::optional<std::int64_t> complementLimitOf(const ProductModel& product,
                                              const std::optional<ProductVariation>& variation) {
  std::optional<std::int64_t> limit = variation && variation->complementLimit
                                          ? variation->complementLimit
                                          : product.complementLimit;
  if (limit && *limit < 1) {
    return std::nullopt;
  }
  return limit;
}

std::string complementSubtitle(std::optional<std::int64_t> limit) {
  if (!limit || *limit < 1) {
    return "opcional";
  }
  return "at\u00E9 " + std::to_string(*limit) + (*limit == 1 ? " complemento" : " complementos");
}

// With a limit of 3, a total of 2 is still free, while 3 and anything above it are at the limit.
// Without a limit the answer is always false.
bool complementsAtLimit(std::optional<std::int64_t> limit, std::int64_t chosenTotal) {
  return limit && *limit >= 1 && chosenTotal >= *limit;
}

// The caller's switch and the selected divider can each veto. After that the variation's own flag,
// when set, overrides the product's in both directions, and a product without a flag counts as
// enabled. `state.product` must be set.
bool complementsSectionPossible(const ProductDetailState& state, bool allowComplements) {
  if (!allowComplements) {
    return false;
  }
  if (state.selectedDivider && !state.selectedDivider->canComplementUnitItem) {
    return false;
  }
  const std::optional<bool> own =
      state.selectedVariation ? state.selectedVariation->complementEnable : std::nullopt;
  const bool enabled = own ? *own : state.product->complementEnable.value_or(true);
  return enabled && !state.selectableComplements().empty();
}

// Counts entries as the state returns them; neither ingredient activity nor the search text is
// applied here. Three groups items, two recipe ingredients and one offered complement make 6,
// which reaches kAddonSearchThreshold.
std::int64_t addonEntryCount(const ProductDetailState& state, bool allowComplements) {
  std::int64_t count = 0;
  for (const CompositionGrouped& group : state.compositionGroups()) {
    count += static_cast<std::int64_t>(group.items.size());
  }
  count += static_cast<std::int64_t>(state.compositions().size());
  if (complementsSectionPossible(state, allowComplements)) {
    count += static_cast<std::int64_t>(state.selectableComplements().size());
  }
  return count;
}

// Both ids must match, and the earliest divider wins when several fit. The pair holds copies, so
// it does not depend on the lifetime of `dividers`.
std::optional<std::pair<DividerModel, DividerItem>> dividerItemForVariation(
    const std::vector<DividerModel>& dividers, const ProductVariation& variation) {
  for (const DividerModel& divider : dividers) {
    for (const DividerItem& item : divider.items) {
      if (item.gridId == variation.gridId && item.variationId == variation.gridVariationId) {
        return std::make_pair(divider, item);
      }
    }
  }
  return std::nullopt;
}

std::int64_t flavourCountMax(const DividerItem& item) {
  return std::min(item.quantity.value_or(1), kConfiguratorFlavourCap);
}

std::string flavourChipLabel(std::int64_t count) {
  return count <= 1 ? "Sabor \u00FAnico" : std::to_string(count) + " sabores";
}

// Tries four sources in order: an overridden base price, the selected variation, the range over
// the active variations, and the product's own rows. Except for the override, the cheapest
// required groups are added after the discount: 2000 less 1000 basis points plus a minimum of 500
// gives 2300. `state.product` must be set.
HeaderPrice productHeaderPrice(const ProductDetailState& state, std::int64_t discountBps) {
  const std::int64_t d = discountBps >= 1 ? discountBps : 0;
  const ProductModel& product = *state.product;
  if (state.overrideBasePriceCents) {
    return {CurrencyUtils::format(applyDiscountBps(state.basePriceCents(), d)), false};
  }
  if (state.selectedVariation && !state.selectedVariation->availabilities.empty()) {
    const std::int64_t price = headerRowPrice(state.selectedVariation->availabilities).value_or(0);
    const RequiredGroupsMin min = ComplementQuantity::requiredGroupsMin(state.compositionGroups());
    return {CurrencyUtils::format(cents::add(applyDiscountBps(price, d), min.cents)), min.varies};
  }
  struct Candidate {
    std::int64_t amount;
    bool varies;
  };
  std::vector<Candidate> candidates;
  for (const ProductVariation& variation : product.variations) {
    if (!variation.isActive || variation.availabilities.empty()) {
      continue;
    }
    // Groups on the variation replace the product's; an empty list on the variation falls back to
    // them.
    const std::int64_t price = headerRowPrice(variation.availabilities).value_or(0);
    const RequiredGroupsMin min =
        variation.compositionGroups && !variation.compositionGroups->empty()
            ? ComplementQuantity::requiredGroupsMin(*variation.compositionGroups)
            : ComplementQuantity::requiredGroupsMin(product.compositionGroups);
    // Tested before the discount: a variation priced 0 stays in the range if its required groups
    // cost something, and is left out if they do not.
    if (cents::add(price, min.cents) <= 0) {
      continue;
    }
    candidates.push_back({cents::add(applyDiscountBps(price, d), min.cents), min.varies});
  }
  if (!candidates.empty()) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.amount < b.amount; });
    const bool varies = std::any_of(candidates.begin(), candidates.end(),
                                    [](const Candidate& c) { return c.varies; });
    const std::int64_t low = candidates.front().amount;
    const std::int64_t high = candidates.back().amount;
    // One varying candidate is enough to show only the lowest amount with the flag set. Otherwise
    // 1500 and 2200 become a range, and equal amounts a single price.
    if (varies || low == high) {
      return {CurrencyUtils::format(low), varies};
    }
    return {CurrencyUtils::format(low) + " - " + CurrencyUtils::format(high), false};
  }
  // Reached when no variation supplied a price; a product without rows starts from 0.
  const std::int64_t price = headerRowPrice(product.availabilities).value_or(0);
  const RequiredGroupsMin min = ComplementQuantity::requiredGroupsMin(product.compositionGroups);
  return {CurrencyUtils::format(cents::add(applyDiscountBps(price, d), min.cents)), min.varies};
}

std::string productButtonLabel(bool multiFlavour, bool editing) {
  if (multiFlavour) {
    return "Pr\u00F3ximo";
  }
  return editing ? "Atualizar" : "Adicionar";
}

// For a line of 5000 with a unit base of 2000, quantity 2 and 1000 basis points, the discount is
// 400 of the 4000 base, giving 4600. The other 1000, the add-ons, keeps its full price.
std::int64_t discountedLinePriceCents(std::int64_t linePriceCents, std::int64_t unitBaseCents,
                                      double quantity, std::int64_t discountBps) {
  if (discountBps < 1) {
    return linePriceCents;
  }
  const std::int64_t base = compose::portionTotalCents(unitBaseCents, quantity, 0, UnitType::un);
  return cents::sub(linePriceCents, percentOf(base, discountBps));
}

}  // namespace pdv
