#pragma once
// What a conversation's wall shows, apart from drawing: the entries in
// order (day chips, the state chip, messages with their grouping), who each
// bubble names as its author, the lines of messages without a player, and
// colours kept legible on a bubble.

#include <optional>
#include <string>
#include <vector>

#include "core/models/inbox/inbox_conversation.h"
#include "core/models/inbox/inbox_message.h"
#include "core/theme/app_palette.h"
#include "core/utils/utc_time.h"

namespace date {
class time_zone;
}

namespace pdv {

struct InboxWallEntry {
  enum class Kind { day, system, message };
  Kind kind = Kind::message;
  // "inbox-day-Y-M-D", "inbox-system-marker" or the message id.
  std::string key{};
  // The chip's text.
  std::string label{};
  std::optional<InboxMessage> message{};
  bool startsGroup = false;

  friend bool operator==(const InboxWallEntry&, const InboxWallEntry&) = default;
};

// Oldest first. The state chip stands before the first message created
// after the state change (after the last message otherwise), unless older
// messages are still to be loaded and the change predates every loaded one.
std::vector<InboxWallEntry> inboxWallEntries(const std::vector<InboxMessage>& messages,
                                             const std::optional<InboxConversation>& conversation,
                                             UtcTime now, bool hasMore,
                                             const date::time_zone* zone);

struct InboxAuthorLabel {
  std::string text{};
  bool accent = false;
  // The mascot's face stands before the text.
  bool mascot = false;

  friend bool operator==(const InboxAuthorLabel&, const InboxAuthorLabel&) = default;
};

// The operator's own message: sent under the user's id or, without an
// operator id, still pending on this terminal.
bool inboxIsOwnMessage(const InboxMessage& message, const std::optional<std::string>& userId);

std::optional<InboxAuthorLabel> inboxAuthorLabel(const InboxMessage& message,
                                                 const std::optional<std::string>& userId,
                                                 const std::optional<std::string>& userName);

// `color` moved towards `ink` in 15 % steps (at most 20) until its contrast
// with `background` reaches 4.5.
Argb inboxLegibleColor(Argb color, Argb ink, Argb background);
// The contrast ratio of two colours (opacity ignored).
double inboxContrastRatio(Argb a, Argb b);

// The lines under a placeholder's title: a location's name and address (or
// its coordinates), a contact's name and phone.
std::vector<std::string> inboxPlaceholderLines(const InboxMessage& message);
// The title of a message kind without a player.
std::string inboxPlaceholderTitle(InboxMessageKind kind);

}  // namespace pdv
