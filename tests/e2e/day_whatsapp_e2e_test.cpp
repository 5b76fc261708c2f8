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

#include <algorithm>
#include <boost/json.hpp>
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
#include "pdv/pages/inbox/inbox_order_buttons.h"
#include "pdv/pages/inbox/inbox_page.h"
#include "pdv/pages/inbox/thread_pane.h"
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
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/child_scenario.h"
#include "tests/e2e/support/counter_steps.h"
#include "tests/e2e/support/day_helpers.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/e2e/support/editor_driver.h"
#include "tests/e2e/support/inbox_steps.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"
#include "tests/support/temp_home.h"
#include "ui/widgets/split_action_button.h"

namespace pdv {
namespace day_whatsapp_e2e_test {
namespace {

using test::isOnline;
using test::jsonText;
using test::keepAsArtefact;
using test::readJsonLines;
using test::readServerPushes;
using test::recordsReachedOnce;
using test::stepValue;
using test::storedOrderIds;

using namespace std::chrono_literals;
using test::RunningApp;
using test::step;

constexpr const char* kWhatsEmail = test::kDemoOperatorEmail;
constexpr const char* kMaria = test::kMariaConversationId;
constexpr const char* kMariaCustomer = test::kMariaCustomerId;
constexpr const char* kAnswer = test::kMariaAnswer;
constexpr const char* kInboxLogVariable = test::kInboxLogVariable;

void inboxToOrder() {
  RunningApp app;
  test::signInToDashboard(app, kWhatsEmail);
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  ASSERT_TRUE(app.waitUntil([&] { return isOnline(app); })) << "the terminal reaches the server";
  step("signed in");

  test::answerMaria(app, "e2e_day_whatsapp");
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  const std::unordered_set<std::string> before = storedOrderIds(app);
  PaymentPanel* panel = test::orderForMariaAtCheckout(app, "e2e_day_whatsapp");
  if (panel == nullptr) {
    return;
  }

  // Finished: no register is open yet, so the finish asks for one first;
  // then the editor goes back to the conversation it came from.
  ASSERT_TRUE(test::finishFromCheckout(app, *panel));
  OpenCashierDialog* opening = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    opening = app.shown<OpenCashierDialog>();
    return (opening != nullptr && !opening->loading()) || app.location().starts_with("/inbox");
  })) << "neither the register nor the inbox: "
      << app.location() << " " << test::shownTextLine(app);
  ASSERT_NE(opening, nullptr) << "the finish did not ask for the register";
  app.screenshot("e2e_day_whatsapp_7_register");
  app.type(opening->amountField(), "10000");
  opening->actions().confirmButton().clicked();
  const std::string order = test::backInTheConversation(app, before, "e2e_day_whatsapp");
  if (order.empty() || ::testing::Test::HasFailure()) {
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
  const test::ChildRun run =
      test::runScenario("DayWhatsAppInboxToOrder", {{"PDV_API_BASE_URL", server.baseUrl()},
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
