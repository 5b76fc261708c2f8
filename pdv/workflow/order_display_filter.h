#pragma once
// Whether an order is shown on this terminal's board and raises alerts
// here, by the channel and type switches of the local order-screen settings.

#include <optional>

#include "core/models/order/order_model.h"
#include "core/models/settings/order_filter_settings.h"

namespace pdv {

bool orderPassesDisplayFilter(const OrderModel& order,
                              const std::optional<OrderFilterSettings>& settings);

}  // namespace pdv
