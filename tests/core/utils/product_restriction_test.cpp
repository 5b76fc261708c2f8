/*
 * Builds products, variations, price rows and combos from small JSON texts and checks where
 * ProductRestriction lets them be seen, sold and tagged. The helpers nest by string joining: rows
 * go into a variation or product, variations go into a product, and the product text is parsed
 * once at the end. The checks climb from contexts ("menu", "combo") to the price row of a store,
 * then to the order types on that row, and last to the modality tag drawn from them. Where a rule
 * falls back, the fixture gives the fallback a different value, so that taking the wrong branch
 * fails.
 */
#include "core/utils/product_restriction.h"

#include <gtest/gtest.h>

#include "tests/core/models/catalog/catalog_fixture.h"

namespace pdv {
namespace product_restriction_test {
namespace {

// The fixed members end in a comma, so fields must hold one or more complete JSON members without
// the outer braces. The model is returned by value: a test that keeps pointers into its variations
// has to keep it in a named variable.
ProductModel product(const std::string& fields) {
  return ProductModel::fromJson(testing::parseObject(
      R"({"id": "p", "tenant_id": "t", "category_id": "c", "name": "n", "slug": "s",
          "created_at": "2024-01-01T00:00:00Z", "updated_at": "2024-01-01T00:00:00Z", )" +
      fields + "}"));
}

// restrictedTo and rows are pasted in as raw JSON arrays, brackets included, while id is quoted
// here. An empty restrictedTo leaves the variation under the product's own list.
std::string variation(const char* id, const char* restrictedTo, bool active = true,
                      const char* rows = "[]") {
  return std::string(R"({"id": ")") + id + R"(", "grid_id": "g", "grid_variation_id": "gv", )" +
         R"("restricted_to": )" + restrictedTo + R"(, "is_active": )" +
         (active ? "true" : "false") + R"(, "availabilities": )" + rows + "}";
}

// price is in cents, and orderTypes is a raw JSON array. Its default of "[]" sets no limit on
// order types, so rows made only for price checks can leave it out.
std::string row(const char* id, const char* store, int price, bool active,
                const char* orderTypes = "[]") {
  return std::string(R"({"id": ")") + id + R"(", "store_id": ")" + store + R"(", "price_cents": )" +
         std::to_string(price) + R"(, "is_active": )" + (active ? "true" : "false") +
         R"(, "order_types": )" + orderTypes + "}";
}

// Keeps the order of the input, so the comparisons below check order as well as membership. It
// reads each pointer without a null check.
std::vector<std::string> ids(const std::vector<const ProductVariation*>& variations) {
  std::vector<std::string> out;
  for (const auto* v : variations) {
    out.push_back(v->id);
  }
  return out;
}

TEST(ProductRestriction, ContextsOfProductsAndVariations) {
  const auto comboOnly = product(R"("restricted_to": ["combo"])");
  // Listing depends on the "menu" context: a product held to "combo" is not listed, yet it can
  // still be reached by its id inside a combo.
  EXPECT_FALSE(ProductRestriction::isListable(comboOnly));
  EXPECT_TRUE(ProductRestriction::reachable(comboOnly, "p", "combo"));

  // B inherits ["combo"]; A replaces it with ["menu"].
  const auto mixed = product(R"("restricted_to": ["combo"], "variations": [)" +
                             variation("A", R"(["menu"])") + "," + variation("B", "[]") + "]");
  // The two lists are not merged. A appears in the menu although its product names only "combo",
  // and for the same reason it is gone from the combo result.
  EXPECT_EQ(ids(ProductRestriction::variationsFor(mixed, "menu")), std::vector<std::string>{"A"});
  EXPECT_EQ(ids(ProductRestriction::variationsFor(mixed, "combo")), std::vector<std::string>{"B"});
  // The product's own list would keep it out of the menu; the one variation open to "menu" is
  // enough to list it.
  EXPECT_TRUE(ProductRestriction::isListable(mixed));
  EXPECT_EQ(ProductRestriction::effective(mixed, &mixed.variations[1]),
            std::vector<std::string>{"combo"});

  // An inactive variation named by id is still reachable; the product by its
  // own id is not when every variation is inactive.
  const auto inactive = product(R"("variations": [)" + variation("V", "[]", false) + "]");
  EXPECT_TRUE(ProductRestriction::reachable(inactive, "V", "menu"));
  EXPECT_FALSE(ProductRestriction::reachable(inactive, "p", "menu"));
  EXPECT_FALSE(ProductRestriction::reachable(inactive, "p", "combo"));
  // An id that matches neither the product nor a variation is not reachable, although this product
  // has no restriction at all.
  EXPECT_FALSE(ProductRestriction::reachable(inactive, "nobody", "menu"));

  // Contexts compare exactly.
  const auto menu = product(R"("restricted_to": ["menu"])");
  // A null variation means that the product's own list decides alone.
  EXPECT_FALSE(ProductRestriction::allows(menu, nullptr, "Menu"));
  // An empty list means no restriction, so even a context name that nothing defines is allowed.
  EXPECT_TRUE(ProductRestriction::allows(product(R"("restricted_to": [])"), nullptr, "anything"));
}

TEST(ProductRestriction, PriceRowPrefersTheVariationsRowsEvenWhenInactive) {
  // Both levels have a row in s1 (2500 and 3000), and only the product has one in s2, so each
  // price found below tells which level supplied it.
  const auto p =
      product(R"("availabilities": [)" + row("p1", "s1", 2500, true) + "," +
              row("p2", "s2", 2600, true) + R"(], "variations": [)" +
              variation("V", "[]", true, ("[" + row("v1", "s1", 3000, false) + "]").c_str()) + "]");
  // Points into p, so p has to outlive it and its variations must not change meanwhile.
  const auto* v = &p.variations[0];
  // V's row v1 is inactive and the product's p1 is active, yet the result is 3000: with a store
  // given, belonging to the variation counts for more than being active.
  EXPECT_EQ(ProductRestriction::priceRow(p, v, "s1")->priceCents, 3000);
  // No row of the variation in s2: the product's row.
  EXPECT_EQ(ProductRestriction::priceRow(p, v, "s2")->priceCents, 2600);
  EXPECT_EQ(ProductRestriction::priceRow(p, nullptr, "s1")->priceCents, 2500);
  // A store without a row gives null and does not borrow another store's price, so callers must
  // test the result before reading it.
  EXPECT_EQ(ProductRestriction::priceRow(p, nullptr, "s3"), nullptr);

  // Without a store: the first active row of any store.
  const auto anyStore = product(R"("availabilities": [)" + row("a", "s1", 100, false) + "," +
                                row("b", "s2", 200, true) + "]");
  EXPECT_EQ(ProductRestriction::priceRow(anyStore, nullptr, std::nullopt)->priceCents, 200);
  const auto allInactive = product(R"("availabilities": [)" + row("a", "s1", 100, false) + "," +
                                   row("b", "s2", 200, false) + "]");
  // With no active row anywhere, the first row still supplies a price (100) instead of null.
  EXPECT_EQ(ProductRestriction::priceRow(allInactive, nullptr, std::nullopt)->priceCents, 100);
}

TEST(ProductRestriction, SellsInFollowsThePriceRowsOrderTypes) {
  const auto offTable = product(R"("availabilities": [)" +
                                row("a", "s", 1, true, R"(["delivery", "takeout"])") + "]");
  EXPECT_FALSE(ProductRestriction::sellsIn(offTable, nullptr, "table", "s"));
  EXPECT_TRUE(ProductRestriction::sellsIn(offTable, nullptr, "delivery", "s"));
  // Order types compare with case, as contexts do.
  EXPECT_FALSE(ProductRestriction::sellsIn(offTable, nullptr, "Delivery", "s"));
  // A row with an empty order type list sells in every type, and so does a product with no row at
  // all, as the next check shows. Only a row that names its types can exclude one.
  EXPECT_TRUE(ProductRestriction::sellsIn(
      product(R"("availabilities": [)" + row("a", "s", 1, true) + "]"), nullptr, "table", "s"));
  EXPECT_TRUE(
      ProductRestriction::sellsIn(product(R"("availabilities": [])"), nullptr, "table", "s"));
}

TEST(ProductRestriction, ModalityTags) {
  const auto twoVariations = product(
      R"("variations": [)" +
      variation("A", "[]", true, ("[" + row("a", "s", 1, true, R"(["table"])") + "]").c_str()) +
      "," +
      variation("B", "[]", true, ("[" + row("b", "s", 1, true, R"(["delivery"])") + "]").c_str()) +
      "]");
  // Neither variation sells takeout, so a tag is due. A's row (table) and B's (delivery) point to
  // different tags, and the result agrees with A, the first.
  EXPECT_EQ(ProductRestriction::tagFor(twoVariations, "takeout", "s"), ModalityTag::localOnly);
  // B sells delivery, and one variation that can be sold is enough to drop the tag.
  EXPECT_EQ(ProductRestriction::tagFor(twoVariations, "delivery", "s"), std::nullopt);

  const auto deliveryOnly = product(R"("availabilities": [)" +
                                    row("a", "s", 1, true, R"(["delivery", "takeout"])") + "]");
  const auto tag = ProductRestriction::tagFor(deliveryOnly, "table", "s");
  // Has to be an ASSERT: reading an empty optional below would be undefined, and this stops the
  // test first.
  ASSERT_TRUE(tag.has_value());
  EXPECT_EQ(*tag, ModalityTag::offTableOnly);
  EXPECT_EQ(tag->toString(), "ModalityTag.offTableOnly");
  EXPECT_EQ(tag->label(), "Entrega e retirada");

  // No row, all variations inactive, or a variation without a row: no tag.
  EXPECT_EQ(ProductRestriction::tagFor(product(R"("availabilities": [])"), "table", "s"),
            std::nullopt);
  // If A were active, its table-only row would give localOnly for delivery.
  const auto inactive = product(
      R"("variations": [)" +
      variation("A", "[]", false, ("[" + row("a", "s", 1, true, R"(["table"])") + "]").c_str()) +
      "]");
  EXPECT_EQ(ProductRestriction::tagFor(inactive, "delivery", "s"), std::nullopt);
  // B has no row and so no limit on order types. It counts as sold in delivery, which outweighs
  // A's table-only row.
  const auto oneWithoutRow = product(
      R"("variations": [)" +
      variation("A", "[]", true, ("[" + row("a", "s", 1, true, R"(["table"])") + "]").c_str()) +
      "," + variation("B", "[]") + "]");
  EXPECT_EQ(ProductRestriction::tagFor(oneWithoutRow, "delivery", "s"), std::nullopt);
  // A variation kept out of the menu does not take part.
  const auto comboVariation =
      product(R"("variations": [)" +
              variation("A", R"(["combo"])", true,
                        ("[" + row("a", "s", 1, true, R"(["delivery"])") + "]").c_str()) +
              "]");
  EXPECT_EQ(ProductRestriction::tagFor(comboVariation, "table", "s"), std::nullopt);
}

TEST(ProductRestriction, ComboTagUsesTheFirstActiveRow) {
  // rows is a complete JSON array, brackets included; the lambda closes only the combo object.
  const auto combo = [](const char* rows) {
    return ComboModel::fromJson(
        testing::parseObject(std::string(R"({"id": "c", "tenant_id": "t", "slug": "c", "name": "c",
                        "is_active": true, "created_at": "2024-01-01T00:00:00Z",
                        "updated_at": "2024-01-01T00:00:00Z", "availabilities": )") +
                             rows + "}"));
  };
  const auto c = combo(R"([
      {"id": "a", "store_id": "s", "price_cents": 1, "is_active": false, "order_types": ["table"]},
      {"id": "b", "store_id": "s", "price_cents": 1, "is_active": true,
       "order_types": ["delivery"]}])");
  // Row a would allow "table" and give no tag, but it is inactive. The active row b sells only
  // delivery, hence offTableOnly.
  EXPECT_EQ(ProductRestriction::comboTagFor(c, "table"), ModalityTag::offTableOnly);
  const auto noneActive = combo(R"([
      {"id": "a", "store_id": "s", "price_cents": 1, "is_active": false, "order_types": ["command"]},
      {"id": "b", "store_id": "s", "price_cents": 1, "is_active": false, "order_types": []}])");
  // With no active row the first one decides: a sells only "command", so delivery gets localOnly.
  // Row b's empty list would have given no tag.
  EXPECT_EQ(ProductRestriction::comboTagFor(noneActive, "delivery"), ModalityTag::localOnly);
  EXPECT_EQ(ProductRestriction::comboTagFor(combo("[]"), "table"), std::nullopt);
}

}  // namespace
}  // namespace product_restriction_test
}  // namespace pdv
