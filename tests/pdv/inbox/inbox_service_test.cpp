// The inbox calls against the stand-in server's in-memory inbox: the frames
// each call sends, what it reads back, and how every kind of failure
// becomes an InboxFailure.
#include "pdv/inbox/inbox_service.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <memory>
#include <string>

#include "core/models/json/json_text.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tools/standin-server/inbox_calls.h"

namespace pdv {
namespace inbox_service_test {
namespace {

using namespace std::chrono_literals;
using standin::RpcCall;
using standin::RpcReply;

boost::json::object obj(std::string_view text) {
  return parseJsonText(text).as_object();
}

// The parameters of a call's frame, in order, without the frame's own keys.
std::string paramsOf(const boost::json::object& frame) {
  // Copying into a new object keeps the order in which the keys were sent. Erasing from a
  // Boost.JSON object moves the last element into the gap and would reorder the result.
  boost::json::object params;
  for (const auto& [key, value] : frame) {
    // A parameter with one of these names would drop out of the comparison unnoticed; bot_action,
    // for instance, passes through.
    if (key != "type" && key != "action" && key != "eventId") {
      params.emplace(key, value);
    }
  }
  // The result is compared as text, so expected strings must match in key order and contain no
  // whitespace between tokens.
  return boost::json::serialize(params);
}

class InboxServiceTest : public test::SyncHarness {
 protected:
  // server_ belongs to a base class, so it already exists when inbox_ is initialised from it.
  InboxServiceTest() : inbox_(standin::InboxCalls::install(*server_)) {
    inbox_->addInstance(obj(R"({"instance":"loja-1","name":"Loja","store_ids":["s1"],
                               "store_address":"5511999990000","connected":true})"));
    inbox_->addConversation(obj(R"({"id":"c1","instance_name":"loja-1","state":"waiting",
        "store_address":"5511999990000","customer_phone":"5511988887777","unread_count":2,
        "last_message_at":"2024-05-01T12:00:00Z","bot_stopped":false})"));
    // c2 is added after c1 and its last activity is an hour later, so a newest-first list must
    // give c2 before c1.
    inbox_->addConversation(obj(R"({"id":"c2","instance_name":"loja-1","state":"bot",
        "last_message_at":"2024-05-01T13:00:00Z"})"));
    // With a page size of 30, 35 messages make one full page, m6 to m35, and a short one, m1 to
    // m5.
    for (int i = 1; i <= 35; ++i) {
      inbox_->addMessage(boost::json::object{{"id", "m" + std::to_string(i)},
                                             {"conversation_id", "c1"},
                                             {"direction", "in"},
                                             {"kind", "text"},
                                             {"text", "msg " + std::to_string(i)}});
    }
  }

  // The service shares the harness's client without owning it.
  InboxService service() { return InboxService({std::shared_ptr<void>(), client_.get()}); }

  // The parameters the n-th call sent, checked against its action.
  std::string sent(std::size_t n, std::string_view action) {
    // n starts at 0 and counts all calls the server has recorded in this test, including failed
    // ones and ones no check looks at. at() throws if the call never arrived.
    const RpcCall& call = server_->rpcCalls().at(n);
    EXPECT_EQ(call.action, action);
    EXPECT_EQ(call.frame.at("type"), "rpc");
    return paramsOf(call.frame);
  }

  // Awaits the task and hands back the InboxFailure it throws, dropping any result. An exception
  // of another type is not caught here and fails the test by itself.
  template <class T>
  InboxFailure failureOf(Task<T> task) {
    try {
      await(std::move(task));
    } catch (const InboxFailure& failure) {
      return failure;
    }
    // ADD_FAILURE does not leave the function, so a value must still be returned. The test is
    // already marked failed, even where the caller expects the code internal.
    ADD_FAILURE() << "the call did not fail";
    return InboxFailure(InboxFailureCode::internal, "");
  }

  // The lambda holds its own copy of the reply and gives it to each call of the action. Setting
  // the same action again replaces the earlier answer, which the loops below depend on.
  void answerAll(const char* action, RpcReply reply) {
    server_->handleRpc(action, [reply](const RpcCall&) { return std::optional<RpcReply>(reply); });
  }

