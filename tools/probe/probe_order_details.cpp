// A saved order's details bar, status history and marketplace sections:
// elapsed and creation texts, the fiscal and cancel-type controls, the
// history's labels and order, the iFood fee, window, strip and dispute
// look, and the 99Food rows, code check, banner and timers. Orders travel
// in their stored form; times are shown in the zone TZ names.

#include <boost/json.hpp>
#include <chrono>
#include <optional>
#include <string>

#include "core/models/order/order_model.h"
#include "core/utils/local_time_zone.h"
#include "pdv/editor/marketplace_sections.h"
#include "pdv/editor/order_details_rules.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// Only an absent text becomes null. An empty one stays "", so the two can be told apart in the
// answer.
value detailsText(const std::optional<std::string>& text) {
  return text ? value(boost::json::string(*text)) : value(nullptr);
}

value detailsTime(const std::optional<UtcTime>& time) {
  if (!time) {
    return nullptr;
  }
  // Without the floor, %T would also print the fraction of a second. floor rounds towards the past
  // even before 1970, where duration_cast would round towards zero. The Z is a literal, correct
  // because the value is already in UTC.
  return value(
      boost::json::string(date::format("%FT%TZ", std::chrono::floor<std::chrono::seconds>(*time))));
}

}  // namespace

void registerOrderDetailsEntries(ProbeRegistry& registry) {
  registry.addFunction("OrderDetailsBar.elapsed", [](UtcTime created, UtcTime now) {
    return orderDetailsElapsedText(orderDetailsElapsed(created, now));
  });
  registry.addFunction("OrderDetailsBar.createdAt", [](UtcTime created, UtcTime now) {
    // The text depends on both moments and on the local zone, so a repeatable check has to fix the
    // zone as well as the two arguments.
    return orderCreatedAtText(created, now, &localTimeZone());
  });
  registry.addFunction(
      "OrderDetailsBar.fiscal", [](std::string status, bool hasNote, bool refused) {
        // The status travels as text and is converted first; the two flags go to the rule
        // unchanged.
        const FiscalControl c =
            fiscalControlFor(OrderStatusValue::fromString(status), hasNote, refused);
        // "disabled" is the fall-through: any look other than refused or enabled is reported that
        // way, so a new FiscalControlLook has to be named here to show up under its own name.
        const char* look = c.look == FiscalControlLook::refused   ? "refused"
                           : c.look == FiscalControlLook::enabled ? "enabled"
                                                                  : "disabled";
        return value(object{
            {"enabled", c.enabled}, {"label", c.label}, {"tooltip", c.tooltip}, {"look", look}});
      });
  registry.addFunction("OrderDetailsBar.cancel", [](std::string status) {
    const std::optional<CancelControl> c = cancelControlFor(OrderStatusValue::fromString(status));
    // No control for this status answers null, not an object with empty texts. The lambda declares
    // no return type, so both returns have to be `value`; a bare nullptr would not compile beside
    // the other one.
    if (!c) {
      return value(nullptr);
    }
    return value(object{
        {"kind", cancelControlKindName(c->kind)}, {"label", c->label}, {"tooltip", c->tooltip}});
  });
  registry.addFunction("OpenConversationButton.tooltip",
                       [](bool usesInbox) { return conversationTooltip(usesInbox); });
  registry.addFunction("StatusHistoryPanel.label",
                       [](std::string status) { return historyStatusLabel(status); });
  registry.addFunction("StatusHistoryPanel.entries", [](object order) {
    array out;
    // The order of the answer is the one historyNewestFirst returns, with each entry in its stored
    // form. Nothing is sorted here.
    for (const StatusHistory& entry : historyNewestFirst(OrderModel::fromJson(order))) {
      out.emplace_back(entry.toJson());
    }
    return value(std::move(out));
  });
  registry.addFunction("IFoodDeliverySection.fee", [](object order) {
    // The fee is passed on as the rule gives it, with no currency formatting.
    return ifoodCourierFeeCents(OrderModel::fromJson(order));
  });
  registry.addFunction("IFoodSchedulingSection.times", [](object order) {
    // The three keys are present in every answer, and each time is null on its own when it is
    // missing. An order with only a start gives a start text and two nulls.
    const IfoodScheduleTimes t = ifoodScheduleTimes(OrderModel::fromJson(order));
    return value(object{{"start", detailsTime(t.start)},
                        {"end", detailsTime(t.end)},
                        {"release", detailsTime(t.release)}});
  });
  registry.addFunction("IFoodSchedulingSection.window", [](UtcTime start, UtcTime end) {
    return ifoodDeliveryWindowText(start, end, &localTimeZone());
  });
  registry.addFunction("IFoodSchedulingSection.notice", [](object order) {
    // An order without a notice answers null through detailsText.
    return detailsText(ifoodPreparationNotice(OrderModel::fromJson(order), &localTimeZone()));
  });
  registry.addFunction("DisputeBanner.look", [](object order) {
    const std::optional<DisputeBannerLook> look = disputeBannerLook(OrderModel::fromJson(order));
    if (!look) {
      return value(nullptr);
    }
    // The look has just two values, chosen from `open` alone: open gives "warning", anything else
    // "info". An order without a banner has already answered null above.
    return value(object{{"look", look->open ? "warning" : "info"}, {"text", look->text}});
  });
  registry.addFunction("Food99OrderSection.rows", [](object order) {
    array out;
    for (const Food99Row& row : food99SectionRows(OrderModel::fromJson(order), &localTimeZone())) {
      object o{{"kind", food99RowKindName(row.kind)}, {"text", row.text}};
      // "copy", "toast" and "emphasised" are written for copy rows only. Other rows carry just
      // "kind" and "text", so a reader should check the kind before asking for the rest.
      if (row.kind == Food99RowKind::copy) {
        o["copy"] = row.copyValue;
        o["toast"] = row.toast;
        o["emphasised"] = row.emphasised;
      }
      out.emplace_back(std::move(o));
    }
    return value(std::move(out));
  });
  registry.addFunction("Food99OrderSection.codeRow", [](object order) {
    // The order is read once and the three rules are asked about the same model. The flags are
    // reported side by side; none is derived from another here.
    const OrderModel o = OrderModel::fromJson(order);
    return value(object{{"canVerify", food99CanVerifyCode(o)},
                        {"awaitingCustomerCode", food99AwaitingCustomerCode(o)},
                        {"completed", food99Completed(o)}});
  });
  registry.addFunction("Food99OrderSection.input",
                       [](std::string typed) { return food99CodeInput(typed); });
  // Judges the code exactly as given. It is not put through food99CodeInput first, so a caller who
  // wants both steps has to chain the two entries.
  registry.addFunction("Food99OrderSection._codeError",
                       [](std::string code) { return food99CodeError(code); });
  registry.addFunction("Food99Banner.cancelStatus",
                       [](std::int64_t status) { return food99CancelStatusMessage(status); });
  registry.addFunction("Food99Banner.messages", [](object order, UtcTime now) {
    // All the questions below use this one order and this one `now`, so the answers describe the
    // same instant.
    const OrderModel o = OrderModel::fromJson(order);
    array messages;
    for (const std::string& m : food99BannerMessages(o, now)) {
      messages.emplace_back(boost::json::string(m));
    }
    // Null means there is no expiry to wait for, which differs from a wait of 0. Otherwise the
    // answer is the count in milliseconds.
    const std::optional<std::chrono::milliseconds> wait = food99ExpiryWait(o, now);
    return value(object{{"requestOpen", food99CancelApplyOpenAt(o, now)},
                        {"messages", std::move(messages)},
                        {"expiryWaitMs", wait ? value(wait->count()) : value(nullptr)},
                        {"refreshes", food99BannerRefreshes(o, now)}});
  });
}

}  // namespace pdv::probe
