// A WhatsApp conversation turned into a sale, end to end: the real program
// signs in against the stand-in server (its own process, serving the demo
// inbox), the operator opens "Atendimento", opens Maria's conversation,
// answers her, and starts an order from the conversation with "Novo pedido
// para …", which comes with the local customer of her number. One Misto
// Quente, paid in cash, "Criar e finalizar" (the register opens on the way),
// and the editor goes back to the conversation. The server's records show
// the answer stored once, the order pushed once with that customer, and the
// order linked to the conversation once.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/sync/sync_providers.h"
#include "pdv/chrome/sidebar_destination.h"
#include "pdv/inbox/inbox_thread.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/inbox/inbox_page.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout/checkout_payment_section.h"
#include "pdv/pages/order_editor/checkout/mobile_submit_button.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "pdv/shell/app_sidebar.h"
#include "pdv/widgets/dialogs/open_cashier_dialog.h"
#include "pdv/widgets/inbox/conversation_list.h"
#include "pdv/widgets/inbox/inbox_composer.h"
#include "pdv/widgets/inbox/inbox_order_buttons.h"
#include "pdv/widgets/inbox/thread_pane.h"
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/day_helpers.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/editor_driver.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/temp_home.h"
#include "ui/widgets/split_action_button.h"

namespace pdv {
namespace day_whatsapp_e2e_test {
namespace {

using test::stepValue;
using test::keepAsArtefact;
using test::recordsReachedOnce;
using test::readServerPushes;
using test::storedOrderIds;
using test::isOnline;
using test::jsonText;

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

constexpr const char* kWhatsEmail = "operador@demo.local";
constexpr const char* kMaria = "conv-demo-maria";
// The demo store's customer with Maria's number (the conversation's own
// name is what she calls herself on WhatsApp).
constexpr const char* kMariaCustomer = "cccccccc-0000-4000-8000-000000000001";
constexpr const char* kMistoQuente = "66666666-0000-4000-8000-000000000002";
constexpr const char* kAnswer =
    "Oi, Maria! A taxa de entrega é R$ 6,00. Já vou anotar o seu pedido.";
constexpr const char* kInboxLogVariable = "PDV_E2E_INBOX_LOG";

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

// "Criar e finalizar" (or "Finalizar venda" where the checkout offers the
// finish first) on the new order's checkout.
void finishFromCheckout(RunningApp& app, PaymentPanel& panel) {
  MobileSubmitButton& submit = panel.submit();
  ASSERT_TRUE(app.waitUntil([&] { return !submit.busy() && submit.mainButton() != nullptr; }));
  if (submit.control().main.action == SubmitAction::finish) {
    submit.mainButton()->clicked();
    return;
  }
  ASSERT_EQ(submit.control().main.label, "Criar");
  std::size_t at = submit.control().menu.size();
  for (std::size_t i = 0; i < submit.control().menu.size(); ++i) {
    if (submit.control().menu[i].label == "Criar e finalizar") {
      at = i;
    }
  }
  ASSERT_LT(at, submit.control().menu.size()) << "no \"Criar e finalizar\" in the menu";
  ASSERT_NE(submit.splitButton(), nullptr);
  ASSERT_TRUE(submit.splitButton()->openMenu());
  app.settle();
  std::vector<Gtk::Widget*> entries = submit.splitButton()->menu()->get_children();
  ASSERT_EQ(entries.size(), submit.control().menu.size());
  submit.splitButton()->menu()->activate_item(*dynamic_cast<Gtk::MenuItem*>(entries.at(at)), true);
}

void inboxToOrder() {
  RunningApp app;
  test::signInToDashboard(app, kWhatsEmail);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  ASSERT_TRUE(app.waitUntil([&] { return isOnline(app); })) << "the terminal reaches the server";
  step("signed in");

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
    tile = test::namedWidget(app, std::string("inbox-tile-") + kMaria);
    return inbox != nullptr && tile != nullptr;
  })) << "Maria's conversation is not listed: " << test::shownTextLine(app);
  app.settleFor(600ms);
  app.screenshot("e2e_day_whatsapp_1_inbox");
  step("inbox");

