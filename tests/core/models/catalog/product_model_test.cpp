/*
 * Checks the product record and the grids and complements used with it: choosing the active price,
 * whether a product can be divided, the selection mode, lookups by id, and defaults for absent
 * keys. Valid cases are built from short inline JSON; the failure cases damage one spot in a copy
 * of the golden product. A fault in an embedded record must fail the product as a whole and name
 * the key.
 */
#include "core/models/catalog/product_model.h"

#include <gtest/gtest.h>

#include "core/exceptions/state_error.h"
#include "core/models/catalog/complement_model.h"
#include "core/models/catalog/grid_model.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "tests/core/models/catalog/catalog_fixture.h"

namespace pdv {
namespace product_model_test {
namespace {

// The comma before `fields` is added here, and just when there is something to add, so callers
// pass bare members with no comma at either end.
ProductModel product(const std::string& fields) {
  return ProductModel::fromJson(testing::parseObject(
      R"({"id": "p", "tenant_id": "t", "category_id": "c", "name": "Pastel", "slug": "pastel",
          "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-01-01T00:00:00Z")" +
      (fields.empty() ? "" : ", " + fields) + "}"));
}

TEST(ProductModel, ActivePriceIsTheFirstActiveRowOrAStateError) {
  const auto p = product(R"("availabilities": [
      {"id": "a", "store_id": "s", "price_cents": 500, "is_active": false},
      {"id": "b", "store_id": "s", "price_cents": 700},
      {"id": "c", "store_id": "s", "price_cents": 900, "is_active": true}])");
  // Row "a" is switched off. Row "b" has no "is_active" and counts as active, so its 700 is taken;
  // "c" is active as well but comes later.
  EXPECT_EQ(p.activePriceCents(), 700);

  // Two ways to have no price, a list with just an inactive row and no list at all, must end in
  // the same error and not in a price of 0.
  for (const char* rows : {R"("availabilities": [{"id": "a", "store_id": "s", "price_cents": 500,
                               "is_active": false}])",
                           ""}) {
    SCOPED_TRACE(rows);
    try {
      (void)product(rows).activePriceCents();
      ADD_FAILURE() << "expected a state error";
    } catch (const StateError& e) {
      // The whole text is compared, including the product's name, which the helper sets to
      // "Pastel".
      EXPECT_STREQ(e.what(), "Product Pastel has no active availability");
    }
  }
}

TEST(ProductModel, CanDivideAnyLooksAtInactiveVariationsToo) {
  EXPECT_FALSE(product("").canDivideAny());
  EXPECT_TRUE(product(R"("can_divide": true)").canDivideAny());
  // The product has no flag of its own here; one variation that can be divided is enough, even a
  // switched-off one.
  EXPECT_TRUE(product(R"("variations": [{"id": "v", "grid_id": "g", "grid_variation_id": "gv",
                                         "is_active": false, "can_divide": true}])")
                  .canDivideAny());
  // A variation without "can_divide" counts as one that cannot be divided.
  EXPECT_FALSE(product(R"("can_divide": false, "variations": [
                            {"id": "v", "grid_id": "g", "grid_variation_id": "gv"}])")
                   .canDivideAny());
}

TEST(ProductModel, SelectionModeIsSlotsOnlyWhenExactlySlots) {
  const auto mode = [](const char* json) {
    // The comparison respects case, and an absent or unrecognised mode reads as not slots instead
    // of failing.
    return CompositionGrouped::fromJson(testing::parseObject(json)).isSlots();
  };
  EXPECT_TRUE(mode(R"({"id": "g", "name": "n", "selection_mode": "slots"})"));
  EXPECT_FALSE(mode(R"({"id": "g", "name": "n", "selection_mode": "Slots"})"));
  EXPECT_FALSE(mode(R"({"id": "g", "name": "n"})"));
}

