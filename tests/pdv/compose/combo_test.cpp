/*
 * Covers the way from a configured combo to its order lines. The first tests decide what can be
 * sold now: which slots and options remain for a store, which variations a slot allows, when an
 * option needs no further choice, and which price row applies. The later ones check
 * buildComboOrderItems, which spreads the combo price over the chosen units, puts add-ons and slot
 * extras on top and ties the lines together with a shared code. Products, slots and the schedule
 * test are built here, while the assembly tests pass a fixed time.
 */
#include <gtest/gtest.h>

#include <set>

#include "pdv/compose/combo_assembly.h"
#include "pdv/compose/combo_option.h"
#include "tests/pdv/compose/compose_test_support.h"

namespace pdv {
namespace combo_test {
namespace {

using test::kComposeNow;
using test::makeProduct;
using test::makeVariation;
using test::unitLine;

// No maximum is set, and the options have no extra price until a test gives them one.
ComboItem slot(std::string id, std::optional<std::int64_t> minValue,
               std::vector<std::string> productIds, std::optional<std::int64_t> alternative = {}) {
  ComboItem s;
  s.id = id;
  s.name = "Slot " + id;
  s.minValue = minValue;
  s.alternativeGroup = alternative;
  s.isActive = true;
  for (std::string& productId : productIds) {
    ComboItemOption o;
    // The option id has to be built before the next line moves the product id away.
    o.id = "opt-" + productId;
    o.productId = std::move(productId);
    s.options.push_back(std::move(o));
  }
  return s;
}

ComboModel combo(std::vector<ComboItem> slots) {
  ComboModel c;
  c.id = "combo-1";
  c.name = "Combo Família";
  c.isActive = true;
  c.items = std::move(slots);
  return c;
}

// Stands in for the schedule lookup: only the group named closed is shut, and a row without a
// schedule group counts as open.
const ScheduleOpenTest kOpen = [](const std::optional<std::string>& group) {
  return !group || *group != "closed";
};

// A missing result and an empty list both come out as no ids, so a test that cares about the
// difference has to check has_value first.
std::vector<std::string> slotIds(const std::optional<std::vector<ComboItem>>& slots) {
  std::vector<std::string> ids;
  if (slots) {
    for (const ComboItem& s : *slots) {
      ids.push_back(s.id);
    }
  }
  return ids;
}

TEST(ComboOptionTest, OfferableCombos) {
  // Only burger and noRows can be sold. Each of the others fails for a single reason, so a case
  // that goes wrong points to the rule that broke.
  ProductModel burger = makeProduct("burger", 2000);
  ProductModel closedNow = makeProduct("closed-now", 2000);
  closedNow.availabilities[0].scheduleGroupId = "closed";
  ProductModel otherStore = makeProduct("other-store", 2000);
  otherStore.availabilities = {test::priceRow(100, "store-2")};
  ProductModel inactive = makeProduct("inactive", 2000);
  inactive.isActive = false;
  ProductModel menuOnly = makeProduct("menu-only", 100);
  menuOnly.restrictedTo = {"menu"};
  ProductModel noRows = makeProduct("no-rows", 0);
  noRows.availabilities.clear();
  const std::vector<ProductModel> products{burger,   closedNow, otherStore,
                                           inactive, menuOnly,  noRows};

  struct Case {
    const char* name;
    std::vector<ComboItem> slots;
    std::optional<std::vector<std::string>> expected;  // none: not offerable
  };
  // A required slot with nothing to sell takes the whole combo down, while an optional one just
  // disappears. A set counts as one requirement: one offerable member is enough, and a member with
  // minimum 0 makes the set optional. The number 5 is held by one slot only, so that slot is
  // judged by its own minimum and blocks.
  const std::vector<Case> cases = {
      {"required slot with nothing sold now",
       {slot("a", 1, {"closed-now", "other-store", "inactive", "menu-only"}),
        slot("b", 0, {"burger"})},
       std::nullopt},
      {"required slot with one product sold now",
       {slot("a", 1, {"closed-now", "burger"})},
       std::vector<std::string>{"a"}},
      {"product without sale rows is available",
       {slot("a", 1, {"no-rows"})},
       std::vector<std::string>{"a"}},
      {"required alternative set with one offerable slot",
       {slot("a", 1, {"closed-now"}, 3), slot("b", 1, {"burger"}, 3)},
       std::vector<std::string>{"b"}},
      {"required alternative set with nothing offerable",
       {slot("a", 1, {"closed-now"}, 3), slot("b", 1, {"inactive"}, 3), slot("c", 0, {"burger"})},
       std::nullopt},
      {"set with an optional slot never blocks",
       {slot("a", 1, {"closed-now"}, 3), slot("b", 0, {"inactive"}, 3), slot("c", 0, {"burger"})},
       std::vector<std::string>{"c"}},
      {"lone alternative group is a plain slot",
       {slot("a", 1, {"closed-now"}, 5), slot("b", 0, {"burger"})},
       std::nullopt},
      {"only optional slots offerable",
       {slot("a", 0, {"burger"}), slot("b", 0, {"inactive"})},
       std::vector<std::string>{"a"}},
      {"nothing offerable at all", {slot("a", 0, {"inactive"})}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto offered = offerableComboItems(combo(c.slots), products, "store-1", kOpen);
    ASSERT_EQ(offered.has_value(), c.expected.has_value());
    if (c.expected) {
      EXPECT_EQ(slotIds(offered), *c.expected);
    }
  }

  ComboItem inactiveSlot = slot("x", 0, {"burger"});
  inactiveSlot.isActive = false;
  EXPECT_FALSE(offerableComboItem(inactiveSlot, products, "store-1", kOpen));
  // The option that cannot be sold is taken out, but the minimum stays 2 and is not lowered to the
  // single option left.
  const auto reduced =
      offerableComboItem(slot("y", 2, {"inactive", "burger"}), products, "store-1", kOpen);
  ASSERT_TRUE(reduced);
  ASSERT_EQ(reduced->options.size(), 1u);
  EXPECT_EQ(reduced->options[0].productId, "burger");
  EXPECT_EQ(reduced->minValue, 2);
}

TEST(ComboOptionTest, OptionNamingAVariationNeedsItActiveAndAllowedInCombos) {
  ProductModel pizza = makeProduct("pizza", 0);
  pizza.variations = {makeVariation("v-ok", "gv-1", 10), makeVariation("v-off", "gv-2", 10),
                      makeVariation("v-menu", "gv-3", 10)};
  pizza.variations[1].isActive = false;
  pizza.variations[2].restrictedTo = {"menu"};
  const std::vector<ProductModel> products{pizza};
  const ComboModel c = combo({slot("a", 0, {"v-ok", "v-off", "v-menu"})});
  const auto offered = offerableComboItems(c, products, "store-1", kOpen);
  ASSERT_TRUE(offered);
  ASSERT_EQ((*offered)[0].options.size(), 1u);
  EXPECT_EQ((*offered)[0].options[0].productId, "v-ok");
  // The option names the variation v-ok, yet the result is the product that owns it.
  const auto options = comboOptionProducts(c, "a", products, "store-1", kOpen);
  ASSERT_EQ(options.size(), 1u);
  EXPECT_EQ(options[0].id, "pizza");
  EXPECT_TRUE(comboOptionProducts(c, "missing", products, "store-1", kOpen).empty());
}

TEST(ComboOptionTest, ScreenItemsWhileEditingShowEveryActiveSlot) {
  ComboItem off = slot("off", 0, {"burger"});
  off.isActive = false;
  const ComboModel c = combo({slot("a", 0, {"gone"}), slot("b", 0, {"burger"}), off});
  const std::vector<ProductModel> products{makeProduct("burger", 10)};
  auto ids = [](const std::vector<ComboItem>& slots) { return slotIds(std::optional(slots)); };
  // Editing keeps slot a although its product is not in the list, so units already chosen there
  // still have a place. A product list of nullopt filters nothing either; only a given list
  // outside editing does. The inactive slot is missing each time.
  EXPECT_EQ(ids(comboScreenItems(c, products, "store-1", kOpen, true)),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ids(comboScreenItems(c, std::nullopt, "store-1", kOpen, false)),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ids(comboScreenItems(c, products, "store-1", kOpen, false)),
            std::vector<std::string>{"b"});
}

TEST(ComboOptionTest, ConfiguredSetsAndRequiredSets) {
  ComboItem inactive = slot("z", 1, {}, 7);
  inactive.isActive = false;
  // Sets come in the order in which their numbers first appear, 7 before 2. The inactive z is not
  // counted, which leaves a and c under 7, and c's minimum of 0 makes that set optional. The
  // numbers 9 and 0 have one holder each and form no set.
  const auto sets = comboConfiguredSets({slot("a", 1, {}, 7), slot("b", 1, {}, 2),
                                         slot("c", 0, {}, 7), slot("d", 1, {}, 2),
                                         slot("e", 1, {}, 9), inactive, slot("f", 1, {}, 0)});
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].first, 7);
  EXPECT_EQ(sets[0].second.size(), 2u);
  EXPECT_EQ(sets[1].first, 2);
  EXPECT_FALSE(comboSetRequired(sets[0].second));
  EXPECT_TRUE(comboSetRequired(sets[1].second));
}

TEST(ComboOptionTest, AllowedVariationsAndSimpleChoices) {
  ProductModel pizza = makeProduct("pizza", 0);
  pizza.complementEnable = true;
  pizza.variations = {makeVariation("v1", "gv-1", 10), makeVariation("v2", "gv-2", 10),
                      makeVariation("v3", "gv-3", 10)};
  // With nothing excluded the list is empty and does not name all three variations, so an empty
  // result here means no restriction.
  EXPECT_TRUE(comboAllowedVariationIds(slot("s", 0, {"pizza"}), pizza).empty());
  pizza.variations[1].restrictedTo = {"menu"};
  EXPECT_EQ(comboAllowedVariationIds(slot("s", 0, {"pizza"}), pizza),
            (std::vector<std::string>{"v1", "v3"}));
  EXPECT_EQ(comboAllowedVariationIds(slot("s", 0, {"v3", "v2"}), pizza),
            std::vector<std::string>{"v3"});

  // An option is simple when nothing is left to choose: at most one variation, no recipe on it and
  // no complements on offer. The last argument says whether there are complements, and it counts
  // only while they are enabled.
  EXPECT_FALSE(simpleComboChoice(pizza, {"v1", "v3"}, false)) << "two candidates";
  const auto one = simpleComboChoice(pizza, {"v3"}, false);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->variationId, "v3");
  EXPECT_FALSE(simpleComboChoice(pizza, {"v3"}, true)) << "complements to choose";
  ASSERT_TRUE(simpleComboChoice(makeProduct("soda", 10), {}, false));
  EXPECT_FALSE(simpleComboChoice(makeProduct("soda", 10), {}, false)->variationId);

