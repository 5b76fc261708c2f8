// The catalog's pure rules: card price texts, when a card opens the
// configurator, listing, search and sections, the modality tag of a
// variation, the grid and cart measures and the product picker's filter.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pdv/editor/catalog_layout.h"
#include "pdv/editor/catalog_listing.h"
#include "pdv/editor/current_order_items.h"
#include "pdv/editor/modality.h"
#include "pdv/editor/product_card_utils.h"
#include "tests/pdv/compose/compose_test_support.h"
#include "tests/pdv/order/order_test_support.h"

namespace pdv {
namespace catalog_rules_test {
namespace {

using test::groupItem;
using test::makeGroup;
using test::makeProduct;
using test::makeVariation;
using test::priceRow;

constexpr const char* kStore = "store-1";
const std::string kNbsp = "\u00A0";

std::string money(const std::string& amount) {
  return "R$" + kNbsp + amount;
}

ProductModel sized(std::vector<ProductVariation> variations) {
  ProductModel p = makeProduct("pizza", 0);
  p.availabilities.clear();
  p.variations = std::move(variations);
  return p;
}

TEST(ProductCardUtilsTest, PriceTextsFollowTheMenuVariationsOfTheStore) {
  // Two sizes: a range without the currency sign on its upper end.
  ProductModel two =
      sized({makeVariation("v-p", "gv-p", 3000), makeVariation("v-g", "gv-g", 4500)});
  EXPECT_EQ(ProductCardUtils::formattedPrice(two, kStore), money("30,00") + " - 45,00");
  EXPECT_FALSE(ProductCardUtils::startsAtPrice(two, kStore));

  // A required group whose cheapest fill can cost more: "from" the lowest.
  two.compositionGroups = std::vector<CompositionGrouped>{
      makeGroup("borda", 1, 2, true, {groupItem("catupiry", 500), groupItem("cheddar", 700)})};
  EXPECT_EQ(ProductCardUtils::formattedPrice(two, kStore), money("35,00"));
  EXPECT_TRUE(ProductCardUtils::startsAtPrice(two, kStore));
  // The campaign takes its share off the sale price, never off the extra.
  EXPECT_EQ(ProductCardUtils::formattedDiscountedPrice(two, kStore, 1000), money("32,00"));

  // A free variation without required groups is left out; a variation not
  // sold in this store too; an inactive one is not on the menu.
  ProductVariation other = makeVariation("v-o", "gv-o", 9900);
  other.availabilities = {priceRow(9900, "store-2")};
  ProductVariation off = makeVariation("v-x", "gv-x", 100);
  off.isActive = false;
  ProductModel mixed =
      sized({makeVariation("v-free", "gv-f", 0), other, off, makeVariation("v-m", "gv-m", 2500)});
  EXPECT_EQ(ProductCardUtils::formattedPrice(mixed, kStore), money("25,00"));

  // Every variation left out: the product's own row, none here.
  ProductModel free = sized({makeVariation("v-free", "gv-f", 0)});
  EXPECT_EQ(ProductCardUtils::formattedPrice(free, kStore), money("0,00"));
  EXPECT_EQ(ProductCardUtils::basePriceCents(free, kStore), 0);

  ProductModel cheese = makeProduct("queijo", 5990, "KG");
  EXPECT_EQ(ProductCardUtils::formattedPrice(cheese, kStore), money("59,90") + " /kg");
  ProductModel burger = makeProduct("burger", 2000);
  EXPECT_EQ(ProductCardUtils::formattedDiscountedPrice(burger, kStore, 1000), money("18,00"));
  EXPECT_EQ(ProductCardUtils::priceUnitSuffix(burger), "");
}

TEST(ProductCardUtilsTest, OnlyVariationsGroupsOrQuestionsNeedTheConfigurator) {
  ProductModel plain = makeProduct("burger", 2000);
  plain.compositions = std::vector<Composition>{Composition{}};
  plain.questions = std::vector<ProductQuestion>{};
  plain.compositionGroups = std::vector<CompositionGrouped>{};
  EXPECT_FALSE(ProductCardUtils::needsCustomization(plain))
      << "recipe ingredients and empty lists alone add at once";
  ProductModel inactiveSize = plain;
  ProductVariation v = makeVariation("v", "gv", 100);
  v.isActive = false;
  inactiveSize.variations = {v};
  EXPECT_TRUE(ProductCardUtils::needsCustomization(inactiveSize));
  ProductModel asks = plain;
  asks.questions = std::vector<ProductQuestion>{ProductQuestion{}};
  EXPECT_TRUE(ProductCardUtils::needsCustomization(asks));

  plain.images = {ProductImage{.id = "a", .url = "http://x/a.png"},
                  ProductImage{.id = "b", .url = "http://x/b.png", .isPrimary = true}};
  EXPECT_EQ(ProductCardUtils::primaryImageUrl(plain), "http://x/b.png");
  plain.images.pop_back();
  EXPECT_EQ(ProductCardUtils::primaryImageUrl(plain), "http://x/a.png");
}

CategoryModel category(std::string id, std::string name, std::int64_t position) {
  CategoryModel c;
  c.id = std::move(id);
  c.name = std::move(name);
  c.position = position;
  return c;
}

ProductModel inCategory(std::string id, std::string name, std::string categoryId,
                        std::optional<std::int64_t> position = std::nullopt) {
  ProductModel p = makeProduct(std::move(id), 1000);
  p.name = std::move(name);
  p.categoryId = std::move(categoryId);
  p.position = position;
  return p;
}

std::vector<std::string> idsOf(const std::vector<const ProductModel*>& products) {
  std::vector<std::string> ids;
  for (const ProductModel* p : products) {
    ids.push_back(p->id);
  }
  return ids;
}

class CatalogListingTest : public ::testing::Test {
 protected:
  CatalogListingTest() {
    categories_ = {std::make_shared<CategoryModel>(category("bebidas", "Bebidas", 2)),
                   std::make_shared<CategoryModel>(category("lanches", "Lanches", 1))};
    products_ = {inCategory("suco", "Suco de Maçã", "bebidas", 2),
                 inCategory("cafe", "CAFÉ expresso", "bebidas", 1),
                 inCategory("pao", "Pão de queijo", "lanches"),
                 inCategory("orfao", "Pão órfão", "sumida")};
    products_[2].code = "PQ-77";
    products_[2].description = "com café";
    ComboModel combo;
    combo.id = "combo-cafe";
    combo.name = "Café da manhã";
    combos_ = {combo};
  }

