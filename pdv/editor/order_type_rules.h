#pragma once
// The checkout's order type panel kept headless: what may be changed, which
// types are offered and how their chips share a row, when the freight is
// chosen by itself, the table selector's occupancy and layout, and the
// schedule row and slot picker's texts and rules.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_config.h"
#include "core/utils/utc_time.h"
#include "pdv/order/scheduling_slot.h"
#include "pdv/order/scheduling_slots_service.h"

namespace pdv {

struct OrderTypeEditability {
  // The type, customer, table, command code, freight and schedule.
  bool canEdit = false;
  // The delivery courier; may stay open on a locked marketplace order the
  // store delivers itself.
  bool canEditCourier = false;

  bool operator==(const OrderTypeEditability&) const = default;
};

OrderTypeEditability orderTypeEditability(const OrderModel& order);

// Counter and delivery always, then table and command when the store
// enables them; only the first two while the store is not loaded.
std::vector<OrderType> offeredOrderTypes(const std::optional<StoreConfig>& config);

// The chips share the row in equal widths from 100 px per chip; below that
// they keep their natural widths in a scrolling row.
bool orderTypeChipsFillRow(int width, std::size_t chips);

// False only for an order of an external channel that already carries a
// freight.
bool shouldAutoSelectFreight(const OrderModel& order);

// The active orders of each table, in the order they came; only orders of
// type table (any letter case) with a table block count.
using TableOccupancy =
    std::vector<std::pair<std::string, std::vector<std::shared_ptr<const OrderModel>>>>;
TableOccupancy tableOccupancy(const std::vector<std::shared_ptr<OrderModel>>& activeOrders);
std::vector<std::shared_ptr<const OrderModel>> tableOrdersOf(const TableOccupancy& occupancy,
                                                             const std::string& tableId);

// The grid from a 900 px window, else the drop-down.
bool tableSelectorUsesGrid(int windowWidth);
// 5 columns above 900 px, 4 above 600, 3 above 360, else 2.
int tableGridColumns(int width);

enum class ScheduleRowKind { none, chosen, available, offline };

struct ScheduleRowState {
  ScheduleRowKind kind = ScheduleRowKind::none;
  std::string value;
  // "Trocar" and "Remover" for a chosen window, "Agendar" otherwise.
  std::vector<std::string> actions;
  bool actionsEnabled = false;
  std::optional<std::string> note;

  bool operator==(const ScheduleRowState&) const = default;
};

inline constexpr const char* kScheduleOfflineNote =
    "Agendar precisa de conexão. O pedido para agora continua funcionando.";

// What the schedule row shows. `availability`: nothing while the first
// lookup runs; a failed lookup reads as SlotsUnavailable.
ScheduleRowState scheduleRowState(const OrderModel& draft, bool hasActiveStore, bool canEdit,
                                  const std::optional<SchedulingSlotsOutcome>& availability);

// "Hoje", "Amanhã", else "sex 14/03", by the local calendar dates of `day`
// and `now`.
std::string scheduleDayLabel(UtcTime day, UtcTime now);

struct SlotDayGroup {
  std::string label;
  std::vector<SchedulingSlot> slots;
};

// Grouped by the local date of their start, days and slots in the order
// they came.
std::vector<SlotDayGroup> groupSlotsByDay(const std::vector<SchedulingSlot>& slots, UtcTime now);

// No limit, or room for the cart's load (at least 1).
bool slotSelectable(const SchedulingSlot& slot, std::int64_t cartLoad);

// The slot's start as "HH:MM" in local time.
std::string slotStartLabel(const SchedulingSlot& slot);

}  // namespace pdv
