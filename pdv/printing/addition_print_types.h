#pragma once
// Which copies an order's print gets when it only adds lines to an order
// already printed.

#include <set>
#include <string>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/order/order_model.h"
#include "core/models/settings/settings_model.h"

namespace pdv {

// Ids of the order's lines whose status is "new".
std::set<std::string> newItemIds(const OrderModel& order);

// The ids of the new lines when the print is an addition: some other line
// of the order is still live (not "canceled"). In the order's line order;
// empty otherwise.
std::vector<std::string> additionItemIds(const OrderModel& order,
                                         const std::set<std::string>& newItemIds);

// An addition (some new lines, and some other line that is not "canceled")
// keeps the order copy only with additionPrintOrder and the production copy
// only with additionPrintProduction; other types, and any print that is not
// an addition, pass unchanged.
std::vector<PrintType> additionPrintTypes(const OrderModel& order,
                                          const std::set<std::string>& newLineIds,
                                          const std::vector<PrintType>& types,
                                          const SettingsModel& settings);

}  // namespace pdv