  ProductModel withRecipe = pizza;
  withRecipe.variations[2].compositions = {{{"c", "ing", std::nullopt, 0, true}}};
  EXPECT_FALSE(simpleComboChoice(withRecipe, {"v3"}, false));
  ProductModel disabled = pizza;
  disabled.variations[2].complementEnable = false;
  EXPECT_TRUE(simpleComboChoice(disabled, {"v3"}, true)) << "the variation's false wins";
}

TEST(ComboOptionTest, PriceIsTheFirstActiveRowOfTheStore) {
  ComboModel c = combo({});
  // The two rows each miss one condition, active or store, so no price is found until a row meets
  // both.
  ComboAvailability inactive{"r1", "store-1", 1000, std::nullopt, {}, false, {}};
  ComboAvailability other{"r2", "store-2", 2000, std::nullopt, {}, true, {}};
  c.availabilities = {inactive, other};
  EXPECT_FALSE(comboPriceFor(c, "store-1"));
  c.availabilities.push_back({"r3", "store-1", 2990, std::nullopt, {}, true, {}});
  EXPECT_EQ(comboPriceFor(c, "store-1"), 2990);
}

// The length is tested first so that the reads at 14 and 19 stay inside the string. Index 14 holds
// the version digit and index 19 the variant, which must be 8, 9, a or b. Only lower-case hex
// digits pass.
bool isUuidV4(const std::string& s) {
  if (s.size() != 36 || s[14] != '4' || std::string("89ab").find(s[19]) == std::string::npos) {
    return false;
  }
  for (std::size_t i = 0; i < s.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? s[i] != '-' : std::string("0123456789abcdef").find(s[i]) == std::string::npos) {
      return false;
    }
  }
  return true;
}