TEST(ProductModel, ReaderFailuresInsideEmbeddedRecordsFailTheProduct) {
  const auto golden = testing::catalogFixture("product_model.json");
  // Each change damages one place, and `keyInMessage` is the innermost key, the one that must be
  // found in the error. The changes index the first row of nested lists without a range check, so
  // the golden product must keep at least one row at each of those levels.
  struct Case {
    const char* name;
    std::function<void(boost::json::object&)> change;
    const char* keyInMessage;
  } const cases[] = {
      {"price as text",
       [](auto& j) { j["availabilities"].as_array()[0].as_object()["price_cents"] = "1500"; },
       "price_cents"},
      {"name missing", [](auto& j) { j.erase("name"); }, "name"},
      {"embedded grid entry without is_active",
       [](auto& j) {
         j["variations"].as_array()[0].as_object()["grid_variation"].as_object().erase("is_active");
       },
       "is_active"},
      {"divider item without id",
       [](auto& j) {
         // Four records deep: product, variation, divider, item. The error has to come up through
         // all of them.
         j["variations"]
             .as_array()[0]
             .as_object()["dividers"]
             .as_array()[0]
             .as_object()["items"]
             .as_array()[0]
             .as_object()
             .erase("id");
       },
       "id"},
      {"restricted_to with a number",
       [](auto& j) {
         // One wrong element spoils the list; it is not dropped to keep "menu".
         j["restricted_to"] = boost::json::array{"menu", 1};
       },
       "restricted_to"},
      {"image that is not an object",
       [](auto& j) { j["images"] = boost::json::array{"https://x"}; }, "images"},
      {"boolean as text", [](auto& j) { j["is_active"] = "true"; }, "is_active"},
      {"category without slug", [](auto& j) { j["category"].as_object().erase("slug"); }, "slug"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, so the damage of one case does not carry into the next.
    auto json = golden;
    c.change(json);
    try {
      (void)ProductModel::fromJson(json);
      // Without this line a reader that accepted the damaged record would pass the test unnoticed,
      // as the check sits in the catch block.
      ADD_FAILURE() << "expected a format error";
    } catch (const JsonFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.keyInMessage), std::string::npos) << e.what();
    }
  }
}

TEST(GridModel, GetVariationGivesTheFirstOfEqualIds) {
  const auto grid = GridModel::fromJson(testing::parseObject(R"({
      "id": "g", "tenant_id": "t", "name": "n", "is_active": true,
      "variations": [{"id": "x", "name": "first", "is_active": true},
                     {"id": "x", "name": "second", "is_active": true}],
      "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-01-01T00:00:00Z"})"));
  // Fatal, because the next line dereferences the pointer. An id that is not found gives nullptr,
  // so callers must test the result.
  ASSERT_NE(grid.getVariation("x"), nullptr);
  EXPECT_EQ(grid.getVariation("x")->name, "first");
  EXPECT_EQ(grid.getVariation("y"), nullptr);
  // The rows above carry no "position", and it reads as 0.
  EXPECT_EQ(grid.variations[0].position, 0);
  // This grid has no "variations" key at all. Unlike "position", it has no default, so the grid is
  // refused.
  EXPECT_THROW(GridModel::fromJson(testing::parseObject(R"({
      "id": "g", "tenant_id": "t", "name": "n", "is_active": true,
      "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-01-01T00:00:00Z"})")),
               JsonFormatError);
}

TEST(ComplementModel, UnitInDividerIsHeldNegatedAndCategoriesAreExact) {
  // Here `extra` must start with its own comma, unlike the fields given to the product helper
  // above.
  const auto read = [](const char* extra) {
    return ComplementModel::fromJson(testing::parseObject(
        std::string(R"({"id": "c", "tenant_id": "t", "name": "n", "price_cents": 1,
                        "is_active": true, "created_at": "2024-01-01T00:00:00Z",
                        "updated_at": "2024-01-01T00:00:00Z")") +
        extra + "}"));
  };
  const auto absent = read(R"(, "category_ids": ["cat-1"])");
  // The JSON key says "disable" and the field says "enable", so the value is inverted on reading
  // and again on writing. An absent key means enabled.
  EXPECT_TRUE(absent.enableUnitInDivider);
  // The key is written even when it was absent from the input, as false. Inverting in one
  // direction only would make this true.
  EXPECT_FALSE(absent.toJson().at("disable_unit_in_divider").as_bool());
  const auto disabled = read(R"(, "category_ids": [], "disable_unit_in_divider": true)");
  EXPECT_FALSE(disabled.enableUnitInDivider);
  EXPECT_TRUE(disabled.toJson().at("disable_unit_in_divider").as_bool());

  EXPECT_TRUE(absent.belongsToCategory("cat-1"));
  EXPECT_FALSE(absent.belongsToCategory("CAT-1"));
  // An empty list belongs to no category; it does not mean all of them.
  EXPECT_FALSE(disabled.belongsToCategory("cat-1"));
  EXPECT_THROW(read(""), JsonFormatError);  // "category_ids" is required
}

}  // namespace
}  // namespace product_model_test
}  // namespace pdv