  // Her conversation opens with its messages, beside her customer card.
  pressTile(*tile);
  ThreadPane* thread = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    thread = inbox->threadPane();
    return inbox->selectedId() == std::optional<std::string>(kMaria) && thread != nullptr &&
           thread->conversationId() == kMaria && thread->entries().size() >= 4 &&
           thread->composer().canSend();
  })) << "the conversation does not open: " << test::shownTextLine(app);
  app.settleFor(600ms);
  app.screenshot("e2e_day_whatsapp_2_conversation");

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
  app.settleFor(600ms);
  app.screenshot("e2e_day_whatsapp_3_answered");
  step("answered");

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
  app.settleFor(600ms);
  app.screenshot("e2e_day_whatsapp_4_customer_card");
  const std::unordered_set<std::string> before = storedOrderIds(app);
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
    EXPECT_EQ(it->inboxLink->title, "Maria Souza");
    const OrderModel& draft = app.container().read(orderTabProvider(tab));
    ASSERT_TRUE(draft.customer.has_value()) << "the order comes with the customer";
    EXPECT_EQ(draft.customer->id, kMariaCustomer);
  }
  step("order tab");

  // One Misto Quente, to the checkout, paid in cash.
  ProductCard* misto = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    auto* page = app.shown<ProductsPage>();
    misto = page != nullptr ? page->productCard(kMistoQuente) : nullptr;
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
  app.settleFor(400ms);
  app.screenshot("e2e_day_whatsapp_5_cart");
  cart->continueButton()->clicked();
  PaymentPanel* panel = test::checkoutPanel(app, "e2e_day_whatsapp_6_no_payments");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(test::chooseMethod(app, *panel, "Dinheiro"));
  ASSERT_TRUE(app.waitUntil([&] { return panel->payments().card().inlineCard(0) != nullptr; }));
  test::typeAmount(app, *panel->payments().card().inlineCard(0), "1290");
  ASSERT_TRUE(app.waitUntil([&] { return panel->payments().badge().text() == "Pagamento completo"; }))
      << panel->payments().badge().text();
  app.settleFor(400ms);
  app.screenshot("e2e_day_whatsapp_6_checkout");

  // Finished: no register is open yet, so the finish asks for one first;
  // then the editor goes back to the conversation it came from.
  finishFromCheckout(app, *panel);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  OpenCashierDialog* opening = nullptr;
  ASSERT_TRUE(app.waitUntil(
      [&] {
        opening = app.shown<OpenCashierDialog>();
        return (opening != nullptr && !opening->loading()) ||
               app.location().starts_with("/inbox");
      },
      120s))
      << "neither the register nor the inbox: " << app.location() << " "
      << test::shownTextLine(app);
  ASSERT_NE(opening, nullptr) << "the finish did not ask for the register";
  app.settleFor(300ms);
  app.screenshot("e2e_day_whatsapp_7_register");
  app.type(opening->amountField(), "10000");
  opening->actions().confirmButton().clicked();
  ASSERT_TRUE(app.waitUntil([&] { return app.location().starts_with("/inbox"); }, 120s))
      << "the finished order does not lead back to the inbox: " << app.location() << " "
      << test::shownTextLine(app);
  std::string order;
  ASSERT_TRUE(app.waitUntil([&] {
    order.clear();
    int count = 0;
    for (const std::string& id : storedOrderIds(app)) {
      if (!before.contains(id)) {
        order = id;
        ++count;
      }
    }
    return count == 1;
  })) << "one new order in the local store";
  const auto stored = app.container().read(orderRepositoryProvider)->getById(order);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->statusCurrent, "finished");
  ASSERT_TRUE(stored->customer.has_value());
  EXPECT_EQ(stored->customer->id, kMariaCustomer);
  ASSERT_TRUE(app.waitUntil([&] { return test::syncedOrderStatus(app, order) == "finished"; }))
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
  app.settleFor(600ms);
  app.screenshot("e2e_day_whatsapp_8_back_in_conversation");
  step("linked");
  if (::testing::Test::HasFailure()) {
    return;
  }
  test::closeAndAwaitExit(app);
}

[[maybe_unused]] const bool kWhatsScenarios = [] {
  test::registerScenario("DayWhatsAppInboxToOrder", inboxToOrder);
  return true;
}();

