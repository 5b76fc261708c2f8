#pragma once
// The texts and choices of a catalog card, from the product record and the
// active store: whether a tap goes through the configurator, which picture
// it shows and how its price reads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/catalog/combo_model.h"
#include "core/models/catalog/product_model.h"

namespace pdv {

class ProductCardUtils {
 public:
  ProductCardUtils() = delete;

  // One way the card's price can come out: the sale price, the cheapest
  // fill of the required groups, and whether that fill can cost more.
  struct PriceOption {
    std::int64_t priceCents = 0;
    std::int64_t extraCents = 0;
    bool varies = false;

    friend bool operator==(const PriceOption&, const PriceOption&) = default;
  };

  // A variation (active or not), a choosable group or a question.
  static bool needsCustomization(const ProductModel& product);
  // The primary picture, else the first; nothing without pictures.
  static std::optional<std::string> primaryImageUrl(const ProductModel& product);
  static std::optional<std::string> primaryImageUrl(const ComboModel& combo);
  // The product's own sale row in the store; 0 without one.
  static std::int64_t basePriceCents(const ProductModel& product, std::string_view storeId);

  static std::vector<PriceOption> priceOptions(const ProductModel& product,
                                               std::string_view storeId);
  // "R$ 30,00", "R$ 30,00 - 45,00", with the unit suffix.
  static std::string formattedPrice(const ProductModel& product, std::string_view storeId);
  // The same with the campaign discount taken off each sale price (never
  // off the required extras).
  static std::string formattedDiscountedPrice(const ProductModel& product, std::string_view storeId,
                                              std::int64_t discountBps);
  // Some choice can make it cost more: the card reads "A partir de".
  static bool startsAtPrice(const ProductModel& product, std::string_view storeId);
  // "" for units, " /kg", " /g", " /L", " /ml" otherwise.
  static std::string priceUnitSuffix(const ProductModel& product);
};

}  // namespace pdv