  std::vector<std::string> listed(std::optional<std::string> category, std::string search) {
    return idsOf(filterCatalogProducts(products_, category, search, index_));
  }

  std::vector<std::shared_ptr<CategoryModel>> categories_;
  std::vector<ProductModel> products_;
  std::vector<ComboModel> combos_;
  CatalogSearchIndex index_;
};

TEST_F(CatalogListingTest, SearchIgnoresAccentsAndCaseInNamesAndCodesOnly) {
  EXPECT_EQ(listed(std::nullopt, "cafe"), std::vector<std::string>{"cafe"})
      << "the description \"com café\" is not searched";
  EXPECT_EQ(listed(std::nullopt, "MAÇA"), std::vector<std::string>{"suco"});
  EXPECT_EQ(listed(std::nullopt, "pq-7"), std::vector<std::string>{"pao"}) << "part of the code";
  EXPECT_EQ(listed(std::nullopt, " expresso"), std::vector<std::string>{"cafe"})
      << "the search text is not trimmed";
  EXPECT_TRUE(listed(std::nullopt, "expresso ").empty());
  EXPECT_EQ(listed("lanches", ""), std::vector<std::string>{"pao"});

  // A product whose menu variations are all gone is not listed at all.
  products_[1].variations = {makeVariation("v", "gv", 500)};
  products_[1].variations[0].restrictedTo = {"combo"};
  EXPECT_TRUE(listed(std::nullopt, "cafe").empty());

  // A record changed under the same id is searched by its new name.
  products_[0].name = "Suco de uva";
  products_[0].updatedAt += std::chrono::seconds(1);
  EXPECT_EQ(listed(std::nullopt, "uva"), std::vector<std::string>{"suco"});
}

TEST_F(CatalogListingTest, SectionsPutCombosFirstThenCategoriesByPosition) {
  const auto sections =
      buildCatalogSections(categories_, filterCatalogProducts(products_, std::nullopt, "", index_),
                           filterCatalogCombos(combos_, std::nullopt, ""));
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0].title, "Combos");
  EXPECT_EQ(sections[0].combos.size(), 1u);
  EXPECT_EQ(sections[1].title, "Lanches");
  EXPECT_EQ(idsOf(sections[1].products), std::vector<std::string>{"pao"})
      << "a product of a category not in the list is never shown";
  EXPECT_EQ(sections[2].title, "Bebidas");
  EXPECT_EQ(idsOf(sections[2].products), (std::vector<std::string>{"cafe", "suco"}));

