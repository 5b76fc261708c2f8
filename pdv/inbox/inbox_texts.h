#pragma once
// The inbox's small texts, shared by the list, the thread, the header and
// the customer card: titles, initials, times, waiting reasons and the state
// chip of a thread. Pure: the zone of "local time" is an argument.

#include <optional>
#include <string>
#include <string_view>

#include "core/models/inbox/inbox_conversation.h"
#include "core/utils/utc_time.h"

namespace date {
class time_zone;
}

namespace pdv {

// The inbox's notion of a blank: ASCII and Unicode spaces, line breaks and
// the byte-order mark.
bool isInboxWhitespace(char32_t c);
std::string inboxTrim(std::string_view text);

// The label of a waiting reason; none for an unknown reason or none.
std::optional<std::string> waitingReasonLabel(const std::optional<std::string>& reason);
bool isUrgentWaitingReason(const std::optional<std::string>& reason);
// Reasons that suggest the bot should stop answering the number.
bool suggestsMarking(const std::optional<std::string>& reason);

// The name (case-insensitive) contains the query, or else the phone's
// digits contain the query's digits. An empty query matches everything.
bool inboxMatchesSearch(const InboxConversation& conversation, std::string_view query);
// The name, else the formatted phone, else "Cliente".
std::string inboxListTitle(const InboxConversation& conversation);
// The same with the phone as written.
std::string inboxConversationTitle(const InboxConversation& conversation);
// First letters of the first and last word of the name, else the phone's
// last two digits, else "?".
std::string inboxInitials(const InboxConversation& conversation);

// "HH:MM" in `zone`; empty without a time.
std::string inboxClockLabel(const std::optional<UtcTime>& time, const date::time_zone* zone);
// The list's time: the clock on the same (or a later) day, "Ontem", else
// "DD/MM".
std::string inboxListTimeLabel(const std::optional<UtcTime>& time, UtcTime now,
                               const date::time_zone* zone);
// The thread's day chip: "Hoje", "Ontem", else "DD/MM/YYYY".
std::string inboxDayLabel(UtcTime time, UtcTime now, const date::time_zone* zone);
// What the conversation's state chip says; none without a state change time
// or for an unknown state.
std::optional<std::string> inboxSystemMarkerText(const InboxConversation& conversation,
                                                 UtcTime now, const date::time_zone* zone);

}  // namespace pdv
