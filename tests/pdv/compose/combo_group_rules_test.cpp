/*
 * Checks the rules for the groups of a combo: how many units one takes, what a choice costs extra,
 * how groups are gathered into blocks and which still need an answer. The tests build groups and
 * rows of positions with small helpers and call the rule functions directly. Groups that share an
 * alternative number form a set of paths, and comboConfiguredSets has to work these out first,
 * because comboBlocks and comboPendingItems take its result along with a predicate that leaves
 * groups out.
 */
#include "pdv/compose/combo_group_rules.h"

#include <gtest/gtest.h>

#include "tests/pdv/compose/compose_test_support.h"

namespace pdv {
namespace combo_group_rules_test {
namespace {

using test::makeProduct;
using test::makeVariation;
using test::unitLine;

ComboItem group(std::string id, std::optional<std::int64_t> min, std::optional<std::int64_t> max,
                std::vector<std::pair<std::string, std::int64_t>> options = {},
                std::optional<std::int64_t> alternative = {}) {
  return test::makeComboGroup(std::move(id), min, max, std::move(options), alternative);
}

// The filled positions come first and the rest stay empty: row(3, 1) is one unit and two gaps. The
// second loop condition keeps a filled count above the size from writing past the end.
ComboPositions row(std::size_t size, std::size_t filled, const std::string& product = "p") {
  ComboPositions out(size);
  for (std::size_t i = 0; i < filled && i < size; ++i) {
    out[i] = unitLine(product, 1000, 1, 1000);
  }
  return out;
}

std::vector<std::string> ids(const std::vector<ComboItem>& groups) {
  std::vector<std::string> out;
  for (const ComboItem& g : groups) {
    out.push_back(g.id);
  }
  return out;
}

TEST(ComboGroupRules, CapacityFillCountHintAndFolding) {
  struct Case {
    std::optional<std::int64_t> min, max;
    std::int64_t held;
    bool canAdd;
    std::int64_t fill;
    bool hint;
  };
  // The fill is the number of units to add next: up to the minimum while the group is short of it,
  // then one at a time, and not beyond the maximum. With 3..5, one held gives 3 - 1 = 2, four held
  // give 1 and five held give 0. The hint is expected just where the fill is above one.
  const Case cases[] = {
      {std::nullopt, std::nullopt, 0, true, 1, false},  // takes exactly one unit
      {std::nullopt, std::nullopt, 1, false, 0, false},
      {3, 5, 1, true, 2, true},
      {3, 5, 4, true, 1, false},
      {3, 5, 5, false, 0, false},
      {4, 2, 0, true, 2, true},  // a minimum above the maximum fills the row only
      {3, 3, 0, true, 3, true},
      {0, 3, 2, true, 1, false},
  };
  for (const Case& c : cases) {
    const ComboItem g = group("g", c.min, c.max);
    SCOPED_TRACE(::testing::Message()
                 << c.min.value_or(-1) << ".." << c.max.value_or(-1) << " held " << c.held);
    EXPECT_EQ(comboCanAdd(g, c.held), c.canAdd);
    EXPECT_EQ(comboFillCount(g, c.held), c.fill);
    EXPECT_EQ(comboFillHint(g, c.held), c.hint);
  }
  // The last two arguments are the number of options and the units held. Folding needs more than
  // five options and a full row, so each refusal here fails only one of the two conditions.
  const ComboItem pair = group("g", 0, 2);
  EXPECT_FALSE(comboCollapses(pair, 5, 2)) << "5 options never fold";
  EXPECT_TRUE(comboCollapses(pair, 6, 2));
  EXPECT_FALSE(comboCollapses(pair, 6, 1)) << "room left";
}

TEST(ComboGroupRules, UnitsWithANoteAreCountedApartAndNeverRemovedByTheMinus) {
  OrderItem noted = unitLine("p", 1000, 1, 1000);
  noted.observation = "sem gelo";
  OrderItem blank = unitLine("p", 1000, 1, 1000);
  blank.observation = "";
  // Index 1 is a gap, which comboUnits drops. The removal index counts positions, gap included:
  // the blank unit is at 2, though it would be at 1 in the list of units. Index 3 is passed over
  // because of its note.
  const ComboPositions positions{unitLine("p", 1000, 1, 1000), std::nullopt, blank, noted,
                                 unitLine("q", 500, 1, 500)};
  const std::vector<OrderItem> units = comboUnits(positions);
  EXPECT_EQ(comboUnitsOf(units, "p"), 2) << "an empty observation is no note";
  EXPECT_EQ(comboUnitsOf(units, "q"), 1);
  EXPECT_EQ(comboRemovalIndex(positions, "p"), 2) << "the last one without a note";
  EXPECT_EQ(comboRemovalIndex(positions, "x"), -1);
  EXPECT_EQ(comboRemovalIndex({noted}, "p"), -1);
}

TEST(ComboGroupRules, SurchargesOfOptionsPathsAndUnits) {
  ProductModel suco = makeProduct("suco", 0);
  suco.variations = {makeVariation("suco-300", "gv-300", 990),
                     makeVariation("suco-500", "gv-500", 1390)};
  // One option names the product and the other one of its variations, so both apply to suco and
  // the result is min(300, 200) = 200.
  const ComboItem byVariation = group("g", 1, 1, {{"suco", 300}, {"suco-300", 200}});
  EXPECT_EQ(comboOptionExtraCents(byVariation, suco), 200) << "the smallest naming it";
  EXPECT_EQ(comboOptionExtraCents(byVariation, makeProduct("x", 1)), 0);

  // The surcharge of a path is the lowest among its products, not their sum: 150, 0 and 300 give
  // 0, while 150 and 300 give 150.
  const ComboItem path = group("g", 1, 1, {{"a", 150}, {"b", 0}, {"c", 300}});
  const ProductModel a = makeProduct("a", 1), b = makeProduct("b", 1), c = makeProduct("c", 1);
  EXPECT_EQ(comboPathExtraCents(path, {a, b, c}), 0) << "a free product makes the path free";
  EXPECT_EQ(comboPathExtraCents(path, {a, c}), 150);
  EXPECT_EQ(comboPathExtraCents(path, {}), 0);

  // A unit of the 300 ml variation: the snapshot names the product and the
  // grid entry, the catalog gives the variation id.
  OrderItem unit = unitLine("suco", 990, 1, 990);
  // The grid entry gv-300 leads through the catalog to the variation id suco-300, which has its
  // own option at 200. With an empty catalog that step is not possible.
  unit.product.gridId = "grid-size";
  unit.product.gridVariationId = "gv-300";
  EXPECT_EQ(comboUnitExtraCents(byVariation, unit, {suco}), 200);
  EXPECT_EQ(comboUnitExtraCents(group("g", 1, 1, {{"suco", 100}}), unit, {suco}), 100)
      << "only the product's option";
  EXPECT_EQ(comboUnitExtraCents(byVariation, unit, {}), 300)
      << "without the catalog the variation is unknown: the product's option";
  OrderItem child = unitLine("suco-300", 990, 1, 990);
  child.product.parentId = "suco";
  EXPECT_EQ(comboUnitExtraCents(group("g", 1, 1, {{"suco", 100}}), child, {}), 100)
      << "the parent's option";

  // Surcharges count per unit, not per group: the unit in g adds 200 and the two in h add 50 each,
  // 300 in all.
  const std::vector<ComboItem> groups{byVariation, group("h", 0, 2, {{"p", 50}})};
  ComboPositionsById positions{{"g", {unit}}, {"h", row(2, 2)}};
  EXPECT_EQ(comboSelectionExtraCents(groups, positions, {suco}), 200 + 50 + 50);
}

TEST(ComboGroupRules, SearchMatchesNamesWithoutAccentsEveryWord) {
  ProductModel acai = makeProduct("acai", 1);
  acai.name = "A\u00E7a\u00ED com Banana";
  ProductModel suco = makeProduct("suco", 1);
  suco.name = "Suco de Laranja";
  // The query has its words in another order and without accents, so it matches only if each word
  // is looked for separately. A query of blanks has no word that could fail and keeps both
  // products.
  EXPECT_EQ(comboFilterOptions({acai, suco}, "banana acai").size(), 1u);
  EXPECT_EQ(comboFilterOptions({acai, suco}, "  ").size(), 2u);
  EXPECT_TRUE(comboFilterOptions({acai, suco}, "uva").empty());
}

TEST(ComboGroupRules, BlocksGatherShownAlternativesAndMakeALonePathOfAnOptionalSetOptional) {
  const ComboItem lanche = group("lanche", 1, 1);
  const ComboItem refri = group("refri", 1, 1, {}, 7);
  const ComboItem suco = group("suco", 2, 2, {}, 7);
  const ComboItem agua = group("agua", 0, 1, {}, 7);
  const ComboItem lone = group("lone", 1, 1, {}, 9);  // a number nobody shares
  const std::vector<ComboItem> required{lanche, refri, suco, lone};
  const std::vector<ComboItem> optional{lanche, refri, suco, agua};
  // The sets come from the full lists, before any group is hidden. That is how a block still knows
  // its set is optional when agua, whose minimum of 0 makes it so, is not shown.
  const ComboConfiguredSets requiredSets = comboConfiguredSets(required);
  const ComboConfiguredSets optionalSets = comboConfiguredSets(optional);
  auto all = [](const ComboItem&) { return true; };
  auto without = [](std::string id) { return [id](const ComboItem& g) { return g.id != id; }; };

  std::vector<ComboBlock> blocks = comboBlocks(required, requiredSets, all);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].lead.id, "lanche");
  EXPECT_FALSE(blocks[0].alternativeNumber);
  EXPECT_EQ(blocks[1].lead.id, "refri");
  EXPECT_EQ(blocks[1].alternativeNumber, 7);
  EXPECT_EQ(ids(blocks[1].alternatives), (std::vector<std::string>{"refri", "suco"}));
  EXPECT_TRUE(blocks[1].required);
  EXPECT_EQ(blocks[2].lead.id, "lone") << "the shown test is not applied to a plain group";

