// The conversation list in the application's container against the
// stand-in inbox: loading on realtime, pushes, reloads for unknown
// conversations, changes that arrive while a load is pending, actions, and
// what the view and the badge make of it.
#include "pdv/inbox/inbox_controller.h"

#include <gtest/gtest.h>

#include "pdv/chrome/chrome_sources.h"
#include "tests/pdv/inbox/inbox_state_harness.h"

namespace pdv {
namespace inbox_controller_test {
namespace {

using namespace std::chrono_literals;
using standin::RpcCall;
using standin::RpcReply;

class InboxControllerTest : public test::InboxStateHarness {};

TEST_F(InboxControllerTest, LoadsOnRealtimeAndFollowsPushes) {
  start({inboxWaitingCountOverride()});
  ASSERT_TRUE(pumpFor([&] { return list().loaded; }));
  EXPECT_EQ(list().version, 1);
  EXPECT_EQ(list().conversations.size(), 2u);
  const auto loads = calls("inbox-conversations");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].frame.at("state"), "waiting");
  EXPECT_FALSE(loads[1].frame.contains("state"));
  auto badge = container_->listen(inboxWaitingCountProvider, [](std::int64_t) {});
  EXPECT_EQ(container_->read(inboxWaitingCountProvider), 1);

  // A customer writes on a bot conversation: it starts waiting, at once.
  inbox_->receive("c2", "Quero falar com alguém");
  ASSERT_TRUE(pumpFor([&] { return list().conversations.at("c2").unreadCount == 1; }));
  const InboxConversation& c2 = list().conversations.at("c2");
  EXPECT_EQ(c2.state, InboxConversationState::waiting);
  EXPECT_NE(c2.stateChangedAt, std::nullopt);
  EXPECT_EQ(list().conversations.at("c1").customerAvatarUrl, "https://img/c1.png");
  EXPECT_EQ(list().version, 1);  // a push is no load
  EXPECT_EQ(container_->read(inboxWaitingCountProvider), 2);
  const InboxView view = container_->read(inboxViewProvider);
  ASSERT_EQ(view.waiting.size(), 2u);
  EXPECT_EQ(view.waiting[0].id, "c2");  // the newest message first

