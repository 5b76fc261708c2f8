// The inbox screens' pure rules: list texts, search, the state chip, the
// wall's entries and author labels, legible colours and the connection
// gate.
#include <date/tz.h>

#include <boost/json.hpp>
#include <cstdio>
#include <optional>
#include <string>

#include "core/models/inbox/inbox_conversation.h"
#include "core/models/inbox/inbox_instance.h"
#include "core/models/inbox/inbox_message.h"
#include "core/theme/app_palette.h"
#include "core/utils/local_time_zone.h"
#include "pdv/inbox/inbox_gate.h"
#include "pdv/inbox/inbox_texts.h"
#include "pdv/inbox/inbox_wall.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// The returned pointer is borrowed in both cases: from localTimeZone's reference or from the
// library's database. It is never null, as an unknown name leaves through the UsageError.
const date::time_zone* inboxScreensZone(const std::optional<std::string>& zone) {
  if (!zone) {
    return &localTimeZone();
  }
  try {
    return date::locate_zone(*zone);
  } catch (const std::exception&) {
    throw UsageError("unknown time zone " + *zone);
  }
}

// Keeps a missing time apart from a time text: null stays an empty optional and reaches the label
// rules as such, while a text goes through UtcDateTimeConverter.
std::optional<UtcTime> inboxScreensTime(const std::optional<std::string>& text) {
  if (!text) {
    return std::nullopt;
  }
  return UtcDateTimeConverter::fromJson(*text);
}

// Reads a colour with or without the leading '#'. Six digits are taken as opaque and eight as
// alpha first: "#1A2B3C" gives 0xFF1A2B3C, and "801A2B3C" gives 0x801A2B3C with its alpha kept.
Argb inboxScreensColor(const std::string& text) {
  std::string hex = text;
  // The empty check has to come first, since front() on an empty string is undefined.
  if (!hex.empty() && hex.front() == '#') {
    hex.erase(0, 1);
  }
  // The length is measured after the '#' is gone, so both spellings meet the same limits. It also
  // bounds the number: eight hex digits reach at most FFFFFFFF, which fits in 32 bits, so the cast
  // below drops nothing. The message quotes the text as it was given.
  if (hex.size() != 6 && hex.size() != 8) {
    throw UsageError("expected a colour #RRGGBB or #AARRGGBB, got " + text);
  }
  Argb value = static_cast<Argb>(std::stoul(hex, nullptr, 16));
  // Only the six-digit form gets the alpha byte added. Doing it for eight digits would turn every
  // translucent colour opaque.
  return hex.size() == 6 ? (0xFF000000u | value) : value;
}

// Writes eight digits with alpha first, padded with zeros, so a colour read as "#1A2B3C" comes
// back as "#FF1A2B3C". The text takes nine characters and a terminator, which fits the buffer of
// 16. Returning a std::string copies it out before the buffer goes away.
std::string inboxScreensHex(Argb color) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "#%08X", color);
  return buffer;
}

// The offline case leaves the switch and shares the final return, so the function has a result on
// every path. With no default label, a compiler that checks enum switches can point out a link
// value added later.
std::string inboxScreensLinkName(InboxConnectionLink link) {
  switch (link) {
    case InboxConnectionLink::live:
      return "live";
    case InboxConnectionLink::reconnecting:
      return "reconnecting";
    case InboxConnectionLink::offline:
      break;
  }
  return "offline";
}

}  // namespace

