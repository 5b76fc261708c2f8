/*
 * Turns inbox records into the texts, choices and yes-or-no answers of its screens, keeping no
 * state beyond constant label tables. The time, the zone and the store names come in as arguments,
 * so the same input gives the same result. Several functions have to agree with each other: the
 * bot's label with whether it answers, an ignored number's subtitle with its title, and the chosen
 * number with the preferred one it falls back to.
 */
#include "pdv/inbox/inbox_action_rules.h"

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "core/inbox/inbox_phone.h"
#include "core/repositories/customer_repository.h"
#include "pdv/inbox/inbox_texts.h"

namespace pdv {

// ---- Thread header ----

bool botAnswering(const InboxConversation& conversation, UtcTime now) {
  if (conversation.botStopped) {
    return false;
  }
  // A pause that ends exactly now is over: with 14:30 as its end, the bot answers again at
  // 14:30:00.
  return !conversation.botMutedUntil || !(*conversation.botMutedUntil > now);
}

std::string botStatusLabel(const InboxConversation& conversation, UtcTime now,
                           const date::time_zone* zone) {
  // The same order and the same strict comparison as in botAnswering, so "Robô ativo" appears
  // exactly when that returns true. A stopped number outranks a pause still running.
  if (conversation.botStopped) {
    return "Robô não atende este número";
  }
  if (conversation.botMutedUntil && *conversation.botMutedUntil > now) {
    return "Robô pausado até " + inboxClockLabel(conversation.botMutedUntil, zone);
  }
  return "Robô ativo";
}

bool botMarkingSuggested(const InboxConversation& conversation) {
  // Only the stop is checked, so a bot that is merely paused still gets the suggestion.
  return !conversation.botStopped && suggestsMarking(conversation.stateReason);
}

// ---- Customer card ----

std::string customerCardDate(UtcTime time, const date::time_zone* zone) {
  // The shift to local time has to come before the cut to whole days: 01:30 UTC on 10 March is
  // still 09/03 in a zone three hours behind.
  const auto local = zone->to_local(time);
  const date::year_month_day ymd{std::chrono::floor<date::days>(local)};
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d", static_cast<unsigned>(ymd.day()),
                static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
  return buffer;
}

std::string customerCardStatus(std::string_view status) {
  // The keys are views of string literals, which live as long as the program, so the table can be
  // kept between calls.
  static const std::map<std::string_view, const char*> kLabels{
      {"processing", "Preparando"},
      {"refused", "Recusado"},
      {"refunded", "Estornado"},
      {"paid", "Pago"},
      {"open", "Novo"},
      {"scheduled", "Agendado"},
      {"pending", "Pendente"},
      {"ready", "Pronto"},
      {"delivery", "Em entrega"},
      {"finished", "Finalizado"},
      {"canceling", "Cancelando"},
      {"canceled", "Cancelado"},
      {"cancellation_requested", "Cancelamento solicitado"},
      {"new_items", "Novos Itens"},
  };
  const auto found = kLabels.find(status);
  return found == kLabels.end() ? std::string(status) : std::string(found->second);
}

std::string customerCardChannel(std::string_view channel) {
  static const std::map<std::string_view, const char*> kLabels{
      {"pdv", "PDV"},       {"site", "Site"},       {"ifood", "iFood"},
      {"querana_food", "Querana Food"}, {"food99", "99Food"},
  };
  const auto found = kLabels.find(channel);
  return found == kLabels.end() ? std::string(channel) : std::string(found->second);
}

std::string customerCardOrderCount(std::int64_t count) {
  // Zero takes the plural: "0 pedidos".
  return count == 1 ? "1 pedido" : std::to_string(count) + " pedidos";
}

// ---- Ignored numbers ----

std::string ignoredNumberTitle(const InboxIgnoredNumber& number) {
  // A label that is present but empty counts as missing, and so does an empty phone.
  if (number.label && !number.label->empty()) {
    return *number.label;
  }
  if (number.phone && !number.phone->empty()) {
    return inboxFormatPhone(*number.phone);
  }
  return "Contato sem telefone";
}

std::optional<std::string> ignoredNumberSubtitle(const InboxIgnoredNumber& number) {
  // Needs both values: without a label the title already shows the phone, and a subtitle would
  // repeat it.
  if (number.label && !number.label->empty() && number.phone && !number.phone->empty()) {
    return inboxFormatPhone(*number.phone);
  }
  return std::nullopt;
}

std::optional<std::string> ignoredNumberLabel(std::string_view typed) {
  std::string trimmed = inboxTrim(typed);
  if (trimmed.empty()) {
    return std::nullopt;
  }
  return trimmed;
}

// ---- New conversation ----

std::string inboxPhoneDigits(std::string_view text) {
  // "+55 (11) 98765-4321" gives "5511987654321"; the country code is not removed.
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
    }
  }
  return digits;
}

