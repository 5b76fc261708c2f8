#pragma once
// The enumerations of the WhatsApp inbox records. Each is read by comparing
// the wire text with the member's wire name, exactly and case-sensitively;
// any other value (missing and non-text included) reads as `unknown`.

#include <optional>
#include <string_view>

namespace pdv {

enum class InboxConversationState { bot, waiting, human, closed, unknown };
enum class InboxDirection { inbound, outbound, unknown };
enum class InboxAuthor { customer, bot, operator_, owner, system, notification, unknown };
enum class InboxMessageKind {
  text,
  image,
  audio,
  document,
  sticker,
  video,
  location,
  contact,
  unsupported,
  unknown,
};
enum class InboxMessageStatus { pending, sent, failed, uncertain, received, unknown };
// Only ever sent, as "bot_action".
enum class BotAction { pause, resume, stop };

InboxConversationState inboxConversationStateFromWire(std::optional<std::string_view> text);
InboxDirection inboxDirectionFromWire(std::optional<std::string_view> text);
InboxAuthor inboxAuthorFromWire(std::optional<std::string_view> text);
InboxMessageKind inboxMessageKindFromWire(std::optional<std::string_view> text);
InboxMessageStatus inboxMessageStatusFromWire(std::optional<std::string_view> text);

// The wire text of a member; empty for `unknown`.
std::string_view wireName(InboxConversationState value);
// "in", "out"; empty for `unknown`.
std::string_view wireName(InboxDirection value);
std::string_view wireName(InboxAuthor value);
std::string_view wireName(InboxMessageKind value);
std::string_view wireName(InboxMessageStatus value);
std::string_view wireName(BotAction value);

}  // namespace pdv