  blocks = comboBlocks(required, requiredSets, without("refri"));
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_TRUE(blocks[1].alternatives.empty()) << "one shown alternative is a plain block";
  EXPECT_EQ(blocks[1].lead.minValue, 2) << "a required set keeps the group's minimum";

  blocks = comboBlocks(optional, optionalSets, without("refri"));
  ASSERT_EQ(blocks.size(), 2u);
  ASSERT_EQ(ids(blocks[1].alternatives), (std::vector<std::string>{"suco", "agua"}));
  EXPECT_FALSE(blocks[1].required);
  // Only suco is left to show, and its minimum drops from 2 to 0 because the whole set may stay
  // unanswered. The rule text is made from this changed lead, not from the configured group.
  blocks = comboBlocks(optional, optionalSets,
                       [](const ComboItem& g) { return g.id == "lanche" || g.id == "suco"; });
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[1].lead.id, "suco");
  EXPECT_EQ(blocks[1].lead.minValue, 0) << "the lone path of an optional set is optional";
  EXPECT_EQ(comboGroupRuleText(blocks[1].lead), "Escolha de 0 a 2");
  EXPECT_EQ(comboGroupRuleText(lanche), "Escolha 1");

  EXPECT_EQ(comboBlocks(optional, optionalSets, without("lanche")).size(), 2u);
  EXPECT_EQ(comboBlocks({refri, suco}, comboConfiguredSets({refri, suco}),
                        [](const ComboItem&) { return false; })
                .size(),
            0u)
      << "a set with nothing shown has no block";
}