bool inboxTextHasLetter(std::string_view text) {
  const char* at = text.data();
  const char* end = text.data() + text.size();
  while (at < end) {
    // The validated read is bounded by the bytes left, since a string_view need not end in a null.
    // It returns -1 for an invalid sequence and -2 for one cut short.
    const gunichar c = g_utf8_get_char_validated(at, end - at);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      ++at;  // not UTF-8: a stray byte is no letter
      continue;
    }
    if (g_unichar_isalpha(c)) {
      return true;
    }
    // The jump by a whole character relies on the validation above, which has shown that all its
    // bytes lie before the end.
    at = g_utf8_next_char(at);
  }
  return false;
}

std::string newConversationInstanceLabel(
    const InboxInstance& instance, const InboxStoreName& storeName) {
  std::vector<std::string> names;
  for (const std::string& storeId : instance.storeIds) {
    // An empty storeName function is allowed and leaves every store without a name.
    const std::optional<std::string> name = storeName ? storeName(storeId) : std::nullopt;
    std::string trimmed = inboxTrim(name.value_or(""));
    // Stores keep the order of storeIds: "Centro", " Centro " and "" give just "Centro".
    if (!trimmed.empty() && std::find(names.begin(), names.end(), trimmed) == names.end()) {
      names.push_back(std::move(trimmed));
    }
  }
  if (names.empty()) {
    return instance.label();
  }
  std::string joined;
  for (const std::string& name : names) {
    joined += (joined.empty() ? "" : ", ") + name;
  }
  return joined;
}

std::optional<std::string> newConversationPreferredInstance(
    const std::vector<InboxInstance>& instances, const std::optional<std::string>& activeStoreId) {
  // The pointers refer to the caller's vector and do not outlive this call.
  std::vector<const InboxInstance*> active;
  for (const InboxInstance& instance : instances) {
    if (instance.isActive) {
      active.push_back(&instance);
    }
  }
  if (activeStoreId) {
    for (const InboxInstance* instance : active) {
      // When several active numbers serve the store, the first in the list wins.
      if (std::find(instance->storeIds.begin(), instance->storeIds.end(), *activeStoreId) !=
          instance->storeIds.end()) {
        return instance->instance;
      }
    }
  }
  // A single active number is taken even if it does not serve the active store. With two active
  // numbers and no match, the user has to choose.
  if (active.size() == 1) {
    return active.front()->instance;
  }
  return std::nullopt;
}

std::optional<std::string> newConversationChosenInstance(
    const std::vector<InboxInstance>& instances, const std::optional<std::string>& chosen,
    const std::optional<std::string>& activeStoreId) {
  if (chosen) {
    for (const InboxInstance& instance : instances) {
      // A number that has become inactive or left the list loses the choice to the preferred one.
      if (instance.isActive && instance.instance == *chosen) {
        return chosen;
      }
    }
  }
  return newConversationPreferredInstance(instances, activeStoreId);
}

bool newConversationCanStart(const std::optional<std::string>& chosenInstance,
                             std::string_view phoneOrName, std::string_view message, bool busy) {
  // A letter blocks the start even beside digits, so "Ana 98765-4321" is refused as a name, and
  // "---" is refused for having no digit. A message of blanks counts as empty.
  return chosenInstance.has_value() && !busy && !inboxTextHasLetter(phoneOrName) &&
         !inboxPhoneDigits(phoneOrName).empty() && !inboxTrim(message).empty();
}

std::string newConversationSuggestionPhone(const std::optional<std::string>& phone) {
  const std::string digits = CustomerRepository::formPhone(phone.value_or(""));
  // "11987654321" splits into 11, 98765 and 4321; ten digits leave four for the middle part.
  if (digits.size() == 11) {
    return "(" + digits.substr(0, 2) + ") " + digits.substr(2, 5) + "-" + digits.substr(7);
  }
  if (digits.size() == 10) {
    return "(" + digits.substr(0, 2) + ") " + digits.substr(2, 4) + "-" + digits.substr(6);
  }
  return phone.value_or("");
}

}  // namespace pdv
