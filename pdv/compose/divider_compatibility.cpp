/*
 * Matches dividers and products through pairs of grid id and grid variation id. One function
 * starts from a product and keeps the dividers holding an item for a pair of one of its
 * variations; the other starts from one divider item and keeps the products that can fill it. Both
 * return copies in the order of the input and an empty vector when nothing matches.
 */
#include "pdv/compose/divider_compatibility.h"

#include <algorithm>

#include "core/utils/product_restriction.h"

namespace pdv {

std::vector<DividerModel> compatibleDividersFor(const ProductModel& product,
                                                const std::vector<DividerModel>& dividers) {
  std::vector<DividerModel> out;
  if (!product.canDivideAny()) {
    return out;
  }
  for (const DividerModel& divider : dividers) {
    if (!divider.isActive) {
      continue;
    }
    const bool matches = std::any_of(
        product.variations.begin(), product.variations.end(),
        [&](const ProductVariation& v) { return divider.hasItemFor(v.gridId, v.gridVariationId); });
    if (matches) {
      out.push_back(divider);
    }
  }
  return out;
}

std::vector<ProductModel> compatibleDividerProducts(const DividerModel& divider,
                                                    const std::string& dividerItemId,
                                                    const std::vector<ProductModel>& products) {
  const auto item = std::find_if(divider.items.begin(), divider.items.end(),
                                 [&](const DividerItem& i) { return i.id == dividerItemId; });
  if (item == divider.items.end()) {
    return {};
  }
  const std::vector<std::pair<std::string, std::string>> pairs = item->fillingPairs();
  if (pairs.empty()) {
    return {};
  }
  std::vector<ProductModel> out;
  for (const ProductModel& product : products) {
    if (!product.isActive) {
      continue;
    }
    // The three conditions must hold for the same variation. An inactive variation on a matching
    // pair together with an active one on some other pair does not make the product fit.
    const bool fits = std::any_of(
        product.variations.begin(), product.variations.end(), [&](const ProductVariation& v) {
          return v.isActive &&
                 std::find(pairs.begin(), pairs.end(), std::pair(v.gridId, v.gridVariationId)) !=
                     pairs.end() &&
                 ProductRestriction::allows(product, &v, "menu");
        });
    if (fits) {
      out.push_back(product);
    }
  }
  return out;
}

}  // namespace pdv
