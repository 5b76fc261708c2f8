/*
 * Runs the data bindings from repository to provider: a test writes a record, a change notice or a
 * clock tick makes the providers read again, and listeners collect what they deliver. Virtual time
 * decides both when ticks fire and which record is newer. Work is posted to the main loop, so
 * tests pump it before they look at results. The cases cover products, campaigns, orders, the
 * active store, combos and dividers.
 */
#include "pdv/bindings/pdv_data_overrides.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/data/store_registry.h"
#include "core/models/catalog/campaign_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/campaign_repository.h"
#include "core/repositories/combo_repository.h"
#include "core/repositories/divider_repository.h"
#include "core/repositories/order_repository.h"
#include "core/repositories/product_repository.h"
#include "core/repositories/store_repository.h"
#include "pdv/compose/catalog_offer_providers.h"
#include "pdv/compose/compose_providers.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/order_changed_remotely_notifier.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/store_status/store_status_command.h"
#include "pdv/store_status/store_status_view.h"
#include "tests/core/current_campaign.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/pdv/compose/compose_test_support.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace pdv_data_overrides_test {
namespace {

using std::chrono::seconds;
using test::makeProduct;
using test::makeVariation;
using test::priceRow;

// 2026-12-14T15:00:00Z
constexpr std::chrono::sys_seconds kStart{seconds{1797260400}};

// The application's data bindings over real repositories and stores, inside
// a session of tenant "t1" at "store-1", on virtual time.
class DataBindingsTest : public ::testing::Test {
 protected:
  // Runs after the container is gone, so what it posted to the loop is
  // released.
  struct PumpOnExit {
    // Members are destroyed in reverse order of declaration, so this object has to stay the first
    // member for its pump to come last.
    ~PumpOnExit() { test::pumpPending(); }
  } pumpOnExit_;
  // Stands before the container, so it exists when the first store is opened and goes away after
  // the container does.
  test::TempHome home_;
  // Must precede container_, whose initialiser calls overrides(), which copies this pointer into
  // the scheduler and the clock.
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>(kStart);
  // overrides() runs here while the fixture is still being built. It may use time_, but not
  // registry_ or bus_, which are read from this container afterwards.
  ProviderContainer container_{overrides()};
  std::shared_ptr<StoreRegistry> registry_ = container_.read(storeRegistryProvider);
  std::shared_ptr<DataChangeNotifier> bus_ = container_.read(dataChangeNotifierProvider);

  std::vector<Override> overrides() {
    std::vector<Override> list = pdvDataStoreOverrides();
    // Scheduler and clock share one object, so a timer that fires and the time read in its
    // callback agree.
    list.push_back(overrideWithValue(schedulerProvider, std::shared_ptr<Scheduler>(time_)));
    list.push_back(overrideWithValue(clockProvider, std::shared_ptr<Clock>(time_)));
    list.push_back(overrideWithValue(sessionTenantIdProvider, std::optional<std::string>("t1")));
    list.push_back(overrideWithValue(activeStoreIdProvider, std::optional<std::string>("store-1")));
    list.push_back(overrideWithValue(
        syncQueueServiceProvider,
        std::shared_ptr<SyncQueueService>(std::make_shared<test::FakeSyncQueueService>())));
    return list;
  }

  // What the sync engine does with a pulled row: newer-wins upsert, then
  // the change notice.
  template <class Repository, class T>
  void pull(const std::shared_ptr<Repository>& repository, T record, ResourceType resource) {
    // The stamp comes from virtual time, which stands still between advances. Tests that pull the
    // same id again therefore move the time first; otherwise both versions would carry the same
    // stamp and the second would not be newer.
    record.updatedAt = std::chrono::floor<std::chrono::microseconds>(time_->nowUtc());
    repository->saveAllFromSyncWithUpsert({std::make_shared<T>(std::move(record))});
    // The save comes before the notice, so providers that read again find the new record.
    bus_->notify(resource);
    test::pumpPending();
  }

