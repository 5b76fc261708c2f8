#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/models/inbox/inbox_enums.h"
#include "core/models/inbox/inbox_media.h"
#include "core/utils/utc_time.h"

namespace pdv {

// One message of a conversation. Read leniently: apart from `id`, a value of
// the wrong kind reads as absent (or the default).
struct InboxMessage {
  // Local pending messages use "local:" followed by their client token.
  std::string id;
  // Empty when missing or not a text.
  std::string conversationId;
  InboxDirection direction = InboxDirection::unknown;
  InboxAuthor author = InboxAuthor::unknown;
  std::optional<std::string> operatorUserId;
  InboxMessageKind kind = InboxMessageKind::unknown;
  std::optional<std::string> text;
  // Read only when "media" is a JSON object.
  std::optional<InboxMedia> media;
  std::optional<std::string> providerMessageId;
  // The token the sending terminal chose.
  std::optional<std::string> clientToken;
  InboxMessageStatus status = InboxMessageStatus::unknown;
  std::optional<std::int64_t> seq;
  std::optional<UtcTime> createdAt;
  std::optional<UtcTime> revokedAt;

  // Fails with JsonFormatError "inbox message: invalid id".
  static InboxMessage fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // A copy with only the status replaced.
  InboxMessage copyWith(InboxMessageStatus newStatus) const;

  friend bool operator==(const InboxMessage&, const InboxMessage&) = default;
};

}  // namespace pdv
