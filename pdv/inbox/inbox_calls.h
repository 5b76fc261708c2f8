#pragma once
// The replies of the inbox remote calls, apart from the transport: each
// reader takes the reply's data object and gives the call's result, or
// throws JsonFormatError ("invalid body: instances", the record readers'
// own "inbox conversation: invalid id", …). `parseInboxReply` turns those
// into the call's InboxFailure.

#include <boost/json/object.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/inbox/customer_summary.h"
#include "core/models/inbox/inbox_conversation.h"
#include "core/models/inbox/inbox_ignored_number.h"
#include "core/models/inbox/inbox_instance.h"
#include "core/models/inbox/inbox_message.h"
#include "core/models/json/json_format_error.h"
#include "pdv/inbox/inbox_failure.h"

namespace pdv {

namespace inbox_action {
inline constexpr const char* kInstances = "inbox-instances";
inline constexpr const char* kConversations = "inbox-conversations";
inline constexpr const char* kMessages = "inbox-messages";
inline constexpr const char* kSend = "inbox-send";
inline constexpr const char* kStart = "inbox-start";
inline constexpr const char* kRead = "inbox-read";
inline constexpr const char* kResolve = "inbox-resolve";
inline constexpr const char* kBot = "inbox-bot";
inline constexpr const char* kFind = "inbox-find";
inline constexpr const char* kLinkOrder = "inbox-link-order";
inline constexpr const char* kIgnoredList = "inbox-ignored-list";
inline constexpr const char* kIgnoredAdd = "inbox-ignored-add";
inline constexpr const char* kIgnoredRemove = "inbox-ignored-remove";
inline constexpr const char* kCustomerSummary = "customer-summary";
}  // namespace inbox_action

// Every inbox call waits at most this long (not the sync client's 5 s).
inline constexpr std::chrono::seconds kInboxCallTimeout{8};
// Fixed page sizes of the list and message calls.
inline constexpr std::int64_t kInboxConversationLimit = 100;
inline constexpr std::int64_t kInboxMessageLimit = 30;

// One page of a conversation's messages, in the order the reply gives them.
struct InboxMessagePage {
  std::vector<InboxMessage> messages;
  // The `before` of the next older page; none when nothing older exists.
  std::optional<std::string> nextBefore;

  friend bool operator==(const InboxMessagePage&, const InboxMessagePage&) = default;
};

// A started conversation with its first message.
struct InboxStarted {
  InboxConversation conversation;
  InboxMessage message;

  friend bool operator==(const InboxStarted&, const InboxStarted&) = default;
};

std::vector<InboxInstance> readInboxInstancesReply(const boost::json::object& data);
std::vector<InboxConversation> readInboxConversationsReply(const boost::json::object& data);
InboxMessagePage readInboxMessagesReply(const boost::json::object& data);
// "inbox-start": `conversation` and `message`, both objects.
InboxStarted readInboxStartReply(const boost::json::object& data);
// "inbox-find": none when `conversation` is missing or null.
std::optional<InboxConversation> readInboxFindReply(const boost::json::object& data);
// "inbox-link-order": true only for the boolean true.
bool readInboxLinkOrderReply(const boost::json::object& data);
std::vector<InboxIgnoredNumber> readInboxIgnoredListReply(const boost::json::object& data);

// Runs a reply reader: a format error while reading (a list element that is
// not an object included) becomes InboxFailure(internal, <its message>);
// anything else passes.
template <class Read>
auto parseInboxReply(Read&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const JsonFormatError& e) {
    throw InboxFailure(InboxFailureCode::internal, e.what());
  }
}

}  // namespace pdv