  void advance(seconds d) {
    time_->advance(d);
    test::pumpPending();
  }
};

// Keeps the order of the records, so comparing the result with a list also checks their order.
std::vector<std::string> idsOf(const auto& records) {
  std::vector<std::string> ids;
  for (const auto& r : records) {
    ids.push_back(r.id);
  }
  return ids;
}

TEST_F(DataBindingsTest, StoreClockTicksReReadTheProductList) {
  std::vector<std::vector<std::string>> lists;
  auto listener = container_.listen(orderProductsProvider,
                                    [&](const AsyncValue<std::vector<ProductModel>>& value) {
                                      if (value.hasValue()) {
                                        lists.push_back(idsOf(value.value()));
                                      }
                                    });
  // The first value arrives through the loop. Asserting exactly one list here gives the later
  // counts a fixed start.
  test::pumpPending();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_TRUE(lists.back().empty());

  // Stored without a change notice: only the clock makes the list re-read.
  registry_->products.upsert(makeProduct("burger", 2000));
  EXPECT_EQ(time_->pendingTimers(), 1u) << "the list keeps the store clock running";
  // The tick comes at 60 s: at 59 s there is still one list, one second later the second one with
  // the burger, and at 120 s a third.
  advance(seconds(59));
  EXPECT_EQ(lists.size(), 1u);
  advance(seconds(1));
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists.back(), std::vector<std::string>{"burger"});
  advance(seconds(60));
  // The third list arrives although no product changed, so the tick itself causes the reading.
  EXPECT_EQ(lists.size(), 3u);
}

TEST_F(DataBindingsTest, CampaignListAndRatesFollowTheCampaignRepository) {
  // Stored directly and without a notice, which is enough because nothing has read the products
  // yet.
  registry_->products.upsert(makeProduct("burger", 2000));
  std::optional<std::size_t> campaigns;
  auto listener = container_.listen(orderCampaignsProvider,
                                    [&](const AsyncValue<std::vector<CampaignModel>>& value) {
                                      if (value.hasValue()) {
                                        campaigns = value.value().size();
                                      }
                                    });
  // The callback is empty because the value is read from the container at the end; the listener
  // keeps the rates in use while the campaign arrives.
  auto rates = container_.listen(campaignDiscountByProductProvider, [](const auto&) {});
  test::pumpPending();
  // The optional starts without a value, so equality with 0 proves that an empty list was
  // delivered, not merely that nothing happened.
  EXPECT_EQ(campaigns, 0u);

  const CampaignModel campaign = test::currentCampaign("t1", "store-1", 1000);
  pull(container_.read(campaignRepositoryProvider), campaign, ResourceType::campaigns);
  EXPECT_EQ(campaigns, 1u);
  // The 1000 given to the campaign comes back under the burger's id, so the rates combine the
  // campaign with the products held.
  EXPECT_EQ(container_.read(campaignDiscountByProductProvider),
            (std::map<std::string, std::int64_t>{{"burger", 1000}}));
}

TEST_F(DataBindingsTest, OrderWorkflowStoreReadsCopiesAndSeesPulledChanges) {
  auto orders = container_.read(orderRepositoryProvider);
  OrderModel stored = DraftOrderNotifier::createEmptyOrder();
  stored.id = "o1";
  stored.tenantId = "t1";
  stored.storeId = "store-1";
  stored.statusCurrent = "open";
  pull(orders, stored, ResourceType::orders);

  std::shared_ptr<OrderWorkflowStore> store = container_.read(orderWorkflowStoreProvider);
  std::optional<OrderModel> read = test::runToCompletion(store->orderById("o1"));
  ASSERT_TRUE(read);
  // Changes the result of orderById, then looks at the repository's record. If the two shared an
  // object, an unsaved draft would leak into stored data.
  read->observation = "edited in the draft only";
  EXPECT_FALSE(orders->getById("o1")->observation) << "the draft holds a copy";
  // An unknown id gives an empty optional, not an error.
  EXPECT_FALSE(test::runToCompletion(store->orderById("nope")));

  // The tab edits the order; another terminal then changes it.
  container_.read(orderTabProvider("o1").notifier()).loadOrderForEditing(*orders->getById("o1"));
  // Listened to before the remote change, with the tab's own loading already done. The flag must
  // start false, so loading an order does not count as a change from elsewhere.
  auto flag = container_.listen(orderChangedRemotelyProvider("o1"), [](bool) {});
  test::pumpPending();
  EXPECT_FALSE(container_.read(orderChangedRemotelyProvider("o1")));
  // Makes the next pull 5 s newer than the version the tab loaded, so the upsert accepts it.
  time_->advance(seconds(5));
  // Works on a copy: editing the repository's own record would change it before the pull and
  // bypass the comparison.
  OrderModel elsewhere = orders->getById("o1")->copy();
  elsewhere.observation = "sem cebola";
  pull(orders, elsewhere, ResourceType::orders);
  EXPECT_TRUE(container_.read(orderChangedRemotelyProvider("o1")));
}

