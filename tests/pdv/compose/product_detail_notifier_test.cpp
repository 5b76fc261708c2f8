/*
 * Runs the notifier inside a provider container whose catalog, store and tenant are fixed, and
 * checks what it loads and which choices survive. The tests subscribe to the product's provider,
 * make choices through notifier(), and pump the main loop so that suspended reads can move on.
 * Completing a held complement read is what lets a test place choices in the middle of a preload.
 * The catalog's read log then shows the order and the number of reads.
 */
#include "pdv/compose/product_detail_notifier.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "base/providers/providers.h"
#include "core/providers/core_providers.h"
#include "pdv/compose/compose_catalog.h"
#include "tests/pdv/compose/compose_test_support.h"
#include "tests/pdv/compose/fake_compose_catalog.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace product_detail_notifier_test {
namespace {

using test::groupItem;
using test::makeComplement;
using test::makeGroup;
using test::makeProduct;
using test::makeVariation;

using test::FakeComposeCatalog;

class ProductDetailNotifierTest : public ::testing::Test {
 protected:
  ProductDetailNotifierTest()
      : catalog_(std::make_shared<FakeComposeCatalog>()),
        container_(
            {overrideWithValue(composeCatalogProvider, std::shared_ptr<ComposeCatalog>(catalog_)),
             overrideWithValue(activeStoreIdProvider, std::optional<std::string>("store-1")),
             overrideWithValue(sessionTenantIdProvider, std::optional<std::string>("t1"))}) {
    IngredientModel bacon;
    bacon.id = "ing-bacon";
    bacon.name = "Bacon";
    catalog_->ingredients["ing-bacon"] = bacon;
    IngredientModel cheese;
    cheese.id = "ing-cheese";
    cheese.name = "Queijo";
    catalog_->ingredients["ing-cheese"] = cheese;
    CategoryModel category;
    category.id = "cat-1";
    category.name = "Lanches";
    catalog_->categories["cat-1"] = category;
    GridModel grid;
    grid.id = "grid-size";
    grid.name = "Tamanho";
    grid.variations = {{"gv-big", std::nullopt, "Grande", true, 0}};
    catalog_->grids["grid-size"] = grid;

    // The two ingredients sit at different levels: bacon is in a group of the product itself,
    // cheese only in the recipe of the variation. A preload made before a variation is chosen
    // therefore reads bacon alone.
    ProductModel p = makeProduct("burger", 2990);
    p.compositionGroups = {{makeGroup("g", 0, 0, false, {groupItem("ing-bacon", 200)})}};
    ProductVariation v = makeVariation("v-big", "gv-big", 3990);
    v.compositions = {{{"comp", "ing-cheese", std::nullopt, 0, true}}};
    p.variations = {v};
    product_ = std::make_shared<const ProductModel>(p);
  }

  // Reads still waiting would keep their coroutines suspended past the test.
  ~ProductDetailNotifierTest() override {
    // A resumed coroutine may ask for another read, so pumping and completing alternate for
    // several rounds instead of running once.
    for (int round = 0; round < 5; ++round) {
      test::pumpPending();
      for (auto& pending : catalog_->pendingComplements) {
        pending.complete({});
      }
    }
    test::pumpPending();
  }

  // Both accessors pass the same product_ pointer that the tests listen with, so they reach the
  // subscribed state.
  ProductDetailNotifier& notifier() {
    return container_.read(productDetailProvider(product_).notifier());
  }
  const ProductDetailState& state() { return container_.read(productDetailProvider(product_)); }

  // Must stay declared before container_: members are built in declaration order, and the
  // container's overrides copy this pointer.
  std::shared_ptr<FakeComposeCatalog> catalog_;
  ProviderContainer container_;
  std::shared_ptr<const ProductModel> product_;
};

TEST_F(ProductDetailNotifierTest, FirstPreloadNamesGroupItemsAndLateComplementsKeepChoices) {
  ProviderSubscription keep =
      container_.listen(productDetailProvider(product_), [](const ProductDetailState&) {});
  EXPECT_EQ(state().storeId, "store-1");
  // Waits for the complement read to be parked. It comes last in the log, so the ingredient and
  // the category have been requested by then.
  test::pumpUntil([&] { return !catalog_->pendingComplements.empty(); });
  EXPECT_EQ(catalog_->reads, (std::vector<std::string>{"ingredient ing-bacon", "category cat-1",
                                                       "complements t1 cat-1"}));

  // The complement read is still open here. Its result must be merged into the state as it stands
  // on arrival, not into a copy taken when the read began.
  notifier().setQuantity(2);
  notifier().incrementCompositionGroupedItem("g", state().compositionGroups()[0].items[0], 99);
  EXPECT_EQ(state().groupItems("g")->front().name, "Bacon") << "named from the cache";

  // The completer only supplies the value; the pump after it gives the waiting coroutine its turn
  // to update the state.
  catalog_->pendingComplements[0].complete({makeComplement("c", 150)});
  test::pumpPending();
  EXPECT_EQ(state().availableComplements.size(), 1u);
  EXPECT_EQ(state().quantity, 2) << "choices made during the read are kept";
  EXPECT_EQ(notifier().getItemQuantity("g", "ing-bacon"), 1);
}

TEST_F(ProductDetailNotifierTest, PreloadBeforeBuildingNamesTheRecipeAndTheGrid) {
  ProviderSubscription keep =
      container_.listen(productDetailProvider(product_), [](const ProductDetailState&) {});
  test::pumpPending();
  // Choosing the variation brings in cheese, which the first preload did not cover. The preload
  // below has to finish before the line is built, because buildOrderItem returns at once and can
  // only use names already loaded.
  notifier().setVariation(product_->variations[0]);
  EXPECT_TRUE(notifier().isCompositionKept("ing-cheese"));
  test::runToCompletion(notifier().preloadIngredients());
  const OrderItem line = notifier().buildOrderItem();
  EXPECT_EQ(line.product.gridName, "Tamanho");
  EXPECT_EQ(line.product.gridVariationName, "Grande");
  EXPECT_EQ(line.product.categoryName, "Lanches");
  ASSERT_TRUE(line.compositions);
  EXPECT_EQ(line.compositions->front().ingredientName, "Queijo");
  // The variation's 3990 replaces the product's 2990; the quantity is still 1 and no add-on is
  // chosen.
  EXPECT_EQ(line.subTotalCents, 3990);
  EXPECT_EQ(std::count(catalog_->reads.begin(), catalog_->reads.end(), "category cat-1"), 1)
      << "the category is read once";
}

TEST_F(ProductDetailNotifierTest, ClosingTheConfiguratorForgetsEveryChoice) {
  {
    // The inner scope ends the only subscription, and the pumps after it let the container drop
    // the unused state. Listening again then starts from a new state with quantity 1.
    ProviderSubscription keep =
        container_.listen(productDetailProvider(product_), [](const ProductDetailState&) {});
    notifier().setQuantity(5);
    EXPECT_EQ(state().quantity, 5);
  }
  test::pumpPending();
  test::pumpPending();
  ProviderSubscription again =
      container_.listen(productDetailProvider(product_), [](const ProductDetailState&) {});
  EXPECT_EQ(state().quantity, 1);
}

}  // namespace
}  // namespace product_detail_notifier_test
}  // namespace pdv
