/*
 * Checks how a configurator state is turned into an order line. Tests prepare the state with
 * ProductDetailChoices and pass it to build(), which supplies category, grid and ingredient
 * lookups and a fixed time. The assertions cover names, prices and the optional lists, which stay
 * absent when there is nothing to put in them. Several tests also send the finished line through
 * the wire format and back.
 */
#include "pdv/compose/product_line_builder.h"

#include <gtest/gtest.h>

#include "pdv/compose/product_detail_choices.h"
#include "tests/pdv/compose/compose_test_support.h"

namespace pdv {
namespace product_line_builder_test {
namespace {

using test::groupItem;
using test::kComposeNow;
using test::makeComplement;
using test::makeGroup;
using test::makeProduct;
using test::makeVariation;
using C = ProductDetailChoices;

// Names given while choosing are fixed to the unavailable text, so a proper ingredient name on a
// line can only come from the lookup in build().
const IngredientNameLookup kNames = [](const std::string&, const std::optional<IngredientModel>&) {
  return std::string(C::kUnavailableName);
};

CategoryModel category() {
  CategoryModel c;
  c.id = "cat-1";
  c.name = "Pizzas";
  return c;
}

GridModel sizes() {
  GridModel g;
  g.id = "grid-size";
  g.name = "Tamanho";
  g.variations = {{"gv-big", std::nullopt, "Grande", true, 0}};
  return g;
}

// Passing withGrid as false or cat as nullopt stands for catalog data that was not loaded. The
// fixed time lets createdAt be compared exactly.
OrderItem build(const ProductDetailState& s, bool withGrid = true,
                std::optional<CategoryModel> cat = category()) {
  const GridLookup grids = [withGrid](const std::string& id) -> std::optional<GridModel> {
    return withGrid && id == "grid-size" ? std::optional(sizes()) : std::nullopt;
  };
  const IngredientIdNameLookup names = [](const std::string& id) {
    // An unknown id comes back unchanged. The builder takes that as having no name, so "ing-onion"
    // appears on the line as "Item indisponível" and not as a raw id.
    return id == "ing-cheese" ? std::string("Queijo") : id;
  };
  return buildProductDetailOrderItem(cat, grids, names, s, kComposeNow);
}

// Product and variation disagree on purpose: complements are off with a limit of 2 on the product,
// on with a limit of 4 on the variation. The line's values therefore show which level was used.
// The price of 5000 likewise exists only on the variation.
ProductModel pizza() {
  ProductModel p = makeProduct("pizza", 0);
  p.name = "Pizza Calabresa";
  p.code = "PZ-1";
  p.complementEnable = false;
  p.complementLimit = 2;
  ProductVariation v = makeVariation("v-big", "gv-big", 5000);
  v.compositions = {{{"comp-1", "ing-cheese", std::nullopt, 0, true},
                     {"comp-2", "ing-onion", std::nullopt, 1, true}}};
  v.compositionGroups = {{makeGroup("g-border", 0, 2, true, {groupItem("ing-catupiry", 300)})}};
  v.compositionGroups->front().name = "Borda";
  v.complementEnable = true;
  v.complementLimit = 4;
  ProductQuestion q;
  q.id = "q-cut";
  q.name = "Corte";
  q.options = {{"o-8", "8 pedaços", 0, true}};
  v.questions = {{q}};
  p.variations = {v};
  return p;
}

ProductDetailState stateOf(ProductModel p) {
  return ProductDetailState(std::make_shared<const ProductModel>(std::move(p)), "store-1");
}

TEST(ProductLineBuilderTest, ProductWithoutVariationKeepsItsNameAndNoRecipe) {
  ProductModel p = makeProduct("soda", 700);
  p.name = "Refrigerante";
  // The product has a recipe, but without a chosen variation the line carries none.
  p.compositions = {{{"comp", "ing-x", std::nullopt, 0, true}}};
  p.enableServiceCharge = false;
  // Sold by the piece, so the subtotal is 700 × 3 = 2100.
  const OrderItem line = build(C::setQuantity(stateOf(p), 3));
  EXPECT_EQ(line.id, "");
  EXPECT_EQ(line.product.name, "Refrigerante");
  EXPECT_FALSE(line.product.parentId);
  EXPECT_FALSE(line.product.gridId);
  EXPECT_FALSE(line.compositions);
  EXPECT_FALSE(line.compositionsGrouped);
  EXPECT_FALSE(line.questions);
  EXPECT_FALSE(line.complements);
  EXPECT_TRUE(line.product.complementEnable) << "absent on the product means enabled";
  EXPECT_EQ(line.quantity, 3);
  EXPECT_EQ(line.subTotalCents, 2100);
  EXPECT_EQ(line.totalPriceCents, 2100);
  EXPECT_FALSE(line.enableServiceCharge);
  EXPECT_EQ(line.createdAt, kComposeNow);
  test::expectWireRoundTrip(line);
}

TEST(ProductLineBuilderTest, VariationLineCarriesGridRecipeGroupsAnswersAndComplements) {
  const ProductModel p = pizza();
  ProductDetailState s = C::setVariation(stateOf(p), p.variations[0]);
  s = C::toggleCompositionKept(s, "ing-onion");
  // Copied out of the state, because s is assigned again on the next lines while the item is still
  // in use.
  const CompositionGroupItem border = s.compositionGroups()[0].items[0];
  s = C::incrementCompositionGroupedItem(s, "g-border", border, 2, kNames);
  s = C::incrementCompositionGroupedItem(s, "g-border", border, 2, kNames);
  s = C::selectQuestionAnswer(s, "q-cut", "o-8");
  // The state accepts an answer for a question the pizza does not have; it is the builder that
  // leaves it out, as only known questions can supply a name and an option label.
  s = C::selectQuestionAnswer(s, "q-gone", "o-x");
  s = C::incrementProductComplement(s, makeComplement("cpl", 150, true));
  const OrderItem line = build(s);

  // A line with a variation leaves its own name absent and carries the product's id and name as
  // the parent's.
  EXPECT_FALSE(line.product.name);
  EXPECT_EQ(line.product.parentId, "pizza");
  EXPECT_EQ(line.product.parentName, "Pizza Calabresa");
  EXPECT_EQ(line.product.gridName, "Tamanho");
  EXPECT_EQ(line.product.gridVariationName, "Grande");
  EXPECT_EQ(line.product.categoryName, "Pizzas");
  EXPECT_EQ(line.product.externalCode, "PZ-1");
  EXPECT_TRUE(line.product.complementEnable) << "the variation enables complements";
  EXPECT_EQ(line.product.complementLimit, 4);
  EXPECT_EQ(line.product.priceCents, 5000);

  ASSERT_TRUE(line.compositions);
  ASSERT_EQ(line.compositions->size(), 2u);
  EXPECT_EQ((*line.compositions)[0].ingredientName, "Queijo");
  EXPECT_FALSE((*line.compositions)[0].removed);
  EXPECT_EQ((*line.compositions)[1].ingredientName, "Item indisponível");
  // An ingredient taken out stays in the list, marked as removed, so the line still shows the full
  // recipe and what was changed.
  EXPECT_TRUE((*line.compositions)[1].removed);

  ASSERT_TRUE(line.compositionsGrouped);
  const OrderItemCompositionGrouped& group = (*line.compositionsGrouped)[0];
  EXPECT_EQ(group.name, "Borda");
  EXPECT_TRUE(group.required);
  ASSERT_EQ(group.items.size(), 1u);
  EXPECT_EQ(group.items[0].productCompositionGroupItemId, "gi-ing-catupiry");
  EXPECT_EQ(group.items[0].quantity, 2);
  EXPECT_EQ(group.items[0].priceCents, 300);

  ASSERT_TRUE(line.questions);
  ASSERT_EQ(line.questions->size(), 1u) << "an answer to an unknown question is dropped";
  EXPECT_EQ((*line.questions)[0].optionLabel, "8 pedaços");
  ASSERT_TRUE(line.complements);
  EXPECT_TRUE((*line.complements)[0].isUnique);
  // The variation's price, two borders at 300 and one complement at 150, for a quantity of 1.
  EXPECT_EQ(line.subTotalCents, 5000 + 600 + 150);
  test::expectWireRoundTrip(line);
}

TEST(ProductLineBuilderTest, MissingCatalogDataDegradesToIds) {
  const ProductModel p = pizza();
  ProductDetailState s = C::setVariation(stateOf(p), p.variations[0]);
  // Added directly to the state because the pizza has no such group to choose from. The builder
  // then has no definition to read, so it uses the group id as the name, 0 as the maximum, and the
  // ingredient id as the item id.
  s.selectedComplements.push_back({"g-deleted", {test::orderComplement("ing-q", 100)}});
  const OrderItem line = build(s, false, std::nullopt);
  EXPECT_EQ(line.product.gridName, "grid-size");
  EXPECT_EQ(line.product.gridVariationName, "gv-big");
  // The category id comes from the product, so it survives when the category itself is not
  // available.
  EXPECT_EQ(line.product.categoryId, "cat-1");
  EXPECT_EQ(line.product.categoryName, "");
  ASSERT_TRUE(line.compositionsGrouped);
  const OrderItemCompositionGrouped& group = (*line.compositionsGrouped)[0];
  EXPECT_EQ(group.name, "g-deleted");
  EXPECT_EQ(group.maxValue, 0);
  EXPECT_FALSE(group.required);
  EXPECT_EQ(group.items[0].productCompositionGroupItemId, "ing-q");
  EXPECT_EQ(group.items[0].ingredientName, "Complemento ing-q");
}

TEST(ProductLineBuilderTest, DividedFlavourAnswersNoQuestions) {
  const ProductModel p = pizza();
  ProductDetailState s = C::setVariation(stateOf(p), p.variations[0]);
  // The answer is given before the item is divided, so the line must leave it out even though the
  // customer had already chosen it.
  s = C::selectQuestionAnswer(s, "q-cut", "o-8");
  DividerModel divider;
  divider.id = "d";
  s = C::setFlavorCount(s, 2, divider);
  EXPECT_FALSE(build(s).questions);
}

TEST(ProductLineBuilderTest, WeighedLineStoresTheScaledQuantity) {
  ProductDetailState s = stateOf(makeProduct("cheese", 4590, "KG"));
  s = C::setQuantity(s, 0.35);
  s = C::incrementProductComplement(s, makeComplement("c", 200));
  const OrderItem line = build(s);
  // A weight is stored in thousandths, so 0.35 becomes 350. The price still uses the weight
  // itself: 4590 × 0.35 = 1606.5, plus 200 once, gives 1806.5 and rounds to 1807.
  EXPECT_EQ(line.quantity, 350);
  EXPECT_EQ(line.subTotalCents, 1807);
  EXPECT_EQ(line.totalPriceCents, 1807);
  test::expectWireRoundTrip(line);
}

}  // namespace
}  // namespace product_line_builder_test
}  // namespace pdv