TEST_F(DataBindingsTest, ActiveStoreRecordFeedsTheStatusViewAndTheCommandWritesBack) {
  auto stores = container_.read(storeRepositoryProvider);
  std::optional<StoreStatusView> view;
  auto listener = container_.listen(
      storeStatusViewProvider, [&](const std::optional<StoreStatusView>& value) { view = value; },
      true);
  test::pumpPending();
  EXPECT_FALSE(view) << "the store is not held locally yet";
  EXPECT_FALSE(container_.read(orderActiveStoreProvider));

  StoreModel record;
  // Must equal the active store id set in the fixture, since the view and the active store
  // provider look for that store.
  record.id = "store-1";
  record.name = "Centro";
  record.tz = "America/Sao_Paulo";
  pull(stores, record, ResourceType::stores);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->store.name, "Centro");
  ASSERT_TRUE(container_.read(orderActiveStoreProvider));
  EXPECT_EQ(container_.read(orderActiveStoreProvider)->name, "Centro");

  // The server's answer to a status change: newer replaces, older is kept out.
  std::shared_ptr<StoreStatusRecordSink> sink = container_.read(storeStatusRecordSinkProvider);
  struct Case {
    seconds age;
    const char* name;
    const char* shown;
  };
  // The older answer goes first and must leave "Centro" in place; the newer one then shows "Novo".
  // In the reverse order, the rejected case would have to be checked against a different name.
  for (const Case& c : {Case{seconds(-10), "Velho", "Centro"}, Case{seconds(10), "Novo", "Novo"}}) {
    StoreModel answer = record;
    answer.name = c.name;
    // The age is relative to the stored stamp, read anew on each pass. As the first answer is
    // refused, both cases are measured from the same stamp: 10 s before it and 10 s after it.
    answer.updatedAt = stores->getById("store-1")->updatedAt + c.age;
    // The test sends no change notice itself, unlike pull, so the view can only follow if storing
    // through the sink leads to one.
    test::runToCompletion(sink->storeFromServer(answer));
    test::pumpPending();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->store.name, c.shown) << c.name;
  }
}

// A combo whose one required slot offers the burger.
ComboModel burgerCombo() {
  ComboModel combo;
  combo.id = "combo";
  combo.tenantId = "t1";
  combo.isActive = true;
  ComboAvailability row;
  row.id = "row";
  // The same store as the fixture's session, so the combo has an active price there and its offer
  // depends on the burger alone.
  row.storeId = "store-1";
  row.priceCents = 3000;
  row.isActive = true;
  combo.availabilities = {row};
  ComboItem slot;
  slot.id = "main";
  slot.isActive = true;
  // At least one choice is needed, so when the burger, its sole option, is unavailable the slot
  // cannot be filled and the combo drops out.
  slot.minValue = 1;
  ComboItemOption option;
  option.id = "o";
  option.productId = "burger";
  slot.options = {option};
  combo.items = {slot};
  return combo;
}

