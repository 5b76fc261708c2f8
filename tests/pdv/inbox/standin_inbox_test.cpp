// The stand-in server's inbox beyond the calls: pushes only to terminals
// that asked for them, media over REST for the session's token only, the
// customer summary worked out from the orders the server holds, and the
// demo conversations as the demo store's customers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/models/inbox/customer_summary.h"
#include "core/models/inbox/inbox_conversation.h"
#include "core/models/inbox/inbox_message.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/net/soup_http_client.h"
#include "core/repositories/customer_repository.h"
#include "core/sync/inbox_conversation_event.h"
#include "pdv/inbox/inbox_service.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tools/standin-server/demo_day_orders.h"
#include "tools/standin-server/demo_dispatch.h"
#include "tools/standin-server/demo_folder.h"
#include "tools/standin-server/inbox_calls.h"
#include "tools/standin-server/push_log.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace standin_inbox_test {
namespace {

class StandinInboxTest : public test::SyncHarness {
 protected:
  StandinInboxTest() : inbox_(standin::InboxCalls::install(*server_)) { loadConversation(); }

  // The conversation the inbox starts with, as a demo file would give it.
  void loadConversation() {
    inbox_->addConversation(parseJsonText(R"({"id":"c1","state":"bot","unread_count":0,
        "store_id":"s1","bot_stopped":false})")
                                .as_object());
  }

  // The server stops and starts again with the inbox as loaded; the
  // terminal connects to it anew.
  void restartServer() {
    test::runToCompletion(client_->disconnect(), test::kHangGuard, nullptr);
    statusSubscription_.cancel();
    client_.reset();
    inbox_.reset();
    server_ = std::make_unique<standin::StandinServer>(standin::StandinOptions{
        .scheduler = &time_, .clock = [this] { return serverNow(); }});
    inbox_ = standin::InboxCalls::install(*server_);
    loadConversation();
    client_ = makeClient();
    client_->setInboxOptIn(true);
  }

  std::shared_ptr<standin::InboxCalls> inbox_;
};

TEST_F(StandinInboxTest, InboxPushesReachOnlyTerminalsThatAskedForThem) {
  std::vector<SyncEvent> optedIn;
  std::vector<SyncEvent> other;
  client_->setInboxOptIn(true);
  Subscription first =
      client_->syncDataEvents().listen([&](const SyncEvent& event) { optedIn.push_back(event); });
  ASSERT_TRUE(connect());
  std::unique_ptr<SyncClient> second = makeClient();
  Subscription secondEvents =
      second->syncDataEvents().listen([&](const SyncEvent& event) { other.push_back(event); });
  ASSERT_TRUE(test::runToCompletion(second->connect(token(), "terminal-8", false, "tenant-1"),
                                    test::kHangGuard, nullptr));

  const boost::json::object message = inbox_->receive("c1", "Quero falar com alguém");
  ASSERT_TRUE(pumpRealOnly([&] { return optedIn.size() == 1u; }));
  ASSERT_EQ(optedIn[0].resource, ResourceType(ResourceType::inbox));
  const auto& pushed = optedIn[0].data->as_array();
  ASSERT_EQ(pushed.size(), 1u);
  const InboxConversationEvent event = InboxConversationEvent::fromJson(pushed[0].as_object());
  EXPECT_EQ(event.conversationId, "c1");
  EXPECT_EQ(event.state, "waiting");
  EXPECT_EQ(event.stateReason, "customer_message");
  EXPECT_EQ(event.unreadCount, 1);
  EXPECT_EQ(event.lastMessagePreview, "Quero falar com alguém");
  EXPECT_EQ(event.storeId, "s1");
  EXPECT_EQ(inbox_->messages("c1").back(), message);

  // Frames on one socket arrive in order: once the other terminal has the
  // next data frame, it would have had the push before it.
  server_->sendData(ResourceType::orders, boost::json::array{});
  ASSERT_TRUE(pumpRealOnly([&] { return !other.empty(); }));
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].resource, ResourceType(ResourceType::orders));
  test::runToCompletion(second->disconnect(), test::kHangGuard, nullptr);
}

