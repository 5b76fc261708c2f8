#include "core/providers/repository_providers.h"

#include <gtest/gtest.h>

#include "core/exceptions/state_error.h"
#include "core/providers/core_providers.h"
#include "core/sync/queue/file_sync_queue_service.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace {

using namespace std::chrono_literals;

void settle() {
  test::pumpUntil([] { return false; }, 30ms);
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
  bus->notify(ResourceType::payments);
  settle();
  EXPECT_EQ(productLists, 1);
  bus->notify(ResourceType::products);
  settle();
  EXPECT_EQ(productLists, 2);
  EXPECT_EQ(lastSize, 1u);
  bus->notify(ResourceType::scheduleGroups);
  settle();
  EXPECT_EQ(productLists, 3);

  // The order repository shares the app-wide stores.
  EXPECT_EQ(&container.read(orderRepositoryProvider)->store(), &registry->orders);
}

TEST(RepositoryProvidersTest, UnboundQueueServiceIsTheFileBackedOne) {
  ProviderContainer container;
  auto queue = container.read(syncQueueServiceProvider);
  EXPECT_NE(std::dynamic_pointer_cast<FileSyncQueueService>(queue), nullptr);
  // Without a signed-in tenant every question fails instead of guessing one.
  EXPECT_THROW(test::runToCompletion(queue->getPendingCount()), StateError);
}

}  // namespace
}  // namespace pdv
