#pragma once
// The rules that tie a chosen delivery slot to the cart, and the text of an
// order's delivery window.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/order/order_item.h"
#include "core/models/order/order_model.h"
#include "core/models/order/order_schedule_window.h"

namespace pdv {

// "delivery" for a delivery, "balcony" for a counter or take-out order;
// table and command orders are never scheduled.
std::optional<std::string> schedulingKindFor(OrderType type);

// How many items the cart takes of a slot: a weighed line counts one, any
// other line its quantity.
std::int64_t cartItemLoad(const std::vector<OrderItem>& lines);

// The distinct product ids of the lines, in ascending text order.
std::vector<std::string> cartProductIds(const std::vector<OrderItem>& lines);

// True when the cart holds a product the slot was not chosen for. The window
// of an order that went through OrderModel::copy has no product ids: that
// reads as "unknown", so any product in the cart asks for a new choice.
bool scheduleNeedsRepick(const OrderScheduleWindow& window, const std::vector<OrderItem>& lines);

// True when the cart's load (at least 1) no longer fits what the slot could
// still take when it was chosen; a slot without a known limit always fits.
bool scheduleOverbooks(const OrderScheduleWindow& window, const std::vector<OrderItem>& lines);

// "05/03 19:30", "05/03 19:30–20:00" or "05/03 23:30–06/03 00:30" in the
// terminal's local time, from the order's scheduling block or else its iFood
// schedule; nothing without a start.
std::optional<std::string> formatScheduleWindow(const OrderModel& order);

}  // namespace pdv
