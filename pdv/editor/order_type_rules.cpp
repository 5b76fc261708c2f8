/*
 * Pure decisions for an order's type, table, schedule and slots: each function works out its
 * answer from the arguments and, for dates, the local time zone. Editing rights come from
 * cartIsEditable first, and from channel and status only once the cart is locked. tableOccupancy
 * builds the per-table list that tableOrdersOf then searches. Day labels and slot groups both get
 * their dates from orderTypeLocalDate, so a slot near midnight is grouped under the same day its
 * label names.
 */
#include "pdv/editor/order_type_rules.h"

#include <date/tz.h>

#include <algorithm>
#include <cstdio>

#include "core/utils/local_time_zone.h"
#include "pdv/display/date_time_display.h"
#include "pdv/editor/cart_rules.h"
#include "pdv/order/scheduling_rules.h"

namespace pdv {

namespace {

// Floors the zoned local time to whole days, so the date follows the local zone and not UTC: in a
// zone three hours behind, 01:00 UTC on the 15th gives the 14th.
date::year_month_day orderTypeLocalDate(UtcTime instant) {
  const auto local = date::make_zoned(&localTimeZone(), instant).get_local_time();
  return date::year_month_day{date::floor<date::days>(local)};
}

}  // namespace

OrderTypeEditability orderTypeEditability(const OrderModel& order) {
  OrderTypeEditability out;
  out.canEdit = cartIsEditable(order);
  // An editable cart opens the courier as well, so channel and status matter only past this point.
  if (out.canEdit) {
    out.canEditCourier = true;
    return out;
  }
  const SalesChannel::Value channel = SalesChannel::fromString(order.saleschannel);
  // A food99 order counts only with its own block present and deliveryType equal to 2. The block
  // is tested before it is read, and an order without it keeps the courier closed.
  const bool storeDelivers =
      channel == SalesChannel::ifood ||
      (channel == SalesChannel::food99 && order.food99 && order.food99->deliveryType == 2);
  if (!storeDelivers) {
    return out;
  }
  const OrderStatusValue status = OrderStatusValue::fromString(order.statusCurrent);
  // The list names the statuses that close the courier, so a status added to the enum later would
  // leave it open.
  out.canEditCourier = status != OrderStatusValue::finished &&
                       status != OrderStatusValue::canceled &&
                       status != OrderStatusValue::refused &&
                       status != OrderStatusValue::refunded && status != OrderStatusValue::canceling;
  return out;
}

std::vector<OrderType> offeredOrderTypes(const std::optional<StoreConfig>& config) {
  std::vector<OrderType> types{OrderType::balcony, OrderType::delivery};
  if (config && config->table.enable) {
    types.emplace_back(OrderType::table);
  }
  if (config && config->command.enable) {
    types.emplace_back(OrderType::command);
  }
  return types;
}

bool orderTypeChipsFillRow(int width, std::size_t chips) {
  // The chips test comes first and keeps the division away from zero. With 4 chips, 400 px gives
  // 100.0 and fills the row, while 399 px gives 99.75 and does not.
  return chips > 0 && static_cast<double>(width) / static_cast<double>(chips) >= 100.0;
}

bool shouldAutoSelectFreight(const OrderModel& order) {
  return !(order.isExternalChannel() && order.freight.has_value());
}

TableOccupancy tableOccupancy(const std::vector<std::shared_ptr<OrderModel>>& activeOrders) {
  TableOccupancy out;
  for (const auto& order : activeOrders) {
    // Null entries and orders without a table block are dropped before their fields are read. The
    // type test also drops an order that carries a table block under another type.
    if (!order || !order->table || OrderType::fromString(order->type) != OrderType::table) {
      continue;
    }
    const std::string& id = order->table->id;
    // The linear search over a vector keeps tables in order of first appearance: orders for tables
    // B, A, B give B with two orders, then A with one.
    auto found = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == id; });
    if (found == out.end()) {
      out.emplace_back(id, std::vector<std::shared_ptr<const OrderModel>>{});
      // emplace_back invalidates the old end iterator held in found, so it is taken again before
      // use.
      found = std::prev(out.end());
    }
    found->second.push_back(order);
  }
  return out;
}

std::vector<std::shared_ptr<const OrderModel>> tableOrdersOf(const TableOccupancy& occupancy,
                                                             const std::string& tableId) {
  // The list is returned by value but shares the orders themselves; a table without active orders
  // gives an empty list.
  for (const auto& [id, orders] : occupancy) {
    if (id == tableId) {
      return orders;
    }
  }
  return {};
}

