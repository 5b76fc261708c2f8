/*
 * Builds catalog and order records whose defaults fit together: the same store, tenant, category
 * and grid recur, so a product, its price row, its variations and its complements match without
 * further setup. priceRow supplies the price of both products and variations, while unitLine and
 * orderComplement build the order side. expectWireRoundTrip takes a finished line and checks that
 * it survives serialization.
 */
#pragma once
// Small catalog records for the configurator tests, built in code so each
// test shows only the fields it is about.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/combo_item.h"
#include "core/models/catalog/complement_model.h"
#include "core/models/catalog/composition_grouped.h"
#include "core/models/catalog/product_model.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/order_item.h"

namespace pdv::test {

// A fixed instant, passed as both timestamps of a line, keeps the results independent of when the
// tests run.
inline const UtcTime kComposeNow = UtcDateTimeConverter::fromJson("2026-12-14T15:00:00Z");

inline Availability priceRow(std::int64_t cents, std::string store = "store-1",
                             bool active = true) {
  Availability row;
  // Must come before store is moved from on the next line. priceRow(900) gets the id
  // "av-store-1-900", so two rows with the same store and price share an id.
  row.id = "av-" + store + "-" + std::to_string(cents);
  row.storeId = std::move(store);
  row.priceCents = cents;
  row.isActive = active;
  return row;
}

// Adds one active row for store-1 even when the price is 0, so a test that needs a product without
// rows has to clear the list itself.
inline ProductModel makeProduct(std::string id, std::int64_t priceCents, std::string un = "UN") {
  ProductModel p;
  p.id = std::move(id);
  p.tenantId = "t1";
  p.categoryId = "cat-1";
  // Uses p.id because the id parameter has already been moved from; the same holds in the other
  // builders that move their id first.
  p.name = "Produto " + p.id;
  p.slug = p.id;
  p.un = std::move(un);
  p.availabilities.push_back(priceRow(priceCents));
  return p;
}

// The grid is fixed to "grid-size", so a divider item matches this variation when it names that
// grid and the same gridVariationId.
inline ProductVariation makeVariation(std::string id, std::string gridVariationId,
                                      std::int64_t priceCents) {
  ProductVariation v;
  v.id = std::move(id);
  v.gridId = "grid-size";
  v.gridVariationId = std::move(gridVariationId);
  v.availabilities.push_back(priceRow(priceCents));
  return v;
}

// Leaving out maxQuantity keeps it unset, which the rules treat as no maximum of the item's own.
// No ingredient record is embedded; a test that needs one attaches it.
inline CompositionGroupItem groupItem(std::string ingredientId, std::int64_t priceCents,
                                      std::optional<std::int64_t> maxQuantity = std::nullopt) {
  CompositionGroupItem item;
  item.id = "gi-" + ingredientId;
  item.ingredientId = std::move(ingredientId);
  item.priceCents = priceCents;
  item.maxQuantity = maxQuantity;
  return item;
}

inline CompositionGrouped makeGroup(std::string id, std::int64_t minValue, std::int64_t maxValue,
                                    bool required, std::vector<CompositionGroupItem> items) {
  CompositionGrouped g;
  g.id = id;
  g.name = "Grupo " + id;
  g.minValue = minValue;
  g.maxValue = maxValue;
  g.required = required;
  g.items = std::move(items);
  return g;
}

// An active combo group; each option a product id with its surcharge.
inline ComboItem makeComboGroup(std::string id, std::optional<std::int64_t> minValue,
                                std::optional<std::int64_t> maxValue,
                                std::vector<std::pair<std::string, std::int64_t>> options = {},
                                std::optional<std::int64_t> alternative = {}) {
  ComboItem g;
  g.id = id;
  g.name = "Grupo " + id;
  g.minValue = minValue;
  g.maxValue = maxValue;
  g.alternativeGroup = alternative;
  g.isActive = true;
  // options is the function's own copy, taken by value. Option ids derive from the product id, so
  // listing a product twice gives two options with the same id.
  for (auto& [productId, extra] : options) {
    ComboItemOption o;
    o.id = "opt-" + productId;
    o.productId = productId;
    o.extraPriceCents = extra;
    g.options.push_back(std::move(o));
  }
  return g;
}

inline ComplementModel makeComplement(std::string id, std::int64_t priceCents,
                                      bool isUnique = false) {
  ComplementModel c;
  c.id = std::move(id);
  c.tenantId = "t1";
  c.name = "Complemento " + c.id;
  c.priceCents = priceCents;
  c.isUnique = isUnique;
  c.isActive = true;
  // The same category as makeProduct's default, so the complement applies to a default product.
  c.categoryIds = {"cat-1"};
  return c;
}

inline OrderComplement orderComplement(std::string id, std::int64_t priceCents,
                                       std::int64_t quantity = 1) {
  OrderComplement c;
  c.id = std::move(id);
  c.name = "Complemento " + c.id;
  // The price is for one unit of the complement: 701 with a quantity of 2 is worth 1402.
  c.priceCents = priceCents;
  c.quantity = quantity;
  return c;
}

// A configured unit as the line builder makes it: unit price, stored
// quantity and the gross value with add-ons.
inline OrderItem unitLine(std::string productId, std::int64_t priceCents, std::int64_t quantity,
                          std::int64_t subTotalCents, std::string un = "UN") {
  OrderProduct product;
  product.id = std::move(productId);
  product.name = "Produto " + product.id;
  product.priceCents = priceCents;
  product.un = std::move(un);
  // The gross value is given twice, so subtotal and total start equal. Nothing ties it to the unit
  // price: 4000 with a quantity of 2 and a gross of 8600 stands for add-ons of 300 per unit.
  return OrderItem("", product, quantity, subTotalCents, subTotalCents, kComposeNow, kComposeNow);
}

// The line read back from its wire form must carry the same money.
inline void expectWireRoundTrip(const OrderItem& line) {
  const OrderItem back = OrderItem::fromWireJson(line.toWireJson());
  EXPECT_EQ(back.subTotalCents, line.subTotalCents);
  EXPECT_EQ(back.totalPriceCents, line.totalPriceCents);
  EXPECT_EQ(back.quantity, line.quantity);
  // Goes beyond the money: a value that toJson writes but the wire form loses makes this
  // comparison fail.
  EXPECT_EQ(back.toJson(), line.toJson());
}

}  // namespace pdv::test
