/*
 * Reads the compose providers through a ProviderContainer whose catalog, product list, store and
 * tenant are overridden with fixed values. The fixture fills one fake catalog and one product
 * list; a test may add records to that catalog, then builds a container and pumps each provider's
 * future until it completes. The cases cover which products a combo slot offers, what a slot
 * yields while the product list has no data, and how divider flavours and unit products are found.
 */
#include "pdv/compose/compose_providers.h"

#include <gtest/gtest.h>

#include "core/providers/core_providers.h"
#include "pdv/order/order_workflow_store.h"
#include "tests/pdv/compose/compose_test_support.h"
#include "tests/pdv/compose/fake_compose_catalog.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace compose_providers_test {
namespace {

using test::makeProduct;
using test::makeVariation;

class ComposeProvidersTest : public ::testing::Test {
 protected:
  ComposeProvidersTest() : catalog_(std::make_shared<test::FakeComposeCatalog>()) {
    catalog_->holdComplements = false;

    ProductModel burger = makeProduct("burger", 2000);
    burger.complementEnable = true;
    ProductModel soda = makeProduct("soda", 700);
    // The complements registered below belong to cat-1, the category makeProduct assigns, so
    // moving soda elsewhere leaves it with nothing to configure.
    soda.categoryId = "cat-drinks";
    ProductModel late = makeProduct("late", 900);
    // Index 0 exists because makeProduct adds one price row; "night" is listed as a closed group
    // below.
    late.availabilities[0].scheduleGroupId = "night";
    ProductModel pizza = makeProduct("pizza", 0);
    // Pizza shares cat-1 with burger, so without this switch the sauce would apply to it too and
    // it could not be a simple choice.
    pizza.complementEnable = false;
    pizza.variations = {makeVariation("v-big", "gv-big", 5000),
                        makeVariation("v-small", "gv-small", 3000)};
    products_ = {burger, soda, late, pizza};

    ComboModel combo;
    combo.id = "combo-1";
    combo.isActive = true;
    ComboItem slot;
    slot.id = "slot-1";
    slot.isActive = true;
    // The last id is a variation of pizza, not a product, so this option covers the case where a
    // slot names a single size.
    for (const char* id : {"burger", "soda", "late", "v-big"}) {
      ComboItemOption o;
      o.id = std::string("o-") + id;
      o.productId = id;
      slot.options.push_back(o);
    }
    combo.items = {slot};
    catalog_->combos["combo-1"] = combo;
    catalog_->closedGroups = {"night"};
    catalog_->complements["cat-1"] = {test::makeComplement("sauce", 100)};
  }

  ProviderContainer makeContainer(bool productsLoaded) {
    // A default AsyncValue carries no data, which stands for a list still loading.
    const AsyncValue<std::vector<ProductModel>> list =
        productsLoaded ? AsyncValue<std::vector<ProductModel>>::data(products_)
                       : AsyncValue<std::vector<ProductModel>>();
    // The container gets the fixture's own catalog pointer, so records a test adds to catalog_ are
    // visible to the providers. The store id must match the one priceRow uses by default.
    return ProviderContainer(
        {overrideWithValue(composeCatalogProvider, std::shared_ptr<ComposeCatalog>(catalog_)),
         overrideWithValue(orderProductsProvider, list),
         overrideWithValue(activeStoreIdProvider, std::optional<std::string>("store-1")),
         overrideWithValue(sessionTenantIdProvider, std::optional<std::string>("t1"))});
  }

  std::shared_ptr<test::FakeComposeCatalog> catalog_;
  std::vector<ProductModel> products_;
};

TEST_F(ComposeProvidersTest, SlotOptionsSayWhichProductsNeedTheConfigurator) {
  ProviderContainer container = makeContainer(true);
  const ComboSlotKey key{"combo-1", "slot-1"};
  const std::vector<ComboOption> options =
      test::runToCompletion(container.read(comboGroupOptionsProvider(key).future()));
  ASSERT_EQ(options.size(), 3u) << "the product of a closed schedule group is left out";
  EXPECT_EQ(options[0].product.id, "burger");
  EXPECT_FALSE(options[0].simpleChoice) << "its category has complements";
  EXPECT_EQ(options[1].product.id, "soda");
  ASSERT_TRUE(options[1].simpleChoice);
  EXPECT_EQ(options[2].product.id, "pizza");
  // The variation id was resolved to its parent product and kept as a restriction: v-small is not
  // allowed here.
  EXPECT_EQ(options[2].allowedVariationIds, std::vector<std::string>{"v-big"});
  ASSERT_TRUE(options[2].simpleChoice);
  // Pizza has two sizes, but the slot leaves one, so the choice is settled without asking.
  EXPECT_EQ(options[2].simpleChoice->variationId, "v-big");

  // A slot id the combo does not have completes with an empty list, not with an error.
  const auto unknown = test::runToCompletion(
      container.read(comboOptionProductsProvider(ComboSlotKey{"combo-1", "nope"}).future()));
  EXPECT_TRUE(unknown.empty());
}

TEST_F(ComposeProvidersTest, NothingIsOfferedBeforeTheProductListLoads) {
  ProviderContainer container = makeContainer(false);
  const auto products = test::runToCompletion(
      container.read(comboOptionProductsProvider(ComboSlotKey{"combo-1", "slot-1"}).future()));
  EXPECT_TRUE(products.empty());
}

TEST_F(ComposeProvidersTest, FlavourProductsAndUnitProducts) {
  DividerModel divider;
  divider.id = "d";
  DividerItem item;
  item.id = "big";
  item.gridId = "grid-size";
  item.variationId = "gv-big";
  divider.items = {item};
  catalog_->dividers["d"] = divider;
  // Index 1 is soda by the order set in the constructor; reordering products_ would store another
  // product under this key.
  catalog_->products["soda"] = products_[1];
  ProviderContainer container = makeContainer(true);
  const auto flavours = test::runToCompletion(
      container.read(compatibleDividerProductsProvider(DividerItemKey{"d", "big"}).future()));
  // Pizza is the one product with a gv-big variation; the others have no variations at all.
  ASSERT_EQ(flavours.size(), 1u);
  EXPECT_EQ(flavours[0].id, "pizza");
  const auto unit =
      test::runToCompletion(container.read(comboUnitProductProvider("soda").future()));
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->id, "soda");
}

}  // namespace
}  // namespace compose_providers_test
}  // namespace pdv
