/*
 * Turns a conversation's loaded messages into the flat list of wall entries and answers what a
 * bubble needs for its author, colours and placeholder text. The wall is built in two passes: the
 * first slots the state chip in among the messages, the second walks the result, adds a day chip
 * where the local date changes and marks where a group of bubbles starts. Messages must come in
 * oldest first, because nothing here sorts them. The remaining functions work from their arguments
 * alone and share no state with that walk.
 */
#include "pdv/inbox/inbox_wall.h"

#include <date/date.h>

#include <charconv>
#include <cmath>

#include "pdv/inbox/inbox_clock.h"
#include "pdv/inbox/inbox_texts.h"

namespace pdv {

namespace {

// One item of the walk: a message, or the state chip (no message).
struct WallItem {
  // Empty for a message without a creation time.
  std::optional<UtcTime> at;
  // Borrowed from the caller's vector, so an item must not outlive the call that builds it.
  const InboxMessage* message = nullptr;
};

std::string wallDirectionName(InboxDirection direction) {
  switch (direction) {
    case InboxDirection::inbound:
      return "inbound";
    case InboxDirection::outbound:
      return "outbound";
    case InboxDirection::unknown:
      break;
  }
  return "unknown";
}

// Neighbouring messages with equal keys form one group. A missing operator id and an empty one
// give the same key.
std::string wallGroupKey(const InboxMessage& message) {
  return wallDirectionName(message.direction) + "|" +
         std::to_string(static_cast<int>(message.author)) + "|" +
         message.operatorUserId.value_or("");
}

// Month and day are not zero-padded: March gives "3", not "03".
std::string wallDayKey(std::chrono::sys_days day) {
  const date::year_month_day ymd{date::sys_days(day.time_since_epoch())};
  return "inbox-day-" + std::to_string(static_cast<int>(ymd.year())) + "-" +
         std::to_string(static_cast<unsigned>(ymd.month())) + "-" +
         std::to_string(static_cast<unsigned>(ymd.day()));
}

// Relative luminance as WCAG defines it: the channels are made linear and then weighted, from 0
// for black to 1 for white. The alpha byte is not read.
double wallLuminance(Argb color) {
  auto channel = [](unsigned value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((color >> 16) & 0xFF) + 0.7152 * channel((color >> 8) & 0xFF) +
         0.0722 * channel(color & 0xFF);
}

// Blends the four bytes separately, alpha included: 100 towards 200 at 0.15 gives 115. Because of
// the rounding, a byte within 3 of its target stays put at that t (3 * 0.15 = 0.45 rounds to 0).
Argb wallLerp(Argb from, Argb to, double t) {
  Argb out = 0;
  for (int shift : {24, 16, 8, 0}) {
    const double a = (from >> shift) & 0xFF;
    const double b = (to >> shift) & 0xFF;
    const auto value = static_cast<Argb>(std::lround(a + (b - a) * t));
    out |= (std::min<Argb>(value, 255)) << shift;
  }
  return out;
}

// The shortest digits that read back as the same double, independent of the locale: 12 gives
// "12.0", -23.5 stays "-23.5".
std::string wallNumber(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  // Whole numbers keep one decimal, as coordinates are written.
  if (text.find_first_of(".e") == std::string::npos) {
    text += ".0";
  }
  return text;
}

}  // namespace

std::vector<InboxWallEntry> inboxWallEntries(const std::vector<InboxMessage>& messages,
                                             const std::optional<InboxConversation>& conversation,
                                             UtcTime now, bool hasMore,
                                             const date::time_zone* zone) {
  std::optional<std::string> markerText;
  std::optional<UtcTime> markerAt;
  if (conversation) {
    markerText = inboxSystemMarkerText(*conversation, now, zone);
    markerAt = conversation->stateChangedAt;
  }
  bool placeMarker = markerText.has_value() && markerAt.has_value();
  // With older messages not loaded yet, a change before the earliest loaded one belongs somewhere
  // above, so the chip is held back. A change at 9:00 with messages from 10:00 on shows no chip
  // while hasMore is set, and a chip at the top once it is not.
  if (placeMarker && hasMore) {
    std::optional<UtcTime> earliest;
    for (const InboxMessage& message : messages) {
      if (message.createdAt && (!earliest || *message.createdAt < *earliest)) {
        earliest = message.createdAt;
      }
    }
    if (earliest && *markerAt < *earliest) {
      placeMarker = false;
    }
  }

  std::vector<WallItem> items;
  for (const InboxMessage& message : messages) {
    // Strictly later: a message created at the very instant of the change stays above the chip.
    // Clearing the flag keeps the chip from being placed twice.
    if (placeMarker && message.createdAt && *message.createdAt > *markerAt) {
      items.push_back({markerAt, nullptr});
      placeMarker = false;
    }
    items.push_back({message.createdAt, &message});
  }
  // Nothing was created after the change, or the list is empty: the chip closes the wall.
  if (placeMarker) {
    items.push_back({markerAt, nullptr});
  }

  std::vector<InboxWallEntry> entries;
  std::optional<std::chrono::sys_days> lastDay;
  std::optional<std::string> lastGroup;
  for (const WallItem& item : items) {
    // An item without a time opens no day and stays under the day chip in force.
    if (item.at) {
      const auto day = inboxLocalDay(*item.at, zone);
      if (day != lastDay) {
        entries.push_back({.kind = InboxWallEntry::Kind::day,
                           .key = wallDayKey(day),
                           .label = inboxDayLabel(*item.at, now, zone),
                           .message = std::nullopt,
                           .startsGroup = false});
        lastDay = day;
        // A chip interrupts the run of bubbles, so the next message starts a group even when its
        // sender is unchanged.
        lastGroup.reset();
      }
    }
    // Items without a message are added only while placeMarker is set, which requires markerText,
    // so reading it below is valid.
    if (item.message == nullptr) {
      entries.push_back({.kind = InboxWallEntry::Kind::system,
                         .key = "inbox-system-marker",
                         .label = *markerText,
                         .message = std::nullopt,
                         .startsGroup = false});
      lastGroup.reset();
      continue;
    }
    const std::string group = wallGroupKey(*item.message);
    entries.push_back({.kind = InboxWallEntry::Kind::message,
                       .key = item.message->id,
                       .label = {},
                       .message = *item.message,
                       .startsGroup = group != lastGroup});
    lastGroup = group;
  }
  return entries;
}

// An operator id outweighs the status: a pending message under another user's id is not the user's
// own, and neither is one with an id while `userId` is empty.
bool inboxIsOwnMessage(const InboxMessage& message, const std::optional<std::string>& userId) {
  if (message.operatorUserId) {
    return userId && *message.operatorUserId == *userId;
  }
  return message.status == InboxMessageStatus::pending;
}

// Nothing means the bubble shows no author. An unknown author is judged by direction: inbound gets
// no label, while outbound and unknown directions get the store's.
std::optional<InboxAuthorLabel> inboxAuthorLabel(const InboxMessage& message,
                                                 const std::optional<std::string>& userId,
                                                 const std::optional<std::string>& userName) {
  switch (message.author) {
    case InboxAuthor::customer:
      return std::nullopt;
    case InboxAuthor::bot:
      return InboxAuthorLabel{.text = "Vexi", .accent = false, .mascot = true};
    case InboxAuthor::operator_: {
      const bool named = inboxIsOwnMessage(message, userId) && userName && !userName->empty();
      return InboxAuthorLabel{.text = "👤 " + (named ? *userName : std::string("Atendente")),
                              .accent = true};
    }
    case InboxAuthor::notification:
      return InboxAuthorLabel{.text = "📦 Aviso do pedido"};
    case InboxAuthor::owner:
    case InboxAuthor::system:
      return InboxAuthorLabel{.text = "📱 Loja"};
    case InboxAuthor::unknown:
      break;
  }
  if (message.direction == InboxDirection::inbound) {
    return std::nullopt;
  }
  return InboxAuthorLabel{.text = "📱 Loja"};
}

// The lighter colour goes on top, so the order of the arguments does not matter. The result runs
// from 1 for equal colours to 21 for black on white (1.05 / 0.05).
double inboxContrastRatio(Argb a, Argb b) {
  double l1 = wallLuminance(a);
  double l2 = wallLuminance(b);
  if (l1 < l2) {
    std::swap(l1, l2);
  }
  return (l1 + 0.05) / (l2 + 0.05);
}

// A colour that is already legible comes back unchanged. Each step covers 15 % of the distance
// still left, so the steps shrink; when 20 of them do not reach 4.5, the last blend is returned as
// it is.
Argb inboxLegibleColor(Argb color, Argb ink, Argb background) {
  Argb current = color;
  for (int step = 0; step < 20; ++step) {
    if (inboxContrastRatio(current, background) >= 4.5) {
      break;
    }
    current = wallLerp(current, ink, 0.15);
  }
  return current;
}

std::vector<std::string> inboxPlaceholderLines(const InboxMessage& message) {
  std::vector<std::string> lines;
  if (!message.media) {
    return lines;
  }
  const InboxMedia& media = *message.media;
  auto add = [&lines](const std::optional<std::string>& text) {
    const std::string trimmed = inboxTrim(text.value_or(""));
    if (!trimmed.empty()) {
      lines.push_back(trimmed);
    }
  };
  if (message.kind == InboxMessageKind::location) {
    add(media.name);
    add(media.address);
    // Coordinates stand in only when name and address are both missing or blank, and only as a
    // pair.
    if (lines.empty() && media.latitude && media.longitude) {
      lines.push_back(wallNumber(*media.latitude) + ", " + wallNumber(*media.longitude));
    }
  } else if (message.kind == InboxMessageKind::contact) {
    add(media.displayName);
    add(media.contactPhone());
  }
  return lines;
}

std::string inboxPlaceholderTitle(InboxMessageKind kind) {
  switch (kind) {
    case InboxMessageKind::location:
      return "📍 Localização";
    case InboxMessageKind::contact:
      return "👤 Contato";
    default:
      break;
  }
  return "Mensagem não suportada";
}

}  // namespace pdv
