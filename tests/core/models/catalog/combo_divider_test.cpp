/*
 * Checks what combos and dividers answer from their own lists: the price at a store, the surcharge
 * of a chosen product in a slot, and the grid and variation pairs of a divider item. Records come
 * from golden files or short inline JSON and are then queried directly. When nothing matches, the
 * price is nullopt, the surcharge 0 and the list of pairs empty.
 */
#include <gtest/gtest.h>

#include "core/models/catalog/combo_model.h"
#include "core/models/catalog/divider_model.h"
#include "tests/core/models/catalog/catalog_fixture.h"

namespace pdv {
namespace combo_divider_test {
namespace {

TEST(ComboModel, PriceAtStoreNeedsAnActiveRowOfThatStore) {
  const auto combo = ComboModel::fromJson(testing::catalogFixture("combo_model.json"));
  EXPECT_EQ(combo.priceAtStore("s-1"), 8990);
  EXPECT_EQ(combo.priceAtStore("s-2"), std::nullopt);  // its only row is inactive
  EXPECT_EQ(combo.priceAtStore("s-3"), std::nullopt);

  auto json = testing::catalogFixture("combo_model.json");
  // The price of a row has no default: without it the whole combo is refused.
  json["availabilities"].as_array()[0].as_object().erase("price_cents");
  EXPECT_THROW(ComboModel::fromJson(json), std::exception);
}

TEST(ComboItem, SurchargeTriesVariationThenProductThenParent) {
  const auto slot = ComboItem::fromJson(testing::parseObject(R"({
      "id": "s", "name": "n", "is_active": true, "options": [
        {"id": "o1", "product_id": "parent", "extra_price_cents": 100},
        {"id": "o2", "product_id": "var", "extra_price_cents": 300},
        {"id": "o3", "product_id": "prod", "extra_price_cents": 200},
        {"id": "o4", "product_id": "var", "extra_price_cents": 999}]})"));
  // The order of the ids decides, not that of the options: "parent" comes first in the list with
  // 100, but "var" is tried first and gives 300. Its second row, 999, is never reached.
  EXPECT_EQ(slot.surchargeCentsFor("var", "prod", "parent"), 300);
  EXPECT_EQ(slot.surchargeCentsFor(std::nullopt, "prod", "parent"), 200);
  EXPECT_EQ(slot.surchargeCentsFor("x", "y", "parent"), 100);
  // An absent id is passed over, and with no match left the surcharge is 0.
  EXPECT_EQ(slot.surchargeCentsFor(std::nullopt, "y", std::nullopt), 0);
}

TEST(DividerModel, FillingPairsCountOnlyCompleteCombinations) {
  const auto divider = DividerModel::fromJson(testing::catalogFixture("divider_model.json"));
  const auto& item = divider.items[0];
  EXPECT_EQ(item.fillingPairs(),
            (std::vector<std::pair<std::string, std::string>>{{"grid-1", "gv-g"}}));
  EXPECT_TRUE(divider.hasItemFor("grid-1", "gv-g"));
  EXPECT_FALSE(divider.hasItemFor("grid-1", "gv-p"));

  const auto onlyIncomplete = DividerItem::fromJson(testing::parseObject(R"({
      "id": "i", "grid_id": "g", "variation_id": "own",
      "grids_combinations": [{"id": "c", "grid_id": "g"}, {"id": "d", "variation_id": "v"}]})"));
  // Neither combination is complete: "c" lacks a variation and "d" lacks a grid. They are not
  // joined to each other; the item's own pair, "g" and "own", is used instead.
  EXPECT_EQ(onlyIncomplete.fillingPairs(),
            (std::vector<std::pair<std::string, std::string>>{{"g", "own"}}));
  EXPECT_TRUE(DividerItem::fromJson(testing::parseObject(R"({"id": "i"})")).fillingPairs().empty());
}

}  // namespace
}  // namespace combo_divider_test
}  // namespace pdv
