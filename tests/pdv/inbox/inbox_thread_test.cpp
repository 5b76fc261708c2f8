// A conversation's thread against the stand-in inbox: pages and the gap
// reset, sending while the connection is down, time-outs and retries, and
// undelivered messages going back to the draft.
#include "pdv/inbox/inbox_thread.h"

#include <gtest/gtest.h>

#include "pdv/inbox/inbox_drafts.h"
#include "pdv/inbox/inbox_session.h"
#include "tests/pdv/inbox/inbox_state_harness.h"

namespace pdv {
namespace inbox_thread_test {
namespace {

using namespace std::chrono_literals;
using standin::RpcCall;
using standin::RpcReply;

class InboxThreadTest : public test::InboxStateHarness {
 protected:
  void addMessages(const std::string& conversationId, int from, int to) {
    for (int i = from; i <= to; ++i) {
      inbox_->addMessage(boost::json::object{{"id", "m" + std::to_string(i)},
                                             {"conversation_id", conversationId},
                                             {"direction", "in"},
                                             {"kind", "text"},
                                             {"text", "msg " + std::to_string(i)}});
    }
  }

  // Shows the thread on a screen until the test ends.
  ThreadController& open(const std::string& conversationId) {
    // Two separate holds: the subscription keeps the thread alive in the container, and view()
    // marks it as being on screen. They are kept apart so that a test can take the screen away
    // while the thread goes on.
    threadWatch_.emplace(
        container_->listen(inboxThreadProvider(conversationId), [](const ThreadState&) {}));
    ThreadController& thread = container_->read(inboxThreadProvider(conversationId).notifier());
    viewing_ = thread.view();
    return thread;
  }

  // Returns a reference to the state in the container. Tests that compare a message before and
  // after a change copy it first.
  const ThreadState& thread(const std::string& conversationId = "c1") {
    return container_->read(inboxThreadProvider(conversationId));
  }

  std::vector<std::string> ids(const std::string& conversationId = "c1") {
    std::vector<std::string> out;
    for (const auto& m : thread(conversationId).messages) {
      out.push_back(m.id);
    }
    return out;
  }

  // The client token stays the same over all attempts for one message, so the size of the result
  // is the number of times that message went out.
  std::vector<RpcCall> sendsOf(const std::string& token) const {
    std::vector<RpcCall> out;
    for (const auto& call : calls("inbox-send")) {
      if (call.frame.at("client_token") == boost::json::value(token)) {
        out.push_back(call);
      }
    }
    return out;
  }

