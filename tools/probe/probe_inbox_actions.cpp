// The rules behind the conversation's actions and the screens around them:
// bot status, customer card texts, ignored numbers, the new conversation's
// number choice and start rule, and the order shortcuts.
#include <date/tz.h>

#include <boost/json.hpp>
#include <optional>
#include <string>

#include "core/models/inbox/inbox_conversation.h"
#include "core/models/inbox/inbox_ignored_number.h"
#include "core/models/inbox/inbox_instance.h"
#include "core/models/order/order_model.h"
#include "core/utils/local_time_zone.h"
#include "pdv/inbox/inbox_action_rules.h"
#include "pdv/inbox/inbox_order_shortcuts.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// Turns an optional zone name into the pointer the label rules take. No name means the local zone;
// a name is looked up with locate_zone, whose result points into the library's own time zone
// database, so callers must not delete it.
const date::time_zone* inboxActionsZone(const std::optional<std::string>& zone) {
  if (!zone) {
    return &localTimeZone();
  }
  // locate_zone reports an unknown name by throwing. Catching it here turns the failure into a
  // UsageError that carries the name, so "Mars/Base" ends as "unknown time zone Mars/Base".
  try {
    return date::locate_zone(*zone);
  } catch (const std::exception&) {
    throw UsageError("unknown time zone " + *zone);
  }
}

}  // namespace

// Each entry ties a call name to a lambda without captures, so nothing is carried from one call to
// the next here. The lambda's parameter types set what the arguments are read as, and JSON objects
// become models through fromJson before the rule runs. A name given to setRequiredArity has to
// repeat the registered one exactly.
void registerInboxActionEntries(ProbeRegistry& registry) {
  registry.addFunction("botStatusLabel", [](json::object conversation, UtcTime now,
                                            std::optional<std::string> zone) {
    return botStatusLabel(InboxConversation::fromJson(conversation), now, inboxActionsZone(zone));
  });
  // The third parameter, the zone, may be left out; conversation and time may not. Without a zone
  // the label follows the machine's local zone, so a caller that needs the same text everywhere
  // has to name one.
  registry.setRequiredArity("botStatusLabel", 2);
  registry.addFunction("botAnswering", [](json::object conversation, UtcTime now) {
    return botAnswering(InboxConversation::fromJson(conversation), now);
  });
  registry.addFunction("customerCardDate", [](UtcTime time, std::optional<std::string> zone) {
    return customerCardDate(time, inboxActionsZone(zone));
  });
  registry.setRequiredArity("customerCardDate", 1);
  registry.addFunction("customerCardStatus",
                       [](std::string status) { return customerCardStatus(status); });
  registry.addFunction("customerCardChannel",
                       [](std::string channel) { return customerCardChannel(channel); });
  registry.addFunction("customerCardOrderCount",
                       [](std::int64_t count) { return customerCardOrderCount(count); });

  registry.addFunction("ignoredNumberTitle", [](json::object number) {
    return ignoredNumberTitle(InboxIgnoredNumber::fromJson(number));
  });
  registry.addFunction("ignoredNumberSubtitle", [](json::object number) {
    return ignoredNumberSubtitle(InboxIgnoredNumber::fromJson(number));
  });

  registry.addFunction("inboxPhoneDigits", [](std::string text) { return inboxPhoneDigits(text); });
  registry.addFunction("inboxTextHasLetter",
                       [](std::string text) { return inboxTextHasLetter(text); });
  // The instances come in as a raw JSON value because readRecordList does the conversion to
  // models; the text "instances" tells it what the list is called.
  registry.addFunction("newConversationPreferredInstance",
                       [](json::value instances, std::optional<std::string> storeId) {
                         return newConversationPreferredInstance(
                             readRecordList<InboxInstance>(instances, "instances"), storeId);
                       });
  registry.setRequiredArity("newConversationPreferredInstance", 1);
  registry.addFunction("newConversationCanStart",
                       [](std::optional<std::string> instance, std::string phoneOrName,
                          std::string message, bool busy) {
                         return newConversationCanStart(instance, phoneOrName, message, busy);
                       });
  registry.addFunction("newConversationSuggestionPhone", [](std::optional<std::string> phone) {
    return newConversationSuggestionPhone(phone);
  });

  // The column of an ongoing order: an index into the board's columns.
  registry.addFunction("OngoingOrderButton._columnOf",
                       [](json::object order) -> std::optional<std::int64_t> {
                         return ongoingOrderColumn(OrderModel::fromJson(order));
                       });
  registry.addFunction("ongoingOrderColumnTitle", [](json::object order) {
    return ongoingOrderColumnTitle(OrderModel::fromJson(order));
  });
  registry.addFunction("isOngoingOrder", [](json::object order) {
    return isOngoingOrder(OrderModel::fromJson(order));
  });
  registry.addFunction("inboxCustomerFormPhone", [](std::optional<std::string> phone) {
    return inboxCustomerFormPhone(phone);
  });
  // Name and compact may both be left out. A missing compact counts as false, while a missing
  // customerName is passed on as an empty optional for the rule to handle.
  registry.addFunction("newOrderButtonLabel", [](json::object conversation,
                                                 std::optional<std::string> customerName,
                                                 std::optional<bool> compact) {
    return newOrderButtonLabel(InboxConversation::fromJson(conversation), customerName,
                               compact.value_or(false));
  });
  registry.setRequiredArity("newOrderButtonLabel", 1);
}

}  // namespace pdv::probe
