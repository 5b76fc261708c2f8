// Opening an order's WhatsApp conversation: the lookup goes to the stand-in
// server as "inbox-find" over a real sync connection; the messenger on the
// computer (the desktop handler) and the screen are recorded.
#include "pdv/editor/order_conversation.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "pdv/editor/order_inbox_port.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/order/order_workflow_store.h"
#include "tests/core/sync/sync_test_harness.h"

namespace pdv {
namespace order_conversation_test {
namespace {

using namespace std::chrono_literals;
using standin::RpcCall;
using standin::RpcReply;

// A well-formed UUID of 36 characters. The lookup sends an order id when it has this form, so
// tests use it wherever the order itself should be searchable.
constexpr const char* kUuid = "0b6f8c1e-4a2d-4c3b-9e5f-123456789abc";

class InboxOn : public InboxSettingsNotifier {
 public:
  InboxSettings build(Ref&) override { return {.enabled = true}; }
};
// Relies on default-built settings having the inbox turned off, which is what the last test needs
// to see no lookup at all.
class InboxOff : public InboxSettingsNotifier {
 public:
  InboxSettings build(Ref&) override { return {}; }
};

// Without a phone the order gets no customer at all, not a customer with an empty phone. Such an
// order can be looked up by its id alone, and only if that id is a UUID.
OrderModel orderWith(std::string id, std::optional<std::string> phone) {
  OrderModel order;
  order.id = std::move(id);
  if (phone) {
    order.customer = OrderCustomer{};
    order.customer->id = "c1";
    order.customer->name = "Ana";
    order.customer->phone = phone;
  }
  return order;
}

TEST(OrderConversationRulesTest, PhoneDigitsDecideLookupAndLocalNumber) {
  struct Case {
    const char* phone;
    std::optional<std::string> lookup, local;
  };
  // The number is reduced to its digits first. Seven digits are too few for a lookup and eight are
  // enough, but the messenger needs the area code as well: ten or eleven digits get 55 in front,
  // so (11) 3456-7890 becomes 551134567890. Sixteen digits are refused for both.
  const Case cases[] = {
      {"912-3456", std::nullopt, std::nullopt},
      {"9123-4567", "91234567", std::nullopt},
      {"(11) 3456-7890", "1134567890", "551134567890"},
      {"(11) 98765-4321", "11987654321", "5511987654321"},
      {"+1 234 567 890 123 456", std::nullopt, std::nullopt},  // 16 digits
  };
  for (const Case& c : cases) {
    const OrderModel order = orderWith("42", c.phone);
    EXPECT_EQ(inboxOrderLookupPhone(order), c.lookup) << c.phone;
    EXPECT_EQ(orderLocalWhatsAppNumber(order), c.local) << c.phone;
  }
  EXPECT_EQ(inboxOrderLookupId(orderWith(kUuid, std::nullopt)), kUuid);
  // One character more than a UUID is enough to reject the id, so the whole text has to match and
  // not just its beginning.
  EXPECT_EQ(inboxOrderLookupId(orderWith("0b6f8c1e-4a2d-4c3b-9e5f-123456789abcd", std::nullopt)),
            std::nullopt);
  // Neither route works here: "42" is not a UUID and there is no phone. With the inbox on, a UUID
  // alone is sufficient; with it off, a phone the messenger accepts still lets the conversation
  // open.
  const OrderModel unreachable = orderWith("42", std::nullopt);
  EXPECT_FALSE(canOpenOrderConversation(true, unreachable));
  EXPECT_TRUE(orderConversationUsesInbox(true, orderWith(kUuid, std::nullopt)));
  EXPECT_FALSE(orderConversationUsesInbox(false, orderWith(kUuid, "11987654321")));
  EXPECT_TRUE(canOpenOrderConversation(false, orderWith(kUuid, "11987654321")));
}

class OrderConversationTest : public test::SyncHarness {
 protected:
  // Records what the flow asks of the screen. An empty dialogAnswer means the dialog was closed
  // without a conversation. When heldDialog is set it takes precedence, and the dialog stays open
  // until the test completes it.
  struct Screen {
    bool mounted = true;
    std::vector<std::string> locations;
    std::vector<std::string> errors;
    std::vector<std::optional<std::string>> dialogPhones;
    std::optional<boost::json::object> dialogAnswer;
    std::shared_ptr<Completer<std::optional<boost::json::object>>> heldDialog;
  };

