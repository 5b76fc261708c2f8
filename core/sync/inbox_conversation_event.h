#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// One changed WhatsApp conversation, from an "inbox" push.
struct InboxConversationEvent {
  std::string conversationId;
  std::string state;
  std::optional<std::string> stateReason;
  std::optional<std::string> storeId;
  std::optional<UtcTime> lastMessageAt;
  std::optional<std::string> lastMessagePreview;
  std::int64_t unreadCount = 0;
  std::optional<UtcTime> botMutedUntil;
  bool botStopped = false;

  // Strict: the first field that does not fit fails the whole element with
  // JsonFormatError "inbox push: invalid <wire key>".
  static InboxConversationEvent fromJson(const boost::json::object& json);

  friend bool operator==(const InboxConversationEvent&, const InboxConversationEvent&) = default;
};

}  // namespace pdv
