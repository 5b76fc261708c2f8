#include "tests/e2e/support/inbox_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "pdv/chrome/sidebar_destination.h"
#include "pdv/inbox/inbox_thread.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/inbox/inbox_order_buttons.h"
#include "pdv/pages/inbox/inbox_page.h"
#include "pdv/pages/inbox/thread_pane.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout/checkout_payment_section.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "pdv/shell/app_sidebar.h"
#include "pdv/widgets/inbox/conversation_list.h"
#include "pdv/widgets/inbox/inbox_composer.h"
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/counter_steps.h"
#include "tests/e2e/support/day_helpers.h"
#include "tests/e2e/support/editor_driver.h"

namespace pdv::test {

using namespace std::chrono_literals;

// A named namespace: the test sources may be compiled as one unit.
namespace inbox_steps {

constexpr const char* kMaria = kMariaConversationId;
constexpr const char* kMariaCustomer = kMariaCustomerId;
constexpr const char* kAnswer = kMariaAnswer;

bool linkedInServer(const std::filesystem::path& inboxLog, const std::string& orderId) {
  for (const boost::json::object& line : readJsonLines(inboxLog)) {
    if (jsonText(line, "action") == "inbox-link-order" && jsonText(line, "order_id") == orderId) {
      return true;
    }
  }
  return false;
}

void pressTile(Gtk::Widget& tile) {
  GdkEventButton release{};
  release.type = GDK_BUTTON_RELEASE;
  release.button = 1;
  gboolean handled = FALSE;
  g_signal_emit_by_name(tile.gobj(), "button-release-event", &release, &handled);
}

void orderForMaria(RunningApp& app, const std::string& shot, PaymentPanel*& panel) {
  InboxPage* inbox = app.shown<InboxPage>();
  ASSERT_NE(inbox, nullptr) << "not in the inbox: " << app.location();
  // Her customer card (beside the thread on a wide screen, over it on
  // this one): her number belongs to the store's customer Ana Beatriz
  // Souza, so the card offers "Novo pedido para Ana".
  if (inbox->layout() != InboxLayout::threeColumns && !inbox->cardOpen()) {
    inbox->toggleCard();
  }
  NewOrderButton* newOrder = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    newOrder = nullptr;
    RunningApp::visit(app.window(), [&](Gtk::Widget& widget) {
      auto* candidate = dynamic_cast<NewOrderButton*>(&widget);
      if (candidate != nullptr && candidate->get_mapped() && candidate->button() != nullptr &&
          candidate->button()->get_name() == "inbox-card-new-order-button") {
        newOrder = candidate;
      }
    });
    return newOrder != nullptr && newOrder->label() == "Novo pedido para Ana";
  })) << "no new-order button for the customer: "
      << (newOrder != nullptr ? newOrder->label() : std::string("none"));
  app.screenshot(shot + "_4_customer_card");
  newOrder->button()->clicked();
  ASSERT_TRUE(app.waitUntil([&] { return app.location().starts_with("/orders/new/"); }))
      << app.location();
  const std::string tab = app.location().substr(std::string("/orders/new/").size());
  {
    const OpenOrdersState& tabs = app.container().read(openOrdersProvider);
    const auto it = std::find_if(tabs.tabs.begin(), tabs.tabs.end(),
                                 [&](const OrderTab& t) { return t.id == tab; });
    ASSERT_NE(it, tabs.tabs.end());
    ASSERT_TRUE(it->inboxLink.has_value()) << "the tab leads back to the conversation";
    EXPECT_EQ(it->inboxLink->conversationId, kMaria);
    EXPECT_EQ(it->inboxLink->title, "Ana Beatriz Souza");
    const OrderModel& draft = app.container().read(orderTabProvider(tab));
    ASSERT_TRUE(draft.customer.has_value()) << "the order comes with the customer";
    EXPECT_EQ(draft.customer->id, kMariaCustomer);
  }
  step("order tab");

  // One Misto Quente, to the checkout, paid in cash.
  ProductCard* misto = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    auto* page = app.shown<ProductsPage>();
    misto = page != nullptr ? page->productCard(kMistoQuenteId) : nullptr;
    return misto != nullptr;
  })) << "no Misto Quente in the catalog";
  misto->tap();
  CartPanel* cart = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    cart = app.shown<CartPanel>();
    return cart != nullptr && cart->continueButton() != nullptr &&
           cart->continueButton()->get_sensitive() &&
           app.container().read(orderTabProvider(tab)).totalPriceCents == 1290;
  })) << "the cart does not hold the Misto Quente";
  app.screenshot(shot + "_5_cart");
  cart->continueButton()->clicked();
  PaymentPanel* paying = payInCash(app, tab, shot + "_6_checkout");
  ASSERT_NE(paying, nullptr);
  panel = paying;
}