  std::unique_ptr<ProviderContainer> container(bool inboxOn) {
    // The launcher copies the shared pointers, so a test can change *opens_ after the container is
    // built and the launcher sees it. The client is a raw pointer read once here, so the harness
    // must keep that client alive while the container is in use.
    SyncClient* client = client_.get();
    auto launched = launched_;
    auto opens = opens_;
    std::vector<Override> overrides{
        overrideWithValue(orderRemoteCallProvider,
                          RemoteCall([client](std::string action, boost::json::object params,
                                              std::chrono::milliseconds timeout) {
                            return client->sendRpcRequest(std::move(action), std::move(params),
                                                          timeout);
                          })),
        overrideWithValue(localWhatsAppLauncherProvider,
                          LocalWhatsAppLauncher([launched, opens](std::string uri) {
                            launched->push_back(uri);
                            return ready(*opens);
                          }))};
    if (inboxOn) {
      overrides.push_back(
          overrideWith(inboxSettingsProvider, [] { return std::make_shared<InboxOn>(); }));
    } else {
      overrides.push_back(
          overrideWith(inboxSettingsProvider, [] { return std::make_shared<InboxOff>(); }));
    }
    return std::make_unique<ProviderContainer>(std::move(overrides));
  }

  // The callbacks share ownership of the record, so it remains valid for an opening that is still
  // running when the test has gone on.
  OrderConversationScreen screenOf(std::shared_ptr<Screen> s) {
    return OrderConversationScreen{
        .mounted = [s] { return s->mounted; },
        .go = [s](const std::string& location) { s->locations.push_back(location); },
        .newConversation =
            [s](std::optional<std::string> phone) {
              s->dialogPhones.push_back(std::move(phone));
              if (s->heldDialog) {
                return s->heldDialog->task();
              }
              return ready(s->dialogAnswer);
            },
        .showError = [s](const std::string& message) { s->errors.push_back(message); }};
  }

  // Passing null gives a successful reply that says no conversation exists. That differs from an
  // error reply, which the failure test sets up by itself.
  void answerFind(boost::json::value conversation) {
    server_->handleRpc("inbox-find", [conversation](const RpcCall&) {
      boost::json::object data;
      data["conversation"] = conversation;
      return std::optional<RpcReply>(RpcReply::result(data));
    });
  }

