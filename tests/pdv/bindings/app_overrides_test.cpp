/*
 * Builds provider containers from the application's own override lists and checks what comes out
 * of them. The first tests take the full list and look at the sync configuration and at whether
 * the seams and ports are bound; the last takes the workflow ports alone and supplies the user and
 * store itself.
 */
#include <gtest/gtest.h>

#include "core/exceptions/state_error.h"
#include "core/providers/core_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/bindings/pdv_app_overrides.h"
#include "pdv/bindings/workflow_port_bindings.h"
#include "pdv/compose/compose_catalog.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/session/session_providers.h"
#include "pdv/store_status/store_status_command.h"
#include "pdv/workflow/ports/cash_register_port.h"
#include "pdv/workflow/ports/fiscal_port.h"
#include "pdv/workflow/ports/inbox_port.h"
#include "pdv/workflow/ports/navigation_port.h"
#include "pdv/workflow/ports/operator_session_port.h"
#include "pdv/workflow/ports/order_status_port.h"
#include "pdv/workflow/ports/print_port.h"

namespace pdv {
namespace app_overrides_test {
namespace {

TEST(PdvAppOverridesTest, SyncPullsEveryResourceButKitchenTicketsInOrder) {
  ProviderContainer container(pdvAppOverrides());
  const SyncAppConfig config = container.read(syncAppConfigProvider);
  // Must stop the test here, since front() on an empty list is undefined.
  ASSERT_FALSE(config.resources.empty());
  EXPECT_EQ(config.resources.front(), ResourceType::tenants);
  for (std::size_t i = 1; i < config.resources.size(); ++i) {
    // The strict comparison rules out duplicates as well as wrong order. Together with the zero
    // count and the size one below the pullable list, it leaves kitchen tickets as the resource
    // left out.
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
  // The provider yields a function, which is called here with an id that never alerted; this must
  // not throw.
  EXPECT_NO_THROW(container.read(orderAlertAcknowledgerProvider)("o1"));
}

TEST(PdvAppOverridesTest, TheWorkflowsSessionAndNavigationPortsAreBound) {
  ProviderContainer container(pdvAppOverrides());
  EXPECT_NE(container.read(operatorSessionPortProvider), nullptr);
  EXPECT_NE(container.read(navigationPortProvider), nullptr);
  EXPECT_NE(container.read(inboxPortProvider), nullptr);
  EXPECT_NE(container.read(printPortProvider), nullptr);
  EXPECT_NE(container.read(orderStatusPortProvider), nullptr);
  EXPECT_NE(container.read(cashRegisterPortProvider), nullptr);
  EXPECT_NE(container.read(fiscalPortProvider), nullptr);
}

TEST(PdvAppOverridesTest, TheOperatorIsTheSignedInUserAtTheActiveStore) {
  AuthUser ana;
  ana.id = "u-1";
  ana.name = "Ana";
  ana.tenant = AuthTenant{.id = "t-1", .name = "Pizzaria", .company = "c-9"};
  // Each row pairs a user and a store with the expected failure text. An empty store id must fail
  // just like a missing one, so a check for presence alone would not pass.
  const struct {
    const char* name;
    std::optional<AuthUser> user;
    std::optional<std::string> store;
    const char* failure;  // nullptr: an identity
  } cases[] = {
      {"nobody signed in", std::nullopt, std::string("s-1"), "Nenhum usuário conectado"},
      {"no store chosen", ana, std::nullopt, "Nenhuma loja selecionada"},
      {"an empty store id", ana, std::string(), "Nenhuma loja selecionada"},
      {"signed in at a store", ana, std::string("s-1"), nullptr},
  };
  for (const auto& c : cases) {
    std::vector<Override> overrides = workflowPortOverrides();
    // Captures the row by reference, which holds because the container lives and dies within one
    // pass of the loop.
    overrides.push_back(overrideWith(currentUserProvider, [&c](Ref&) { return c.user; }));
    overrides.push_back(overrideWith(activeStoreIdProvider, [&c](Ref&) { return c.store; }));
    ProviderContainer container(std::move(overrides));
    std::shared_ptr<OperatorSessionPort> port = container.read(operatorSessionPortProvider);
    // currentUser depends on the user alone: with Ana signed in and no store it has a value,
    // although identity fails.
    EXPECT_EQ(port->currentUser().has_value(), c.user.has_value()) << c.name;
    if (c.failure != nullptr) {
      try {
        port->identity();
        // Reached when identity returns normally. It records a failure without throwing, so the
        // catch below does not hide it.
        ADD_FAILURE() << c.name << ": no failure";
      } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), c.failure) << c.name;
      }
      // Rows that expect a failure have no identity to compare.
      continue;
    }
    const OperatorIdentity who = port->identity();
    EXPECT_EQ(who.userId, "u-1");
    EXPECT_EQ(who.userName, "Ana");
    EXPECT_EQ(who.tenantId, "t-1");
    EXPECT_EQ(who.storeId, "s-1");
    // The company comes from the tenant's record, not from the store.
    EXPECT_EQ(who.companyId, "c-9");
  }
}

}  // namespace
}  // namespace app_overrides_test
}  // namespace pdv