// Rules that take a time in two ways appear here: a UtcTime parameter must hold a time, while an
// optional text goes through inboxScreensTime and may be missing. The zone comes last wherever it
// appears, so that it can be left out.
void registerInboxScreenEntries(ProbeRegistry& registry) {
  registry.addFunction("waitingReasonLabel", [](std::optional<std::string> reason) {
    return waitingReasonLabel(reason);
  });
  registry.addFunction("isUrgentWaitingReason", [](std::optional<std::string> reason) {
    return isUrgentWaitingReason(reason);
  });
  registry.addFunction("suggestsMarking",
                       [](std::optional<std::string> reason) { return suggestsMarking(reason); });
  registry.addFunction("inboxMatchesSearch", [](json::object conversation, std::string query) {
    return inboxMatchesSearch(InboxConversation::fromJson(conversation), query);
  });
  registry.addFunction("inboxListTitle", [](json::object conversation) {
    return inboxListTitle(InboxConversation::fromJson(conversation));
  });
  registry.addFunction("inboxConversationTitle", [](json::object conversation) {
    return inboxConversationTitle(InboxConversation::fromJson(conversation));
  });
  registry.addFunction("inboxInitials", [](json::object conversation) {
    return inboxInitials(InboxConversation::fromJson(conversation));
  });
  registry.addFunction("inboxClockLabel",
                       [](std::optional<std::string> time, std::optional<std::string> zone) {
                         return inboxClockLabel(inboxScreensTime(time), inboxScreensZone(zone));
                       });
  registry.setRequiredArity("inboxClockLabel", 1);
  // Only the message time may be missing; now is always needed. Passing now as an argument, with
  // no clock read here, lets a call repeat the same result for a named zone.
  registry.addFunction("inboxListTimeLabel", [](std::optional<std::string> time, UtcTime now,
                                                std::optional<std::string> zone) {
    return inboxListTimeLabel(inboxScreensTime(time), now, inboxScreensZone(zone));
  });
  registry.setRequiredArity("inboxListTimeLabel", 2);
  // Unlike the list label, the day label takes the time itself as a UtcTime, so a call cannot hand
  // it a missing one.
  registry.addFunction("inboxDayLabel",
                       [](UtcTime time, UtcTime now, std::optional<std::string> zone) {
                         return inboxDayLabel(time, now, inboxScreensZone(zone));
                       });
  registry.setRequiredArity("inboxDayLabel", 2);
  registry.addFunction("inboxSystemMarkerText", [](json::object conversation, UtcTime now,
                                                   std::optional<std::string> zone) {
    return inboxSystemMarkerText(InboxConversation::fromJson(conversation), now,
                                 inboxScreensZone(zone));
  });
  registry.setRequiredArity("inboxSystemMarkerText", 2);

  // Entries as {"kind": "day"|"system"|"message", "key", "label", "startsGroup"}.
  registry.addFunction("ThreadPane._buildEntries",
                       [](json::value messages, std::optional<json::object> conversation,
                          UtcTime now, bool hasMore, std::optional<std::string> zone) {
                         // Without a conversation this stays empty, and the wall is built from the
                         // messages alone.
                         std::optional<InboxConversation> read;
                         if (conversation) {
                           read = InboxConversation::fromJson(*conversation);
                         }
                         json::array out;
                         for (const auto& entry :
                              inboxWallEntries(readRecordList<InboxMessage>(messages, "messages"),
                                               read, now, hasMore, inboxScreensZone(zone))) {
                           // The entry's kind is written as text. The last branch takes whatever
                           // is neither day nor system, so a further kind would need its own
                           // branch here to be told apart from a message.
                           const char* kind =
                               entry.kind == InboxWallEntry::Kind::day      ? "day"
                               : entry.kind == InboxWallEntry::Kind::system ? "system"
                                                                            : "message";
                           json::object item{{"kind", kind}, {"key", entry.key}};
                           // The last field depends on the kind: a message carries startsGroup and
                           // no label, a day or system entry carries label and no startsGroup.
                           // Every item therefore has exactly three keys.
                           if (entry.kind == InboxWallEntry::Kind::message) {
                             item["startsGroup"] = entry.startsGroup;
                           } else {
                             item["label"] = entry.label;
                           }
                           out.push_back(std::move(item));
                         }
                         return json::value(std::move(out));
                       });
  // The conversation is optional in value but not in position. It stands before now and hasMore,
  // so a call without one still has to fill its place; only the zone at the end can be dropped.
  registry.setRequiredArity("ThreadPane._buildEntries", 4);

  // The return type is spelled out because the two returns differ: null when the rule gives no
  // label, an object otherwise. A lambda cannot deduce one type from both.
  registry.addFunction("MessageBubble.authorLabel",
                       [](json::object message, std::optional<std::string> userId,
                          std::optional<std::string> userName) -> json::value {
                         const auto label =
                             inboxAuthorLabel(InboxMessage::fromJson(message), userId, userName);
                         if (!label) {
                           return nullptr;
                         }
                         return json::object{{"text", label->text},
                                             {"accent", label->accent},
                                             {"mascot", label->mascot}};
                       });
  registry.setRequiredArity("MessageBubble.authorLabel", 1);
  // All three colours are read by inboxScreensColor, so each may have six or eight digits, but the
  // answer is always written with eight. Compare it with "#FF1A2B3C", not "#1A2B3C".
  registry.addFunction("MessageBubble._legible",
                       [](std::string color, std::string ink, std::string background) {
                         return inboxScreensHex(inboxLegibleColor(inboxScreensColor(color),
                                                                  inboxScreensColor(ink),
                                                                  inboxScreensColor(background)));
                       });
  registry.addFunction("InboxMediaPlaceholder.lines", [](json::object message) {
    json::array lines;
    for (const auto& line : inboxPlaceholderLines(InboxMessage::fromJson(message))) {
      lines.push_back(json::string(line));
    }
    return json::value(std::move(lines));
  });

  registry.addFunction("evaluateInboxConnection",
                       [](json::value instances, std::optional<std::string> storeId,
                          std::optional<std::string> panelBase) {
                         // Without a panelBase the literal below is used, so the result does not
                         // depend on any configured address. An absent target is written as null,
                         // so the key is present either way.
                         const InboxConnectionGate gate = evaluateInboxConnection(
                             readRecordList<InboxInstance>(instances, "instances"), storeId,
                             panelBase.value_or("https://painel.example"));
                         return json::value(json::object{
                             {"disconnected", gate.disconnected},
                             {"show", gate.show},
                             {"target", gate.target ? json::value(*gate.target)
                                                    : json::value(nullptr)}});
                       });
  // storeId has to be given its place even when it is null, as it counts among the two required
  // arguments.
  registry.setRequiredArity("evaluateInboxConnection", 2);
  registry.addFunction("inboxLinkOf", [](std::optional<std::string> state) {
    // Stays empty when the call names no state, and inboxLinkOf receives that emptiness as a case
    // of its own.
    std::optional<SyncConnectionState> read;
    if (state) {
      // Finds the state by comparing the text with each enumerator's own name, so no second table
      // of names has to be kept in step. The loop relies on the enumerators running from 0 without
      // gaps and on error being the last; one added after error would not be found.
      for (int i = 0; i <= static_cast<int>(SyncConnectionState::error); ++i) {
        const auto candidate = static_cast<SyncConnectionState>(i);
        if (syncConnectionStateName(candidate) == *state) {
          read = candidate;
        }
      }
      // A name that matches nothing is refused. Letting it through would make a misspelt state
      // look the same as no state at all.
      if (!read) {
        throw UsageError("unknown connection state " + *state);
      }
    }
    return inboxScreensLinkName(inboxLinkOf(read));
  });
}

}  // namespace pdv::probe
