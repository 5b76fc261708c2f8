#pragma once
// The WhatsApp inbox as a saved order reaches it.

#include <memory>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

class InboxPort {
 public:
  virtual ~InboxPort() = default;

  // The inbox is switched on on this computer; a saved order is linked to
  // its conversation only then.
  virtual bool enabled() const = 0;
  // "inbox-link-order"; true when the server linked it, false when the
  // conversation already had an order. Fails with an inbox failure.
  virtual Task<bool> linkOrder(std::string conversationId, std::string orderId) = 0;
  // Drops the cached summary of that customer, if any.
  virtual void invalidateCustomerSummary(const std::string& customerId) = 0;
};

inline const Provider<std::shared_ptr<InboxPort>> inboxPortProvider =
    Provider<std::shared_ptr<InboxPort>>::mustOverride("inboxPortProvider");

}  // namespace pdv
