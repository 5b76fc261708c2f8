#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/inbox/customer_summary.h"
#include "core/models/inbox/inbox_conversation.h"
#include "core/models/inbox/inbox_enums.h"
#include "core/models/inbox/inbox_ignored_number.h"
#include "core/models/inbox/inbox_instance.h"
#include "core/models/inbox/inbox_message.h"
#include "core/sync/sync_client.h"
#include "pdv/inbox/inbox_calls.h"
#include "pdv/inbox/inbox_failure.h"

namespace pdv {

// The one client of the WhatsApp inbox on the server: every operation is one
// named remote call over the sync connection with an 8 s limit. Each either
// gives its result or fails with InboxFailure, whatever went wrong: no
// connection (unavailable, at once), no answer in time or the connection
// lost meanwhile (timeout: the server may or may not have acted), a refusal
// (the server's code), or a reply that cannot be read (internal). Holds no
// state but the client, so any number of calls may run at once.
class InboxService {
 public:
  explicit InboxService(std::shared_ptr<SyncClient> client) : client_(std::move(client)) {}

  Task<std::vector<InboxInstance>> instances();
  // `state` is sent only when given; at most 100 conversations.
  Task<std::vector<InboxConversation>> conversations(std::optional<std::string> state = {});
  // Pages of 30; `before` is sent only when given.
  Task<InboxMessagePage> messages(std::string conversationId,
                                  std::optional<std::string> before = {});
  Task<InboxMessage> send(std::string conversationId, std::string text, std::string clientToken);
  Task<InboxStarted> start(std::string instance, std::string phone, std::string text,
                           std::string clientToken);
  Task<InboxConversation> read(std::string conversationId);
  Task<InboxConversation> resolve(std::string conversationId);
  Task<InboxConversation> bot(std::string conversationId, BotAction action);
  // The conversation of an order or a phone; none when the server knows
  // none. Each key is sent only when given.
  Task<std::optional<InboxConversation>> find(std::optional<std::string> orderId,
                                              std::optional<std::string> phone);
  // True when the server linked the order; false when it did not (the
  // conversation already had one).
  Task<bool> linkOrder(std::string conversationId, std::string orderId);
  Task<std::vector<InboxIgnoredNumber>> ignoredList();
  Task<InboxIgnoredNumber> ignoredAddPhone(std::string phone,
                                           std::optional<std::string> label = {});
  Task<void> ignoredRemove(std::string numberId);
  Task<CustomerSummary> customerSummary(std::string customerId);

 private:
  // The reply's data object (empty when the reply carried none).
  Task<boost::json::object> call(const char* action, boost::json::object params);

  std::shared_ptr<SyncClient> client_;
};

// Rebuilt with every new sync client.
extern const Provider<std::shared_ptr<InboxService>> inboxServiceProvider;

}  // namespace pdv
