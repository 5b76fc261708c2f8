/*
 * Drives ComboScreenState through the steps of composing a combo: opening it new or from cart
 * lines, filling and emptying groups, switching between alternative paths, and pricing the result.
 * The third constructor argument decides the mode: nullopt starts a new combo, while a list of
 * lines, even an empty one, starts an edit. Every change lands in the rows read back with
 * positionsOf, and the pending groups, prices and selections follow from those rows. The last test
 * passes the selections on to buildComboOrderItems to check that the cart gets the same total as
 * the screen.
 */
#include "pdv/compose/combo_screen_state.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/pdv/compose/compose_test_support.h"

namespace pdv {
namespace combo_screen_state_test {
namespace {

using test::makeProduct;
using test::unitLine;

// The groups carry no options, so no unit in these tests gets a surcharge from its group.
ComboItem group(std::string id, std::optional<std::int64_t> min, std::optional<std::int64_t> max,
                std::optional<std::int64_t> alternative = {}) {
  return test::makeComboGroup(std::move(id), min, max, {}, alternative);
}

ComboModel comboOf(std::vector<ComboItem> groups) {
  ComboModel c;
  c.id = "combo-1";
  c.name = "Combo";
  c.isActive = true;
  c.items = std::move(groups);
  return c;
}

// The filled last member is what sets this apart from configured() below: pickAction answers build
// for such an option in an empty group, and configure when the member is nullopt.
ComboOption simple(std::string productId) {
  return ComboOption{makeProduct(std::move(productId), 1000), {}, SimpleComboChoice{}};
}
ComboOption configured(std::string productId) {
  return ComboOption{makeProduct(std::move(productId), 1000), {}, std::nullopt};
}

// The group is found again through itemId in the combo block, not through the product. The line id
// is derived from the product so that a test can see it survive the restore.
OrderItem cartLine(const std::string& groupId, const std::string& product, std::int64_t quantity) {
  OrderItem line = unitLine(product, 1000, quantity, 1000 * quantity);
  line.id = "line-" + product;
  OrderCombo block;
  block.id = "combo-1";
  block.code = "code-1";
  block.itemId = groupId;
  line.combo = block;
  return line;
}

std::vector<std::string> productsIn(const ComboPositions& positions) {
  std::vector<std::string> out;
  for (const auto& p : positions) {
    out.push_back(p ? p->product.id : "-");
  }
  return out;
}

TEST(ComboScreenState, RestoringACartComboKeepsWhatFitsAndChoosesThePaths) {
  const std::vector<ComboItem> groups{group("bebidas", 1, 2), group("refri", 1, 1, 1),
                                      group("suco", 1, 1, 1)};
  OrderItem noted = cartLine("bebidas", "agua", -3);
  noted.complements = {{test::orderComplement("gelo", 50, 2)}};
  // The line for gone matches no group and is left out. The product refri sits in the group
  // bebidas, so it must not select the path of the same name; the path comes from the line whose
  // group is suco.
  ComboScreenState state(
      comboOf(groups), groups,
      std::vector<OrderItem>{noted, cartLine("bebidas", "refri", 1), cartLine("bebidas", "cha", 1),
                             cartLine("gone", "x", 1), cartLine("suco", "s", 1)});
  EXPECT_TRUE(state.editMode());
  EXPECT_EQ(state.comboCount(), 1) << "a quantity below 1 reopens as 1";
  EXPECT_EQ(productsIn(state.positionsOf("bebidas")), (std::vector<std::string>{"agua", "refri"}))
      << "a third line for a group of two is dropped";
  const OrderItem& restored = *state.positionsOf("bebidas")[0];
  EXPECT_EQ(restored.id, "line-agua");
  EXPECT_EQ(restored.quantity, 1);
  // The restored unit is priced afresh for a single unit, 1000 + 2 × 50, and does not take over
  // the line's own subtotal of -3000.
  EXPECT_EQ(restored.subTotalCents, 1000 + 100) << "product price plus add-ons";
  EXPECT_EQ(state.chosenPaths().at(1), "suco");
  EXPECT_EQ(state.pickedIn(1, {groups[1], groups[2]}), std::vector<std::string>{"suco"});

  ComboScreenState empty(comboOf(groups), groups, std::vector<OrderItem>{});
  EXPECT_TRUE(empty.editMode()) << "given but empty is still edit mode";
  ComboScreenState big(comboOf(groups), groups,
                       std::vector<OrderItem>{cartLine("bebidas", "agua", std::int64_t{1} << 40)});
  EXPECT_EQ(big.comboCount(), kComboMaxCount);
}

TEST(ComboScreenState, AutoFillPlansOnlyLoneSimpleOptionsOfRequiredGroupsOutsideSets) {
  const std::vector<ComboItem> groups{group("batata", 2, 3),   group("opcional", 0, 1),
                                      group("duas", 1, 1),     group("config", 1, 1),
                                      group("refri", 1, 1, 4), group("suco", 1, 1, 4)};
  ComboScreenState state(comboOf(groups), groups, std::nullopt);
  // Each group except batata breaks one condition: a minimum of 0, two options, an option that
  // needs configuring, or membership in a set. The plan is worked out from these options, so they
  // are set before it is asked for.
  state.setOptions({{"batata", {simple("batata")}},
                    {"opcional", {simple("o")}},
                    {"duas", {simple("a"), simple("b")}},
                    {"config", {configured("c")}},
                    {"refri", {simple("r")}},
                    {"suco", {simple("s")}}});
  const auto plan = state.autoFillPlan();
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_EQ(plan[0].first, "batata");
  // The plan only names what to add; the caller adds the units. The minimum of 2 is passed as the
  // count, so the row of three keeps its last position empty. One line is passed in, yet each copy
  // must get an id of its own.
  state.addUnits("batata", unitLine("batata", 2290, 1, 2290), comboGroupMin(groups[0]));
  const ComboPositions& row = state.positionsOf("batata");
  EXPECT_EQ(productsIn(row), (std::vector<std::string>{"batata", "batata", "-"}));
  EXPECT_NE(row[0]->id, row[1]->id) << "each unit its own id";
  EXPECT_TRUE(state.autoFillPlan().empty()) << "a group holding units is left alone";
}

TEST(ComboScreenState, PicksInGroupsOfOneAndCountedGroups) {
  const std::vector<ComboItem> groups{group("opt", 0, 1), group("req", 1, 1), group("many", 0, 3)};
  ComboScreenState state(comboOf(groups), groups, std::nullopt);
  const ComboOption a = simple("a");
  EXPECT_EQ(state.pickAction("opt", configured("c")), ComboPickAction::configure);
  EXPECT_EQ(state.pickAction("opt", a), ComboPickAction::build);
  state.placeSingle("opt", unitLine("a", 1000, 1, 1000));
  state.placeSingle("req", unitLine("a", 1000, 1, 1000));
  // The same tap on the chosen option differs by minimum: opt may go back to empty, req may not.
  // Another option in req still answers build, since placing it replaces the choice.
  EXPECT_EQ(state.pickAction("opt", a), ComboPickAction::unpick);
  EXPECT_EQ(state.pickAction("req", a), ComboPickAction::keep);
  EXPECT_EQ(state.pickAction("req", simple("b")), ComboPickAction::build);

  // Counted: adds stop at the row's end; the minus takes the last unit
  // without a note for a simple option, the last of any kind otherwise.
  OrderItem noted = unitLine("a", 1000, 1, 1000);
  noted.observation = "sem sal";
  state.placeConfigured("many", noted);
  // Five are asked for but the noted unit already holds a position, so two fit. Of the three
  // removals that follow, two take the plain units and the third finds only the noted one and
  // changes nothing.
  state.addUnits("many", unitLine("a", 1000, 1, 1000), 5);
  EXPECT_EQ(productsIn(state.positionsOf("many")), (std::vector<std::string>{"a", "a", "a"}));
  state.decrement("many", a);
  state.decrement("many", a);
  state.decrement("many", a);
  EXPECT_EQ(productsIn(state.positionsOf("many")), (std::vector<std::string>{"a", "-", "-"}));
  state.decrement("many", configured("a"));
  EXPECT_EQ(productsIn(state.positionsOf("many")), (std::vector<std::string>{"-", "-", "-"}));

  // A configured unit replaces the choice of a group of one and is dropped
  // when a larger group is full.
  state.placeConfigured("req", unitLine("b", 1000, 1, 1000));
  EXPECT_EQ(productsIn(state.positionsOf("req")), std::vector<std::string>{"b"});
  state.addUnits("many", unitLine("a", 1000, 1, 1000), 3);
  state.placeConfigured("many", unitLine("z", 1000, 1, 1000));
  EXPECT_EQ(productsIn(state.positionsOf("many")), (std::vector<std::string>{"a", "a", "a"}));
  // Removing the middle unit leaves a gap and does not move the last one up, so the indexes of the
  // other units stay valid.
  state.removeUnit("many", 1);
  state.replaceUnit("many", 1, unitLine("z", 1000, 1, 1000));
  EXPECT_EQ(productsIn(state.positionsOf("many")), (std::vector<std::string>{"a", "-", "a"}))
      << "an empty position is not replaced";
}

TEST(ComboScreenState, PathsOfRequiredAndOptionalBlocks) {
  const std::vector<ComboItem> required{group("refri", 1, 1, 1), group("suco", 1, 1, 1)};
  const std::vector<ComboItem> optional{group("agua", 0, 1, 2), group("cha", 1, 1, 2)};
  std::vector<ComboItem> groups = required;
  groups.insert(groups.end(), optional.begin(), optional.end());
  ComboScreenState state(comboOf(groups), groups, std::nullopt);
  const std::vector<ComboBlock> blocks = state.blocks();
  ASSERT_EQ(blocks.size(), 2u);
  ASSERT_TRUE(blocks[0].required);
  ASSERT_FALSE(blocks[1].required);

  state.selectPath(blocks[0], required[0]);
  state.placeSingle("refri", unitLine("r", 650, 1, 650));
  state.selectPath(blocks[0], required[0]);
  EXPECT_EQ(state.pickedIn(1, required), std::vector<std::string>{"refri"})
      << "a tap on the path of a required block does nothing";
  // The choice of path is kept apart from the rows: suco counts as picked before it holds a unit,
  // and switching to it clears refri in the same step.
  state.selectPath(blocks[0], required[1]);
  EXPECT_EQ(state.pickedIn(1, required), std::vector<std::string>{"suco"});
  EXPECT_EQ(comboFilledCount(state.positionsOf("refri")), 0) << "the other path is emptied";

  state.selectPath(blocks[1], optional[1]);
  state.placeSingle("cha", unitLine("c", 500, 1, 500));
  state.selectPath(blocks[1], optional[1]);
  EXPECT_TRUE(state.pickedIn(2, optional).empty()) << "an optional path is dropped";
  EXPECT_EQ(comboFilledCount(state.positionsOf("cha")), 0);
}

TEST(ComboScreenState, SubmitPricesAndTheNextPendingGroup) {
  const std::vector<ComboItem> groups{group("lanche", 1, 1), group("extras", 0, 2),
                                      group("refri", 1, 1, 1), group("suco", 1, 1, 1)};
  ComboScreenState state(comboOf(groups), groups, std::nullopt);
  EXPECT_FALSE(state.canSubmit());
  // The group lanche is pending too, but it is the one passed in, so the search moves on to the
  // next block.
  EXPECT_EQ(state.nextPendingTarget("lanche"), "refri");
  ComboScreenState optionalOnly(comboOf({groups[1]}), {groups[1]}, std::nullopt);
  EXPECT_FALSE(optionalOnly.canSubmit()) << "nothing placed, even with every group optional";

  OrderItem burger = unitLine("burger", 2490, 1, 2490 + 300);
  burger.complements = {{test::orderComplement("bacon", 300)}};
  state.placeSingle("lanche", burger);
  EXPECT_EQ(state.nextPendingTarget("lanche"), "refri");
  state.placeSingle("suco", unitLine("suco", 990, 1, 990));
  EXPECT_EQ(state.nextPendingTarget("lanche"), std::nullopt);
  EXPECT_TRUE(state.canSubmit());
  state.placeSingle("refri", unitLine("refri", 650, 1, 650));
  EXPECT_FALSE(state.canSubmit()) << "two paths filled";
  EXPECT_EQ(state.nextPendingTarget("lanche"), "refri") << "the lead of the block";
  state.removeUnit("refri", 0);

  state.setComboCount(3.7);
  EXPECT_EQ(state.comboCount(), 3);
  state.setComboCount(0);
  EXPECT_EQ(state.comboCount(), 1);
  state.setComboCount(3);
  // 3990 + the bacon + nothing from the options.
  EXPECT_EQ(state.unitPriceCents(3990, {}), 4290);
  EXPECT_EQ(state.totalCents(3990, {}), 3 * 4290);
  const std::vector<ComboSlotSelection> selections = state.selections();
  ASSERT_EQ(selections.size(), 2u);
  EXPECT_EQ(selections[0].slot.id, "lanche");
  EXPECT_EQ(selections[1].slot.id, "suco");
  const std::vector<OrderItem> lines =
      buildComboOrderItems(state.combo(), 3990, nullptr, state.comboCount(), selections);
  std::int64_t sum = 0;
  for (const OrderItem& line : lines) {
    sum += line.totalPriceCents;
  }
  EXPECT_EQ(sum, state.totalCents(3990, {})) << "the lines add up to the total shown";
}

}  // namespace
}  // namespace combo_screen_state_test
}  // namespace pdv
