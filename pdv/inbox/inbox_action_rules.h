#pragma once
// The rules behind the conversation's actions and the screens around them:
// the bot's status in the thread header, the customer card's texts, the
// ignored numbers' rows and the new conversation dialog's number choice,
// phone reading and start rule. No widgets here.

#include <date/tz.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/inbox/inbox_number_options.h"
#include "core/models/inbox/inbox_conversation.h"
#include "core/models/inbox/inbox_ignored_number.h"
#include "core/models/inbox/inbox_instance.h"
#include "core/utils/utc_time.h"

namespace pdv {

// ---- Thread header ----

// The bot answers unless the number is stopped or a pause runs past now.
bool botAnswering(const InboxConversation& conversation, UtcTime now);
// "Robô não atende este número", "Robô pausado até HH:MM" or "Robô ativo".
std::string botStatusLabel(const InboxConversation& conversation, UtcTime now,
                           const date::time_zone* zone);
// The suggested marking shows for a reason that calls for it while the bot
// still answers the number.
bool botMarkingSuggested(const InboxConversation& conversation);
// Below this width the header takes its narrow arrangement.
inline constexpr int kThreadHeaderWideFrom = 560;
inline constexpr const char* kInboxActionError = "Não foi possível concluir a ação. Tente de novo.";

// ---- Customer card ----

// DD/MM/YYYY in the given zone.
std::string customerCardDate(UtcTime time, const date::time_zone* zone);
// The status wire value as a label; an unknown value as received.
std::string customerCardStatus(std::string_view status);
// The sales channel as a label; an unknown value as received.
std::string customerCardChannel(std::string_view channel);
// "1 pedido", "3 pedidos".
std::string customerCardOrderCount(std::int64_t count);

// ---- Ignored numbers ----

// The label, else the formatted phone, else "Contato sem telefone".
std::string ignoredNumberTitle(const InboxIgnoredNumber& number);
// The formatted phone under a labelled number; none otherwise.
std::optional<std::string> ignoredNumberSubtitle(const InboxIgnoredNumber& number);
// The trimmed label, none when empty.
std::optional<std::string> ignoredNumberLabel(std::string_view typed);

// ---- New conversation ----

// Only the decimal digits of the text.
std::string inboxPhoneDigits(std::string_view text);
// The text holds a Unicode letter (a name, not a phone).
bool inboxTextHasLetter(std::string_view text);
// The names of the number's stores (trimmed, empty ones and repeats
// dropped) joined with ", "; its own label when none is left.
std::string newConversationInstanceLabel(
    const InboxInstance& instance, const InboxStoreName& storeName);
// The active number that serves the store, else the only active number;
// none otherwise.
std::optional<std::string> newConversationPreferredInstance(
    const std::vector<InboxInstance>& instances, const std::optional<std::string>& activeStoreId);
// The chosen number after loading: the one chosen before while it is among
// the active numbers, else the preferred one.
std::optional<std::string> newConversationChosenInstance(
    const std::vector<InboxInstance>& instances, const std::optional<std::string>& chosen,
    const std::optional<std::string>& activeStoreId);
// "Iniciar conversa" is enabled.
bool newConversationCanStart(const std::optional<std::string>& chosenInstance,
                             std::string_view phoneOrName, std::string_view message, bool busy);
// A found customer's phone as shown in a suggestion: the form's digits as
// "(11) 98765-4321" or "(11) 3333-4444", any other length as stored.
std::string newConversationSuggestionPhone(const std::optional<std::string>& phone);

}  // namespace pdv
