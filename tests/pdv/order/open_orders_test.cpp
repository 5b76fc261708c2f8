/*
 * Exercises the list of open order tabs: where a tab is inserted, which one becomes active, and
 * how each tab id leads to its own draft. Opening and closing change the tab state at once,
 * whereas the draft of a closed tab is discarded only when pending work is pumped. The last test
 * follows the active order, which is derived from the active tab and that tab's draft. Tests
 * therefore have to pump before they check that a draft is gone.
 */
#include <gtest/gtest.h>

#include "core/exceptions/state_error.h"
#include "pdv/order/open_orders_notifier.h"
#include "tests/pdv/order/order_test_support.h"

namespace pdv::test {
namespace open_orders_test {
namespace {

// Reads the tabs through the container on each call, so the helpers reflect the latest state.
// ids() keeps the display order, which the position checks rely on.
class OpenOrders : public DraftOrderTest {
 protected:
  OpenOrdersNotifier& tabs() { return container_.read(openOrdersProvider.notifier()); }
  const OpenOrdersState& state() { return container_.read(openOrdersProvider); }
  std::vector<std::string> ids() {
    std::vector<std::string> out;
    for (const OrderTab& tab : state().tabs) {
      out.push_back(tab.id);
    }
    return out;
  }
  // A stored order's id also serves as its tab id, while the control number appears in the tab
  // label.
  static OrderModel stored(const std::string& id, const std::string& control) {
    OrderModel o = DraftOrderNotifier::createEmptyOrder();
    o.id = id;
    o.control = control;
    o.items = {line("a", 1000, 1)};
    return o;
  }
};

TEST_F(OpenOrders, NewTabsGoRightAfterTheActiveOne) {
  const std::string a = tabs().openNewTab();
  EXPECT_EQ(ids(), std::vector<std::string>{a});
  EXPECT_EQ(state().activeId, a);
  const std::string b = tabs().openNewTab();
  const std::string c = tabs().openNewTab();
  tabs().setActive(b);
  // With b active, the new tab lands between b and c instead of at the end, and becomes active
  // itself.
  const std::string d = tabs().openNewTab(InboxLink{"conv", "Cliente"}, "/inbox");
  EXPECT_EQ(ids(), (std::vector<std::string>{a, b, d, c}));
  EXPECT_EQ(state().activeId, d);
  EXPECT_EQ(state().activeTab()->label, "Novo Pedido");
  EXPECT_EQ(state().activeTab()->origin, "/inbox");
  EXPECT_EQ(state().activeTab()->routeLocation(), "/orders/new/" + d);
  // An unknown id is ignored; the active tab stays as it was.
  tabs().setActive("nope");
  EXPECT_EQ(state().activeId, d);
}

TEST_F(OpenOrders, ClosingPicksTheTabBeforeAndDiscardsTheDraftAfterTheFrame) {
  const std::string a = tabs().openNewTab();
  const std::string b = tabs().openNewTab();
  const std::string c = tabs().openNewTab();
  // The item gives the draft visible content, so the checks below can tell a discarded draft from
  // one still alive.
  draft(c).addCustomizedItem(line("x", 100, 1));

  // Closing a tab that is not active keeps the active one.
  tabs().setActive(c);
  EXPECT_EQ(tabs().closeTab(a)->id, c);
  // Closing the active last tab activates the one before it.
  EXPECT_EQ(tabs().closeTab(c)->id, b);
  // closeTab returns the tab that is active afterwards. An unknown id closes nothing, so the
  // result is still b and not empty.
  EXPECT_FALSE(tabs().closeTab("unknown") == std::nullopt);
  EXPECT_EQ(ids(), std::vector<std::string>{b});
  // The draft of c lives until the frame is over.
  EXPECT_EQ(container_.read(orderTabProvider(c)).items.size(), 1u);
  // Runs the deferred discard. Reading c's provider afterwards yields an empty order.
  pumpPending();
  EXPECT_TRUE(container_.read(orderTabProvider(c)).items.empty());

  // Closing the only tab leaves nothing active.
  EXPECT_EQ(tabs().closeTab(b), std::nullopt);
  EXPECT_FALSE(state().activeId.has_value());

  // Closing the active first tab activates the new first tab.
  const std::string d = tabs().openNewTab();
  // Since d is first, no tab lies before it, and the choice falls on e, which moves into first
  // place.
  const std::string e = tabs().openNewTab();
  tabs().setActive(d);
  EXPECT_EQ(tabs().closeTab(d)->id, e);
}

TEST_F(OpenOrders, AReopenedTabKeepsItsFreshDraft) {
  tabs().openExistingTab(stored("o1", "7"));
  // Closing queues a discard for "o1", and the tab is open again before the queue runs. The
  // discard must then spare the draft; otherwise its id would be empty after pumping.
  tabs().closeTab("o1");
  tabs().openExistingTab(stored("o1", "7"));
  pumpPending();
  EXPECT_EQ(container_.read(orderTabProvider("o1")).id, "o1");
}

TEST_F(OpenOrders, StoredOrdersReuseTheirTabAndReloadIt) {
  const std::string fresh = tabs().openNewTab();
  tabs().openExistingTab(stored("o1", "42"), std::nullopt, "/board");
  EXPECT_EQ(ids(), (std::vector<std::string>{fresh, "o1"}));
  EXPECT_EQ(state().activeTab()->label, "Pedido #42");
  EXPECT_EQ(state().activeTab()->routeLocation(), "/orders/o1");
  EXPECT_EQ(order("o1").id, "o1");
  // Reopening the order below replaces the draft with the order passed in, so this unsaved text is
  // lost to "from the board".
  draft("o1").setObservation("unsaved");

  tabs().setActive(fresh);
  OrderModel changed = stored("o1", "42");
  changed.observation = "from the board";
  // The tab had no inbox link, so it takes this one. No origin is given here, and the earlier
  // "/board" stays.
  tabs().openExistingTab(changed, InboxLink{"conv-1", "Maria"});
  EXPECT_EQ(ids(), (std::vector<std::string>{fresh, "o1"}));
  EXPECT_EQ(state().activeId, "o1");
  EXPECT_EQ(order("o1").observation, "from the board");
  EXPECT_EQ(state().activeTab()->inboxLink, (InboxLink{"conv-1", "Maria"}));
  EXPECT_EQ(state().activeTab()->origin, "/board");

  // A tab with a link keeps its own.
  tabs().openExistingTab(changed, InboxLink{"conv-2", "Outra"});
  EXPECT_EQ(state().activeTab()->inboxLink->conversationId, "conv-1");
}

TEST_F(OpenOrders, EnsureTabMakesTheRoutesTabExist) {
  // An id without a tab gets one under that very id. Without an order it is labelled as a new
  // order and has no orderId.
  tabs().ensureTab("route-id");
  EXPECT_EQ(ids(), std::vector<std::string>{"route-id"});
  EXPECT_EQ(state().activeTab()->label, "Novo Pedido");
  EXPECT_FALSE(state().activeTab()->orderId.has_value());
  const std::string other = tabs().openNewTab();
  int changes = 0;
  auto subscription =
      container_.listen(openOrdersProvider, [&](const OpenOrdersState&) { ++changes; });
  // The first call only activates the existing tab. The second finds it active already and must
  // not notify, which leaves the counter at 1.
  tabs().ensureTab("route-id");
  EXPECT_EQ(state().activeId, "route-id");
  tabs().ensureTab("route-id");
  EXPECT_EQ(changes, 1);

  // Passing the order along also loads it into the tab's draft and sets the label from its control
  // number.
  tabs().ensureTab("o9", stored("o9", "99"));
  EXPECT_EQ(state().activeTab()->label, "Pedido #99");
  EXPECT_EQ(state().activeTab()->orderId, "o9");
  EXPECT_EQ(order("o9").id, "o9");
  EXPECT_EQ(ids(), (std::vector<std::string>{"route-id", other, "o9"}));
}

TEST_F(OpenOrders, TheActiveOrderFollowsTheActiveTabsDraft) {
  EXPECT_EQ(container_.read(activeOrderProvider), std::nullopt);
  // The try block is used instead of EXPECT_THROW because the message text is checked as well.
  try {
    activeOrderNotifier(container_);
    FAIL() << "no error";
  } catch (const StateError& e) {
    EXPECT_STREQ(e.what(), "No active order tab \u2014 cannot mutate draft.");
  }
  // -1 stands for no active order, which keeps it apart from an empty draft whose total is 0.
  std::optional<std::int64_t> shown;
  auto subscription =
      container_.listen(activeOrderProvider, [&](const std::optional<OrderModel>& active) {
        shown = active ? active->totalPriceCents : -1;
      });
  const std::string a = tabs().openNewTab();
  // Two units at 250 give 500. The listener must report this without any tab change, because the
  // active order also follows edits to the draft.
  activeOrderNotifier(container_).addCustomizedItem(line("x", 250, 2));
  EXPECT_EQ(shown, 500);
  EXPECT_EQ(order(a).totalPriceCents, 500);
  // The new tab becomes active with an empty draft, so the shown total drops to 0 and returns to
  // 500 once a is active again.
  tabs().openNewTab();
  EXPECT_EQ(shown, 0);
  tabs().setActive(a);
  EXPECT_EQ(shown, 500);
}

}  // namespace
}  // namespace open_orders_test
}  // namespace pdv::test
