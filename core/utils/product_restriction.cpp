/*
 * Answers questions about offering a product from two sources: restriction lists and availability
 * rows. effective feeds allows, on which variationsFor and reachable build; pickRow feeds
 * priceRow, on which sellsIn and tagFor build. In both chains a variation's own data comes first
 * and the product's is the fallback. tagFor joins the chains: it takes the variations the menu
 * allows, finds the row of each, and hands the order types to tagFrom, which comboTagFor uses too.
 */
#include "core/utils/product_restriction.h"

#include <algorithm>

namespace pdv {

namespace {

// isListable and tagFor share this context, so a card's tag is worked out from the same variations
// that make the product listable.
constexpr std::string_view kMenuContext = "menu";

bool contains(const std::vector<std::string>& list, std::string_view text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// First active row among those of the store, else the first of them.
const Availability* pickRow(const std::vector<Availability>& rows,
                            std::optional<std::string_view> storeId) {
  // Kept only as the fallback: an inactive row followed by an active one gives the active one, two
  // inactive rows give the earlier. Null means that no row matched.
  const Availability* first = nullptr;
  for (const auto& row : rows) {
    // Without a store id no row is skipped, so rows of different stores compete by list order.
    if (storeId && row.storeId != *storeId) {
      continue;
    }
    if (row.isActive) {
      return &row;
    }
    if (first == nullptr) {
      first = &row;
    }
  }
  return first;
}

}  // namespace

const std::vector<std::string>& ProductRestriction::effective(const ProductModel& product,
                                                              const ProductVariation* variation) {
  // With {"menu"} on the product and {"combo"} on the variation the result is {"combo"}, so the
  // menu is refused for that variation.
  if (variation != nullptr && !variation->restrictedTo.empty()) {
    return variation->restrictedTo;
  }
  return product.restrictedTo;
}

bool ProductRestriction::allows(const ProductModel& product, const ProductVariation* variation,
                                std::string_view context) {
  const auto& list = effective(product, variation);
  return list.empty() || contains(list, context);
}

std::vector<const ProductVariation*> ProductRestriction::variationsFor(const ProductModel& product,
                                                                       std::string_view context) {
  std::vector<const ProductVariation*> out;
  for (const auto& variation : product.variations) {
    if (variation.isActive && allows(product, &variation, context)) {
      // The pointers refer to elements of product.variations and dangle once that vector is
      // changed.
      out.push_back(&variation);
    }
  }
  return out;
}

bool ProductRestriction::reachable(const ProductModel& product, std::string_view id,
                                   std::string_view context) {
  for (const auto& variation : product.variations) {
    // Variations are searched before the product's own id, so a variation that shares this id
    // decides the answer.
    if (variation.id == id) {
      return allows(product, &variation, context);
    }
  }
  if (id != product.id) {
    return false;
  }
  if (!product.variations.empty()) {
    return !variationsFor(product, context).empty();
  }
  return allows(product, nullptr, context);
}

bool ProductRestriction::isListable(const ProductModel& product) {
  return reachable(product, product.id, kMenuContext);
}

const Availability* ProductRestriction::priceRow(const ProductModel& product,
                                                 const ProductVariation* variation,
                                                 std::optional<std::string_view> storeId) {
  if (variation != nullptr) {
    // The product's rows are tried only when no row of the variation matches: asked for store
    // "s2", a variation with rows for "s1" alone is priced by the product.
    if (const Availability* row = pickRow(variation->availabilities, storeId)) {
      return row;
    }
  }
  return pickRow(product.availabilities, storeId);
}

bool ProductRestriction::sellsIn(const ProductModel& product, const ProductVariation* variation,
                                 std::string_view orderType,
                                 std::optional<std::string_view> storeId) {
  const Availability* row = priceRow(product, variation, storeId);
  // The row may be an inactive one, and its order types still count here.
  return row == nullptr || row->orderTypes.empty() || contains(row->orderTypes, orderType);
}

std::optional<ModalityTag> ProductRestriction::tagFor(const ProductModel& product,
                                                      std::string_view orderType,
                                                      std::optional<std::string_view> storeId) {
  // Stands in for a missing row: tagFrom reads an empty list as sold in every order type, which
  // agrees with sellsIn. It is static so that the pointers kept in lists stay valid.
  static const std::vector<std::string> kNoRow;
  std::vector<const std::vector<std::string>*> lists;
  // When variations exist but the menu allows none of them, lists stays empty and there is no tag;
  // the product's own row is not consulted instead.
  if (!product.variations.empty()) {
    for (const ProductVariation* variation : variationsFor(product, kMenuContext)) {
      const Availability* row = priceRow(product, variation, storeId);
      lists.push_back(row != nullptr ? &row->orderTypes : &kNoRow);
    }
  } else {
    const Availability* row = priceRow(product, nullptr, storeId);
    lists.push_back(row != nullptr ? &row->orderTypes : &kNoRow);
  }
  return tagFrom(lists, orderType);
}

std::optional<ModalityTag> ProductRestriction::comboTagFor(const ComboModel& combo,
                                                           std::string_view orderType) {
  if (combo.availabilities.empty()) {
    return std::nullopt;
  }
  // The same preference as in pickRow without a store id.
  const auto active = std::find_if(combo.availabilities.begin(), combo.availabilities.end(),
                                   [](const ComboAvailability& row) { return row.isActive; });
  const ComboAvailability& row =
      active != combo.availabilities.end() ? *active : combo.availabilities.front();
  return tagFrom({&row.orderTypes}, orderType);
}

std::optional<ModalityTag> ProductRestriction::tagFrom(
    const std::vector<const std::vector<std::string>*>& orderTypeLists,
    std::string_view orderType) {
  if (orderTypeLists.empty()) {
    return std::nullopt;
  }
  // Collected over all lists, and used only if every one of them refuses the order type. For
  // "delivery", the lists {"table"} and {"pickup"} give localOnly, because one mention of a table
  // or command is enough; {"pickup"} alone gives offTableOnly.
  bool onPremises = false;
  for (const auto* list : orderTypeLists) {
    if (list->empty() || contains(*list, orderType)) {
      return std::nullopt;
    }
    onPremises = onPremises || contains(*list, "table") || contains(*list, "command");
  }
  return onPremises ? ModalityTag::localOnly : ModalityTag::offTableOnly;
}

}  // namespace pdv