  // A push for a conversation the list never saw loads the lists again.
  inbox_->addConversation(json(R"({"id":"c3","instance_name":"loja-1","state":"human",
                                   "store_id":"s1"})"));
  inbox_->pushConversation("c3");
  ASSERT_TRUE(pumpFor([&] { return list().conversations.contains("c3"); }));
  EXPECT_EQ(list().version, 2);
  EXPECT_EQ(calls("inbox-conversations").size(), 4u);
}

TEST_F(InboxControllerTest, ChangesDuringALoadSurviveItsOlderReplies) {
  start();
  ASSERT_TRUE(pumpFor([&] { return list().loaded; }));

  // The lists of the next load are made now and arrive one second later.
  const boost::json::object c1 = *inbox_->conversation("c1");
  const boost::json::object c2 = *inbox_->conversation("c2");
  server_->handleRpc("inbox-conversations", [=](const RpcCall& call) {
    boost::json::array items;
    items.push_back(c1);
    if (!call.frame.contains("state")) {
      items.push_back(c2);
    }
    return std::optional<RpcReply>(
        RpcReply::result(boost::json::object{{"conversations", items}}).after(1s));
  });
  controller().refresh();
  ASSERT_TRUE(list().loading);
  controller().refresh();  // folded into one more load after this one

  inbox_->receive("c2", "Oi?");  // a push while the replies are on their way
  boost::json::object resolved = c1;
  resolved["state"] = "closed";
  controller().adopt(InboxConversation::fromJson(resolved));

  ASSERT_TRUE(pumpFor([&] { return list().version == 2; }));
  EXPECT_EQ(list().conversations.at("c2").state, InboxConversationState::waiting);
  EXPECT_EQ(list().conversations.at("c2").unreadCount, 1);
  EXPECT_EQ(list().conversations.at("c1").state, InboxConversationState::closed);

  ASSERT_TRUE(pumpFor([&] { return list().version == 3; }));
  EXPECT_EQ(calls("inbox-conversations").size(), 6u);
  time_.advance(10s);
  settle();
  EXPECT_EQ(calls("inbox-conversations").size(), 6u);
}

TEST_F(InboxControllerTest, UnknownConversationsLoadAtMostOncePerCooldown) {
  start();
  ASSERT_TRUE(pumpFor([&] { return list().loaded; }));
  const std::size_t before = calls("inbox-conversations").size();
  for (const char* id : {"n1", "n2", "n3"}) {
    inbox_->addConversation(boost::json::object{
        {"id", id}, {"instance_name", "loja-1"}, {"state", "waiting"}, {"store_id", "s1"}});
    inbox_->pushConversation(id);
  }
  ASSERT_TRUE(pumpFor([&] { return list().conversations.size() == 5; }));
  // The first push loaded at once; the replies already held the other two.
  EXPECT_EQ(calls("inbox-conversations").size(), before + 2);
  time_.advance(3s);
  settle();
  EXPECT_EQ(calls("inbox-conversations").size(), before + 2);
}

TEST_F(InboxControllerTest, ActionsNeedTheConnectionAndAdoptTheirAnswer) {
  start({}, false);
  EXPECT_TRUE(list().enabled);
  try {
    await(controller().setBot("c2", BotAction::pause));
    ADD_FAILURE() << "no failure";
  } catch (const InboxFailure& failure) {
    EXPECT_EQ(failure.code(), InboxFailureCode::unavailable);
    EXPECT_EQ(failure.message(), "inbox not connected");
  }
  EXPECT_TRUE(calls("inbox-bot").empty());
  controller().refresh();  // not realtime: nothing
  EXPECT_FALSE(list().loading);

  connectAndSync();
  ASSERT_TRUE(pumpFor([&] { return list().loaded; }));
  const InboxConversation paused = await(controller().setBot("c2", BotAction::pause));
  EXPECT_EQ(paused.state, InboxConversationState::human);
  EXPECT_EQ(list().conversations.at("c2").state, InboxConversationState::human);
  await(controller().resolve("c1"));
  EXPECT_EQ(list().conversations.at("c1").state, InboxConversationState::closed);
  // Closed today: on the resolved tab.
  EXPECT_EQ(container_->read(inboxViewProvider).resolved.size(), 1u);
}

TEST_F(InboxControllerTest, RememberedConversationsOutliveLoadsAndFailuresKeepTheList) {
  start();
  ASSERT_TRUE(pumpFor([&] { return list().loaded; }));
  controller().remember(
      InboxConversation::fromJson(json(R"({"id":"elsewhere","state":"human","store_id":"s1"})")));
  EXPECT_TRUE(list().conversations.contains("elsewhere"));
  controller().refresh();
  ASSERT_TRUE(pumpFor([&] { return list().version == 2; }));
  EXPECT_TRUE(list().conversations.contains("elsewhere"));

  server_->handleRpc("inbox-conversations", [](const RpcCall&) {
    return std::optional<RpcReply>(RpcReply::error("forbidden", "Sem acesso"));
  });
  controller().refresh();
  ASSERT_TRUE(pumpFor([&] { return list().failure.has_value(); }));
  EXPECT_EQ(list().failure->code(), InboxFailureCode::forbidden);
  EXPECT_EQ(list().conversations.size(), 3u);
  EXPECT_EQ(list().version, 2);
  EXPECT_FALSE(list().loading);
  EXPECT_TRUE(logs_.contains("Inbox list load failed"));
}

TEST_F(InboxControllerTest, OptedOutTheListStaysEmptyAndHearsNothing) {
  start({overrideWithValue(syncInboxOptInProvider, false)});
  inbox_->receive("c1", "Oi");
  settle();
  EXPECT_FALSE(list().enabled);
  EXPECT_TRUE(list().conversations.empty());
  EXPECT_TRUE(calls("inbox-conversations").empty());
  controller().remember(InboxConversation::fromJson(json(R"({"id":"x","state":"human"})")));
  EXPECT_TRUE(list().conversations.empty());
}

}  // namespace
}  // namespace inbox_controller_test
}  // namespace pdv
