/*
 * Tests how an item split between several flavours is turned into order lines and back, and which
 * dividers and products fit together. buildDividedOrderItems gives each flavour a line with its
 * share of the price and of the shared complements; dividerUnitPriceCents gives the price shown
 * for one whole unit, and the lines must add up to it. recoverSharedComplements and
 * rebuildSlotsForEditing then undo the split from those lines. Because shares are whole cents,
 * most of the expected numbers depend on where the rounding remainder goes.
 */
#include <gtest/gtest.h>

#include "pdv/compose/divider_assembly.h"
#include "pdv/compose/divider_compatibility.h"
#include "tests/pdv/compose/compose_test_support.h"

namespace pdv {
namespace divider_test {
namespace {

using test::kComposeNow;
using test::makeProduct;
using test::makeVariation;
using test::orderComplement;
using test::unitLine;

// The flag picks the price rule: true charges the whole item at its dearest flavour, false at the
// average of the flavours.
DividerModel divider(bool highest) {
  DividerModel d;
  d.id = "div-pizza";
  d.name = "Pizza";
  d.maintainGreaterPrice = highest;
  d.canComplementUnitItem = true;
  return d;
}

// Each flavour is one unit whose gross value equals its price, so no add-ons blur the shares.
std::vector<OrderItem> flavours(const std::vector<std::int64_t>& values) {
  std::vector<OrderItem> out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    out.push_back(unitLine("flavour-" + std::to_string(i), values[i], 1, values[i]));
  }
  return out;
}

std::vector<std::int64_t> totals(const std::vector<OrderItem>& lines) {
  std::vector<std::int64_t> out;
  for (const OrderItem& line : lines) {
    out.push_back(line.totalPriceCents);
  }
  return out;
}

TEST(DividerAssemblyTest, SharesUnderEitherRule) {
  struct Case {
    const char* name;
    bool highest;
    std::vector<std::int64_t> values;
    std::vector<std::int64_t> expected;
  };
  // Under the average rule each line gets its value divided by the number of flavours. Under the
  // highest-price rule the greatest value is spread in proportion: for 5000 and 4000 the first
  // line gets 5000 x 5000 / 9000 = 2777, rounded down, and the last takes what is left, 5000 -
  // 2777 = 2223. With all values at 0 there is no proportion to form, and the shares stay 0.
  const Case cases[] = {
      {"halves, average", false, {5000, 4000}, {2500, 2000}},
      {"halves, highest price", true, {5000, 4000}, {2777, 2223}},
      {"thirds, average", false, {4590, 4590, 3990}, {1530, 1530, 1330}},
      {"thirds, highest price", true, {4590, 4590, 3990}, {1599, 1599, 1392}},
      {"average: the rounded-down shares leave the remainder to the last line",
       false,
       {1001, 1001},
       {500, 501}},
      {"three flavours of 1000 add up to 1000", false, {1000, 1000, 1000}, {333, 333, 334}},
      {"halves of 3000 and 4000 keeping the greater", true, {3000, 4000}, {1714, 2286}},
      {"halves of 3000 and 4000 averaged", false, {3000, 4000}, {1500, 2000}},
      {"highest price with nothing priced", true, {0, 0}, {0, 0}},
      {"one flavour", true, {3000}, {3000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines =
        buildDividedOrderItems(divider(c.highest), 1, {}, flavours(c.values), kComposeNow);
    EXPECT_EQ(totals(lines), c.expected);
    for (const OrderItem& line : lines) {
      // Without a discount in play, subtotal and total of a share must agree.
      EXPECT_EQ(line.subTotalCents, line.totalPriceCents);
      test::expectWireRoundTrip(line);
    }
  }
}

// The lines of a divided item add up to what the configurator shows for it,
// whatever the rule, the flavour count and the shared complements.
TEST(DividerAssemblyTest, LinesAddUpToThePriceShown) {
  struct Case {
    const char* name;
    bool highest;
    std::vector<std::int64_t> values;
    std::vector<OrderComplement> shared;
    std::int64_t quantity;
    std::int64_t unitShown;
  };
  // unitShown is the price of one unit: the flavours under the chosen rule plus the shared
  // complements in full. For the quantities case that is 3990 + 2 x 701 + 333 = 5725, and the
  // three units must come to 17175. The eight flavours average exactly 1000, and 3 cents cannot
  // reach eight lines, so shares of 0 have to be accepted.
  const Case cases[] = {
      {"halves, greater price", true, {3000, 4000}, {}, 1, 4000},
      {"halves, average", false, {3000, 4000}, {}, 1, 3500},
      {"thirds of 1000", false, {1000, 1000, 1000}, {}, 1, 1000},
      {"average of odd cents rounds half up", false, {1000, 1001}, {}, 1, 1001},
      {"a shared 500 over three flavours",
       false,
       {1000, 1000, 1000},
       {orderComplement("border", 500)},
       1,
       1500},
      {"shared complements with quantities, greater price",
       true,
       {2990, 3490, 3990},
       {orderComplement("border", 701, 2), orderComplement("cheddar", 333)},
       3,
       3990 + 1402 + 333},
      {"eight flavours with a tiny shared complement",
       false,
       {1001, 1003, 1005, 1007, 999, 997, 995, 993},
       {orderComplement("oregano", 3)},
       2,
       1000 + 3},
      {"nothing priced", true, {0, 0}, {orderComplement("free", 0)}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<OrderItem> places = flavours(c.values);
    // The shown price is computed from places that may still be empty, hence the optionals; the
    // line builder takes filled places.
    const std::vector<std::optional<OrderItem>> shown(places.begin(), places.end());
    EXPECT_EQ(dividerUnitPriceCents(divider(c.highest), shown, c.shared), c.unitShown);
    const auto lines =
        buildDividedOrderItems(divider(c.highest), c.quantity, c.shared, places, kComposeNow);
    std::int64_t sum = 0;
    for (const OrderItem& line : lines) {
      sum += line.totalPriceCents;
      // The remainder must be settled within one unit before multiplying by the quantity.
      // Splitting the total of all units instead could leave a line whose total is no whole
      // multiple of its unit price.
      EXPECT_EQ(line.totalPriceCents % c.quantity, 0);
      // A line without complements may carry no list at all, as when nothing is shared.
      if (line.complements) {
        for (const OrderComplement& complement : *line.complements) {
          EXPECT_GE(complement.priceCents, 0);
        }
      }
    }
    EXPECT_EQ(sum, c.unitShown * c.quantity);
    std::int64_t recovered = 0;
    // Compared as money, price times quantity, so the check does not depend on how a recovered
    // complement divides its value between the two.
    for (const OrderComplement& complement : recoverSharedComplements(lines)) {
      recovered += complement.priceCents * complement.quantity;
    }
    std::int64_t whole = 0;
    for (const OrderComplement& complement : c.shared) {
      whole += complement.priceCents * complement.quantity;
    }
    EXPECT_EQ(recovered, whole) << "editing the group again shows the same price";
  }

  std::vector<OrderItem> three = flavours({1000, 2000, 3000});
  // The price used for a flavour is its gross value divided by its quantity, 6000 / 3 = 2000, so
  // the average of 1000, 2000 and 3000 is 2000. Using the gross value would give 3333.
  three[1] = unitLine("flavour-1", 2000, 3, 6000);
  std::vector<std::optional<OrderItem>> withEmpty(three.begin(), three.end());
  EXPECT_EQ(dividerFlavourPriceCents(three[1]), 2000) << "a line of 3 for 6000";
  EXPECT_EQ(dividerUnitPriceCents(divider(false), withEmpty, {}), 2000);
  // One empty place makes the whole price 0: neither the filled flavours nor the shared 100 are
  // shown as a partial price.
  withEmpty[2].reset();
  EXPECT_EQ(dividerUnitPriceCents(divider(true), withEmpty, {orderComplement("x", 100)}), 0)
      << "an empty place";
}

TEST(DividerAssemblyTest, UnitValueTakesOutTheFirstFlavoursQuantityAndKeepsItsAddOns) {
  std::vector<OrderItem> f = flavours({4000, 4000});
  // The gross value already contains the 300 of the complement listed below. One unit is worth
  // 8600 / 2 = 4300, and half of that is 2150; adding the complement a second time would give
  // 2300.
  f[0] = unitLine("flavour-0", 4000, 2, 2 * 4300);
  f[0].complements = {{orderComplement("own", 300)}};
  const auto lines = buildDividedOrderItems(divider(false), 1, {}, f, kComposeNow);
  EXPECT_EQ(totals(lines), (std::vector<std::int64_t>{2150, 2000}));
}

TEST(DividerAssemblyTest, SharedComplementsAreDividedAndRecoveredWhole) {
  OrderItem first = unitLine("a", 5000, 1, 5000);
  // Priced at 0 so that it takes a place in the list without changing the totals.
  first.complements = {{orderComplement("own", 0)}};
  const std::vector<OrderComplement> shared{orderComplement("border", 1001)};
  const auto lines = buildDividedOrderItems(divider(true), 2, shared,
                                            {first, unitLine("b", 4000, 1, 4000)}, kComposeNow);
  ASSERT_EQ(lines.size(), 2u);
  // Each line is its flavour share plus its complement share, times two units. Together they make
  // 6554 + 5448 = 12002, which is 2 x (5000 + 1001).
  EXPECT_EQ(totals(lines), (std::vector<std::int64_t>{2 * (2777 + 500), 2 * (2223 + 501)}));
  for (const OrderItem& line : lines) {
    EXPECT_EQ(line.quantity, 2);
    ASSERT_TRUE(line.divider);
    EXPECT_EQ(line.divider->quantity, 2) << "the number of flavours";
    // The lines of one divided item carry the same code, which ties them together; the test does
    // not fix its value.
    EXPECT_EQ(line.divider->code, lines[0].divider->code);
    EXPECT_TRUE(line.divider->maintainGreaterPrice);
    EXPECT_TRUE(line.divider->canComplementUnitItem);
    ASSERT_TRUE(line.complements);
    // The mark tells a share from a flavour's own complement, and recovery depends on it.
    EXPECT_TRUE(line.complements->back().isDividerShare);
  }
  EXPECT_EQ(lines[0].complements->back().priceCents, 500);
  EXPECT_EQ(lines[1].complements->back().priceCents, 501) << "the remainder goes last";
  EXPECT_EQ(lines[0].complements->size(), 2u) << "own complement first, then the share";
  EXPECT_EQ(lines[0].complements->front().id, "own");

  const auto recovered = recoverSharedComplements(lines);
  // The two shares of 500 and 501 merge into one complement of 1001, which drops the mark because
  // it is whole again. The unmarked "own" is not taken for a shared one.
  ASSERT_EQ(recovered.size(), 1u);
  EXPECT_EQ(recovered[0].priceCents, 1001);
  EXPECT_FALSE(recovered[0].isDividerShare);
  EXPECT_TRUE(recoverSharedComplements({}).empty());

  // Lines read back from the server have lost their share marks.
  std::vector<OrderItem> fromServer;
  for (const OrderItem& line : lines) {
    fromServer.push_back(OrderItem::fromWireJson(line.toWireJson()));
  }
  EXPECT_TRUE(recoverSharedComplements(fromServer).empty());
  // Flavour b had no complement of its own, so the one left is its share: without the mark it
  // stays in the slot as an ordinary complement.
  EXPECT_EQ(rebuildSlotsForEditing(fromServer)[1].complements->size(), 1u);
}

TEST(DividerAssemblyTest, RebuiltSlotsStandAloneWithTheirOwnValue) {
  OrderItem first = unitLine("a", 5000, 1, 5000);
  first.complements = {{orderComplement("own", 300)}};
  // The composition item counts 2 at 150 each, which is the second 300 in the slot's expected
  // value.
  first.compositionsGrouped = {
      {{std::nullopt,
        "Borda",
        0,
        1,
        false,
        {{std::nullopt, "gi", 2, 150, "ing", "Catupiry", 0, std::nullopt}}}}};
  first.observation = "sem cebola";
  auto lines = buildDividedOrderItems(divider(false), 3, {orderComplement("shared", 800)},
                                      {first, unitLine("b", 4000, 1, 4000)}, kComposeNow);
  // Set after the split, so the check below shows that a rebuilt slot keeps the id of the line it
  // came from.
  lines[0].id = "line-1";
  const auto slots = rebuildSlotsForEditing(lines);
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].id, "line-1");
  EXPECT_EQ(slots[0].quantity, 1);
  // The value is put together again from the flavour's price of 5000, its complement of 300 and
  // its compositions of 300. The shared 800, the split in two and the quantity of 3 have all been
  // taken out.
  EXPECT_EQ(slots[0].totalPriceCents, 5000 + 300 + 300);
  EXPECT_EQ(slots[0].subTotalCents, slots[0].totalPriceCents);
  ASSERT_TRUE(slots[0].complements);
  EXPECT_EQ(slots[0].complements->size(), 1u);
  EXPECT_EQ(slots[0].observation, "sem cebola");
  EXPECT_FALSE(slots[0].divider);
  // Once its share is removed, flavour b has no complements left, and the list becomes absent
  // instead of empty.
  EXPECT_FALSE(slots[1].complements);
  EXPECT_EQ(slots[1].totalPriceCents, 4000);
}

TEST(DividerCompatibilityTest, DividersMatchTheProductsGridVariations) {
  ProductModel pizza = makeProduct("pizza", 0);
  pizza.variations = {makeVariation("v-big", "gv-big", 5000)};
  DividerModel matching = divider(true);
  DividerItem item;
  item.id = "item-big";
  item.gridId = "grid-size";
  item.variationId = "gv-big";
  matching.items = {item};
  // Copies of the matching divider, each changed in one relevant respect, so a rejection can be
  // traced to that difference alone.
  DividerModel inactive = matching;
  inactive.id = "off";
  inactive.isActive = false;
  DividerModel other = matching;
  other.id = "other";
  other.items[0].variationId = "gv-small";

  // The divider fits the grid and size, but the variation is not yet marked as divisible; setting
  // canDivide is all that changes before the second check.
  EXPECT_TRUE(compatibleDividersFor(pizza, {matching}).empty()) << "nothing may be divided";
  pizza.variations[0].canDivide = true;
  const auto found = compatibleDividersFor(pizza, {inactive, other, matching});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].id, matching.id);
}

TEST(DividerCompatibilityTest, FlavourProductsComeFromTheItemsPairs) {
  auto product = [](std::string id, std::string gridVariationId) {
    ProductModel p = makeProduct(std::move(id), 0);
    // Reads p.id because the id parameter was moved into makeProduct.
    p.variations = {makeVariation("v-" + p.id, std::move(gridVariationId), 4000)};
    return p;
  };
  ProductModel big = product("big", "gv-big");
  ProductModel medium = product("medium", "gv-medium");
  ProductModel comboOnly = product("combo-only", "gv-big");
  // Has the right size but is restricted to combos, so it must not appear as a flavour; the
  // inactive product below is left out in the same way.
  comboOnly.variations[0].restrictedTo = {"combo"};
  ProductModel inactive = product("inactive", "gv-big");
  inactive.isActive = false;
  const std::vector<ProductModel> products{big, medium, comboOnly, inactive};

  DividerModel d = divider(false);
  DividerItem own;
  own.id = "own";
  own.gridId = "grid-size";
  own.variationId = "gv-big";
  DividerItem combined = own;
  combined.id = "combined";
  // The item keeps its own gv-big pair from the copy, yet the expected result is "medium" alone:
  // when combinations are present, they replace the item's own pair instead of adding to it.
  combined.gridsCombinations = {{"gc", std::string("grid-size"), std::string("gv-medium")}};
  d.items = {own, combined};

  auto ids = [](const std::vector<ProductModel>& list) {
    std::vector<std::string> out;
    for (const ProductModel& p : list) {
      out.push_back(p.id);
    }
    return out;
  };
  EXPECT_EQ(ids(compatibleDividerProducts(d, "own", products)), std::vector<std::string>{"big"});
  EXPECT_EQ(ids(compatibleDividerProducts(d, "combined", products)),
            std::vector<std::string>{"medium"});
  // An item id the divider does not contain gives an empty list.
  EXPECT_TRUE(compatibleDividerProducts(d, "unknown", products).empty());
}

}  // namespace
}  // namespace divider_test
}  // namespace pdv