TEST(ComboAssemblyTest, SplitsThePriceAndAddsEachUnitsAddOnsAndExtras) {
  struct Unit {
    std::int64_t price;
    std::int64_t subTotal;
    std::int64_t extra;
  };
  struct Case {
    const char* name;
    std::int64_t comboPrice;
    std::int64_t quantity;
    std::vector<Unit> units;
    std::vector<std::int64_t> expected;
  };
  // The price is divided evenly and the last unit takes the remainder: 2990 / 3 is 996, and 2990 -
  // 2 × 996 = 998. A subtotal above the unit's price is added, one below it counts as zero, so 700
  // against 800 takes nothing off. For two combos the split is done first and multiplied
  // afterwards: 2 × (996 + 100 + 50) = 2292.
  const Case cases[] = {
      {"three plain units",
       2990,
       1,
       {{1500, 1500, 0}, {800, 800, 0}, {700, 700, 0}},
       {996, 996, 998}},
      {"complement adds, a cheaper unit adds nothing",
       2990,
       1,
       {{2500, 2800, 0}, {800, 700, 0}},
       {1495 + 300, 1495}},
      {"slot extra", 3000, 1, {{1000, 1000, 500}, {1000, 1000, 0}}, {2000, 1500}},
      {"two combos at once",
       2990,
       2,
       {{1500, 1500, 0}, {800, 900, 50}, {700, 700, 0}},
       {2 * 996, 2 * (996 + 100 + 50), 2 * 998}},
      {"quantity below one counts as one", 1001, 0, {{1, 1, 0}, {1, 1, 0}}, {500, 501}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ComboSlotSelection> selections;
    std::vector<std::int64_t> extras;
    for (std::size_t i = 0; i < c.units.size(); ++i) {
      selections.push_back(
          {slot("s" + std::to_string(i), 1, {}),
           unitLine("p" + std::to_string(i), c.units[i].price, 1, c.units[i].subTotal)});
      extras.push_back(c.units[i].extra);
    }
    std::size_t next = 0;
    // The extras are handed out by order of call and not looked up by slot, so this works only if
    // the builder asks once per unit, in the order of the selections.
    const ComboSlotExtra extra = [&](const ComboItem&, const OrderItem&) { return extras[next++]; };
    const auto lines =
        buildComboOrderItems(combo({}), c.comboPrice, extra, c.quantity, selections, kComposeNow);
    ASSERT_EQ(lines.size(), c.expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].subTotalCents, c.expected[i]) << "line " << i;
      EXPECT_EQ(lines[i].totalPriceCents, c.expected[i]);
      EXPECT_EQ(lines[i].quantity, std::max<std::int64_t>(1, c.quantity));
      test::expectWireRoundTrip(lines[i]);
    }
  }
}

