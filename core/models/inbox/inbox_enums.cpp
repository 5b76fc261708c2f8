/*
 * Translates between wire text and enum members through one constant table per enumeration, so
 * reading and writing share the same spellings. The public functions only pick a table and hand it
 * to one of two templates, which scan it from the top. A member without a row, as `unknown` is,
 * can come back only as the fallback and has an empty name, so `unknown` is never written as a
 * word of its own. BotAction has a name lookup but no reader.
 */
#include "core/models/inbox/inbox_enums.h"

#include <array>
#include <utility>

namespace pdv {

namespace {

// Absent text and text without a row both end at the fallback: "IN" matches neither "in" nor
// "out", so a direction reads as `unknown`.
template <class E, std::size_t N>
E fromWire(const std::array<std::pair<E, std::string_view>, N>& names,
           std::optional<std::string_view> text, E fallback) {
  if (text) {
    for (const auto& [value, name] : names) {
      if (name == *text) {
        return value;
      }
    }
  }
  return fallback;
}

// The view returned points at a string literal of the table, so it stays valid after the call. An
// empty view means the value has no row.
template <class E, std::size_t N>
std::string_view nameOf(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
  for (const auto& [member, name] : names) {
    if (member == value) {
      return name;
    }
  }
  return {};
}

using State = InboxConversationState;
// The row count is written out by hand. A new member needs a row and a higher count; a count above
// the number of rows would still compile and fill up with pairs of the first member and "", making
// empty text read as `bot`.
constexpr std::array<std::pair<State, std::string_view>, 4> kStates{{
    {State::bot, "bot"},
    {State::waiting, "waiting"},
    {State::human, "human"},
    {State::closed, "closed"},
}};

constexpr std::array<std::pair<InboxDirection, std::string_view>, 2> kDirections{{
    {InboxDirection::inbound, "in"},
    {InboxDirection::outbound, "out"},
}};

using Author = InboxAuthor;
// The member is `operator_` because `operator` is a C++ keyword; the wire text has no underscore.
constexpr std::array<std::pair<Author, std::string_view>, 6> kAuthors{{
    {Author::customer, "customer"},
    {Author::bot, "bot"},
    {Author::operator_, "operator"},
    {Author::owner, "owner"},
    {Author::system, "system"},
    {Author::notification, "notification"},
}};

using Kind = InboxMessageKind;
// `unsupported` is a word the wire itself can carry, while `unknown` stands for absent text or
// text not listed here.
constexpr std::array<std::pair<Kind, std::string_view>, 9> kKinds{{
    {Kind::text, "text"},
    {Kind::image, "image"},
    {Kind::audio, "audio"},
    {Kind::document, "document"},
    {Kind::sticker, "sticker"},
    {Kind::video, "video"},
    {Kind::location, "location"},
    {Kind::contact, "contact"},
    {Kind::unsupported, "unsupported"},
}};

using Status = InboxMessageStatus;
constexpr std::array<std::pair<Status, std::string_view>, 5> kStatuses{{
    {Status::pending, "pending"},
    {Status::sent, "sent"},
    {Status::failed, "failed"},
    {Status::uncertain, "uncertain"},
    {Status::received, "received"},
}};

// Covers every member of BotAction, so its wire name is not empty for any declared action.
constexpr std::array<std::pair<BotAction, std::string_view>, 3> kBotActions{{
    {BotAction::pause, "pause"},
    {BotAction::resume, "resume"},
    {BotAction::stop, "stop"},
}};

}  // namespace

// Only an enum value comes back, so the text may be a view of a temporary string that dies after
// the call.
InboxConversationState inboxConversationStateFromWire(std::optional<std::string_view> text) {
  return fromWire(kStates, text, State::unknown);
}

InboxDirection inboxDirectionFromWire(std::optional<std::string_view> text) {
  return fromWire(kDirections, text, InboxDirection::unknown);
}

InboxAuthor inboxAuthorFromWire(std::optional<std::string_view> text) {
  return fromWire(kAuthors, text, Author::unknown);
}

InboxMessageKind inboxMessageKindFromWire(std::optional<std::string_view> text) {
  return fromWire(kKinds, text, Kind::unknown);
}

InboxMessageStatus inboxMessageStatusFromWire(std::optional<std::string_view> text) {
  return fromWire(kStatuses, text, Status::unknown);
}

std::string_view wireName(InboxConversationState value) {
  return nameOf(kStates, value);
}

std::string_view wireName(InboxDirection value) {
  return nameOf(kDirections, value);
}

std::string_view wireName(InboxAuthor value) {
  return nameOf(kAuthors, value);
}

std::string_view wireName(InboxMessageKind value) {
  return nameOf(kKinds, value);
}

std::string_view wireName(InboxMessageStatus value) {
  return nameOf(kStatuses, value);
}

std::string_view wireName(BotAction value) {
  return nameOf(kBotActions, value);
}

}  // namespace pdv