  std::shared_ptr<standin::InboxCalls> inbox_;
};

TEST_F(InboxServiceTest, ConversationCallsSendTheirParametersAndReadTheReplies) {
  ASSERT_TRUE(connect());
  InboxService inbox = service();

  const auto instances = await(inbox.instances());
  EXPECT_EQ(sent(0, "inbox-instances"), "{}");
  // A fatal check, because the next line indexes the first element.
  ASSERT_EQ(instances.size(), 1u);
  EXPECT_EQ(instances[0].storeIds, std::vector<std::string>{"s1"});

  // Without a state the key is left out rather than sent as null, while the default limit of 100
  // is still sent.
  const auto all = await(inbox.conversations());
  EXPECT_EQ(sent(1, "inbox-conversations"), R"({"limit":100})");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].id, "c2");  // the stand-in lists newest activity first
  const auto waiting = await(inbox.conversations("waiting"));
  EXPECT_EQ(sent(2, "inbox-conversations"), R"({"state":"waiting","limit":100})");
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_EQ(waiting[0].unreadCount, 2);

  // A page runs from oldest to newest, and nextBefore is the id of its oldest message, here m6.
  const InboxMessagePage latest = await(inbox.messages("c1"));
  EXPECT_EQ(sent(3, "inbox-messages"), R"({"conversation_id":"c1","limit":30})");
  ASSERT_EQ(latest.messages.size(), 30u);
  EXPECT_EQ(latest.messages.front().id, "m6");
  EXPECT_EQ(latest.messages.back().id, "m35");
  EXPECT_EQ(latest.nextBefore, "m6");
  // The cursor is exclusive: "before m6" gives m1 to m5 and does not repeat m6.
  const InboxMessagePage older = await(inbox.messages("c1", latest.nextBefore));
  EXPECT_EQ(sent(4, "inbox-messages"), R"({"conversation_id":"c1","before":"m6","limit":30})");
  ASSERT_EQ(older.messages.size(), 5u);
  EXPECT_EQ(older.messages.front().id, "m1");
  // Nothing is older than m1, so there is no cursor and paging ends.
  EXPECT_EQ(older.nextBefore, std::nullopt);