TEST(ComboAssemblyTest, LinesShareOneCodeAndRecordTheirSlot) {
  ComboItem two = slot("two", std::nullopt, {});
  two.maxValue = std::nullopt;
  OrderItem weighed = unitLine("cheese", 4000, 250, 1000 + 300, "KG");
  weighed.complements = {{test::orderComplement("c", 300)}};
  weighed.complements->front().externalCode = "EXT";
  const std::vector<ComboSlotSelection> selections{{two, unitLine("a", 100, 1, 100)},
                                                   {two, weighed}};
  const auto lines = buildComboOrderItems(combo({}), 1000, nullptr, 1, selections, kComposeNow);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_TRUE(lines[0].combo && lines[1].combo);
  EXPECT_TRUE(isUuidV4(lines[0].combo->code));
  EXPECT_EQ(lines[0].combo->code, lines[1].combo->code);
  EXPECT_EQ(lines[0].combo->itemId, "two");
  EXPECT_EQ(lines[1].combo->itemId, "two");
  // The slot has neither bound, and the line records the effective ones, 0 and 1, in their place.
  EXPECT_EQ(lines[0].combo->itemMinValue, 0);
  EXPECT_EQ(lines[0].combo->itemMaxValue, 1);
  // Each line records the price of the whole combo here, not its own share of 500.
  EXPECT_EQ(lines[0].combo->priceCents, 1000);
  EXPECT_EQ(lines[0].combo->name, "Combo Família");
  EXPECT_EQ(lines[1].quantity, 1) << "the combo quantity, not the unit's scaled weight";
  // 4000 × 0.25 = 1000 of catalog value; the 300 above it are add-ons.
  EXPECT_EQ(lines[1].subTotalCents, 500 + 300);
  EXPECT_EQ(lines[1].complements->front().externalCode, "EXT");
  EXPECT_FALSE(lines[0].complements);

  // The inputs are the same, the time included, so a different code cannot come from them.
  const auto again = buildComboOrderItems(combo({}), 1000, nullptr, 1, selections, kComposeNow);
  EXPECT_NE(again[0].combo->code, lines[0].combo->code) << "each sale draws a new code";
  EXPECT_TRUE(buildComboOrderItems(combo({}), 1000, nullptr, 1, {}, kComposeNow).empty());
}

TEST(ComboAssemblyTest, SlotExtraFollowsVariationThenProductThenParent) {
  ComboItem s = slot("s", 1, {"pizza", "v-big"});
  s.options[0].extraPriceCents = 200;
  s.options[1].extraPriceCents = 500;
  OrderItem unit = unitLine("pizza", 10, 1, 10);
  // The unit's product is pizza, so both options could apply, and the variation's 500 goes before
  // the product's 200. Further down neither v-small nor other has an option, and the parent pizza
  // supplies the 200.
  EXPECT_EQ(comboSlotExtraCents(s, unit, "v-big"), 500);
  EXPECT_EQ(comboSlotExtraCents(s, unit, std::nullopt), 200);
  unit.product.id = "other";
  unit.product.parentId = "pizza";
  EXPECT_EQ(comboSlotExtraCents(s, unit, "v-small"), 200);
}

}  // namespace
}  // namespace combo_test
}  // namespace pdv
