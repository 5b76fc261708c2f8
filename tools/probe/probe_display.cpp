/*
 * Registers the display rules for times, order badges, table cards, the hold tag and the currency
 * field, so that they can be run without drawing a screen. Small helpers first turn JSON into
 * order lists and text-editing states; the lambdas then call one rule each and return its text,
 * number or flag, or an object of its parts. Colours leave as hexadecimal text and missing results
 * as null. Entries that compare with the current time take it as an argument, while the shown zone
 * comes from the process.
 */
#include <boost/json.hpp>

#include "core/utils/local_time_zone.h"
#include "pdv/display/date_time_display.h"
#include "pdv/display/hold_tag_content.h"
#include "pdv/display/order_badge_texts.h"
#include "pdv/display/table_card_texts.h"
#include "pdv/input/currency_field_rules.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using Json = boost::json::value;
using Obj = boost::json::object;

// Pads to eight hexadecimal digits so that leading zeros of the alpha part stay visible: 255
// becomes "0x000000FF". The text needs 11 characters with its terminator, which fits the buffer of
// 16.
std::string argbText(Argb color) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", color);
  return text;
}

// Keeps the order of the list. The argument has to be an array of objects; as_array and as_object
// throw on anything else, so a malformed row is never skipped.
std::vector<std::shared_ptr<const OrderModel>> ordersOf(const Json& list) {
  std::vector<std::shared_ptr<const OrderModel>> orders;
  for (const Json& row : list.as_array()) {
    orders.push_back(std::make_shared<const OrderModel>(OrderModel::fromJson(row.as_object())));
  }
  return orders;
}

// The text is required and its absence throws, while the two selection ends are optional.
TextEditingValue editOf(const Json& value) {
  const Obj& o = value.as_object();
  TextEditingValue edit;
  edit.text = std::string(o.at("text").as_string());
  // A missing or non-integer offset becomes -1, so {"text": "12"} gives -1 for both ends. An
  // explicit 0 is kept and means the start of the text.
  const auto offset = [&](const char* key) -> std::int64_t {
    const Json* v = o.if_contains(key);
    return v && v->is_int64() ? v->as_int64() : -1;
  };
  edit.selectionBase = offset("selectionBase");
  edit.selectionExtent = offset("selectionExtent");
  return edit;
}

}  // namespace

// Times are shown in the zone TZ names (the terminal's zone otherwise).
void registerDisplayEntries(ProbeRegistry& registry) {
  registry.addFunction("DateTimeDisplayExtensions.localTime", [](UtcTime time) {
    return DateTimeDisplayExtensions::localTime(time, &localTimeZone());
  });
  registry.addFunction("DateTimeDisplayExtensions.localDateTime", [](UtcTime time, UtcTime now) {
    return DateTimeDisplayExtensions::localDateTime(time, now, &localTimeZone());
  });
  registry.addFunction("DateTimeDisplayExtensions.localDateShort", [](UtcTime time) {
    return DateTimeDisplayExtensions::localDateShort(time, &localTimeZone());
  });
  // No zone is passed here, unlike in the entries above, because the age rests on the two instants
  // alone.
  registry.addFunction("DateTimeDisplayExtensions.timeAgo", [](UtcTime time, UtcTime now) {
    return DateTimeDisplayExtensions::timeAgo(time, now);
  });

  registry.addFunction("orderTypeBadgeLabel",
                       [](Obj order) { return orderTypeBadgeLabel(OrderModel::fromJson(order)); });
  registry.addFunction("OrderTypeBadge.label", [](std::string type) {
    // The label is copied into a std::string so that the returned value owns its text.
    return std::string(orderTypeLabel(OrderType::fromString(type)));
  });
  registry.addFunction("SalesChannelBadge.name", [](std::string channel) {
    return std::string(salesChannelName(SalesChannel::fromString(channel)));
  });
  registry.addFunction("salesChannelColor", [](std::string channel) -> Json {
    // A channel for which no colour is found gives null, not a default colour, so the caller can
    // see that the rule had no answer.
    if (auto color = salesChannelColor(std::string_view(channel))) {
      return Json(argbText(*color));
    }
    return nullptr;
  });

  registry.addFunction("TableCard.number",
                       [](std::int64_t number) { return TableCardTexts::number(number); });
  registry.addFunction("TableCard.orderLabel", [](Obj order) {
    return TableCardTexts::orderLabel(OrderModel::fromJson(order));
  });
  registry.addFunction("TableCard.ordersLabel",
                       [](Json orders) { return TableCardTexts::ordersLabel(ordersOf(orders)); });
  registry.addFunction("TableCard.total",
                       [](Json orders) { return TableCardTexts::ordersTotal(ordersOf(orders)); });
  registry.addFunction("TableCard.status",
                       [](bool occupied) { return TableCardTexts::status(occupied); });

  registry.addFunction(
      "AutoAcceptHoldTag.content", [](Obj order, UtcTime now, std::optional<Obj> settings) -> Json {
        // Stays empty when no settings are given. The rule receives that emptiness as it is, so
        // the case of settings that are not loaded can be tried apart from settings that hold
        // default values.
        std::optional<SettingsModel> loaded;
        if (settings) {
          loaded = SettingsModel::fromJson(*settings);
        }
        const auto content = HoldTagContent::of(OrderModel::fromJson(order), now, loaded);
        if (!content) {
          return nullptr;
        }
        return Json(Obj{{"text", content->text}, {"color", argbText(content->color)}});
      });
  // The order and the current time are required; the settings may be left out, which equals
  // passing null.
  registry.setRequiredArity("AutoAcceptHoldTag.content", 2);

  registry.addFunction("CurrencyTextField._formatters", [](Json oldValue, Json newValue) {
    // The first argument is the state before the edit and the second the state after it. Swapping
    // them would describe the opposite edit, for example a deletion in place of a typed digit.
    const TextEditingValue out = CurrencyFieldRules::apply(editOf(oldValue), editOf(newValue));
    return Json(Obj{{"text", out.text},
                    {"selectionBase", out.selectionBase},
                    {"selectionExtent", out.selectionExtent}});
  });
  registry.addFunction("CurrencyTextField.cents",
                       [](std::string text) { return CurrencyFieldRules::cents(text); });
}

}  // namespace pdv::probe