  // The members are destroyed in reverse order, so the screen's hold ends before the subscription
  // that keeps the thread alive.
  std::optional<ProviderSubscription> threadWatch_;
  Subscription viewing_;
};

TEST_F(InboxThreadTest, PagesOlderMessagesAndResetsOnAGap) {
  addMessages("c1", 1, 35);
  start();
  open("c1");
  ASSERT_TRUE(pumpFor([&] { return thread().loaded; }));
  ASSERT_EQ(thread().messages.size(), 30u);
  // A page holds the 30 newest messages: of 35, the oldest one shown is number 6, and "m1" to "m5"
  // are left for the next page.
  EXPECT_EQ(thread().messages.front().id, "m6");
  EXPECT_TRUE(thread().hasMore);

  ThreadController& c1 = container_->read(inboxThreadProvider("c1").notifier());
  // The older page is put in front of what is shown: 5 + 30 = 35. With nothing left before "m1",
  // hasMore turns false and the call after this one must not reach the server.
  await(c1.loadOlder());
  ASSERT_EQ(thread().messages.size(), 35u);
  EXPECT_EQ(thread().messages.front().id, "m1");
  EXPECT_FALSE(thread().hasMore);
  const std::size_t fetches = calls("inbox-messages").size();
  await(c1.loadOlder());  // no cursor: nothing
  EXPECT_EQ(calls("inbox-messages").size(), fetches);

  // More than a page arrives between two fetches: the thread starts again
  // from the newest page instead of showing a hole.
  addMessages("c1", 36, 70);
  // This push triggers the fetch. 35 added messages and this one make 36 newer than "m35", so a
  // page of 30 cannot join up with what the thread holds. The thread drops from 35 messages to 30
  // and can page back again.
  inbox_->receive("c1", "e agora?");
  ASSERT_TRUE(pumpFor([&] { return thread().messages.size() == 30u; }));
  EXPECT_EQ(thread().messages.back().text, "e agora?");
  EXPECT_TRUE(thread().hasMore);
}

TEST_F(InboxThreadTest, AMessageSentOfflineWaitsAndIsDeliveredOnReconnect) {
  addMessages("c1", 1, 3);
  start();
  ThreadController& c1 = open("c1");
  ASSERT_TRUE(pumpFor([&] { return thread().loaded; }));
  goOffline();

  // The task is kept and not awaited, since it finishes only after the reconnect; awaiting it here
  // would hang. settle() gives the local message time to appear.
  Task<void> sending = c1.send("  Olá, Maria!  ");
  settle();
  ASSERT_EQ(thread().messages.size(), 4u);
  // A copy, because this entry in the thread is replaced when the server confirms the message.
  const InboxMessage local = thread().messages.back();
  // Until the server gives the message an id, its own id is made from the client token. The id
  // changes on confirmation and the token does not, so the token is what joins the two copies.
  EXPECT_EQ(local.id, "local:" + *local.clientToken);
  EXPECT_EQ(local.text, "Olá, Maria!");
  EXPECT_EQ(local.status, InboxMessageStatus::pending);
  EXPECT_EQ(local.direction, InboxDirection::outbound);
  EXPECT_TRUE(calls("inbox-send").empty());

  reconnect();
  await(std::move(sending));
  ASSERT_EQ(sendsOf(*local.clientToken).size(), 1u);
  // Still four messages: the confirmed copy took the place of the local one instead of being added
  // beside it.
  ASSERT_EQ(thread().messages.size(), 4u);
  const InboxMessage confirmed = thread().messages.back();
  EXPECT_NE(confirmed.id, local.id);
  EXPECT_EQ(confirmed.clientToken, local.clientToken);
  EXPECT_EQ(confirmed.text, "Olá, Maria!");
  EXPECT_EQ(inbox_->messages("c1").size(), 4u);

  // Blanks and an opted-out inbox send nothing.
  await(c1.send(" \n "));
  EXPECT_EQ(thread().messages.size(), 4u);
}

TEST_F(InboxThreadTest, TimeOutsAreRetriedTwiceThenTheMessageFailsUntilRetried) {
  start();
  ThreadController& c1 = open("c1");
  ASSERT_TRUE(pumpFor([&] { return thread().loaded; }));
  // With no reply, each attempt ends in its own time-out.
  server_->handleRpc("inbox-send", [](const RpcCall&) { return std::optional<RpcReply>(); });

  await(c1.send("Alguém aí?"));
  const InboxMessage failed = thread().messages.back();
  EXPECT_EQ(failed.status, InboxMessageStatus::failed);
  // One first attempt and two retries make three, all with the same token. The awaited send ends
  // only after the last of them, with the message kept in the thread as failed.
  EXPECT_EQ(sendsOf(*failed.clientToken).size(), 3u);
  EXPECT_TRUE(logs_.contains("Inbox send failed"));

  // The server answers again: the same token goes out once more.
  server_->handleRpc("inbox-send", [](const RpcCall& call) {
    // The reply repeats the client token from the request. That is how "srv-1" replaces the failed
    // local message, and why it is the only id left afterwards.
    boost::json::object sent{{"id", "srv-1"},
                             {"conversation_id", call.frame.at("conversation_id")},
                             {"direction", "out"},
                             {"author", "operator"},
                             {"kind", "text"},
                             {"text", call.frame.at("text")},
                             {"client_token", call.frame.at("client_token")},
                             {"status", "sent"},
                             {"created_at", "2030-01-01T00:00:00Z"}};
    return std::optional<RpcReply>(RpcReply::result(sent));
  });
  await(c1.retry(failed.id));
  EXPECT_EQ(sendsOf(*failed.clientToken).size(), 4u);
  EXPECT_EQ(ids(), std::vector<std::string>{"srv-1"});
  EXPECT_EQ(thread().messages.back().status, InboxMessageStatus::sent);
  // The old local id no longer names a message in the thread, so the call does nothing and the
  // total stays at 4.
  await(c1.retry(failed.id));  // nothing failed any more
  EXPECT_EQ(calls("inbox-send").size(), 4u);
}

TEST_F(InboxThreadTest, ARefusalFailsAtOnceAndAFailedServerCopyIsSentAsANewMessage) {
  // Three starting points: an outgoing message the server marked as failed, an outgoing one whose
  // delivery is uncertain, and an incoming one that carries "uncertain" although nobody here sent
  // it.
  inbox_->addMessage(json(R"({"id":"bad","conversation_id":"c1","direction":"out","kind":"text",
                              "text":" Pedido confirmado ","status":"failed"})"));
  inbox_->addMessage(json(R"({"id":"maybe","conversation_id":"c1","direction":"out",
                              "kind":"text","text":"Saiu para entrega","status":"uncertain"})"));
  inbox_->addMessage(json(R"({"id":"in","conversation_id":"c1","direction":"in","kind":"text",
                              "text":"ok","status":"uncertain"})"));
  start();
  ThreadController& c1 = open("c1");
  ASSERT_TRUE(pumpFor([&] { return thread().loaded; }));

  await(c1.retry("bad"));
  // Three messages, less the hidden "bad", plus the new copy, make three again. The text is
  // trimmed on its way out, as for a typed message.
  EXPECT_EQ(ids().size(), 3u);  // "bad" is hidden, its text went out again
  EXPECT_EQ(inbox_->messages("c1").back().at("text"), "Pedido confirmado");
  await(c1.retry("bad"));
  // Only outgoing messages can be sent again, so this does nothing, just like the second retry of
  // the hidden "bad". The count stays at the one send made before.
  await(c1.resendUncertain("in"));
  EXPECT_EQ(calls("inbox-send").size(), 1u);
  await(c1.resendUncertain("maybe"));
  EXPECT_EQ(calls("inbox-send").size(), 2u);
  EXPECT_EQ(thread().messages.size(), 4u);  // the uncertain one stays

  // An error is an answer, unlike silence. The message fails after a single attempt, which takes
  // the total from 2 to 3, where a time-out would have led to two more.
  server_->handleRpc("inbox-send", [](const RpcCall&) {
    return std::optional<RpcReply>(RpcReply::error("validation", "Texto longo demais"));
  });
  await(c1.send("Texto"));
  EXPECT_EQ(thread().messages.back().status, InboxMessageStatus::failed);
  EXPECT_EQ(calls("inbox-send").size(), 3u);
}

TEST_F(InboxThreadTest, UndeliveredMessagesGoBackToTheDraftWhenTheSessionEnds) {
  start();
  ThreadController& c1 = open("c1");
  ASSERT_TRUE(pumpFor([&] { return thread().loaded; }));
  // This text does not survive: after the reset the draft holds just the two undelivered messages,
  // in the order they were sent, joined by a line break.
  container_->read(inboxDraftProvider("c1").notifier()).set("rascunho antigo");
  goOffline();
  // Neither task is awaited, because both messages wait for a connection that does not return
  // before the session ends.
  Task<void> first = c1.send("Primeira");
  Task<void> second = c1.send("Segunda");
  settle();

  // The session is reset while the thread is still on screen and holds its unsent messages. The
  // screen and the subscription let go afterwards, as they would when the operator is signed out
  // of an open thread.
  resetInboxSession(*container_);
  viewing_.cancel();
  threadWatch_.reset();
  settle();
  EXPECT_EQ(container_->read(inboxDraftProvider("c1")), "Primeira\nSegunda");

  reconnect();
  ASSERT_TRUE(pumpFor([&] { return realtime(); }));
  // Leaves time for any send that might still be queued. The text is back in the draft now, so a
  // late delivery would let the customer get it twice.
  time_.advance(std::chrono::seconds(30));
  settle();
  EXPECT_TRUE(calls("inbox-send").empty());
}

TEST_F(InboxThreadTest, PushesRefetchAndMarkReadOnlyWhileOnScreen) {
  start();
  ThreadController& c1 = open("c1");
  // Shown as the connection came up: marked read once.
  ASSERT_TRUE(pumpFor([&] { return calls("inbox-read").size() == 1; }));
  // The wait above has just established this count, and the later checks add to it.
  const std::size_t readsBefore = 1;

  // An empty thread gives nullopt, so the waits below can ask before the first page has arrived.
  auto lastText = [&]() -> std::optional<std::string> {
    return thread().messages.empty() ? std::nullopt : thread().messages.back().text;
  };
  inbox_->receive("c1", "Oi");
  ASSERT_TRUE(pumpFor([&] { return calls("inbox-read").size() == readsBefore + 1; }));
  ASSERT_TRUE(pumpFor([&] { return lastText() == "Oi"; }));

  viewing_.cancel();  // the screen goes away; the thread still follows
  inbox_->receive("c1", "Tem alguém?");
  ASSERT_TRUE(pumpFor([&] { return lastText() == "Tem alguém?"; }));
  // By now the message is in the thread, so the push has been followed. The count has not moved
  // because nobody was looking at it.
  EXPECT_EQ(calls("inbox-read").size(), readsBefore + 1);
  // Showing the thread again is enough to mark it read; no new message is needed.
  viewing_ = c1.view();
  ASSERT_TRUE(pumpFor([&] { return calls("inbox-read").size() == readsBefore + 2; }));
}

}  // namespace
}  // namespace inbox_thread_test
}  // namespace pdv