// The inbox kept beside the push log, as the couriers are: the operator's
// reply, the customer's answer, an ignored number and an order link come
// back when the server starts again on its logs, and the terminal reads
// them as before; new ids go on after the kept ones and the log goes on.
TEST_F(StandinInboxTest, AServerStartedAgainOnItsLogsKeepsTheOperatorsReply) {
  test::TempHome home;
  const std::filesystem::path pushLog = home.path() / "pushes.jsonl";
  EXPECT_EQ(standin::inboxLogBeside(pushLog), home.path() / "pushes-inbox.jsonl");
  EXPECT_EQ(standin::keepInboxChanges(*inbox_, pushLog), 0u)
      << "a fresh log starts from the inbox as loaded";
  ASSERT_TRUE(connect());
  {
    InboxService terminal({std::shared_ptr<void>(), client_.get()});
    const InboxMessage reply = await(terminal.send("c1", "Seu pedido sai em 10 minutos", "tok-1"));
    EXPECT_EQ(reply.text, "Seu pedido sai em 10 minutos");
    EXPECT_TRUE(await(terminal.linkOrder("c1", "order-7")));
    await(terminal.ignoredAddPhone("11 98888-7777", std::string("Spam")));
  }
  inbox_->receive("c1", "Obrigado!");
  const boost::json::object conversation = *inbox_->conversation("c1");
  const std::vector<boost::json::object> messages = inbox_->messages("c1");
  const std::vector<boost::json::object> ignored = inbox_->ignoredNumbers();
  ASSERT_EQ(messages.size(), 2u);

  restartServer();
  EXPECT_GT(standin::keepInboxChanges(*inbox_, pushLog), 0u);
  EXPECT_EQ(inbox_->conversation("c1"), conversation);
  EXPECT_EQ(inbox_->messages("c1"), messages);
  EXPECT_EQ(inbox_->ignoredNumbers(), ignored);
  EXPECT_EQ(inbox_->linkedOrder("c1"), "order-7");

  ASSERT_TRUE(connect());
  InboxService terminal({std::shared_ptr<void>(), client_.get()});
  const InboxMessagePage page = await(terminal.messages("c1"));
  std::vector<std::optional<std::string>> texts;
  for (const InboxMessage& message : page.messages) {
    texts.push_back(message.text);
  }
  EXPECT_EQ(texts, (std::vector<std::optional<std::string>>{"Seu pedido sai em 10 minutos",
                                                            "Obrigado!"}));
  // A retried send still finds the message it made before the restart.
  EXPECT_EQ(await(terminal.send("c1", "Seu pedido sai em 10 minutos", "tok-1")).id,
            page.messages.front().id);
  const InboxMessage next = await(terminal.send("c1", "Saiu para entrega", "tok-2"));
  for (const auto& message : messages) {
    EXPECT_NE(next.id, standin::jsonText(message, "id"));
    EXPECT_NE(standin::jsonText(inbox_->messages("c1").back(), "provider_message_id"),
              standin::jsonText(message, "provider_message_id"));
  }
  std::ifstream log(standin::inboxLogBeside(pushLog));
  std::size_t lines = 0;
  for (std::string line; std::getline(log, line);) {
    lines += line.find("Saiu para entrega") != std::string::npos ? 1 : 0;
  }
  EXPECT_GT(lines, 0u) << "the log goes on";
}

TEST_F(StandinInboxTest, MediaIsServedToTheSessionsTokenByMessageId) {
  inbox_->putMedia("msg 1/ç", std::string("\x89PNG\r\n\x00\x01", 8), "image/png");
  SoupHttpClient http(std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time_));
  const auto get = [&](const std::string& path, std::optional<std::string> token) {
    HttpRequest request;
    request.url = server_->baseUrl() + path;
    if (token) {
      request.headers.emplace_back("Authorization", "Bearer " + *token);
    }
    return awaitRealOnly(http.send(std::move(request)));
  };
  const HttpResponse ok = get("/inbox-media/msg%201%2F%C3%A7", server_->token());
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, std::string("\x89PNG\r\n\x00\x01", 8));
  EXPECT_EQ(get("/inbox-media/msg%201%2F%C3%A7", "expired").status, 401);
  EXPECT_EQ(get("/inbox-media/msg%201%2F%C3%A7", std::nullopt).status, 401);
  EXPECT_EQ(get("/inbox-media/other", server_->token()).status, 404);
  ASSERT_EQ(server_->inboxMedia().requests().size(), 2u);
  EXPECT_EQ(server_->inboxMedia().requests()[0].path, "/msg 1/ç");
}