  EXPECT_TRUE(filterCatalogCombos(combos_, "bebidas", "").empty())
      << "combos only under \"Todos\", whatever the search";
  EXPECT_EQ(filterCatalogCombos(combos_, std::nullopt, "manha").size(), 1u);
  const auto onlyCombos = buildCatalogSections(
      categories_, filterCatalogProducts(products_, std::nullopt, "manhã", index_),
      filterCatalogCombos(combos_, std::nullopt, "manhã"));
  ASSERT_EQ(onlyCombos.size(), 1u) << "combos are listed when no product is";
  EXPECT_TRUE(
      buildCatalogSections({}, filterCatalogProducts(products_, std::nullopt, "", index_), {})
          .empty())
      << "no category: no product";
  EXPECT_EQ(catalogEmptyText("xyz"), "Nenhum produto encontrado para \"xyz\"");
  EXPECT_EQ(catalogEmptyText(""), "Nenhum produto encontrado");
}

TEST(CatalogPickerTest, MatchesLowerCaseNamesWithoutTrimming) {
  std::vector<ProductModel> products = {inCategory("a", "Pizza Calabresa", "c"),
                                        inCategory("b", "Calzone", "c")};
  EXPECT_EQ(idsOf(filterPickerProducts(products, "")), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(idsOf(filterPickerProducts(products, "CAL")), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(idsOf(filterPickerProducts(products, " cal")), std::vector<std::string>{"a"});
}

TEST(CatalogModalityTest, VariationTagNamesWhereItDoesSell) {
  ProductModel pizza = sized({makeVariation("v", "gv", 3000)});
  ProductVariation& v = pizza.variations[0];
  v.availabilities[0].orderTypes = {"table"};
  EXPECT_EQ(variationTagFor(pizza, v, "delivery", kStore), ModalityTag::localOnly);
  EXPECT_EQ(variationTagFor(pizza, v, "table", kStore), std::nullopt);
  v.availabilities[0].orderTypes = {"delivery", "takeout"};
  EXPECT_EQ(variationTagFor(pizza, v, "table", kStore), ModalityTag::offTableOnly);
  v.availabilities[0].orderTypes = {};
  EXPECT_EQ(variationTagFor(pizza, v, "command", kStore), std::nullopt);
}

TEST(CatalogLayoutTest, MeasuresOfTheGridTheCartColumnAndTheBar) {
  const FixedTileGridDelegate grid;
  for (auto [width, columns] : {std::pair{200, 1}, {215, 1}, {416, 2}, {868, 4}, {0, 1}}) {
    EXPECT_EQ(grid.columns(width), columns) << width;
  }
  EXPECT_EQ(grid.height(5, 416), 3 * 280 + 2 * 16);
  EXPECT_EQ(grid.visibleRange(10, 416, 300, 600), (std::pair<std::int64_t, std::int64_t>{2, 6}))
      << "rows 1 and 2 meet the band; row 0 ends above it";
  for (auto [available, width] : {std::pair{1099, 320}, {1100, 380}, {1279, 380}, {1280, 440}}) {
    EXPECT_EQ(cartColumnWidth(available), width) << available;
  }
  EXPECT_TRUE(isWideEditorLayout(900));
  EXPECT_FALSE(isWideEditorLayout(899));
  EXPECT_EQ(cartBarCountText(0), "0 itens");
  EXPECT_EQ(cartBarCountText(1), "1 item");
  EXPECT_EQ(cartBarCountText(2), "2 itens");
}

// Seven cards in three columns:   0 1 2
//                                 3 4 5
//                                 6
TEST(CatalogLayoutTest, KeyboardStepsStayInTheRowAndEndOnTheLastCard) {
  using S = GridStep;
  const struct {
    std::int64_t from;
    S step;
    std::optional<std::int64_t> to;
  } cases[] = {
      {0, S::right, 1},          {2, S::right, std::nullopt},  // the row's end
      {3, S::left, std::nullopt}, {4, S::left, 3},
      {2, S::next, 3},           {3, S::previous, 2},           // Tab runs across rows
      {6, S::next, std::nullopt}, {0, S::previous, std::nullopt},
      {1, S::down, 4},           {4, S::down, 6},               // no card under 4: the last one
      {5, S::down, 6},           {6, S::down, std::nullopt},
      {4, S::up, 1},             {6, S::up, 3},
      {1, S::up, std::nullopt},  {6, S::right, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gridNeighbour(c.from, 7, 3, c.step), c.to)
        << c.from << " step " << static_cast<int>(c.step);
  }
  EXPECT_EQ(gridNeighbour(0, 0, 3, S::next), std::nullopt) << "an empty grid";
  EXPECT_EQ(gridNeighbour(2, 3, 1, S::down), std::nullopt) << "one column, the last card";
  EXPECT_EQ(gridNeighbour(1, 3, 1, S::down), 2);

  // Into the grid from outside: Tab at the first card, Shift+Tab at the
  // last, Down and Up at the column the focus came from.
  EXPECT_EQ(gridEntry(7, 3, 2, S::next), 0);
  EXPECT_EQ(gridEntry(7, 3, 2, S::previous), 6);
  EXPECT_EQ(gridEntry(7, 3, 2, S::down), 2);
  EXPECT_EQ(gridEntry(7, 3, 1, S::up), 6) << "the last row has no card in column 1";
  EXPECT_EQ(gridEntry(7, 3, 0, S::up), 6);
  EXPECT_EQ(gridEntry(2, 3, 2, S::down), 1) << "column beyond the last card";
  EXPECT_EQ(gridEntry(7, 3, 9, S::left), 2) << "from the right: the first row's end";
}

TEST(CurrentOrderItemsTest, UnitsShowTimesWeighedItemsTheirAmount) {
  OrderItem cheese = test::line("queijo", 5990, 500, "KG");
  OrderItem burger = test::line("burger", 2000, 2);
  burger.statusCurrent = "new";
  const auto rows = currentOrderItemRows({cheese, burger});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (CurrentOrderItemRow{"2x Produto burger", true})) << "new lines first";
  EXPECT_EQ(rows[1], (CurrentOrderItemRow{"0,5 kg Produto queijo", false}));
}

}  // namespace
}  // namespace catalog_rules_test
}  // namespace pdv
