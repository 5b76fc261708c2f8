#pragma once
// What opening an order's conversation needs of the WhatsApp inbox: finding
// the conversation of an order or phone, and telling the inbox about one it
// may not list yet. Until the inbox binds its own service here, the finding
// goes straight over the sync connection ("inbox-find") and the inbox is
// told nothing.

#include <boost/json/object.hpp>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "pdv/order/remote_call.h"

namespace pdv {

// A failed lookup: the call's failure code ("timeout", "not_connected", or
// the server's) and its message.
class InboxLookupFailure : public std::runtime_error {
 public:
  InboxLookupFailure(std::string code, const std::string& message)
      : std::runtime_error(message), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

class OrderInboxPort {
 public:
  virtual ~OrderInboxPort() = default;

  // The conversation record of the reply's "conversation" (with at least an
  // "id"), or nothing. Throws InboxLookupFailure.
  virtual Task<std::optional<boost::json::object>> find(std::optional<std::string> orderId,
                                                        std::optional<std::string> phone) = 0;
  // Keeps the conversation known to the inbox's list.
  virtual void remember(const boost::json::object& conversation) = 0;
};

// "inbox-find" with "order_id" and "phone", each only when given.
boost::json::object inboxFindParams(const std::optional<std::string>& orderId,
                                    const std::optional<std::string>& phone);
// The conversation of a successful reply: an object with a non-empty text
// "id", else nothing.
std::optional<boost::json::object> inboxFindConversation(const boost::json::object& data);

// The lookup over a remote call; remember() does nothing.
class RemoteCallOrderInboxPort final : public OrderInboxPort {
 public:
  static constexpr std::chrono::seconds kTimeout{15};

  explicit RemoteCallOrderInboxPort(RemoteCall call) : call_(std::move(call)) {}

  Task<std::optional<boost::json::object>> find(std::optional<std::string> orderId,
                                                std::optional<std::string> phone) override;
  void remember(const boost::json::object&) override {}

 private:
  RemoteCall call_;
};

extern const Provider<std::shared_ptr<OrderInboxPort>> orderInboxPortProvider;

}  // namespace pdv