void backAtMaria(RunningApp& app, const std::unordered_set<std::string>& before,
                 const std::string& shot, std::string& found) {
  ASSERT_TRUE(app.waitUntil([&] { return app.location().starts_with("/inbox"); }))
      << "the finished order does not lead back to the inbox: " << app.location() << " "
      << shownTextLine(app);
  const std::string order = newOrderSince(app, before);
  ASSERT_FALSE(order.empty()) << "one new order in the local store";
  const auto stored = app.container().read(orderRepositoryProvider)->getById(order);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->statusCurrent, "finished");
  ASSERT_TRUE(stored->customer.has_value());
  EXPECT_EQ(stored->customer->id, kMariaCustomer);
  ASSERT_TRUE(app.waitUntil([&] { return syncedOrderStatus(app, order) == "finished"; }))
      << "the finished order reaches the server";
  step("ordered " + order);

  // The link is made in the background after the save: wait until the
  // server has it before the program ends.
  const char* inboxLog = std::getenv(kInboxLogVariable);
  ASSERT_NE(inboxLog, nullptr);
  ASSERT_TRUE(app.waitUntil([&] { return linkedInServer(inboxLog, order); }))
      << "the order is never linked to the conversation";
  ASSERT_TRUE(app.waitUntil([&] {
    auto* page = app.shown<InboxPage>();
    return page != nullptr && page->selectedId() == std::optional<std::string>(kMaria) &&
           page->threadPane() != nullptr;
  })) << "back at the conversation";
  app.screenshot(shot + "_8_back_in_conversation");
  step("linked");
  found = order;
}

}  // namespace inbox_steps

using namespace inbox_steps;

std::vector<boost::json::object> readJsonLines(const std::filesystem::path& file) {
  std::vector<boost::json::object> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) {
      lines.push_back(boost::json::parse(line).as_object());
    }
  }
  return lines;
}

void answerMaria(RunningApp& app, const std::string& shot) {
  // "Atendimento" from the sidebar: Maria waits for a person.
  AppSidebar* sidebar = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    sidebar = app.shown<AppSidebar>();
    return sidebar != nullptr && sidebar->tileFor(SidebarDestination::inbox) != nullptr;
  })) << "no inbox tile in the sidebar";
  sidebar->tileFor(SidebarDestination::inbox)->clicked();
  ASSERT_TRUE(app.waitForLocation("/inbox")) << app.location();
  InboxPage* inbox = nullptr;
  Gtk::Widget* tile = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    inbox = app.shown<InboxPage>();
    tile = namedWidget(app, std::string("inbox-tile-") + kMaria);
    return inbox != nullptr && tile != nullptr;
  })) << "Maria's conversation is not listed: "
      << shownTextLine(app);
  app.screenshot(shot + "_1_inbox");
  step("inbox");

  // Her conversation opens with its messages, beside her customer card.
  pressTile(*tile);
  ThreadPane* thread = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    thread = inbox->threadPane();
    return inbox->selectedId() == std::optional<std::string>(kMaria) && thread != nullptr &&
           thread->conversationId() == kMaria && thread->entries().size() >= 4 &&
           thread->composer().canSend();
  })) << "the conversation does not open: "
      << shownTextLine(app);
  app.screenshot(shot + "_2_conversation");

  // The answer is typed and sent with Enter: pending at once, then sent.
  InboxComposer& composer = thread->composer();
  composer.field().grab_focus();
  app.type(kAnswer);
  ASSERT_EQ(composer.text(), kAnswer);
  app.pressKey(composer.field(), GDK_KEY_Return);
  EXPECT_EQ(composer.text(), "") << "the field empties on sending";
  ASSERT_TRUE(app.waitUntil([&] {
    const ThreadState& state = app.container().read(inboxThreadProvider(kMaria));
    return !state.messages.empty() && state.messages.back().text == kAnswer &&
           state.messages.back().status == InboxMessageStatus::sent;
  })) << "the answer is not confirmed";
  app.screenshot(shot + "_3_answered");
  step("answered");
}

PaymentPanel* orderForMariaAtCheckout(RunningApp& app, const std::string& shot) {
  PaymentPanel* panel = nullptr;
  orderForMaria(app, shot, panel);
  return panel;
}

std::string backInTheConversation(RunningApp& app, const std::unordered_set<std::string>& before,
                                  const std::string& shot) {
  std::string order;
  backAtMaria(app, before, shot, order);
  return order;
}

}  // namespace pdv::test
