/*
 * Derives a catalog card's picture, price text and need for customization from a product record
 * and a store id. Both price texts start from priceOptions, and formatOptions turns its result
 * into one price or a range, using a transform that keeps or discounts the sale price.
 * startsAtPrice reads the same options, so whenever it is true the text shows only the lowest
 * amount.
 */
#include "pdv/editor/product_card_utils.h"

#include <algorithm>

#include "core/constants/enums.h"
#include "core/utils/complement_quantity.h"
#include "core/utils/currency_utils.h"
#include "core/utils/money.h"
#include "core/utils/product_restriction.h"

namespace pdv {

namespace {

// Works for any image type with isPrimary and url. If several images are flagged, the first of
// them wins.
template <class Image>
std::optional<std::string> primaryOf(const std::vector<Image>& images) {
  if (images.empty()) {
    return std::nullopt;
  }
  auto primary = std::find_if(images.begin(), images.end(),
                              [](const Image& image) { return image.isPrimary; });
  return primary != images.end() ? primary->url : images.front().url;
}

// front and back are read without an empty test, which relies on priceOptions returning at least
// one option.
template <class Transform>
std::string formatOptions(const ProductModel& product, std::string_view storeId,
                          Transform transform) {
  const auto options = ProductCardUtils::priceOptions(product, storeId);
  std::vector<std::int64_t> amounts;
  bool varies = false;
  for (const auto& option : options) {
    // The transform touches the sale price before the extras are added: with 10% off, 3000 plus
    // 500 gives 2700 + 500 = 3200, not 3150.
    amounts.push_back(sumCents({transform(option.priceCents), option.extraCents}));
    varies = varies || option.varies;
  }
  // Sorting comes after the transform and the extras, so the ends of the list are the lowest and
  // highest final amounts.
  std::sort(amounts.begin(), amounts.end());
  const std::string suffix = ProductCardUtils::priceUnitSuffix(product);
  // An option that varies can cost more than its amount, so the highest amount is no upper bound
  // and no range is printed. Amounts 3000 and 4500 read as a range when neither varies, else as
  // the lower one alone.
  if (amounts.front() != amounts.back() && !varies) {
    return CurrencyUtils::format(amounts.front()) + " - " +
           CurrencyUtils::formatNumber(amounts.back()) + suffix;
  }
  return CurrencyUtils::format(amounts.front()) + suffix;
}

}  // namespace

bool ProductCardUtils::needsCustomization(const ProductModel& product) {
  return !product.variations.empty() ||
         (product.compositionGroups && !product.compositionGroups->empty()) ||
         (product.questions && !product.questions->empty());
}

std::optional<std::string> ProductCardUtils::primaryImageUrl(const ProductModel& product) {
  return primaryOf(product.images);
}

std::optional<std::string> ProductCardUtils::primaryImageUrl(const ComboModel& combo) {
  return primaryOf(combo.images);
}

std::int64_t ProductCardUtils::basePriceCents(const ProductModel& product,
                                              std::string_view storeId) {
  const Availability* row = ProductRestriction::priceRow(product, nullptr, storeId);
  return row != nullptr ? row->priceCents : 0;
}

std::vector<ProductCardUtils::PriceOption> ProductCardUtils::priceOptions(
    const ProductModel& product, std::string_view storeId) {
  std::vector<PriceOption> options;
  if (!product.variations.empty()) {
    for (const ProductVariation* variation : ProductRestriction::variationsFor(product, "menu")) {
      // Without this test, a variation not sold in the store could still enter the list: a missing
      // price counts as 0, and its extras alone could lift the sum above zero.
      const bool soldHere =
          std::any_of(variation->availabilities.begin(), variation->availabilities.end(),
                      [&](const Availability& row) { return row.storeId == storeId; });
      if (!soldHere) {
        continue;
      }
      const Availability* row = ProductRestriction::priceRow(product, variation, storeId);
      const std::int64_t price = row != nullptr ? row->priceCents : 0;
      // A variation's own groups replace the product's instead of adding to them; absent or empty
      // ones fall back to the product's.
      const bool ownGroups = variation->compositionGroups && !variation->compositionGroups->empty();
      const RequiredGroupsMin extra = ComplementQuantity::requiredGroupsMin(
          ownGroups ? variation->compositionGroups : product.compositionGroups);
      // Keeps a variation with nothing to charge from becoming the low end of the range. One
      // priced at 0 with extras of 500 stays.
      if (sumCents({price, extra.cents}) > 0) {
        options.push_back({price, extra.cents, extra.varies});
      }
    }
  }
  // Reached by a product without variations and by one whose variations were all skipped. This
  // option is added even if it sums to 0, which is what keeps the result from being empty.
  if (options.empty()) {
    const RequiredGroupsMin extra =
        ComplementQuantity::requiredGroupsMin(product.compositionGroups);
    options.push_back({basePriceCents(product, storeId), extra.cents, extra.varies});
  }
  return options;
}

std::string ProductCardUtils::formattedPrice(const ProductModel& product,
                                             std::string_view storeId) {
  return formatOptions(product, storeId, [](std::int64_t price) { return price; });
}

std::string ProductCardUtils::formattedDiscountedPrice(const ProductModel& product,
                                                       std::string_view storeId,
                                                       std::int64_t discountBps) {
  return formatOptions(product, storeId, [discountBps](std::int64_t price) {
    return applyDiscountBps(price, discountBps);
  });
}

bool ProductCardUtils::startsAtPrice(const ProductModel& product, std::string_view storeId) {
  const auto options = priceOptions(product, storeId);
  return std::any_of(options.begin(), options.end(),
                     [](const PriceOption& option) { return option.varies; });
}

std::string ProductCardUtils::priceUnitSuffix(const ProductModel& product) {
  const UnitType unit = UnitType::fromCode(std::string_view(product.un));
  if (unit == UnitType::un) {
    return "";
  }
  return " /" + std::string(unit.label());
}

}  // namespace pdv