TEST_F(DataBindingsTest, OfferedCombosFollowTheAvailabilityOfTheirProducts) {
  auto products = container_.read(productRepositoryProvider);
  std::optional<std::vector<std::string>> offered;
  auto listener = container_.listen(
      offerableCombosProvider,
      [&](const AsyncValue<std::vector<ComboModel>>& value) {
        if (value.hasValue()) {
          offered = idsOf(value.value());
        }
      },
      true);
  pull(container_.read(comboRepositoryProvider), burgerCombo(), ResourceType::combos);
  // Separates a delivered empty list from no delivery, and makes it valid to dereference offered
  // from here on.
  ASSERT_TRUE(offered);
  EXPECT_TRUE(offered->empty()) << "the burger is not in the store's list";

  ProductModel burger = makeProduct("burger", 2000);
  burger.tenantId = "t1";
  burger.availabilities = {priceRow(2000, "store-1")};
  struct Step {
    bool rowActive;
    std::vector<std::string> expected;
  };
  // Goes from on to off and on again, so both losing and regaining the product must reach the
  // combo list without any change to the combo.
  for (const Step& step : {Step{true, {"combo"}}, Step{false, {}}, Step{true, {"combo"}}}) {
    time_->advance(seconds(1));
    // pull takes its record by value, so this local burger can be changed and sent again without
    // touching the stored one.
    burger.availabilities[0].isActive = step.rowActive;
    pull(products, burger, ResourceType::products);
    EXPECT_EQ(*offered, step.expected) << "row active: " << step.rowActive;
  }

  // The last step left the burger active, so the empty list below can only come from the combo's
  // own flag.
  ComboModel retired = burgerCombo();
  retired.isActive = false;
  time_->advance(seconds(1));
  pull(container_.read(comboRepositoryProvider), retired, ResourceType::combos);
  EXPECT_TRUE(offered->empty());
}

TEST_F(DataBindingsTest, DividersAndFlavoursComeFromTheRepositories) {
  // The order editor keeps the store's product list listened.
  auto productList = container_.listen(orderProductsProvider, [](const auto&) {});
  std::optional<std::vector<std::string>> dividers;
  auto listener = container_.listen(compatibleDividersProvider("pizza"),
                                    [&](const AsyncValue<std::vector<DividerModel>>& value) {
                                      if (value.hasValue()) {
                                        dividers = idsOf(value.value());
                                      }
                                    });
  test::pumpPending();
  ASSERT_TRUE(dividers);
  EXPECT_TRUE(dividers->empty()) << "the pizza is not held yet";

  ProductModel pizza = makeProduct("pizza", 0);
  pizza.availabilities = {priceRow(0, "store-1")};
  ProductVariation big = makeVariation("v-big", "gv-big", 5000);
  // Set on the big variation and not on the small one. Its "gv-big" is the id the divider item
  // refers to below.
  big.canDivide = true;
  big.availabilities = {priceRow(5000, "store-1")};
  pizza.variations = {big, makeVariation("v-small", "gv-small", 3000)};
  pull(container_.read(productRepositoryProvider), pizza, ResourceType::products);
  // The pizza is now held and can be divided, but no divider exists yet, so the list is still
  // empty.
  EXPECT_TRUE(dividers->empty());

  DividerModel halves;
  halves.id = "halves";
  halves.tenantId = "t1";
  DividerItem item;
  item.id = "big";
  item.gridId = "grid-size";
  item.variationId = "gv-big";
  item.quantity = 2;
  halves.items = {item};
  // Differs from the first divider in id and tenant alone. Its absence from the result is
  // therefore due to the tenant "t2", not to a variation that fails to match.
  DividerModel otherTenant = halves;
  otherTenant.id = "foreign";
  otherTenant.tenantId = "t2";
  pull(container_.read(dividerRepositoryProvider), halves, ResourceType::dividers);
  pull(container_.read(dividerRepositoryProvider), otherTenant, ResourceType::dividers);
  EXPECT_EQ(*dividers, std::vector<std::string>{"halves"});

  // The flavours of an item, through the configurators' catalog.
  const std::vector<ProductModel> flavours = test::runToCompletion(
      container_.read(compatibleDividerProductsProvider(DividerItemKey{"halves", "big"}).future()));
  // The key names the divider "halves" and its item "big". That item points to "gv-big", which the
  // pizza's big variation carries, so the pizza is the one flavour found.
  EXPECT_EQ(idsOf(flavours), std::vector<std::string>{"pizza"});
}

}  // namespace
}  // namespace pdv_data_overrides_test
}  // namespace pdv