// An order of the customer "cust-1" (or `customer`) in its wire form, with
// one line per product id, named after it.
boost::json::object summaryOrder(const std::string& id, const std::string& status,
                                 const std::string& createdAt, std::int64_t total,
                                 const std::vector<std::string>& products,
                                 const std::string& customer = "cust-1") {
  boost::json::array items;
  for (const std::string& product : products) {
    items.push_back(boost::json::object{
        {"id", id + "-" + product},
        {"product", {{"product_id", product}, {"name", "Produto " + product}}}});
  }
  return boost::json::object{{"id", id},
                             {"control", id.substr(1)},
                             {"type", "delivery"},
                             {"saleschannel", "pdv"},
                             {"status_current", status},
                             {"customer", {{"customer_id", customer}, {"name", "Cliente"}}},
                             {"items", std::move(items)},
                             {"total_price_cents", total},
                             {"created_at", createdAt}};
}

// The card beside a conversation shows what the server knows of the
// customer's orders: those it serves and those the terminals pushed, each
// once, read by the terminal's own strict reader.
TEST_F(StandinInboxTest, CustomerSummaryCountsTheOrdersTheServerHolds) {
  boost::json::object combo =
      summaryOrder("o3", "processing", "2024-05-03T12:00:00.000Z", 5000, {"burger"});
  combo["items"].as_array().push_back(
      boost::json::object{{"id", "o3-combo"},
                          {"product", {{"product_id", "fries"}, {"name", "Batata"}}},
                          {"combo", {{"combo_id", "combo-1"}, {"name", "Combo Casal"}}}});
  server_->setRows(
      ResourceType::orders,
      boost::json::array{
          // The same product twice in one order counts once.
          summaryOrder("o1", "finished", "2024-05-01T12:00:00.000Z", 3000,
                       {"burger", "soda", "burger"}),
          // Canceled: counted, but neither in the ticket nor the products.
          summaryOrder("o2", "canceled", "2024-05-02T12:00:00.000Z", 9990, {"misto"}),
          combo,
          summaryOrder("o9", "finished", "2024-05-05T12:00:00.000Z", 100, {"soda"}, "cust-2"),
          boost::json::object{{"id", "o-counter"}, {"status_current", "finished"}},
      });
  ASSERT_TRUE(connect());
  // A terminal's sale, with its own time form, and a change of o3.
  boost::json::object sold =
      summaryOrder("o5", "finished", "2024-05-04T09:00:00.123456Z", 2000, {"burger"});
  ASSERT_TRUE(await(client_->pushToServer(sold, "ev-1", ResourceType::orders)).success);
  combo["status_current"] = "finished";
  ASSERT_TRUE(await(client_->pushToServer(combo, "ev-2", ResourceType::orders)).success);

  InboxService inbox({std::shared_ptr<void>(), client_.get()});
  const CustomerSummary summary = await(inbox.customerSummary("cust-1"));
  EXPECT_EQ(summary.ordersCount, 4);
  EXPECT_EQ(summary.canceledCount, 1);
  EXPECT_EQ(summary.averageTicketCents, (3000 + 5000 + 2000) / 3);
  EXPECT_EQ(summary.firstOrderAt, UtcDateTimeConverter::fromJson("2024-05-01T12:00:00Z"));
  EXPECT_EQ(summary.lastOrderAt, UtcDateTimeConverter::fromJson("2024-05-04T09:00:00.123456Z"));
  std::vector<std::string> recent;
  for (const CustomerRecentOrder& order : summary.recentOrders) {
    recent.push_back(order.id + " " + order.status);
  }
  ASSERT_EQ(recent,
            (std::vector<std::string>{"o5 finished", "o3 finished", "o2 canceled", "o1 finished"}));
  EXPECT_EQ(summary.recentOrders.front().control, "5");
  EXPECT_EQ(summary.recentOrders.front().kind, "delivery");
  EXPECT_EQ(summary.recentOrders.front().totalPriceCents, 2000);
  std::vector<std::string> top;
  for (const CustomerTopProduct& product : summary.topProducts) {
    top.push_back(product.key + " " + product.name + " " + std::to_string(product.orders));
  }
  EXPECT_EQ(top, (std::vector<std::string>{"burger Produto burger 3", "combo-1 Combo Casal 1",
                                           "soda Produto soda 1"}));

  const CustomerSummary none = await(inbox.customerSummary("cust-without-orders"));
  EXPECT_EQ(none, CustomerSummary{});
}

