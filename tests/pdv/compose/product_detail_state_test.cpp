/*
 * Checks the configurator's prices, limits and validity rules on plain values, with no container
 * or main loop. A test builds a product, wraps it with stateOf, and passes the state through
 * ProductDetailChoices functions. They return the next state instead of changing their argument,
 * so calls can be nested and the result must be assigned back. Assertions then read values derived
 * from the state, such as the total in cents or whether the item can go to the cart.
 */
#include "pdv/compose/product_detail_state.h"

#include <gtest/gtest.h>

#include "pdv/compose/product_detail_choices.h"
#include "tests/pdv/compose/compose_test_support.h"

namespace pdv {
namespace product_detail_state_test {
namespace {

using test::groupItem;
using test::makeComplement;
using test::makeGroup;
using test::makeProduct;
using test::makeVariation;
using C = ProductDetailChoices;

// Uses the record's name when one is given, otherwise a name made from the id, so "b" becomes
// "nome-b". That makes a looked-up name easy to tell from one already stored in the state.
const IngredientNameLookup kNames = [](const std::string& id,
                                       const std::optional<IngredientModel>& given) {
  return given ? given->name : "nome-" + id;
};

ProductDetailState stateOf(ProductModel product) {
  return ProductDetailState(std::make_shared<const ProductModel>(std::move(product)), "store-1");
}

// Looks the item up in the state's current groups, which are the variation's once one is chosen,
// and adds one unit under the limit of that group. The group must exist, since the pointer is used
// directly. An unknown ingredient fails the test and returns the state unchanged.
ProductDetailState increment(const ProductDetailState& s, const std::string& groupId,
                             const std::string& ingredientId) {
  const CompositionGrouped* group = s.findGroup(groupId);
  for (const CompositionGroupItem& item : group->items) {
    if (item.ingredientId == ingredientId) {
      return C::incrementCompositionGroupedItem(s, groupId, item, C::groupLimit(*group), kNames);
    }
  }
  ADD_FAILURE() << "no item " << ingredientId;
  return s;
}

// Finds the item as increment does, but switches it on or off; the same precondition on the group
// applies.
ProductDetailState toggle(const ProductDetailState& s, const std::string& groupId,
                          const std::string& ingredientId) {
  const CompositionGrouped* group = s.findGroup(groupId);
  for (const CompositionGroupItem& item : group->items) {
    if (item.ingredientId == ingredientId) {
      return C::toggleCompositionGroupedItem(s, groupId, item, C::groupLimit(*group), kNames);
    }
  }
  ADD_FAILURE() << "no item " << ingredientId;
  return s;
}

TEST(ProductDetailStateTest, TotalPriceChargesAddOnsPerPieceButOncePerWeighedPortion) {
  struct Case {
    const char* name;
    std::string un;
    std::int64_t price;
    double quantity;
    std::int64_t groupCents;  // one group item of this price
    std::int64_t complementCents;
    std::int64_t expected;
  };
  // Litres follow the weighed rule: 1000 × 1.5 + 300 once = 1800, where charging the add-on per
  // litre would give 1950. A zero for the group item or the complement means the case does not
  // choose it.
  const Case cases[] = {
      // 2990 × 2 + (350 + 150) × 2
      {"units", "UN", 2990, 2, 350, 150, 6980},
      // 4590 × 0.35 = 1606.5, + 200 once → 1806.5 → 1807
      {"kilograms", "KG", 4590, 0.35, 0, 200, 1807},
      // 1999 × 0.333 = 665.667 → 666
      {"no add-ons", "KG", 1999, 0.333, 0, 0, 666},
      {"litres", "L", 1000, 1.5, 0, 300, 1800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProductModel p = makeProduct("p", c.price, c.un);
    p.compositionGroups = {{makeGroup("g", 0, 0, false, {groupItem("i", c.groupCents)})}};
    ProductDetailState s = stateOf(p);
    // The quantity is set before the add-ons, so the total must be worked out from the final state
    // and not built up step by step.
    s = C::setQuantity(s, c.quantity);
    if (c.groupCents > 0) {
      s = increment(s, "g", "i");
    }
    if (c.complementCents > 0) {
      s = C::incrementProductComplement(s, makeComplement("c", c.complementCents));
    }
    EXPECT_EQ(s.totalPriceCents(), c.expected);
  }
}

TEST(ProductDetailStateTest, BasePriceComesFromTheStoreRowOfTheVariationOrAnEditedLine) {
  ProductModel p = makeProduct("p", 1000);
  // This row belongs to store-2 while the state is for store-1, so its 1500 must not be picked.
  p.availabilities.push_back(test::priceRow(1500, "store-2"));
  p.variations = {makeVariation("v-big", "gv-big", 3000)};
  ProductDetailState s = stateOf(p);
  EXPECT_EQ(s.basePriceCents(), 1000);
  s = C::setVariation(s, p.variations[0]);
  EXPECT_EQ(s.basePriceCents(), 3000);
  // With the store changed and the variation cleared, the lookup falls back to the product's own
  // rows, and none of them matches.
  s.storeId = "store-elsewhere";
  s = C::setVariation(s, std::nullopt);
  EXPECT_EQ(s.basePriceCents(), 0) << "no row for the store gives 0";
  // The override takes precedence over the row lookup, so the price is 2500 even though this store
  // has no row.
  s = s.copyWith({.overrideBasePriceCents = 2500});
  EXPECT_EQ(s.basePriceCents(), 2500);
}

TEST(ProductDetailStateTest, GroupWithoutMaximumAcceptsNinetyNineUnits) {
  ProductModel p = makeProduct("p", 1000);
  p.compositionGroups = {{makeGroup("g", 0, 0, false, {groupItem("i", 10)})}};
  ProductDetailState s = stateOf(p);
  // A maximum of 0 means no maximum was set, and groupLimit then yields 99. Increments 100 to 120
  // leave the state as it is.
  for (int i = 0; i < 120; ++i) {
    s = increment(s, "g", "i");
  }
  EXPECT_EQ(C::getItemQuantity(s, "g", "i"), 99);
  EXPECT_TRUE(s.canAddToCart());
}

TEST(ProductDetailStateTest, GroupLimitsAndItemMaximaBoundIncrements) {
  ProductModel p = makeProduct("p", 1000);
  p.compositionGroups = {
      {makeGroup("g", 0, 3, false, {groupItem("a", 100, 2), groupItem("b", 50)})}};
  ProductDetailState s = stateOf(p);
  // The third unit of "a" is refused by its own maximum of 2, although the group still has room
  // for one more.
  s = increment(increment(increment(s, "g", "a"), "g", "a"), "g", "a");
  EXPECT_EQ(C::getItemQuantity(s, "g", "a"), 2) << "item maximum";
  // The group holds 2 units of "a", so the first "b" fills it to 3 and the second is refused. The
  // price is 2 × 100 + 1 × 50 = 250.
  s = increment(increment(s, "g", "b"), "g", "b");
  EXPECT_EQ(C::getGroupTotalQuantity(s, "g"), 3) << "group maximum";
  EXPECT_EQ(s.complementsPriceCents(), 250);

  // Two decrements bring "a" to 0 and remove its entry, leaving "b" in front. Decrementing an id
  // that was never chosen changes nothing.
  s = C::decrementCompositionGroupedItem(s, "g", "a");
  s = C::decrementCompositionGroupedItem(s, "g", "a");
  s = C::decrementCompositionGroupedItem(s, "g", "unknown");
  EXPECT_EQ(C::getItemQuantity(s, "g", "a"), 0);
  ASSERT_EQ(s.selectedComplements.size(), 1u);
  EXPECT_EQ(s.selectedComplements[0].items[0].id, "b");
  s = C::decrementCompositionGroupedItem(s, "g", "b");
  EXPECT_TRUE(s.selectedComplements.empty()) << "an emptied group leaves the map";
}

TEST(ProductDetailStateTest, GroupOfOneIsSingleChoiceAndFullGroupsRefuseToggles) {
  ProductModel p = makeProduct("p", 1000);
  p.compositionGroups = {
      {makeGroup("one", 0, 1, false, {groupItem("a", 0), groupItem("b", 0)}),
       makeGroup("two", 0, 2, false, {groupItem("x", 0), groupItem("y", 0), groupItem("z", 0)})}};
  ProductDetailState s = stateOf(p);
  // With a maximum of 1, choosing "b" replaces "a" instead of being refused, so the customer need
  // not clear the old choice first.
  s = toggle(toggle(s, "one", "a"), "one", "b");
  ASSERT_EQ(s.groupItems("one")->size(), 1u);
  EXPECT_EQ(s.groupItems("one")->front().id, "b");
  EXPECT_EQ(s.groupItems("one")->front().name, "nome-b");

  // With a maximum of 2 there is no replacement: "x" and "y" fill the group and "z" is refused.
  s = toggle(toggle(toggle(s, "two", "x"), "two", "y"), "two", "z");
  EXPECT_EQ(C::getGroupTotalQuantity(s, "two"), 2);
  EXPECT_EQ(C::getItemQuantity(s, "two", "z"), 0);
  // Switching off has to work in a full group too, or a customer could never change a choice
  // there.
  s = toggle(s, "two", "x");
  EXPECT_EQ(C::getItemQuantity(s, "two", "x"), 0) << "a chosen item toggles off";
}

TEST(ProductDetailStateTest, SlotGroupsTakeAWholeChoiceAtOnce) {
  ProductModel p = makeProduct("p", 1000);
  p.compositionGroups = {{makeGroup("g", 0, 4, false, {groupItem("a", 100), groupItem("b", 200)})}};
  ProductDetailState s = increment(stateOf(p), "g", "a");
  // The name is changed by hand to show whether the entry is reused: one rebuilt through kNames
  // would be called "nome-a".
  s.selectedComplements[0].items[0].name = "kept name";
  // The given list replaces the group's choice and sets its order, so "b" comes first. "ghost" is
  // not an item of the group and "x" has quantity 0, so neither is stored. The price is 2 × 200 +
  // 3 × 100 = 700.
  s = C::setCompositionGroupedQuantities(s, "g", {{"b", 2}, {"a", 3}, {"ghost", 1}, {"x", 0}},
                                         kNames);
  const auto& items = *s.groupItems("g");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].id, "b");
  EXPECT_EQ(items[0].quantity, 2);
  EXPECT_EQ(items[1].name, "kept name");
  EXPECT_EQ(items[1].quantity, 3);
  EXPECT_EQ(s.complementsPriceCents(), 700);
  // When no quantity is left the group's entry is removed, so groupItems returns null and not an
  // empty list.
  s = C::setCompositionGroupedQuantities(s, "g", {{"a", 0}}, kNames);
  EXPECT_EQ(s.groupItems("g"), nullptr);
}

TEST(ProductDetailStateTest, CanAddToCart) {
  ProductModel base = makeProduct("p", 1000);
  ProductQuestion required;
  required.id = "q";
  required.name = "Ponto";
  required.required = true;
  required.options = {{"o", "Bem", 0, true}};
  DividerModel divider;
  divider.id = "d";

  // One case is a change to the product, a function that makes the choices, and the answer
  // expected from canAddToCart.
  struct Case {
    const char* name;
    std::function<void(ProductModel&)> product;
    std::function<ProductDetailState(ProductDetailState)> choose;
    bool expected;
  };
  const Case cases[] = {
      {"variations, none chosen",
       [](ProductModel& p) {
         p.variations = {makeVariation("v", "gv", 10)};
         // An inactive variation still counts: the product has variations, so one must be chosen
         // before it can be sold.
         p.variations[0].isActive = false;
       },
       [](ProductDetailState s) { return s; }, false},
      {"variation chosen", [](ProductModel& p) { p.variations = {makeVariation("v", "gv", 10)}; },
       [](ProductDetailState s) { return C::setVariation(s, s.product->variations[0]); }, true},
      {"required group short of its minimum",
       [](ProductModel& p) {
         // The minimum counts units, not different items, so one unit of "i" falls short of 2 and
         // a second unit of the same item meets it.
         p.compositionGroups = {{makeGroup("g", 2, 0, true, {groupItem("i", 10)})}};
       },
       [](ProductDetailState s) { return increment(s, "g", "i"); }, false},
      {"required group at its minimum",
       [](ProductModel& p) {
         p.compositionGroups = {{makeGroup("g", 2, 0, true, {groupItem("i", 10)})}};
       },
       [](ProductDetailState s) { return increment(increment(s, "g", "i"), "g", "i"); }, true},
      {"item above its own maximum",
       [](ProductModel& p) {
         // The group allows 5 but the item only 1. Setting quantities as a whole lets the 2
         // through, unlike increment, so canAddToCart has to catch it.
         p.compositionGroups = {{makeGroup("g", 0, 5, false, {groupItem("i", 10, 1)})}};
       },
       [](ProductDetailState s) {
         return C::setCompositionGroupedQuantities(s, "g", {{"i", 2}}, kNames);
       },
       false},
      {"required question unanswered", [&](ProductModel& p) { p.questions = {{required}}; },
       [](ProductDetailState s) { return s; }, false},
      {"required question answered", [&](ProductModel& p) { p.questions = {{required}}; },
       [](ProductDetailState s) { return C::selectQuestionAnswer(s, "q", "o"); }, true},
      {"required question inactive",
       [&](ProductModel& p) {
         p.questions = {{required}};
         // A question switched off is not demanded, even though it is still marked as required.
         p.questions->front().isActive = false;
       },
       [](ProductDetailState s) { return s; }, true},
      {"divided item ignores questions", [&](ProductModel& p) { p.questions = {{required}}; },
       [&](ProductDetailState s) { return C::setFlavorCount(s, 2, divider); }, true},
      {"answer removed again", [&](ProductModel& p) { p.questions = {{required}}; },
       [](ProductDetailState s) {
         // Passing nullopt withdraws the answer, which makes the required question open again.
         return C::selectQuestionAnswer(C::selectQuestionAnswer(s, "q", "o"), "q", std::nullopt);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes its own copy, so a variation or question added by one does not reach the
    // next.
    ProductModel p = base;
    c.product(p);
    EXPECT_EQ(c.choose(stateOf(p)).canAddToCart(), c.expected);
  }
}

TEST(ProductDetailStateTest, ChoosingAVariationKeepsItsRecipeAndClearsAddOns) {
  ProductModel p = makeProduct("p", 1000);
  ProductVariation v = makeVariation("v", "gv", 2000);
  v.compositions = {{{"comp-1", "ing-cheese", std::nullopt, 0, true},
                     {"comp-2", "ing-onion", std::nullopt, 1, true}}};
  v.compositionGroups = {{makeGroup("vg", 0, 0, false, {groupItem("i", 100)})}};
  p.variations = {v};
  DividerModel divider;
  divider.id = "d";

  // Quantity and observation are set before the variation because they belong to the whole line
  // and must outlast a change of variation.
  ProductDetailState s = C::setQuantity(stateOf(p), 3);
  s = C::setObservation(s, "bem quente");
  s = C::setVariation(s, v);
  s = increment(s, "vg", "i");
  s = C::incrementProductComplement(s, makeComplement("c", 100));
  s = C::setFlavorCount(s, 2, divider);
  // Leaves the recipe with one ingredient taken out, so the next setVariation has something to
  // restore.
  s = C::toggleCompositionKept(s, "ing-onion");
  EXPECT_FALSE(C::isCompositionKept(s, "ing-onion"));

  // Choosing the variation already selected still resets: the whole recipe is kept again, group
  // items and paid complements are emptied, and the flavour count returns to 1 without a divider.
  s = C::setVariation(s, v);
  EXPECT_EQ(s.keptCompositionIds, (std::set<std::string>{"ing-cheese", "ing-onion"}));
  EXPECT_TRUE(s.selectedComplements.empty());
  EXPECT_TRUE(s.selectedProductComplements.empty());
  EXPECT_EQ(s.selectedFlavorCount, 1);
  EXPECT_FALSE(s.selectedDivider);
  EXPECT_EQ(s.quantity, 3);
  EXPECT_EQ(s.observation, "bem quente");

  s = C::setObservation(s, "");
  EXPECT_FALSE(s.observation) << "an empty text clears the observation";
  // A quantity of 0 is raised to 1; it neither empties the state nor is refused.
  s = C::setQuantity(s, 0);
  EXPECT_EQ(s.quantity, 1);
}

TEST(ProductDetailStateTest, PaidComplementsKeepLimitsAndUniqueness) {
  ProductModel p = makeProduct("p", 1000);
  // A limit below 1 is a limit not set, as the section's "opcional" says.
  for (const std::int64_t unset : {0, -2}) {
    p.complementLimit = unset;
    ProductDetailState s = stateOf(p);
    for (int i = 0; i < 4; ++i) {
      s = C::incrementProductComplement(s, makeComplement("c", 100));
    }
    EXPECT_EQ(C::totalProductComplementsCount(s), 4) << "limit " << unset;
  }

  p.complementLimit = 3;
  ProductDetailState s = stateOf(p);
  const ComplementModel unique = makeComplement("u", 100, true);
  // A unique complement stops at one unit, however much room the limit leaves.
  s = C::incrementProductComplement(C::incrementProductComplement(s, unique), unique);
  EXPECT_EQ(C::getProductComplementQuantity(s, "u"), 1);
  const ComplementModel plain = makeComplement("c", 50);
  // The limit of 3 counts units across complements. One "u" is already in, so only two of the five
  // "c" increments succeed, and the price is 100 + 2 × 50 = 200.
  for (int i = 0; i < 5; ++i) {
    s = C::incrementProductComplement(s, plain);
  }
  EXPECT_EQ(C::getProductComplementQuantity(s, "c"), 2) << "three in all";
  EXPECT_EQ(s.productComplementsPriceCents(), 200);
  // The second decrement takes "c" to 0 and removes its entry, so only "u" remains.
  s = C::decrementProductComplement(C::decrementProductComplement(s, "c"), "c");
  EXPECT_EQ(s.selectedProductComplements.size(), 1u);

  ProductVariation v = makeVariation("v", "gv", 10);
  // The product keeps its limit of 3 here, so a count of 1 shows that the chosen variation's limit
  // was used.
  v.complementLimit = 1;
  p.variations = {v};
  s = C::setVariation(stateOf(p), v);
  s = C::incrementProductComplement(C::incrementProductComplement(s, plain), plain);
  EXPECT_EQ(C::totalProductComplementsCount(s), 1) << "the variation's limit wins";
}

TEST(ProductDetailStateTest, DividedItemOffersOnlyComplementsThatFitOneFlavour) {
  ComplementModel perFlavour = makeComplement("per", 100);
  ComplementModel whole = makeComplement("whole", 100);
  // Marks a complement that cannot go on a single flavour. It is offered while the item is whole
  // and hidden once there are two flavours or more.
  whole.enableUnitInDivider = false;
  ProductDetailState s = stateOf(makeProduct("p", 1000));
  s = s.copyWith({.availableComplements = std::vector{perFlavour, whole}});
  EXPECT_EQ(s.selectableComplements().size(), 2u);
  DividerModel divider;
  divider.id = "d";
  s = C::setFlavorCount(s, 2, divider);
  ASSERT_EQ(s.selectableComplements().size(), 1u);
  EXPECT_EQ(s.selectableComplements()[0].id, "per");
  s = C::setFlavorCount(s, 3, std::nullopt);
  EXPECT_TRUE(s.selectedDivider) << "no divider given keeps the current one";
  // A count below 1 becomes 1, and an item of one flavour has no divider, so the one passed in is
  // dropped.
  s = C::setFlavorCount(s, 0, divider);
  EXPECT_EQ(s.selectedFlavorCount, 1);
  EXPECT_FALSE(s.selectedDivider);
}

TEST(ProductDetailStateTest, EditingALineRestoresItsChoicesAndItsPrice) {
  ProductModel p = makeProduct("p", 2700);
  ProductVariation v = makeVariation("v", "gv-big", 2700);
  v.compositions = {{{"comp-1", "ing-cheese", std::nullopt, 0, true},
                     {"comp-2", "ing-onion", std::nullopt, 1, true}}};
  v.compositionGroups = {{makeGroup("g-sauces", 0, 2, false, {groupItem("ing-bbq", 100)})}};
  v.compositionGroups->front().name = "Molhos";
  p.variations = {makeVariation("v-small", "gv-small", 2000), v};

  OrderItem line = test::unitLine("p", 2500, 2, 5400);
  // The line names the grid variation, not the product's variation, so restoring finds "v" through
  // its "gv-big".
  line.product.gridVariationId = "gv-big";
  // The line records "ing-onion" as removed, so the restored recipe keeps only "ing-cheese".
  line.compositions = {{{std::nullopt, "comp-2", true, "ing-onion", "Cebola", 0, std::nullopt}}};
  // This group has no id, so it is matched by its name "Molhos" to the variation's "g-sauces".
  OrderItemCompositionGrouped byName{
      std::nullopt,
      "Molhos",
      0,
      2,
      false,
      {{std::nullopt, "gi", 2, 100, "ing-bbq", "Barbecue", 0, std::nullopt}}};
  // A group with an id keeps it, even though the variation no longer has such a group; otherwise
  // its paid item would vanish from the line being edited.
  OrderItemCompositionGrouped byId{
      "old-group", "Antigo", 0,
      0,           false,    {{std::nullopt, "gi2", 1, 50, "ing-x", "X", 0, std::nullopt}}};
  // With neither an id nor a group of the same name, the group's own name serves as its key.
  OrderItemCompositionGrouped byOwnName{
      std::nullopt,
      "Sem id",
      0,
      0,
      false,
      {{std::nullopt, "gi3", 1, 0, "ing-y", "Y", 0, std::nullopt}}};
  line.compositionsGrouped = {{byName, byId, byOwnName}};
  // "ing-bbq" appears here and in the "Molhos" group as well. It is restored only in the group,
  // since taking both would charge its 100 twice.
  line.complements = {{test::orderComplement("cpl", 50), test::orderComplement("ing-bbq", 100)}};
  line.questions = {{{std::nullopt, "q", "Ponto", true, "o", "Bem", 0}}};
  line.observation = "sem sal";

  const ProductDetailState s = C::initializeFromOrderItem(stateOf(p), line);
  ASSERT_TRUE(s.selectedVariation);
  EXPECT_EQ(s.selectedVariation->id, "v");
  EXPECT_EQ(s.keptCompositionIds, std::set<std::string>{"ing-cheese"});
  ASSERT_EQ(s.selectedComplements.size(), 3u);
  EXPECT_EQ(s.selectedComplements[0].groupId, "g-sauces");
  EXPECT_EQ(s.selectedComplements[1].groupId, "old-group");
  EXPECT_EQ(s.selectedComplements[2].groupId, "Sem id");
  ASSERT_EQ(s.selectedProductComplements.size(), 1u) << "grouped ingredients are not paid ones";
  EXPECT_EQ(s.selectedProductComplements[0].id, "cpl");
  EXPECT_EQ(s.selectedQuestionAnswers.at("q"), "o");
  EXPECT_EQ(s.quantity, 2);
  EXPECT_EQ(s.observation, "sem sal");
  EXPECT_TRUE(s.isInitializedFromItem);
  EXPECT_EQ(s.basePriceCents(), 2500) << "the price the line was sold at, not today's 2700";
  // Per unit this adds 2 × 100 for "ing-bbq", 50 for "ing-x", 0 for "ing-y" and 50 for "cpl" to
  // the sold price. That is 2800, or 5600 for two.
  EXPECT_EQ(s.totalPriceCents(), 2 * (2500 + 200 + 50 + 0 + 50));
}

TEST(ProductDetailStateTest, CartLineMayShowMenuVariationsAndItsOwn) {
  ProductModel p = makeProduct("p", 1000);
  p.variations = {makeVariation("v-menu", "gv-1", 10), makeVariation("v-combo", "gv-2", 10),
                  makeVariation("v-off", "gv-3", 10)};
  // Restricted to combos, this variation is not on the normal menu and appears only because the
  // line already uses it. The inactive "v-off" has no such reason and stays out.
  p.variations[1].restrictedTo = {"combo"};
  p.variations[2].isActive = false;
  OrderItem line = test::unitLine("p", 10, 1, 10);
  line.product.gridVariationId = "gv-2";
  EXPECT_EQ(cartLineVariationIds(p, line), (std::set<std::string>{"v-menu", "v-combo"}));
}

}  // namespace
}  // namespace product_detail_state_test
}  // namespace pdv
