#include <gtest/gtest.h>

#include "core/sync/sync_providers.h"
#include "pdv/bindings/pdv_app_overrides.h"
#include "pdv/compose/compose_catalog.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/store_status/store_status_command.h"

namespace pdv {
namespace app_overrides_test {
namespace {

TEST(PdvAppOverridesTest, SyncPullsEveryResourceButKitchenTicketsInOrder) {
  ProviderContainer container(pdvAppOverrides());
  const SyncAppConfig config = container.read(syncAppConfigProvider);
  ASSERT_FALSE(config.resources.empty());
  EXPECT_EQ(config.resources.front(), ResourceType::tenants);
  for (std::size_t i = 1; i < config.resources.size(); ++i) {
    EXPECT_LT(config.resources[i - 1].syncOrder(), config.resources[i].syncOrder());
  }
  EXPECT_EQ(std::count(config.resources.begin(), config.resources.end(),
                       ResourceType(ResourceType::kitchenTickets)),
            0);
  EXPECT_EQ(config.resources.size(), ResourceType::pullableInOrder().size() - 1);
}

TEST(PdvAppOverridesTest, TheDataSeamsAreBound) {
  ProviderContainer container(pdvAppOverrides());
  EXPECT_NE(container.read(composeCatalogProvider), nullptr);
  EXPECT_NE(container.read(storeStatusRecordSinkProvider), nullptr);
  EXPECT_NO_THROW(container.read(orderAlertAcknowledgerProvider)("o1"));
}

}  // namespace
}  // namespace app_overrides_test
}  // namespace pdv
