#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/models/inbox/inbox_enums.h"
#include "core/utils/utc_time.h"

namespace pdv {

// One WhatsApp conversation of the store, as the inbox remote calls return
// it. Read leniently: apart from `id`, a value of the wrong kind reads as
// absent (or the default).
struct InboxConversation {
  std::string id;
  std::optional<std::string> channel;
  std::optional<std::string> provider;
  // The key of the WhatsApp number the conversation runs on.
  std::optional<std::string> instanceName;
  // The store's own WhatsApp phone for this conversation (non-empty).
  std::optional<std::string> storeAddress;
  std::optional<std::string> chatId;
  std::optional<std::string> storeId;
  // The contact's name.
  std::optional<std::string> displayName;
  std::optional<std::string> customerPhone;
  // The contact's WhatsApp id.
  std::optional<std::string> customerLid;
  InboxConversationState state = InboxConversationState::unknown;
  // "state" as sent; empty when it was not a text.
  std::string stateRaw;
  std::optional<std::string> stateReason;
  std::optional<UtcTime> botMutedUntil;
  bool botStopped = false;
  std::optional<UtcTime> stateChangedAt;
  std::optional<UtcTime> lastMessageAt;
  std::optional<std::string> lastMessagePreview;
  std::int64_t unreadCount = 0;
  std::optional<UtcTime> createdAt;
  std::optional<UtcTime> updatedAt;
  std::optional<std::string> customerAvatarUrl;
  // Whether this copy carried "customer_avatar_url" at all (null and empty
  // included); without it the list keeps the URL of the copy it had.
  bool avatarKnown = false;

  // Fails with JsonFormatError "inbox conversation: invalid id".
  static InboxConversation fromJson(const boost::json::object& json);
  // The wire keys again: reading the result gives an equal record.
  boost::json::object toJson() const;

  // An identical copy.
  InboxConversation copyWith() const { return *this; }
  // A copy whose avatar URL is the one given (absent clears it); the copy
  // then carries avatar information. Nothing else changes.
  InboxConversation copyWith(std::optional<std::string> customerAvatarUrl) const;

  friend bool operator==(const InboxConversation&, const InboxConversation&) = default;
};

}  // namespace pdv
