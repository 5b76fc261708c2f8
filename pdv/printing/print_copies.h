#pragma once
// Which copies of a saved order are printed: the customer copy and the
// production copy, fewer for table orders whose settings turn one off, and
// for an addition only those the addition settings keep.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/order/order_model.h"
#include "core/models/settings/auto_accept_table_order_settings.h"
#include "core/models/settings/settings_model.h"

namespace pdv {

std::vector<PrintType> orderPrintCopies(const OrderModel& order,
                                        const std::optional<AutoAcceptTableOrderSettings>& table,
                                        const SettingsModel& settings,
                                        const std::set<std::string>& newItemIds);

}  // namespace pdv