  std::shared_ptr<std::vector<std::string>> launched_ =
      std::make_shared<std::vector<std::string>>();
  std::shared_ptr<bool> opens_ = std::make_shared<bool>(true);
};

TEST_F(OrderConversationTest, FoundConversationIsShownInTheInbox) {
  ASSERT_TRUE(connect());
  auto app = container(true);
  auto screen = std::make_shared<Screen>();
  // The id has a space in it on purpose: it must appear as %20 in the location, since it is placed
  // in a query string.
  answerFind(boost::json::object{{"id", "conv 7"}});
  await(openOrderConversation(*app, orderWith(kUuid, "(11) 98765-4321"), screenOf(screen)));

  ASSERT_EQ(server_->rpcCalls().size(), 1u);
  const boost::json::object& frame = server_->rpcCalls()[0].frame;
  EXPECT_EQ(frame.at("order_id"), kUuid);
  EXPECT_EQ(frame.at("phone"), "11987654321");
  EXPECT_EQ(screen->locations, std::vector<std::string>{"/inbox?c=conv%207"});
  EXPECT_TRUE(launched_->empty());
  EXPECT_TRUE(app->read(openingOrdersProvider).empty()) << "the order is released";
}

TEST_F(OrderConversationTest, WithoutConversationTheLocalNumberWinsOverTheDialog) {
  ASSERT_TRUE(connect());
  auto app = container(true);
  answerFind(nullptr);

  auto withNumber = std::make_shared<Screen>();
  // The id "pedido-1" is not a UUID, so the request has a phone and no order_id. With eleven
  // digits the messenger can be opened directly, and the dialog must not be asked.
  await(openOrderConversation(*app, orderWith("pedido-1", "11987654321"), screenOf(withNumber)));
  EXPECT_TRUE(withNumber->dialogPhones.empty());
  EXPECT_EQ(*launched_, std::vector<std::string>{"whatsapp://send?phone=5511987654321"});
  ASSERT_EQ(server_->rpcCalls().size(), 1u);
  EXPECT_FALSE(server_->rpcCalls()[0].frame.contains("order_id")) << "not a UUID";

  // Eight digits reach the inbox but not the messenger: the dialog starts a
  // conversation with them.
  auto withoutNumber = std::make_shared<Screen>();
  withoutNumber->dialogAnswer = boost::json::object{{"id", "new-conv"}};
  await(openOrderConversation(*app, orderWith("pedido-2", "9123-4567"), screenOf(withoutNumber)));
  EXPECT_EQ(withoutNumber->dialogPhones, std::vector<std::optional<std::string>>{"91234567"});
  EXPECT_EQ(withoutNumber->locations, std::vector<std::string>{"/inbox?c=new-conv"});
}

TEST_F(OrderConversationTest, FailuresFallBackToTheMessengerOrSayItAndReleaseTheOrder) {
  ASSERT_TRUE(connect());
  auto app = container(true);
  server_->handleRpc("inbox-find", [](const RpcCall&) {
    return std::optional<RpcReply>(RpcReply::error("unavailable", "Inbox fora do ar"));
  });
  auto screen = std::make_shared<Screen>();
  // A failed lookup is not reported as long as the messenger can take over. The next opening has
  // no phone to fall back on, so there the failure has to be shown.
  await(openOrderConversation(*app, orderWith(kUuid, "11987654321"), screenOf(screen)));
  EXPECT_EQ(launched_->size(), 1u);
  EXPECT_TRUE(screen->errors.empty());

  await(openOrderConversation(*app, orderWith(kUuid, std::nullopt), screenOf(screen)));
  EXPECT_EQ(screen->errors, std::vector<std::string>{kConversationOpenFailed});

  *opens_ = false;
  await(openOrderConversation(*app, orderWith(kUuid, "11987654321"), screenOf(screen)));
  EXPECT_EQ(*launched_, (std::vector<std::string>{"whatsapp://send?phone=5511987654321",
                                                  "whatsapp://send?phone=5511987654321",
                                                  "https://wa.me/5511987654321"}))
      << "the web address after the messenger's own";
  EXPECT_EQ(screen->errors.back(), kLocalWhatsAppFailed);
  EXPECT_TRUE(app->read(openingOrdersProvider).empty());

  // A screen gone during the lookup hears nothing more.
  answerFind(nullptr);
  auto gone = std::make_shared<Screen>();
  Task<void> opening = openOrderConversation(*app, orderWith(kUuid, "11987654321"), screenOf(gone));
  // The screen is marked as gone before the opening is awaited. The launcher still fails at this
  // point, so a flow that carried on would add launches to the three recorded and an error to the
  // list; both must stay as they are.
  gone->mounted = false;
  await(std::move(opening));
  EXPECT_EQ(launched_->size(), 3u);
  EXPECT_TRUE(gone->errors.empty());
}

TEST_F(OrderConversationTest, ASecondPressDuringTheDialogStartsNothing) {
  ASSERT_TRUE(connect());
  auto app = container(true);
  answerFind(nullptr);
  auto screen = std::make_shared<Screen>();
  screen->heldDialog = std::make_shared<Completer<std::optional<boost::json::object>>>();
  // Eight digits are chosen so that no messenger number exists and the flow has to reach the
  // dialog, where it can be held.
  const OrderModel order = orderWith(kUuid, "9123-4567");
  Task<void> first = openOrderConversation(*app, order, screenOf(screen));
  // Runs the loop until the dialog has been asked for, so the second press falls while the first
  // opening is still waiting. Awaiting the first one here would hang, as nothing has completed the
  // dialog yet.
  ASSERT_TRUE(pumpFor([&] { return !screen->dialogPhones.empty(); }));
  await(openOrderConversation(*app, order, screenOf(screen)));
  EXPECT_EQ(server_->rpcCalls().size(), 1u) << "one lookup";
  EXPECT_EQ(screen->dialogPhones.size(), 1u);
  // Closing the dialog without an answer lets the first opening finish. The order must then leave
  // the set of opening orders, or later presses for it would be ignored.
  screen->heldDialog->complete(std::nullopt);
  await(std::move(first));
  EXPECT_TRUE(screen->locations.empty()) << "closed without a conversation";
  EXPECT_TRUE(app->read(openingOrdersProvider).empty());
}

TEST_F(OrderConversationTest, InboxOffOpensOnlyTheMessenger) {
  ASSERT_TRUE(connect());
  auto app = container(false);
  auto screen = std::make_shared<Screen>();
  await(openOrderConversation(*app, orderWith(kUuid, "11987654321"), screenOf(screen)));
  // With the inbox off and no phone there is nothing to open, so this press ends quietly: no
  // lookup, no launch and no error.
  await(openOrderConversation(*app, orderWith(kUuid, std::nullopt), screenOf(screen)));
  EXPECT_TRUE(server_->rpcCalls().empty());
  EXPECT_EQ(launched_->size(), 1u);
  EXPECT_TRUE(screen->errors.empty());
}

}  // namespace
}  // namespace order_conversation_test
}  // namespace pdv
