// The checkout's order type panel: what may be changed, the offered types
// and their chips, the automatic freight choice, the table selector and the
// schedule row and slot picker. Orders, store configurations and slots
// travel in their stored forms; times as ISO-8601 texts.

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/models/order/order_model.h"
#include "core/models/store/store_config.h"
#include "pdv/editor/order_type_rules.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_record_args.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// The outer optional separates "not known yet" from a known outcome, which is itself either
// SlotsUnavailable or a parsed reply.
std::optional<SchedulingSlotsOutcome> orderTypeProbeAvailability(const value& availability) {
  if (availability.is_null()) {
    return std::nullopt;
  }
  // Only this exact text is accepted as a string. Another one, such as "closed", falls through to
  // as_object, which throws because the value is not an object, so a misspelt state is not taken
  // for a real one.
  if (availability.is_string() && availability.as_string() == "unavailable") {
    return SchedulingSlotsOutcome{SlotsUnavailable{}};
  }
  return SchedulingSlotsOutcome{SchedulingSlotsService::readReply(availability.as_object())};
}

const char* scheduleRowKindName(ScheduleRowKind kind) {
  // There is no default branch, so a compiler can warn when a new kind is added without a name.
  // The return after the switch serves none and also gives a value outside the enumerators a
  // result.
  switch (kind) {
    case ScheduleRowKind::chosen:
      return "chosen";
    case ScheduleRowKind::available:
      return "available";
    case ScheduleRowKind::offline:
      return "offline";
    case ScheduleRowKind::none:
      break;
  }
  return "none";
}

}  // namespace

// These entries turn JSON into the models, call one rule and turn its result back into JSON. Rules
// that depend on the time take now as an argument, so the same input does not give different
// labels on another day.
void registerOrderTypeEntries(ProbeRegistry& registry) {
  registry.addFunction("OrderTypePanel.editability", [](object order) {
    const OrderTypeEditability editable = orderTypeEditability(OrderModel::fromJson(order));
    object out;
    out["canEdit"] = editable.canEdit;
    out["canEditCourier"] = editable.canEditCourier;
    return out;
  });
  registry.addFunction("OrderTypeSelector.offered", [](value config) {
    std::optional<StoreConfig> store;
    // A config that is not an object leaves the store empty, which asks for the types offered when
    // no configuration is at hand.
    if (config.is_object()) {
      store = StoreConfig::fromJson(config.as_object());
    }
    array out;
    for (OrderType type : offeredOrderTypes(store)) {
      out.emplace_back(std::string(type.wire()));
    }
    return value(std::move(out));
  });
  registry.addFunction("OrderTypeSelector.fillsRow", [](std::int64_t width, std::int64_t chips) {
    // Numbers arrive as 64-bit integers. The width has to fit an int and the chip count must not
    // be negative for these casts to keep their values.
    return orderTypeChipsFillRow(static_cast<int>(width), static_cast<std::size_t>(chips));
  });
  registry.addFunction("shouldAutoSelectFreight",
                       [](object order) { return shouldAutoSelectFreight(OrderModel::fromJson(order)); });
  registry.addFunction("TableSelector.occupancy", [](value orders) {
    std::vector<std::shared_ptr<OrderModel>> active;
    for (OrderModel& order : recordsArg<OrderModel>(orders)) {
      // tableOccupancy takes shared pointers, so each order is moved out of the list just read
      // into its own shared object. The list is not used again afterwards.
      active.push_back(std::make_shared<OrderModel>(std::move(order)));
    }
    object out;
    // Only the ids are reported, under their table. A result of {"t1": ["a", "b"]} means that
    // orders a and b are both listed for table t1, in the order the rule gave them.
    for (const auto& [tableId, list] : tableOccupancy(active)) {
      array ids;
      for (const auto& order : list) {
        ids.emplace_back(order->id);
      }
      out[tableId] = std::move(ids);
    }
    return out;
  });
  registry.addFunction("TableSelector.usesGrid",
                       [](std::int64_t width) { return tableSelectorUsesGrid(static_cast<int>(width)); });
  registry.addFunction("TableGrid.columns",
                       [](std::int64_t width) { return static_cast<std::int64_t>(tableGridColumns(static_cast<int>(width))); });
  // availability: null (loading), "unavailable", or the reply's data
  // {"enabled", "slots"}.
  registry.addFunction("ScheduleField.row", [](object draft, bool hasStore, bool canEdit,
                                               value availability) {
    const ScheduleRowState row = scheduleRowState(OrderModel::fromJson(draft), hasStore, canEdit,
                                                  orderTypeProbeAvailability(availability));
    // A row of kind none becomes null in place of an object, so "none" does not appear as a kind
    // in this result. Both returns are wrapped as value because the lambda's return type is
    // deduced from them.
    if (row.kind == ScheduleRowKind::none) {
      return value(nullptr);
    }
    object out;
    out["kind"] = scheduleRowKindName(row.kind);
    out["value"] = row.value;
    array actions;
    for (const std::string& action : row.actions) {
      actions.emplace_back(action);
    }
    out["actions"] = std::move(actions);
    out["actionsEnabled"] = row.actionsEnabled;
    out["note"] = row.note ? value(*row.note) : value(nullptr);
    return value(std::move(out));
  });
  registry.addFunction("scheduleDayLabel",
                       [](UtcTime day, UtcTime now) { return scheduleDayLabel(day, now); });
  // The slot list: each day's heading with its slots' times, whether each
  // can be chosen and its "restam" line.
  registry.addFunction("SlotList", [](value slots, std::int64_t load, UtcTime now) {
    array out;
    for (const SlotDayGroup& day : groupSlotsByDay(recordsArg<SchedulingSlot>(slots), now)) {
      object group;
      group["label"] = day.label;
      // Declared inside the loop so that each day starts with an empty list; the finished list is
      // moved into its group below.
      array buttons;
      for (const SchedulingSlot& slot : day.slots) {
        object button;
        button["time"] = slotStartLabel(slot);
        // The same load is tested against each slot separately, so one day can mix slots that can
        // be chosen with slots that cannot.
        button["enabled"] = slotSelectable(slot, load);
        // The test is whether a count exists, not whether it is above zero: 3 gives "restam 3", 0
        // gives "restam 0", and a slot without a count gives null.
        button["remaining"] = slot.remainingItems
                                  ? value("restam " + std::to_string(*slot.remainingItems))
                                  : value(nullptr);
        buttons.emplace_back(std::move(button));
      }
      group["slots"] = std::move(buttons);
      out.emplace_back(std::move(group));
    }
    return value(std::move(out));
  });
}

}  // namespace pdv::probe