// The demo store's conversations are what the terminal's readers accept.
TEST(StandinDemoInboxTest, DemoConversationsAreWhatTheReadersAccept) {
  standin::StandinServer server;
  const standin::DemoDispatch demo = standin::installDemoDispatch(server);
  ASSERT_NE(demo.inbox, nullptr);
  std::size_t messages = 0;
  for (const char* id :
       {"conv-demo-maria", "conv-demo-joao", "conv-demo-ana", "conv-demo-carlos"}) {
    const auto conversation = demo.inbox->conversation(id);
    ASSERT_TRUE(conversation) << id;
    const InboxConversation read = InboxConversation::fromJson(*conversation);
    EXPECT_NE(read.state, InboxConversationState::unknown) << id;
    EXPECT_TRUE(read.lastMessageAt) << id;
    for (const auto& message : demo.inbox->messages(id)) {
      const InboxMessage m = InboxMessage::fromJson(message);
      EXPECT_NE(m.kind, InboxMessageKind::unknown) << m.id;
      EXPECT_NE(m.direction, InboxDirection::unknown) << m.id;
      ++messages;
    }
  }
  EXPECT_GE(messages, 10u);
  const auto contact = InboxMessage::fromJson(demo.inbox->messages("conv-demo-ana").back());
  ASSERT_TRUE(contact.media);
  EXPECT_EQ(contact.media->contactPhone(), "+55 11 91234-5678");
}

// A conversation whose number belongs to a demo customer carries that
// customer's name, as the terminal names the conversation's customer from
// its own records; and the customer's card counts the orders of the demo
// day that the conversation's header shows in progress.
TEST(StandinDemoInboxTest, ConversationsOfDemoCustomersCarryTheirNamesAndOrders) {
  standin::StandinServer server(standin::StandinOptions{.fixtures = standin::demoFolder()});
  const standin::DemoDispatch demo = standin::installDemoDispatch(server);
  standin::installDemoDayOfOrders(server, standin::demoFolder());
  const auto answer = [&](const char* action, boost::json::object params) {
    const auto reply = demo.inbox->answer(standin::RpcCall{action, "ev", params});
    EXPECT_TRUE(reply && reply->kind == standin::RpcReply::Kind::result) << action;
    return reply ? reply->data.as_object() : boost::json::object{};
  };

  std::size_t matched = 0;
  const boost::json::object conversations = answer("inbox-conversations", {});
  for (const auto& element : conversations.at("conversations").as_array()) {
    const InboxConversation conversation = InboxConversation::fromJson(element.as_object());
    const auto key = CustomerRepository::phoneKey(conversation.customerPhone.value_or(""));
    for (const auto& row : server.rows(ResourceType::customers)) {
      const boost::json::object& customer = row.as_object();
      if (!key || CustomerRepository::phoneKey(standin::jsonText(customer, "phone")) != key) {
        continue;
      }
      ++matched;
      EXPECT_EQ(conversation.displayName, standin::jsonText(customer, "name")) << conversation.id;

      std::vector<std::string> served;
      for (const auto& order : server.rows(ResourceType::orders)) {
        const auto* block = order.as_object().if_contains("customer");
        if (block != nullptr && standin::jsonText(block->as_object(), "customer_id") ==
                                    standin::jsonText(customer, "id")) {
          served.push_back(standin::jsonText(order.as_object(), "id"));
        }
      }
      const CustomerSummary summary = CustomerSummary::fromJson(
          answer("customer-summary", {{"customer_id", standin::jsonText(customer, "id")}}));
      std::vector<std::string> listed;
      for (const CustomerRecentOrder& order : summary.recentOrders) {
        listed.push_back(order.id);
      }
      std::sort(served.begin(), served.end());
      std::sort(listed.begin(), listed.end());
      EXPECT_FALSE(served.empty()) << conversation.id;
      EXPECT_EQ(listed, served) << conversation.id;
      EXPECT_EQ(summary.ordersCount, static_cast<std::int64_t>(served.size()));
    }
  }
  EXPECT_GE(matched, 1u) << "no demo conversation is with a demo customer";
}

}  // namespace
}  // namespace standin_inbox_test
}  // namespace pdv
