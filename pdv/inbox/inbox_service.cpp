#include "pdv/inbox/inbox_service.h"

#include "core/sync/sync_providers.h"

namespace pdv {

namespace act = inbox_action;

Task<boost::json::object> InboxService::call(const char* action, boost::json::object params) {
  // The service may be replaced while the call runs; keep the client.
  std::shared_ptr<SyncClient> client = client_;
  RpcResult result;
  try {
    Task<RpcResult> sending = client->sendRpcRequest(action, std::move(params), kInboxCallTimeout);
    result = co_await std::move(sending);
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& e) {
    // The client reports its own trouble as results; this is the unexpected.
    throw InboxFailure(InboxFailureCode::internal, e.what());
  }
  if (!result.success) {
    throw inboxFailureFor(result.code, result.message);
  }
  co_return std::move(result.data);
}

Task<std::vector<InboxInstance>> InboxService::instances() {
  Task<boost::json::object> calling = call(act::kInstances, {});
  const boost::json::object data = co_await std::move(calling);
  co_return parseInboxReply([&] { return readInboxInstancesReply(data); });
}

Task<std::vector<InboxConversation>> InboxService::conversations(std::optional<std::string> state) {
  boost::json::object params;
  if (state) {
    params["state"] = *state;
  }
  params["limit"] = kInboxConversationLimit;
  Task<boost::json::object> calling = call(act::kConversations, std::move(params));
  const boost::json::object data = co_await std::move(calling);
  co_return parseInboxReply([&] { return readInboxConversationsReply(data); });
}

Task<InboxMessagePage> InboxService::messages(std::string conversationId,
                                              std::optional<std::string> before) {
  boost::json::object params{{"conversation_id", conversationId}};
  if (before) {
    params["before"] = *before;
  }
  params["limit"] = kInboxMessageLimit;
  Task<boost::json::object> calling = call(act::kMessages, std::move(params));
  const boost::json::object data = co_await std::move(calling);
  co_return parseInboxReply([&] { return readInboxMessagesReply(data); });
}

Task<InboxMessage> InboxService::send(std::string conversationId, std::string text,
                                      std::string clientToken) {
  Task<boost::json::object> calling =
      call(act::kSend,
           boost::json::object{
               {"conversation_id", conversationId}, {"text", text}, {"client_token", clientToken}});
  const boost::json::object data = co_await std::move(calling);
  co_return parseInboxReply([&] { return InboxMessage::fromJson(data); });
}

Task<InboxStarted> InboxService::start(std::string instance, std::string phone, std::string text,
                                       std::string clientToken) {
  Task<boost::json::object> calling = call(act::kStart, boost::json::object{
                                                            {"instance", instance},
                                                            {"phone", phone},
                                                            {"text", text},
                                                            {"client_token", clientToken},
                                                        });
  const boost::json::object data = co_await std::move(calling);
  co_return parseInboxReply([&] { return readInboxStartReply(data); });
}

Task<InboxConversation> InboxService::read(std::string conversationId) {
  Task<boost::json::object> calling =
      call(act::kRead, boost::json::object{{"conversation_id", conversationId}});
  const boost::json::object data = co_await std::move(calling);
  co_return parseInboxReply([&] { return InboxConversation::fromJson(data); });
}

Task<InboxConversation> InboxService::resolve(std::string conversationId) {
  Task<boost::json::object> calling =
      call(act::kResolve, boost::json::object{{"conversation_id", conversationId}});
  const boost::json::object data = co_await std::move(calling);
  co_return parseInboxReply([&] { return InboxConversation::fromJson(data); });
}

Task<InboxConversation> InboxService::bot(std::string conversationId, BotAction action) {
  Task<boost::json::object> calling = call(
      act::kBot,
      boost::json::object{{"conversation_id", conversationId}, {"bot_action", wireName(action)}});
  const boost::json::object data = co_await std::move(calling);
  co_return parseInboxReply([&] { return InboxConversation::fromJson(data); });
}

Task<std::optional<InboxConversation>> InboxService::find(std::optional<std::string> orderId,
                                                          std::optional<std::string> phone) {
  boost::json::object params;
  if (orderId) {
    params["order_id"] = *orderId;
  }
  if (phone) {
    params["phone"] = *phone;
  }
  Task<boost::json::object> calling = call(act::kFind, std::move(params));
  const boost::json::object data = co_await std::move(calling);
  co_return parseInboxReply([&] { return readInboxFindReply(data); });
}

Task<bool> InboxService::linkOrder(std::string conversationId, std::string orderId) {
  Task<boost::json::object> calling =
      call(act::kLinkOrder,
           boost::json::object{{"conversation_id", conversationId}, {"order_id", orderId}});
  const boost::json::object data = co_await std::move(calling);
  co_return readInboxLinkOrderReply(data);
}

Task<std::vector<InboxIgnoredNumber>> InboxService::ignoredList() {
  Task<boost::json::object> calling = call(act::kIgnoredList, {});
  const boost::json::object data = co_await std::move(calling);
  co_return parseInboxReply([&] { return readInboxIgnoredListReply(data); });
}

Task<InboxIgnoredNumber> InboxService::ignoredAddPhone(std::string phone,
                                                       std::optional<std::string> label) {
  boost::json::object params{{"phone", phone}};
  if (label) {
    params["label"] = *label;
  }
  Task<boost::json::object> calling = call(act::kIgnoredAdd, std::move(params));
  const boost::json::object data = co_await std::move(calling);
  co_return parseInboxReply([&] { return InboxIgnoredNumber::fromJson(data); });
}

Task<void> InboxService::ignoredRemove(std::string numberId) {
  Task<boost::json::object> calling =
      call(act::kIgnoredRemove, boost::json::object{{"number_id", numberId}});
  co_await std::move(calling);
}

Task<CustomerSummary> InboxService::customerSummary(std::string customerId) {
  Task<boost::json::object> calling =
      call(act::kCustomerSummary, boost::json::object{{"customer_id", customerId}});
  const boost::json::object data = co_await std::move(calling);
  co_return parseInboxReply([&] { return CustomerSummary::fromJson(data); });
}

const Provider<std::shared_ptr<InboxService>> inboxServiceProvider{
    "inboxServiceProvider",
    [](Ref& ref) { return std::make_shared<InboxService>(ref.watch(syncClientProvider)); }};

}  // namespace pdv