bool tableSelectorUsesGrid(int windowWidth) {
  return windowWidth >= 900;
}

int tableGridColumns(int width) {
  // The bounds are strict and must be tested from the widest down: 901 gives 5 columns, 900 gives
  // 4, and 360 still gives 2.
  if (width > 900) {
    return 5;
  }
  if (width > 600) {
    return 4;
  }
  if (width > 360) {
    return 3;
  }
  return 2;
}

ScheduleRowState scheduleRowState(const OrderModel& draft, bool hasActiveStore, bool canEdit,
                                  const std::optional<SchedulingSlotsOutcome>& availability) {
  ScheduleRowState row;
  // A saved order, a missing store or a type without a scheduling kind leaves the row at kind
  // none.
  if (!draft.id.empty() || !hasActiveStore ||
      !schedulingKindFor(OrderType::fromString(draft.type))) {
    return row;
  }
  // Tested before availability, so a chosen window shows even while the lookup runs or after it
  // has failed.
  if (draft.schedule) {
    // When no window text comes back, the row falls through and depends on availability as if
    // nothing were chosen.
    if (std::optional<std::string> window = formatScheduleWindow(draft)) {
      row.kind = ScheduleRowKind::chosen;
      row.value = *window;
      row.actions = {"Trocar", "Remover"};
      row.actionsEnabled = canEdit;
      return row;
    }
  }
  if (!availability) {
    return row;
  }
  if (const auto* loaded = std::get_if<SlotsLoaded>(&*availability)) {
    if (!loaded->enabled) {
      return row;
    }
    row.kind = ScheduleRowKind::available;
    row.value = "Para agora";
    row.actions = {"Agendar"};
    row.actionsEnabled = canEdit;
    return row;
  }
  // Any outcome but SlotsLoaded ends here. actionsEnabled keeps its default of false, so "Agendar"
  // is shown disabled even when canEdit is true.
  row.kind = ScheduleRowKind::offline;
  row.value = "Para agora";
  row.actions = {"Agendar"};
  row.note = kScheduleOfflineNote;
  return row;
}

std::string scheduleDayLabel(UtcTime day, UtcTime now) {
  const date::year_month_day date = orderTypeLocalDate(day);
  const date::year_month_day today = orderTypeLocalDate(now);
  if (date == today) {
    return "Hoje";
  }
  // Adding the day through sys_days rolls over months and years: from 31/12 the next date is
  // 01/01.
  if (date == date::year_month_day{date::sys_days{today} + date::days{1}}) {
    return "Amanhã";
  }
  // c_encoding counts from Sunday as 0, so the names must start at "dom"; Friday is 5 and reads
  // "sex".
  static const char* const kWeekdays[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
  const date::weekday weekday{date::sys_days{date}};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s %02u/%02u", kWeekdays[weekday.c_encoding()],
                static_cast<unsigned>(date.day()), static_cast<unsigned>(date.month()));
  return buffer;
}

std::vector<SlotDayGroup> groupSlotsByDay(const std::vector<SchedulingSlot>& slots,
                                          UtcTime now) {
  std::vector<SlotDayGroup> groups;
  // Runs parallel to groups: both must grow together, because the position found here selects the
  // group. The label can come from a day's first slot, since the others share its date.
  std::vector<date::year_month_day> dates;
  for (const SchedulingSlot& slot : slots) {
    const date::year_month_day date = orderTypeLocalDate(slot.start);
    auto found = std::find(dates.begin(), dates.end(), date);
    if (found == dates.end()) {
      dates.push_back(date);
      groups.push_back(SlotDayGroup{scheduleDayLabel(slot.start, now), {}});
      found = std::prev(dates.end());
    }
    groups[static_cast<std::size_t>(found - dates.begin())].slots.push_back(slot);
  }
  return groups;
}

bool slotSelectable(const SchedulingSlot& slot, std::int64_t cartLoad) {
  // The floor of 1 keeps a full slot closed to an empty cart: with load 0 and 0 remaining, the
  // test is 0 >= 1 and fails.
  return !slot.remainingItems || *slot.remainingItems >= std::max<std::int64_t>(cartLoad, 1);
}

std::string slotStartLabel(const SchedulingSlot& slot) {
  return DateTimeDisplayExtensions::localTime(slot.start, &localTimeZone());
}

}  // namespace pdv
