/*
 * Follows the busy flag while order tabs are opened, filled, emptied and closed. The flag is
 * derived from the lines in the open tabs, and a listener records its changes alongside the direct
 * reads. Each step pumps the main loop before it reads the flag.
 */
#include "pdv/workflow/operation_busy.h"

#include <gtest/gtest.h>

#include "pdv/order/open_orders_notifier.h"
#include "tests/pdv/order/order_test_support.h"

namespace pdv {
namespace operation_busy_test {
namespace {

using test::pumpPending;
using test::pumpUntil;
using test::runToCompletion;

TEST(OperationBusyTest, BusyWhileAnyOpenTabHoldsLines) {
  ProviderContainer unbound;
  EXPECT_FALSE(unbound.read(operationBusyProvider)) << "false until the application binds it";

  ProviderContainer container({
      overrideWithValue(orderWorkflowStoreProvider, std::shared_ptr<OrderWorkflowStore>(
                                                        std::make_shared<test::FakeOrderStore>())),
      overrideWithValue(orderAlertAcknowledgerProvider,
                        OrderAlertAcknowledger([](const std::string&) {})),
      pdvOperationBusyOverride(),
  });
  // Receives changes only: the initial false is not recorded, so the expected list at the end
  // starts with true.
  std::vector<bool> seen;
  ProviderSubscription watching =
      container.listen(operationBusyProvider, [&seen](const bool& busy) { seen.push_back(busy); });
  auto& tabs = container.read(openOrdersProvider.notifier());

  const std::string empty = tabs.openNewTab();
  const std::string filled = tabs.openNewTab();
  pumpPending();
  EXPECT_FALSE(container.read(operationBusyProvider)) << "an empty new order is not a sale";

  container.read(orderTabProvider(filled).notifier()).addCustomizedItem(test::line("p1", 500, 1));
  pumpPending();
  EXPECT_TRUE(container.read(operationBusyProvider));

  // Index 0 is the tab's only line, so removing it leaves the tab open but empty.
  container.read(orderTabProvider(filled).notifier()).removeItem(0);
  pumpPending();
  EXPECT_FALSE(container.read(operationBusyProvider)) << "emptied";

  container.read(orderTabProvider(filled).notifier()).addCustomizedItem(test::line("p1", 500, 1));
  pumpPending();
  EXPECT_TRUE(container.read(operationBusyProvider));
  tabs.closeTab(filled);
  pumpPending();
  EXPECT_FALSE(container.read(operationBusyProvider)) << "closing the tab clears it";
  // One entry per change: filled, emptied, filled again, closed. Opening the two empty tabs adds
  // none.
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
  (void)empty;
}

}  // namespace
}  // namespace operation_busy_test
}  // namespace pdv
