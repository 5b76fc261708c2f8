/*
 * Drives the repository providers over in-memory stores: a test writes straight into the registry,
 * announces the resource on the change bus, pumps the main loop and compares what its listeners
 * received. That order matters, because a written product stays unseen by the live list until a
 * relevant event arrives. Other tests switch the active store through a small notifier, or read
 * the queue service with no binding at all.
 */
#include "core/providers/repository_providers.h"

#include <gtest/gtest.h>

#include "core/data/store_registry.h"
#include "core/exceptions/state_error.h"
#include "core/models/catalog/product_model.h"
#include "core/models/store/store_model.h"
#include "core/providers/core_providers.h"
#include "core/repositories/order_repository.h"
#include "core/repositories/store_repository.h"
#include "core/sync/queue/file_sync_queue_service.h"
#include "tests/core/current_campaign.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace repository_providers_test {
namespace {

using namespace std::chrono_literals;

// Updates reach the listeners through the main loop, so results may be compared only after this.
// If the loop does not become idle the expectation fails, but the test carries on.
void settle() {
  EXPECT_TRUE(test::pumpUntilIdle());
}

TEST(RepositoryProvidersTest, LiveListsReReadOnlyOnTheirOwnResources) {
  ProviderContainer container({
      overrideWithValue(sessionTenantIdProvider, std::optional<std::string>("t")),
      overrideWithValue(activeStoreIdProvider, std::optional<std::string>("A")),
      overrideWithValue(
          syncQueueServiceProvider,
          std::shared_ptr<SyncQueueService>(std::make_shared<test::FakeSyncQueueService>())),
  });
  auto registry = container.read(storeRegistryProvider);
  auto bus = container.read(dataChangeNotifierProvider);
  int productLists = 0;
  std::size_t lastSize = 0;
  auto products = container.listen(productsStreamProvider, [&](const auto& value) {
    // Only states that carry a value are counted, so productLists is the number of lists delivered
    // and ignores loading states.
    if (value.hasValue()) {
      ++productLists;
      lastSize = value.value().size();
    }
  });
  settle();
  EXPECT_EQ(productLists, 1);
  EXPECT_EQ(lastSize, 0u);

  ProductModel p;
  p.id = "p";
  p.tenantId = "t";
  registry->products.upsert(p);
  // The product is already stored, yet an event for payments must not cause a new read: the count
  // stays at 1 until the products event raises it to 2.
  bus->notify(ResourceType::payments);
  settle();
  EXPECT_EQ(productLists, 1);
  bus->notify(ResourceType::products);
  settle();
  EXPECT_EQ(productLists, 2);
  EXPECT_EQ(lastSize, 1u);
  // The product list also depends on schedule groups, so this event re-reads it although no
  // product changed, and the count goes from 2 to 3.
  bus->notify(ResourceType::scheduleGroups);
  settle();
  EXPECT_EQ(productLists, 3);

  // The order repository shares the app-wide stores.
  EXPECT_EQ(&container.read(orderRepositoryProvider)->store(), &registry->orders);
}

// Extra overrides are appended after the defaults. A test may therefore bind activeStoreIdProvider
// a second time and relies on the later binding taking effect.
ProviderContainer sessionContainer(std::vector<Override> extra = {}) {
  std::vector<Override> overrides{
      overrideWithValue(sessionTenantIdProvider, std::optional<std::string>("t")),
      overrideWithValue(activeStoreIdProvider, std::optional<std::string>("A")),
  };
  for (Override& o : extra) {
    overrides.push_back(std::move(o));
  }
  return ProviderContainer(std::move(overrides));
}

ProductModel productIn(std::string id, std::string categoryId) {
  ProductModel p;
  p.id = std::move(id);
  p.tenantId = "t";
  p.categoryId = std::move(categoryId);
  return p;
}

CampaignItem campaignItem(std::optional<std::string> productId,
                          std::optional<std::string> categoryId, std::int64_t bps) {
  CampaignItem item;
  // The id and the kind are computed before the optionals are moved from, since the strings have
  // unspecified contents afterwards. Product p1 gives "i-p1" and category c2 gives "i-c2"; with
  // both set, the kind would be "product".
  item.id = "i-" + productId.value_or("") + categoryId.value_or("");
  item.kind = productId ? "product" : "category";
  item.productId = std::move(productId);
  item.categoryId = std::move(categoryId);
  item.discountBps = bps;
  return item;
}

TEST(RepositoryProvidersTest, CampaignDiscountsFollowTheCampaignAndProductLists) {
  ProviderContainer container = sessionContainer();
  auto registry = container.read(storeRegistryProvider);
  auto bus = container.read(dataChangeNotifierProvider);
  registry->products.upsert(productIn("p1", "c1"));
  registry->products.upsert(productIn("p2", "c2"));

  // Seeded with an entry that cannot come from the stores, so the first empty check passes only if
  // the listener really delivered an empty map.
  std::map<std::string, std::int64_t> byProduct{{"stale", 1}};
  auto mapListener = container.listen(
      campaignDiscountByProductProvider, [&](const auto&, const auto& now) { byProduct = now; },
      true);
  struct Case {
    ProductCampaignKey key;
    std::optional<std::int64_t> withCampaign;
  };
  const std::vector<Case> cases{
      {{"p1", std::nullopt}, 1000},  // product item, no category needed
      {{"p1", "c2"}, 1000},          // the larger rate inside one campaign
      {{"p2", "c2"}, 500},           // category item
      {{"p2", std::nullopt}, std::nullopt},
      {{"p3", "c3"}, std::nullopt},
  };
  // -1 serves the same purpose as the stale entry: a listener that never ran is told apart from
  // one that delivered nullopt.
  std::vector<std::optional<std::int64_t>> bps(cases.size(), -1);
  std::vector<ProviderSubscription> bpsListeners;
  // Each callback keeps its own copy of i but refers to the shared bps vector, which is sized
  // beforehand so that each index is valid.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    bpsListeners.push_back(container.listen(
        productCampaignDiscountBpsProvider(cases[i].key),
        [&bps, i](const auto&, const auto& now) { bps[i] = now; }, true));
  }
  settle();
  EXPECT_TRUE(byProduct.empty()) << "no campaigns yet";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(bps[i], std::nullopt) << i;
  }

  // The key p1 with c2 matches both items and gets 1000, the larger rate. The key p2 without a
  // category gets nothing, although the stored p2 belongs to c2: the keyed lookup uses only the
  // category in its key.
  registry->campaigns.upsert(test::currentCampaign(
      "t", "A", std::nullopt,
      {campaignItem("p1", std::nullopt, 1000), campaignItem(std::nullopt, "c2", 500)}));
  bus->notify(ResourceType::campaigns);
  settle();
  // Unlike the keyed lookup, the map takes categories from the stored products: p2 lies in c2 and
  // gets 500, while p1 lies in c1 and gets 1000 from its own item alone.
  EXPECT_EQ(byProduct, (std::map<std::string, std::int64_t>{{"p1", 1000}, {"p2", 500}}));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(bps[i], cases[i].withCampaign) << i;
  }

  // A product arriving later is priced without a campaign change.
  registry->products.upsert(productIn("p4", "c2"));
  bus->notify(ResourceType::products);
  settle();
  EXPECT_EQ(byProduct.count("p4"), 1u);

  registry->campaigns.removeByIds({"camp"});
  bus->notify(ResourceType::campaigns);
  settle();
  EXPECT_TRUE(byProduct.empty());
  EXPECT_EQ(bps[0], std::nullopt);
}

