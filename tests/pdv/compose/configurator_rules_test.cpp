/*
 * Checks the rules behind the product configurator, mostly as tables of inputs and expected
 * results. Search, group limits, complement limits and flavour counts are tested on plain records,
 * while prices and the add-on count are read from a ProductDetailState built by
 * configuratorStateOf. That state starts without a selected variation; tests derive further states
 * with copyWith, which keeps the fields they do not name. Amounts are in cents and discounts in
 * basis points.
 */
#include "pdv/compose/configurator_rules.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/pdv/compose/compose_test_support.h"

namespace pdv {
namespace configurator_rules_test {
namespace {

using test::groupItem;
using test::makeGroup;
using test::makeProduct;
using test::makeVariation;

// Uses store-1, the store that priceRow writes on its rows, so the state finds a price for
// products from makeProduct.
ProductDetailState configuratorStateOf(ProductModel product) {
  return ProductDetailState(std::make_shared<const ProductModel>(std::move(product)), "store-1");
}

IngredientModel ingredient(std::string id, std::string name, bool active = true) {
  IngredientModel i;
  i.id = std::move(id);
  i.name = std::move(name);
  i.isActive = active;
  return i;
}

// The search text is split at blanks, and each word must occur somewhere in the text once case and
// accents are folded on both sides; word order does not matter. "mus\t rela" becomes "mus" and
// "rela", both found inside "Mussarela". "pao de" fails on "Pão" because "de" is missing. A blank
// search has no words to fail on, so it matches.
TEST(ConfiguratorRulesTest, AddonSearchFoldsCaseAndAccentsAndWantsEveryWord) {
  struct Case {
    const char* text;
    const char* search;
    bool matches;
  };
  const Case cases[] = {
      {"Cheddar com Bacon", "bacon cheddar", true},
      {"A\u00E7a\u00ED", "acai", true},
      {"acai", "A\u00C7A\u00CD", true},
      {"Cheddar", "cheddar bacon", false},
      {"Calabresa", "  ", true},
      {"Calabresa", "", true},
      {"Mussarela", "mus\t rela", true},
      {"P\u00E3o", "pao de", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(addonMatches(c.text, c.search), c.matches) << c.text << " / " << c.search;
  }
  // The text is trimmed before it is quoted.
  EXPECT_EQ(addonSearchEmptyText("  borda "), "Nenhum adicional encontrado para \"borda\"");
}

TEST(ConfiguratorRulesTest, IngredientNamesOfferAndSearch) {
  // The flag in each record says whether the load is still running. "gone" has finished loading
  // without finding a record, which is a different case from an id that is still loading.
  std::map<std::string, IngredientRecordLookup> records{
      {"held", {false, ingredient("held", "Catupiry")}},
      {"off", {false, ingredient("off", "Cheddar", false)}},
      {"gone", {false, std::nullopt}},
  };
  const IngredientLookup lookup = [&](const std::string& id) {
    auto it = records.find(id);
    // An id missing from the map reports a running load. This applies to "loading", and also to
    // the two embedded ids, so their names and active flags can come from nowhere but the embedded
    // records.
    return it == records.end() ? IngredientRecordLookup{true, std::nullopt} : it->second;
  };
  CompositionGroupItem embedded = groupItem("emb", 0);
  embedded.ingredient = ingredient("emb", "Borda de chocolate");
  CompositionGroupItem embeddedOff = groupItem("emb-off", 0);
  embeddedOff.ingredient = ingredient("emb-off", "Vencido", false);
  const std::vector<CompositionGroupItem> items{embedded,
                                                embeddedOff,
                                                groupItem("held", 0),
                                                groupItem("off", 0),
                                                groupItem("gone", 0),
                                                groupItem("loading", 0)};

  EXPECT_EQ(compositionItemName(items[0], lookup), "Borda de chocolate");
  EXPECT_EQ(compositionItemName(items[2], lookup), "Catupiry");
  // A finished load without a record and a running load show the same text, yet the offer below
  // treats them differently.
  EXPECT_EQ(compositionItemName(items[4], lookup), "Item indispon\u00EDvel");
  EXPECT_EQ(compositionItemName(items[5], lookup), "Item indispon\u00EDvel") << "while loading";

  auto ids = [](const std::vector<CompositionGroupItem>& list) {
    std::vector<std::string> out;
    for (const CompositionGroupItem& i : list) {
      out.push_back(i.ingredientId);
    }
    return out;
  };
  // Inactive ingredients drop out whether embedded or looked up, and so does "gone". "loading"
  // stays, since its record may still turn out to be active. The order of the group is kept.
  EXPECT_EQ(ids(offeredCompositionItems(items, lookup)),
            (std::vector<std::string>{"emb", "held", "loading"}));

  CompositionGrouped group = makeGroup("g", 0, 3, false, items);
  group.name = "Bordas recheadas";
  // Part of a word is enough, and the group's name does not contain "catu", so the items are
  // matched one by one by ingredient name.
  EXPECT_EQ(ids(searchedCompositionItems(group, "catu", lookup)),
            (std::vector<std::string>{"held"}));
  EXPECT_EQ(ids(searchedCompositionItems(group, "borda", lookup)),
            (std::vector<std::string>{"emb", "held", "loading"}))
      << "the group's name matches: all offered items";
  // "off" is named Cheddar, but the search runs over the offered items, and an inactive ingredient
  // is not among them.
  EXPECT_TRUE(searchedCompositionItems(group, "cheddar", lookup).empty())
      << "inactive ingredients are not searched";
}

TEST(ConfiguratorRulesTest, GroupCardRuleTextsAndRowKinds) {
  struct TextCase {
    std::int64_t minValue, limit;
    const char* text;
  };
  // A limit of 99 or more reads as no maximum, and a minimum below 1 as no minimum; with neither,
  // the text is "opcional". The noun follows the last number shown: "de 1 até 1 opção" is
  // singular, "de 2 até 4 opções" plural.
  for (const TextCase& c :
       {TextCase{2, 4, "de 2 at\u00E9 4 op\u00E7\u00F5es"}, TextCase{0, 99, "opcional"},
        TextCase{0, 3, "at\u00E9 3 op\u00E7\u00F5es"}, TextCase{0, 1, "at\u00E9 1 op\u00E7\u00E3o"},
        TextCase{1, 1, "de 1 at\u00E9 1 op\u00E7\u00E3o"},
        TextCase{1, 99, "m\u00EDnimo 1 op\u00E7\u00E3o"},
        TextCase{2, 99, "m\u00EDnimo 2 op\u00E7\u00F5es"}, TextCase{-1, 120, "opcional"}}) {
    EXPECT_EQ(compositionRuleText(c.minValue, c.limit), c.text) << c.minValue << "/" << c.limit;
  }

  struct KindCase {
    const char* name;
    std::int64_t groupMax;
    std::optional<std::int64_t> itemMax;
    CompositionRowKind kind;
    std::int64_t itemLimit;
  };
  // The item limit is the smaller of the item's and the group's maximum, where an absent item
  // maximum adds no bound and a group maximum of 0 becomes 99. The row kind follows: a group
  // maximum of 1 gives a radio, otherwise an item limit of 1 gives a box and a higher one a
  // stepper. For a group of 2 and an item of 5 the limit is 2, so the row is a stepper.
  const KindCase kinds[] = {
      {"one choice in the group is a radio even for an item of 2", 1, 2, CompositionRowKind::single,
       1},
      {"an item of one in a group of three is a box", 3, 1, CompositionRowKind::checkbox, 1},
      {"an item without a maximum is a stepper", 3, std::nullopt, CompositionRowKind::stepper, 3},
      {"no group maximum counts as 99", 0, std::nullopt, CompositionRowKind::stepper, 99},
      {"an item maximum above the group's is cut to it", 2, 5, CompositionRowKind::stepper, 2},
  };
  for (const KindCase& c : kinds) {
    SCOPED_TRACE(c.name);
    const CompositionGrouped group = makeGroup("g", 0, c.groupMax, false, {});
    const CompositionGroupItem item = groupItem("i", 0, c.itemMax);
    EXPECT_EQ(compositionRowKind(group, item), c.kind);
    EXPECT_EQ(compositionItemLimit(group, item), c.itemLimit);
  }
}

TEST(ConfiguratorRulesTest, ComplementLimitBelowOneMeansNoLimit) {
  ProductModel p = makeProduct("p", 1000);
  ProductVariation v = makeVariation("v", "gv", 1000);
  struct Case {
    const char* name;
    std::optional<std::int64_t> product, variation;
    bool withVariation;
    std::optional<std::int64_t> limit;
    const char* subtitle;
  };
  // A value set on the chosen variation replaces the product's before the check for less than one.
  // With 5 on the product and 0 on the variation the result is therefore no limit, not 5. An unset
  // variation value falls back to the product: 3 stays 3.
  const Case cases[] = {
      {"no limit anywhere", std::nullopt, std::nullopt, false, std::nullopt, "opcional"},
      {"the product's", 3, std::nullopt, true, 3, "at\u00E9 3 complementos"},
      {"the variation's wins", 3, 1, true, 1, "at\u00E9 1 complemento"},
      {"zero is not set", 0, std::nullopt, false, std::nullopt, "opcional"},
      {"a variation's zero is not set either", 5, 0, true, std::nullopt, "opcional"},
      {"negative", -1, std::nullopt, false, std::nullopt, "opcional"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // p and v are reused across the cases, so both limits are written on each round, including
    // back to unset.
    p.complementLimit = c.product;
    v.complementLimit = c.variation;
    const std::optional<ProductVariation> chosen =
        c.withVariation ? std::optional(v) : std::nullopt;
    const std::optional<std::int64_t> limit = complementLimitOf(p, chosen);
    EXPECT_EQ(limit, c.limit);
    EXPECT_EQ(complementSubtitle(limit), c.subtitle);
    // A limit that counts is at least 1, so having chosen nothing cannot reach it.
    EXPECT_FALSE(complementsAtLimit(limit, 0));
  }
  // The limit is reached when the count equals it, not once it is exceeded.
  EXPECT_TRUE(complementsAtLimit(2, 2));
  EXPECT_FALSE(complementsAtLimit(2, 1));
  EXPECT_FALSE(complementsAtLimit(std::nullopt, 500));
}

TEST(ConfiguratorRulesTest, ComplementSectionAndSearchFieldThreshold) {
  ProductModel p = makeProduct("p", 1000);
  ProductVariation v = makeVariation("v", "gv", 1000);
  // Three group items here and two compositions below give the five entries counted before any
  // complement is loaded.
  v.compositionGroups = {
      {makeGroup("g", 0, 3, false, {groupItem("a", 0), groupItem("b", 0), groupItem("c", 0)})}};
  v.compositions = {{Composition{}, Composition{}}};
  p.variations = {v};
  ProductDetailState s = configuratorStateOf(p).copyWith({.selectedVariation = v});
  EXPECT_EQ(addonEntryCount(s, true), 5) << "no complements loaded yet";
  s = s.copyWith({.availableComplements = std::vector{test::makeComplement("c1", 100)}});
  EXPECT_TRUE(complementsSectionPossible(s, true));
  // The one complement brings the count to 5 + 1 = 6, exactly the threshold. Changing
  // kAddonSearchThreshold means changing the number of entries built above.
  EXPECT_EQ(addonEntryCount(s, true), kAddonSearchThreshold);
  EXPECT_EQ(addonEntryCount(s, false), 5) << "complements hidden by the opener";

  ProductVariation off = v;
  // The variation's own switch closes the section although a complement is loaded and the opener
  // allows it.
  off.complementEnable = false;
  EXPECT_FALSE(complementsSectionPossible(s.copyWith({.selectedVariation = off}), true));
  DividerModel noUnit;
  noUnit.canComplementUnitItem = false;
  // Two flavours make this a divided item, and the chosen divider does not allow complements on
  // its units, so the section closes even with the variation that passed above.
  EXPECT_FALSE(complementsSectionPossible(
      s.copyWith({.selectedDivider = noUnit, .selectedFlavorCount = 2}), true));
}

TEST(ConfiguratorRulesTest, FlavourChipsFollowTheFirstMatchingDividerItem) {
  auto dividerWith = [](std::string id, std::string grid, std::string gridVariation,
                        std::optional<std::int64_t> quantity) {
    DividerModel d;
    d.id = std::move(id);
    DividerItem item;
    item.id = d.id + "-item";
    item.gridId = std::move(grid);
    // A divider item's variationId holds the grid variation ("gv-big"), not the id of a product
    // variation ("v"). A match needs both this and the grid to agree.
    item.variationId = std::move(gridVariation);
    item.quantity = quantity;
    d.items.push_back(item);
    return d;
  };
  const ProductVariation v = makeVariation("v", "gv-big", 4000);
  // "other" has the right grid but the wrong size, and both "big" and "later" match, so the result
  // depends on the order of the list.
  const std::vector<DividerModel> dividers{dividerWith("other", "grid-size", "gv-small", 4),
                                           dividerWith("big", "grid-size", "gv-big", 12),
                                           dividerWith("later", "grid-size", "gv-big", 2)};
  const auto found = dividerItemForVariation(dividers, v);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->first.id, "big");
  // The matched item allows 12 flavours, which is cut to the cap.
  EXPECT_EQ(flavourCountMax(found->second), 8) << "at most 8";
  EXPECT_EQ(flavourCountMax(dividers[2].items[0]), 2);
  EXPECT_EQ(flavourCountMax(DividerItem{}), 1) << "absent quantity counts as 1";
  EXPECT_FALSE(dividerItemForVariation({dividers[0]}, v));
  EXPECT_EQ(flavourChipLabel(1), "Sabor \u00FAnico");
  EXPECT_EQ(flavourChipLabel(3), "3 sabores");
}

TEST(ConfiguratorRulesTest, HeaderPriceCases) {
  // One choice out of 500 or 800 is compulsory, so the cheapest way through this group adds 500
  // and the final price still depends on the choice.
  CompositionGrouped required =
      makeGroup("borda", 1, 1, true, {groupItem("a", 500), groupItem("b", 800)});
  ProductModel plain = makeProduct("plain", 1990);
  // The product's own row is 0; the expected range of 10,00 to 15,00 shows that the sizes supply
  // the price once there are any.
  ProductModel twoSizes = makeProduct("sizes", 0);
  twoSizes.variations = {makeVariation("m", "gv-m", 1000), makeVariation("g", "gv-g", 1500)};
  ProductModel fromPrice = twoSizes;
  // The group goes on the dearer size, which then costs at least 1500 + 500 = 2000. The smaller
  // size still sets the lowest price, 1000, and the group turns the range into a "from" price.
  fromPrice.variations[1].compositionGroups = {{required}};
  ProductModel sameSizes = twoSizes;
  sameSizes.variations[1].availabilities[0].priceCents = 1000;
  ProductModel inactiveRow = makeProduct("inactive-row", 700);
  inactiveRow.availabilities[0].isActive = false;
  // Added after the inactive 700, so the expected 900 shows that the inactive row is passed over.
  inactiveRow.availabilities.push_back(test::priceRow(900));
  ProductModel bare = makeProduct("bare", 0);
  bare.availabilities.clear();

  struct Case {
    const char* name;
    ProductModel product;
    std::int64_t discountBps;
    std::string text;
    bool from;
  };
  // The currency sign and the amount are joined by a non-breaking space; an ordinary space in the
  // expected text would not compare equal.
  const std::string nbsp = "\u00A0";
  // The campaign case takes 1000 basis points, or 10 percent, off 1990: 1990 - 199 = 1791.
  const Case cases[] = {
      {"single price", plain, 0, "R$" + nbsp + "19,90", false},
      {"campaign", plain, 1000, "R$" + nbsp + "17,91", false},
      {"two sizes as a range", twoSizes, 0, "R$" + nbsp + "10,00 - R$" + nbsp + "15,00", false},
      {"a varying required group gives a from price", fromPrice, 0, "R$" + nbsp + "10,00", true},
      {"equal sizes show one amount", sameSizes, 0, "R$" + nbsp + "10,00", false},
      {"first active row", inactiveRow, 0, "R$" + nbsp + "9,00", false},
      {"no rows count as 0", bare, 0, "R$" + nbsp + "0,00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HeaderPrice price = productHeaderPrice(configuratorStateOf(c.product), c.discountBps);
    EXPECT_EQ(price.text, c.text);
    EXPECT_EQ(price.from, c.from);
  }

  // A chosen variation: its price plus the cheapest way through its
  // required groups; an edited line keeps its own price.
  ProductDetailState chosen =
      configuratorStateOf(fromPrice).copyWith({.selectedVariation = fromPrice.variations[1]});
  // The larger size alone: 1500 plus the 500 of the cheapest required choice. It remains a "from"
  // price because the other choice costs 800.
  EXPECT_EQ(productHeaderPrice(chosen, 0).text, "R$" + nbsp + "20,00");
  EXPECT_TRUE(productHeaderPrice(chosen, 0).from);
  // The override replaces the whole 2000, the group's 500 included, and as a settled amount it is
  // no longer a "from" price.
  chosen = chosen.copyWith({.overrideBasePriceCents = 1234});
  EXPECT_EQ(productHeaderPrice(chosen, 0).text, "R$" + nbsp + "12,34");
  EXPECT_FALSE(productHeaderPrice(chosen, 0).from);
}

TEST(ConfiguratorRulesTest, ButtonLabelAndCampaignPrice) {
  // With both flags set, the first one decides the label.
  EXPECT_EQ(productButtonLabel(true, true), "Pr\u00F3ximo");
  EXPECT_EQ(productButtonLabel(false, true), "Atualizar");
  EXPECT_EQ(productButtonLabel(false, false), "Adicionar");
  // The arguments are the line total, the unit price, the quantity and the discount. The discount
  // is worked out on 1990 x 2 = 3980, giving 398 off, and is then taken from the line total. With
  // 500 of add-ons the same 398 comes off 4480, leaving 4082.
  EXPECT_EQ(discountedLinePriceCents(3980, 1990, 2, 1000), 3582);
  EXPECT_EQ(discountedLinePriceCents(3980 + 500, 1990, 2, 1000), 3582 + 500)
      << "add-ons are not discounted";
  EXPECT_EQ(discountedLinePriceCents(3980, 1990, 2, 0), 3980);
}

}  // namespace
}  // namespace configurator_rules_test
}  // namespace pdv
