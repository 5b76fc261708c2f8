/*
 * Builds the inbox lookup's parameters, sends them over the remote call and picks the conversation
 * out of the reply. A failed call throws, while a successful reply without a usable conversation
 * gives nothing, so callers can tell the two apart.
 */
#include "pdv/editor/order_inbox_port.h"

#include "pdv/order/order_workflow_store.h"

namespace pdv {

boost::json::object inboxFindParams(const std::optional<std::string>& orderId,
                                    const std::optional<std::string>& phone) {
  boost::json::object params;
  if (orderId) {
    params["order_id"] = *orderId;
  }
  if (phone) {
    params["phone"] = *phone;
  }
  return params;
}

std::optional<boost::json::object> inboxFindConversation(const boost::json::object& data) {
  const boost::json::value* conversation = data.if_contains("conversation");
  if (conversation == nullptr || !conversation->is_object()) {
    return std::nullopt;
  }
  const boost::json::value* id = conversation->as_object().if_contains("id");
  // A missing, null, numeric or empty id rejects the whole record, even when its other fields are
  // filled.
  if (id == nullptr || !id->is_string() || id->as_string().empty()) {
    return std::nullopt;
  }
  return conversation->as_object();
}

// Taken by value, the arguments live in the coroutine frame and stay valid across the wait for the
// reply.
Task<std::optional<boost::json::object>> RemoteCallOrderInboxPort::find(
    std::optional<std::string> orderId, std::optional<std::string> phone) {
  Task<RpcResult> call = call_("inbox-find", inboxFindParams(orderId, phone), kTimeout);
  RpcResult result = co_await call;
  if (!result.success) {
    throw InboxLookupFailure(result.code, result.message);
  }
  co_return inboxFindConversation(result.data);
}

const Provider<std::shared_ptr<OrderInboxPort>> orderInboxPortProvider{
    "orderInboxPortProvider", [](Ref& ref) -> std::shared_ptr<OrderInboxPort> {
      return std::make_shared<RemoteCallOrderInboxPort>(ref.watch(orderRemoteCallProvider));
    }};

}  // namespace pdv