// Makes setState reachable from a test, so the active store can change while the container is
// running. It starts at "A", the same id as the default session.
class TestStoreId : public Notifier<std::optional<std::string>> {
 public:
  void set(std::optional<std::string> id) { setState(std::move(id)); }

 protected:
  std::optional<std::string> build(Ref&) override { return "A"; }
};
const NotifierProvider<TestStoreId> testStoreId{"testStoreId"};

TEST(RepositoryProvidersTest, ActiveStoreRecordFollowsTheStoreIdAndChangesOfStores) {
  // The override watches testStoreId instead of holding a fixed value, so a set() travels through
  // activeStoreIdProvider into activeStoreConfigProvider.
  ProviderContainer container = sessionContainer(
      {overrideWith(activeStoreIdProvider, [](Ref& ref) { return ref.watch(testStoreId); })});
  auto stores = container.read(storeRepositoryProvider);
  auto bus = container.read(dataChangeNotifierProvider);
  // The outer optional tells whether a value has arrived at all, the inner one whether a store
  // record was found. ASSERT_TRUE on the outer one guards the dereferences that follow.
  std::optional<std::optional<StoreModel>> seen;
  auto listener = container.listen(activeStoreConfigProvider, [&](const auto&, const auto& now) {
    if (now.hasValue()) {
      seen = now.value();
    }
  });
  settle();
  ASSERT_TRUE(seen);
  EXPECT_FALSE(*seen) << "store A is not held locally yet";

  auto storeNamed = [](std::string id, std::string name) {
    auto s = std::make_shared<StoreModel>();
    s->id = std::move(id);
    s->name = std::move(name);
    return s;
  };
  stores->saveAllFromSyncWithUpsert({storeNamed("A", "Centro"), storeNamed("B", "Praia")});
  bus->notify(ResourceType::stores);
  settle();
  ASSERT_TRUE(*seen);
  EXPECT_EQ((*seen)->name, "Centro");

  // Store B was saved together with A, so the changed id alone must bring its record, with no
  // event on the bus.
  container.read(testStoreId.notifier()).set("B");
  settle();
  ASSERT_TRUE(*seen);
  EXPECT_EQ((*seen)->name, "Praia");

  // Having no store is delivered as an empty value. An error state would be skipped by the
  // listener and leave "Praia" in place.
  container.read(testStoreId.notifier()).set(std::nullopt);
  settle();
  EXPECT_FALSE(*seen);
}

TEST(RepositoryProvidersTest, UnboundQueueServiceIsTheFileBackedOne) {
  ProviderContainer container;
  auto queue = container.read(syncQueueServiceProvider);
  // The pointer cast yields null for an unrelated implementation, so this pins the default binding
  // to the concrete type.
  EXPECT_NE(std::dynamic_pointer_cast<FileSyncQueueService>(queue), nullptr);
  // Without a signed-in tenant every question fails instead of guessing one.
  EXPECT_THROW(test::runToCompletion(queue->getPendingCount()), StateError);
}

}  // namespace
}  // namespace repository_providers_test
}  // namespace pdv
