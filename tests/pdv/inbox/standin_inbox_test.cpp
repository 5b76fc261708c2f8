// The stand-in server's inbox beyond the calls: pushes only to terminals
// that asked for them, and media over REST for the session's token only.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>

#include "core/models/inbox/inbox_conversation.h"
#include "core/models/inbox/inbox_message.h"
#include "core/models/json/json_text.h"
#include "core/net/soup_http_client.h"
#include "core/sync/inbox_conversation_event.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tools/standin-server/demo_dispatch.h"
#include "tools/standin-server/inbox_calls.h"

namespace pdv {
namespace standin_inbox_test {
namespace {

class StandinInboxTest : public test::SyncHarness {
 protected:
  StandinInboxTest() : inbox_(standin::InboxCalls::install(*server_)) {
    inbox_->addConversation(parseJsonText(R"({"id":"c1","state":"bot","unread_count":0,
        "store_id":"s1","bot_stopped":false})")
                                .as_object());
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

}  // namespace
}  // namespace standin_inbox_test
}  // namespace pdv