TEST(DayWhatsAppEndToEnd, AnsweredConversationBecomesOneFinishedOrderLinkedToItOnTheServer) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "no display (run under xvfb-run)";
  }
  test::TempHome home;
  test::installFakePrintClient(home.path());
  const std::string token = "whatsapp-token";
  const std::string password = "demo-whatsapp-senha";
  const std::filesystem::path pushLog = home.path() / "server-pushes.jsonl";
  const std::filesystem::path inboxLog = home.path() / "server-inbox.jsonl";

  test::StandinProcess server(
      token, password,
      test::StandinProcessOptions{.pushLog = pushLog.string(), .inboxLog = inboxLog.string()});
  const test::ChildRun run = test::runScenario(
      "DayWhatsAppInboxToOrder", {{"PDV_API_BASE_URL", server.baseUrl()},
                                  {"PDV_E2E_PASSWORD", password},
                                  {kInboxLogVariable, inboxLog.string()}});
  EXPECT_TRUE(run.reached("answered")) << run.output;
  EXPECT_TRUE(run.reached("linked")) << run.output;
  EXPECT_TRUE(run.exited && run.status == 0) << run.output;
  const std::string order = stepValue(run, "ordered");
  ASSERT_FALSE(order.empty()) << run.output;
  server.stop();

  keepAsArtefact(pushLog, "e2e_day_whatsapp_server_pushes.jsonl");
  keepAsArtefact(inboxLog, "e2e_day_whatsapp_server_inbox.jsonl");

  // The inbox stored the answer once, from the operator, in Maria's
  // conversation, and nothing else was sent.
  std::set<std::string> answers;
  int links = 0;
  for (const boost::json::object& line : readJsonLines(inboxLog)) {
    const std::string action = jsonText(line, "action");
    EXPECT_FALSE(line.contains("error")) << boost::json::serialize(line);
    EXPECT_NE(action, "inbox-start") << "no conversation is started";
    if (action == "inbox-send") {
      EXPECT_EQ(jsonText(line, "conversation_id"), kMaria);
      const boost::json::object& message = line.at("reply").as_object();
      EXPECT_EQ(jsonText(message, "text"), kAnswer);
      EXPECT_EQ(jsonText(message, "author"), "operator");
      answers.insert(jsonText(message, "id"));
    }
    if (action == "inbox-link-order") {
      ++links;
      EXPECT_EQ(jsonText(line, "conversation_id"), kMaria);
      EXPECT_EQ(jsonText(line, "order_id"), order);
      EXPECT_EQ(boost::json::serialize(line.at("reply")), R"({"linked":true})");
    }
  }
  EXPECT_EQ(answers.size(), 1u) << "the answer is stored once";
  EXPECT_EQ(links, 1) << "the order is linked to the conversation once";

  // Every push arrived once; the order once, finished, with the customer
  // of the conversation.
  const auto records = recordsReachedOnce(readServerPushes(pushLog));
  const auto pushed = records.find("orders " + order);
  ASSERT_NE(pushed, records.end()) << order << " never reached the server";
  EXPECT_EQ(pushed->second.size(), 1u) << "the order is written once";
  const boost::json::object& record = pushed->second.back();
  EXPECT_EQ(jsonText(record, "status_current"), "finished") << boost::json::serialize(record);
  ASSERT_TRUE(record.contains("customer") && record.at("customer").is_object())
      << boost::json::serialize(record);
  const boost::json::object& customer = record.at("customer").as_object();
  EXPECT_EQ(jsonText(customer, "customer_id"), kMariaCustomer);
  const std::string phone = jsonText(customer, "phone");
  EXPECT_TRUE(!phone.empty() && std::string("5511987654321").ends_with(phone))
      << "the order's customer is reached on Maria's number: " << phone;
  int movements = 0;
  for (const auto& [key, rows] : records) {
    movements += key.starts_with("cashier-movements ") ? 1 : 0;
  }
  EXPECT_GE(movements, 2) << "the register's opening and the order's cash payment";
}

}  // namespace
}  // namespace day_whatsapp_e2e_test
}  // namespace pdv
