// The order editor's frame without a screen: the tab step machine, how a
// route maps to the open tabs, the chip texts and when closing asks first.
#include <gtest/gtest.h>

#include <chrono>

#include "core/models/json/utc_date_time_converter.h"
#include "core/models/order/status_history_factory.h"
#include "pdv/editor/order_tab_rules.h"
#include "pdv/editor/order_tab_step.h"
#include "tests/pdv/order/order_test_support.h"

namespace pdv {
namespace order_tab_test {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

UtcTime at(const char* text) {
  return UtcDateTimeConverter::fromJson(text);
}

// An empty orderId marks the tab of a new order, which has an id of its own but no saved order
// behind it.
OrderTab tab(std::string id, std::optional<std::string> orderId, std::string label) {
  OrderTab t;
  t.id = std::move(id);
  t.orderId = std::move(orderId);
  t.label = std::move(label);
  return t;
}

TEST(OrderTabStepTest, SetPushesBackPopsResetStartsOver) {
  ProviderContainer container;
  // The notifier is held by the container, so this reference is valid only while the container
  // lives. The provider is keyed by tab id.
  OrderTabStepNotifier& step = container.read(orderTabStepProvider("tab-1").notifier());
  EXPECT_EQ(container.read(orderTabStepProvider("tab-1")), OrderTabStep::catalog);
  // A failed back leaves the step as it was; callers learn from the result that nothing was
  // popped.
  EXPECT_FALSE(step.back()) << "nothing to go back to";
  EXPECT_EQ(step.state(), OrderTabStep::catalog);

  // The same step with the cart request raises the flag and pushes nothing.
  step.set(OrderTabStep::catalog, true);
  EXPECT_TRUE(step.backStack().empty());
  EXPECT_TRUE(step.openCartRequested());

  step.set(OrderTabStep::checkout);
  step.set(OrderTabStep::catalog);
  // Each change pushes the step being left, oldest first: catalog on going to checkout, then
  // checkout on returning to catalog.
  EXPECT_EQ(step.backStack(),
            (std::vector<OrderTabStep>{OrderTabStep::catalog, OrderTabStep::checkout}));
  EXPECT_TRUE(step.back());
  EXPECT_EQ(container.read(orderTabStepProvider("tab-1")), OrderTabStep::checkout);

  // The request raised earlier is still pending: two changes of step without a request and one
  // back did not clear it.
  EXPECT_TRUE(step.consumeOpenCartFlag());
  EXPECT_FALSE(step.consumeOpenCartFlag()) << "reading the request clears it";

  // The step is checkout at this point, so this call both pushes it and raises the flag, leaving
  // reset with both to clear.
  step.set(OrderTabStep::catalog, true);
  step.reset(OrderTabStep::checkout);
  EXPECT_EQ(step.state(), OrderTabStep::checkout);
  EXPECT_TRUE(step.backStack().empty());
  EXPECT_FALSE(step.openCartRequested());

  EXPECT_EQ(container.read(orderTabStepProvider("tab-2")), OrderTabStep::catalog)
      << "each tab has its own step";
}

TEST(OrderTabRulesTest, RequestedRouteMapsToTheOpenTabs) {
  OpenOrdersState open;
  open.tabs = {tab("new-1", std::nullopt, "Novo Pedido"), tab("ord-9", "ord-9", "Pedido #9")};
  open.activeId = "ord-9";
  using A = RouteTabAction;
  struct Case {
    const char* what;
    // The tab id, the order id in the route, and the id of an order handed over with it.
    std::optional<std::string> tab, order, passed;
    A expected;
  };
  // An already open tab is settled first, by its id alone. Otherwise a route without an order
  // opens a new one, an order passed with the matching id seeds the tab, and a missing or
  // different one leaves loading to the editor.
  const Case cases[] = {
      {"no tab requested", std::nullopt, std::nullopt, std::nullopt, A::none},
      {"open and active", "ord-9", "ord-9", "ord-9", A::none},
      {"open, not active: activated, not reloaded", "new-1", std::nullopt, std::nullopt,
       A::activate},
      {"a new order's route", "new-2", std::nullopt, std::nullopt, A::openNew},
      {"an order passed along", "ord-5", "ord-5", "ord-5", A::openSeeded},
      {"no order in hand: the editor loads it", "ord-5", "ord-5", std::nullopt, A::openForOrder},
      {"another order passed along", "ord-5", "ord-5", "ord-6", A::openForOrder},
      // A new order's tab is never given the order of a route that reuses
      // its id.
      {"existing tab of another order", "new-1", "new-1", "new-1", A::activate},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reconcileRequestedRoute(open, c.tab, c.order, c.passed), c.expected) << c.what;
  }
}

TEST(OrderTabRulesTest, ChipTextsNameTheCustomerOrTheTypeAndTheElapsedTime) {
  OrderModel order;
  order.control = "12";
  order.type = "table";
  order.totalPriceCents = 4590;
  order.createdAt = at("2026-12-14T10:00:00Z");
  EXPECT_EQ(tabChipTitle(order, "Pedido #12"), "#12 \u00B7 Mesa");
  // Extra spaces are ignored and only the first word is kept, so this reads "Ana".
  order.customerName = "  Ana   Maria ";
  EXPECT_EQ(tabChipTitle(order, "Pedido #12"), "#12 \u00B7 Ana");
  order.customer = OrderCustomer{};
  order.customer->name = "Bruno Lima";
  EXPECT_EQ(tabChipName(order), "Bruno") << "the registered customer first";
  // Without a control number, the tab's label takes its place after the "#".
  order.control.clear();
  EXPECT_EQ(tabChipTitle(order, "Novo Pedido"), "#Novo Pedido \u00B7 Bruno");

  // From 10:00 on the 14th to 12:05:59 on the 15th is 26 h 5 min 59 s; the seconds are dropped,
  // not rounded.
  EXPECT_EQ(tabChipSubtitle(order, at("2026-12-15T12:05:59Z")), "26:05 \u00B7 R$\u00A045,90")
      << "hours are not capped";
  EXPECT_EQ(tabElapsed(order, at("2026-12-14T09:59:00Z")), seconds(0))
      << "a creation stamp ahead of this clock shows zero";

  // A finished order no longer follows the clock. With no history there is no end time to measure
  // to, so it shows zero.
  order.statusCurrent = "finished";
  EXPECT_EQ(tabElapsed(order, at("2026-12-15T00:00:00Z")), seconds(0)) << "no history";
  order.statusHistory = std::vector<StatusHistory>{
      StatusHistoryFactory::create("pending", at("2026-12-14T10:01:00Z")),
      StatusHistoryFactory::create("finished", at("2026-12-14T10:42:30Z"))};
  EXPECT_EQ(tabElapsed(order, at("2026-12-20T00:00:00Z")), minutes(42) + seconds(30))
      << "fixed at the last status change";
  EXPECT_EQ(formatHoursMinutes(hours(3) + minutes(7) + seconds(59)), "03:07");
}

TEST(OrderTabRulesTest, ClosingGoesToTheNextTabTheOriginOrTheBoard) {
  const OrderTab next = tab("t2", "o2", "Pedido #2");
  // An open tab wins over the origin, and the path uses its order id "o2", not its tab id "t2".
  EXPECT_EQ(closedTabDestination(next, "/tables"), "/orders/o2");
  EXPECT_EQ(closedTabDestination(std::nullopt, "/tables"), "/tables");
  EXPECT_EQ(closedTabDestination(std::nullopt, std::nullopt), "/dashboard");
}

class ClosingDraftTest : public test::DraftOrderTest {};

TEST_F(ClosingDraftTest, AsksOnlyWhenLinesWereNeverSaved) {
  EXPECT_FALSE(closingDiscardsLines(draft())) << "an empty new order closes at once";
  addItem(test::product("p1", 1000));
  EXPECT_TRUE(closingDiscardsLines(draft()));

  OrderModel stored;
  stored.id = "ord-1";
  stored.control = "7";
  stored.statusCurrent = "pending";
  stored.items = {test::line("p1", 1000, 2)};
  // A second tab keeps the unsaved line of the first out of these checks.
  draft("tab-2").loadOrderForEditing(stored);
  EXPECT_FALSE(closingDiscardsLines(draft("tab-2"))) << "a saved order as loaded";
  draft("tab-2").decrementQuantity(0);
  EXPECT_TRUE(closingDiscardsLines(draft("tab-2"))) << "a loaded line reduced";
  // Loading again restores the stored lines, so the next answer depends on the added product
  // alone.
  draft("tab-2").loadOrderForEditing(stored);
  addItem(test::product("p2", 500), "tab-2");
  EXPECT_TRUE(closingDiscardsLines(draft("tab-2"))) << "a line the order did not have";
}

}  // namespace
}  // namespace order_tab_test
}  // namespace pdv