  // Must come after the check for two unread messages above, since reading sets the count to 0.
  const InboxConversation read = await(inbox.read("c1"));
  EXPECT_EQ(sent(5, "inbox-read"), R"({"conversation_id":"c1"})");
  EXPECT_EQ(read.unreadCount, 0);
  // The three bot actions build on one another: pause moves c2 from bot to human with a mute time,
  // stop sets botStopped, and resume brings the state back to bot.
  const InboxConversation paused = await(inbox.bot("c2", BotAction::pause));
  EXPECT_EQ(sent(6, "inbox-bot"), R"({"conversation_id":"c2","bot_action":"pause"})");
  EXPECT_EQ(paused.state, InboxConversationState::human);
  EXPECT_NE(paused.botMutedUntil, std::nullopt);
  const InboxConversation stopped = await(inbox.bot("c2", BotAction::stop));
  EXPECT_EQ(sent(7, "inbox-bot"), R"({"conversation_id":"c2","bot_action":"stop"})");
  EXPECT_TRUE(stopped.botStopped);
  EXPECT_EQ(await(inbox.bot("c2", BotAction::resume)).state, InboxConversationState::bot);
  EXPECT_EQ(sent(8, "inbox-bot"), R"({"conversation_id":"c2","bot_action":"resume"})");
  const InboxConversation resolved = await(inbox.resolve("c1"));
  EXPECT_EQ(sent(9, "inbox-resolve"), R"({"conversation_id":"c1"})");
  EXPECT_EQ(resolved.state, InboxConversationState::closed);
}

TEST_F(InboxServiceTest, SendingAndStartingConversations) {
  ASSERT_TRUE(connect());
  InboxService inbox = service();

  const InboxMessage sentMessage = await(inbox.send("c1", "Olá, *Maria*!", "tok-1"));
  EXPECT_EQ(sent(0, "inbox-send"),
            R"({"conversation_id":"c1","text":"Olá, *Maria*!","client_token":"tok-1"})");
  EXPECT_EQ(sentMessage.direction, InboxDirection::outbound);
  EXPECT_EQ(sentMessage.status, InboxMessageStatus::sent);
  EXPECT_EQ(sentMessage.clientToken, "tok-1");
  // A resend with the same token is the same message.
  EXPECT_EQ(await(inbox.send("c1", "Olá, *Maria*!", "tok-1")), sentMessage);
  // 35 seeded messages plus one: the two sends with tok-1 stored a single message.
  EXPECT_EQ(inbox_->messages("c1").size(), 36u);

  const InboxStarted started = await(inbox.start("loja-1", "(11) 97777-6666", "Oi!", "tok-2"));
  // Index 2, because the resend above was call 1 even though it added no message.
  EXPECT_EQ(
      sent(2, "inbox-start"),
      R"({"instance":"loja-1","phone":"(11) 97777-6666","text":"Oi!","client_token":"tok-2"})");
  // The phone is sent as typed and comes back normalised: (11) 97777-6666 becomes 11977776666,
  // then 5511977776666 with the country code.
  EXPECT_EQ(started.conversation.customerPhone, "5511977776666");
  EXPECT_EQ(started.conversation.storeAddress, "5511999990000");
  EXPECT_EQ(started.message.conversationId, started.conversation.id);
  EXPECT_EQ(started.message.text, "Oi!");

  EXPECT_EQ(failureOf(inbox.start("loja-9", "11977776666", "Oi", "t")).code(),
            InboxFailureCode::notFound);
  // c1 exists, so it is the text of spaces alone that is refused.
  EXPECT_EQ(failureOf(inbox.send("c1", "   ", "t")).code(), InboxFailureCode::validation);
  EXPECT_EQ(failureOf(inbox.send("nope", "Oi", "t")).code(), InboxFailureCode::notFound);
}

TEST_F(InboxServiceTest, FindLinkIgnoredNumbersAndSummary) {
  ASSERT_TRUE(connect());
  InboxService inbox = service();

  EXPECT_EQ(await(inbox.find(std::nullopt, std::nullopt)), std::nullopt);
  EXPECT_EQ(sent(0, "inbox-find"), "{}");
  EXPECT_TRUE(await(inbox.linkOrder("c1", "order-7")));
  EXPECT_EQ(sent(1, "inbox-link-order"), R"({"conversation_id":"c1","order_id":"order-7"})");
  // c1 is already linked to order-7. The second link is answered with false, not with a failure,
  // and the search below still finds c1 by order-7.
  EXPECT_FALSE(await(inbox.linkOrder("c1", "order-8")));
  const auto byOrder = await(inbox.find("order-7", std::nullopt));
  EXPECT_EQ(sent(3, "inbox-find"), R"({"order_id":"order-7"})");
  ASSERT_TRUE(byOrder);
  EXPECT_EQ(byOrder->id, "c1");
  // Matches the seeded 5511988887777 although it is written without the country code and with
  // punctuation.
  const auto byPhone = await(inbox.find(std::nullopt, "11 98888-7777"));
  EXPECT_EQ(sent(4, "inbox-find"), R"({"phone":"11 98888-7777"})");
  ASSERT_TRUE(byPhone);
  EXPECT_EQ(byPhone->id, "c1");

  const InboxIgnoredNumber added = await(inbox.ignoredAddPhone("11 96666-5555", "Fornecedor"));
  EXPECT_EQ(sent(5, "inbox-ignored-add"), R"({"phone":"11 96666-5555","label":"Fornecedor"})");
  EXPECT_EQ(added.phone, "5511966665555");
  EXPECT_EQ(added.label, "Fornecedor");
  await(inbox.ignoredAddPhone("5511955554444"));
  // With no label given, the key is left out of the frame.
  EXPECT_EQ(sent(6, "inbox-ignored-add"), R"({"phone":"5511955554444"})");
  EXPECT_EQ(await(inbox.ignoredList()).size(), 2u);
  EXPECT_EQ(sent(7, "inbox-ignored-list"), "{}");
  await(inbox.ignoredRemove(added.id));
  EXPECT_EQ(sent(8, "inbox-ignored-remove"), R"({"number_id":")" + added.id + R"("})");
  EXPECT_EQ(await(inbox.ignoredList()).size(), 1u);
  // Removing the same id twice is a failure, not a silent success.
  EXPECT_EQ(failureOf(inbox.ignoredRemove(added.id)).code(), InboxFailureCode::notFound);

  inbox_->setCustomerSummary("cust-1", obj(R"({"orders_count":3,"canceled_count":0,
      "average_ticket_cents":4500,"recent_orders":[],"top_products":[]})"));
  const CustomerSummary summary = await(inbox.customerSummary("cust-1"));
  // Index 11 because the second ignoredList() and the failed removal above were calls 9 and 10.
  EXPECT_EQ(sent(11, "customer-summary"), R"({"customer_id":"cust-1"})");
  EXPECT_EQ(summary.ordersCount, 3);
  EXPECT_EQ(summary.averageTicketCents, 4500);
  // A customer with no stored summary reads as zero orders rather than as notFound.
  EXPECT_EQ(await(inbox.customerSummary("cust-2")).ordersCount, 0);
}

TEST_F(InboxServiceTest, ServerErrorsMapToTheClosedSetOfCodes) {
  ASSERT_TRUE(connect());
  InboxService inbox = service();
  using C = InboxFailureCode;
  // Codes match by exact spelling, so "Forbidden" falls to internal, as does the unlisted
  // "rate_limited", and both keep their message. For the code internal the text matters too: one
  // that says "timed out" becomes timeout, while "boom" stays internal. An error with no details
  // gets a fallback message.
  const struct {
    RpcReply reply;
    C code;
    const char* message;
  } cases[] = {
      {RpcReply::error("forbidden", "Sem permissão"), C::forbidden, "Sem permissão"},
      {RpcReply::error("bad_request", "x"), C::badRequest, "x"},
      {RpcReply::error("validation", "Telefone inválido"), C::validation, "Telefone inválido"},
      {RpcReply::error("not_found", "y"), C::notFound, "y"},
      {RpcReply::error("unavailable", "WhatsApp desconectado"), C::unavailable,
       "WhatsApp desconectado"},
      {RpcReply::error("timeout", "z"), C::timeout, "z"},
      {RpcReply::error("internal", "upstream: ai-agent timed out after 30s"), C::timeout,
       "upstream: ai-agent timed out after 30s"},
      {RpcReply::error("internal", "boom"), C::internal, "boom"},
      {RpcReply::error("rate_limited", "devagar"), C::internal, "devagar"},
      {RpcReply::error("Forbidden", "caixa"), C::internal, "caixa"},
      {RpcReply::bareError(), C::internal, "Erro desconhecido"},
  };
  for (const auto& c : cases) {
    answerAll("inbox-resolve", c.reply);
    const InboxFailure failure = failureOf(inbox.resolve("c1"));
    EXPECT_EQ(failure.code(), c.code) << c.message;
    EXPECT_EQ(failure.message(), c.message);
  }
  // These codes go straight to the mapping function, with no call to the server. A lost connection
  // counts as a timeout, since the request may have been carried out; not being connected counts
  // as unavailable.
  const InboxFailure timeout = inboxFailureFor("disconnected", "Conexão perdida");
  EXPECT_EQ(timeout.code(), C::timeout);
  EXPECT_STREQ(timeout.what(), "InboxFailure(timeout: Conexão perdida)");
  EXPECT_EQ(inboxFailureFor("not_connected", "").code(), C::unavailable);
  EXPECT_EQ(inboxFailureFor("", "").code(), C::internal);
}

TEST_F(InboxServiceTest, TransportFailures) {
  InboxService inbox = service();
  // Not connected: refused at once, nothing sent.
  const InboxFailure offline = failureOf(inbox.instances());
  EXPECT_EQ(offline.code(), InboxFailureCode::unavailable);
  EXPECT_EQ(offline.message(), "Sem conexão com o sync-server");
  EXPECT_TRUE(server_->rpcCalls().empty());

  // No answer: a time-out after 8 s, not the client's default 5 s.
  ASSERT_TRUE(connect());
  // An empty optional means the server records the call but sends no reply.
  server_->handleRpc("inbox-send", [](const RpcCall&) { return std::optional<RpcReply>(); });
  // The clock is virtual, so the wait can be compared with exactly 8 s.
  const auto start = time_.elapsed();
  const InboxFailure silent = failureOf(inbox.send("c1", "Oi", "t"));
  EXPECT_EQ(silent.code(), InboxFailureCode::timeout);
  EXPECT_EQ(silent.message(), "O servidor demorou para responder");
  EXPECT_EQ(time_.elapsed() - start, 8s);

  // The connection lost while waiting: the server may have acted.
  auto waiting = inbox.send("c1", "Oi", "t2");
  // The silent send above was call 1, so a size of 2 means this one has arrived. Only real I/O
  // runs here, so the 8 s limit cannot expire first. The task has not been awaited yet: send() has
  // to start its call by itself.
  ASSERT_TRUE(pumpRealOnly([&] { return server_->rpcCalls().size() == 2u; }));
  server_->dropConnections();
  const InboxFailure lost = failureOf(std::move(waiting));
  // Same code as a silent server; only the message tells the two apart.
  EXPECT_EQ(lost.code(), InboxFailureCode::timeout);
  EXPECT_EQ(lost.message(), "Conexão perdida durante chamada rpc");
}

TEST_F(InboxServiceTest, UnreadableRepliesAreInternalFailures) {
  ASSERT_TRUE(connect());
  InboxService inbox = service();
  // call is a function that makes the task, not the task itself, so the request starts only after
  // the malformed reply is in place.
  const auto fails = [&](const char* action, boost::json::value data, auto call,
                         const std::string& message) {
    answerAll(action, RpcReply::result(std::move(data)));
    const InboxFailure failure = failureOf(call());
    EXPECT_EQ(failure.code(), InboxFailureCode::internal) << action;
    EXPECT_EQ(failure.message(), message) << action;
  };
  // A success without data reads as an empty object.
  fails(
      "inbox-instances", nullptr, [&] { return inbox.instances(); }, "invalid body: instances");
  fails(
      "inbox-send", nullptr, [&] { return inbox.send("c1", "a", "t"); },
      "inbox message: invalid id");
  // One bad element fails the whole list. The first entry is readable, as an id alone is enough,
  // but the second has none.
  fails(
      "inbox-conversations", obj(R"({"conversations":[{"id":"a"},{"state":"bot"}]})"),
      [&] { return inbox.conversations(); }, "inbox conversation: invalid id");
  fails(
      "inbox-conversations", obj(R"({"conversations":[{"id":"a"},5]})"),
      [&] { return inbox.conversations(); }, "list element is not a JSON object");
  fails(
      "inbox-messages", obj(R"({"messages":{}})"), [&] { return inbox.messages("c1"); },
      "invalid body: messages");
  fails(
      "inbox-ignored-list", obj(R"({"numbers":[{"phone":"1"}]})"),
      [&] { return inbox.ignoredList(); }, "ignored number: missing id");
  // Both halves are required: a readable conversation does not make up for a null message.
  fails(
      "inbox-start", obj(R"({"conversation":{"id":"c"},"message":null})"),
      [&] { return inbox.start("i", "p", "t", "k"); }, "inbox start: invalid body");
  // A conversation that is neither an object nor null is an error, whereas null or a missing key
  // means nothing was found, as checked below.
  fails(
      "inbox-find", obj(R"({"conversation":"c1"})"),
      [&] { return inbox.find(std::nullopt, std::nullopt); }, "inbox find: invalid body");
  fails(
      "customer-summary", obj(R"({"orders_count":1})"), [&] { return inbox.customerSummary("x"); },
      "customer summary: canceled_count");

  // What reads as nothing rather than failing.
  answerAll("inbox-messages", RpcReply::result(obj(R"({"messages":[],"next_before":12})")));
  // A cursor that is not a string is dropped, so 12 ends the paging instead of failing the page.
  EXPECT_EQ(await(inbox.messages("c1")).nextBefore, std::nullopt);
  for (const char* reply : {"{}", R"({"conversation":null})"}) {
    answerAll("inbox-find", RpcReply::result(obj(reply)));
    EXPECT_EQ(await(inbox.find("o", std::nullopt)), std::nullopt) << reply;
  }
  for (const char* reply :
       {"{}", R"({"linked":false})", R"({"linked":"true"})", R"({"linked":1})"}) {
    answerAll("inbox-link-order", RpcReply::result(obj(reply)));
    // The text "true" and the number 1 do not count as linked.
    EXPECT_FALSE(await(inbox.linkOrder("c1", "o"))) << reply;
  }
  answerAll("inbox-ignored-remove", RpcReply::result(nullptr));
  // Removal needs no data in the reply; the check is that this await does not throw.
  await(inbox.ignoredRemove("n1"));
}

}  // namespace
}  // namespace inbox_service_test
}  // namespace pdv