TEST(ComboGroupRules, PendingGroups) {
  const ComboItem lanche = group("lanche", 1, 1);
  const ComboItem extra = group("extra", std::nullopt, std::nullopt);
  const ComboItem refri = group("refri", 1, 1, {}, 1);
  const ComboItem suco = group("suco", 2, 3, {}, 1);
  const ComboItem agua = group("agua", 0, 1, {}, 2);
  const ComboItem cha = group("cha", 2, 2, {}, 2);
  // Set 1 is required because both its members have a minimum above zero, while agua's 0 makes set
  // 2 optional. The group extra has no bounds and is not pending while empty.
  const std::vector<ComboItem> groups{lanche, extra, refri, suco, agua, cha};
  const ComboConfiguredSets sets = comboConfiguredSets(groups);
  auto all = [](const ComboItem&) { return true; };
  struct Case {
    const char* name;
    ComboPositionsById positions;
    ComboGroupTest offerable;
    std::vector<std::string> pending;
  };
  // In the third case suco and cha each hold 1 unit where 2 are needed. In the fourth, both paths
  // are within their own bounds (1 of 1, and 2 in 2..3) and are pending only because they are
  // filled together.
  const Case cases[] = {
      {"nothing chosen: the plain required group, the required set through its first group",
       {},
       all,
       {"lanche", "refri"}},
      {"the first group of a required set not offerable: the next stands for it",
       {{"lanche", row(1, 1)}},
       [](const ComboItem& g) { return g.id != "refri"; },
       {"suco"}},
      {"a filled path held to its own minimum, also in an optional set",
       {{"lanche", row(1, 1)}, {"suco", row(3, 1)}, {"cha", row(2, 1)}},
       all,
       {"suco", "cha"}},
      {"two filled paths are both pending",
       {{"lanche", row(1, 1)}, {"refri", row(1, 1)}, {"suco", row(3, 2)}},
       all,
       {"refri", "suco"}},
      {"everything in bounds",
       {{"lanche", row(1, 1)}, {"suco", row(3, 3)}, {"extra", row(1, 1)}},
       all,
       {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(comboPendingItems(groups, c.positions, sets, c.offerable), c.pending) << c.name;
  }
  // Groups of a set not among the shown ones come after the shown ones.
  EXPECT_EQ(comboPendingItems({lanche}, {}, sets, all),
            (std::vector<std::string>{"lanche", "refri"}));
}

TEST(ComboGroupRules, SummaryCountsUnitsPerProductInOrderOfFirstAppearance) {
  OrderItem burger = unitLine("burger", 2490, 1, 2490);
  burger.product.name = "X-Burguer";
  OrderItem batata = unitLine("batata", 2290, 1, 2290);
  batata.product.name = "Batata";
  EXPECT_EQ(comboCollapsedSummary(std::vector<OrderItem>{burger, batata, burger}),
            "2\u00D7 X-Burguer, 1\u00D7 Batata");
  EXPECT_EQ(comboGroupCountText(group("g", 1, 3), 1), "1/3");
  // The amount is in cents, so 200 reads as 2,00, and a no-break space follows the currency sign.
  EXPECT_EQ(comboPathChipPrice(200), "+R$\u00A02,00 cada");
  EXPECT_EQ(comboPathChipPrice(0), "");
}

}  // namespace
}  // namespace combo_group_rules_test
}  // namespace pdv
