#pragma once
// The cash-register report and the single cash-movement receipt as the
// print client reads them ("cashier" and "movimentation" jobs), amounts in
// reais.

#include <boost/json/object.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/models/cashier/cashier_model.h"
#include "core/models/cashier/cashier_movement_model.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/order/order_model.h"

namespace pdv {

using PaymentMethodsById = std::map<std::string, PaymentModel, std::less<>>;
using OrdersById = std::map<std::string, OrderModel, std::less<>>;

// "cashier" (branch, user, opening and closing) and "resume" (the drawer's
// cash flow, totals per payment method, sales totals and, only when every
// sold order is among `orders`, the breakdown by order type). The counted
// cash is `countedCents`, else the register's closing amount.
boost::json::object buildLegacyCashierPrintPayload(
    const CashierModel& cashier, const std::vector<CashierMovementModel>& movements,
    std::optional<std::int64_t> countedCents, const OrdersById& orders,
    const PaymentMethodsById& paymentMethods, const std::string& storeName);

// "cashier" (branch and user) and "movimentation" (the movement).
boost::json::object buildLegacyCashierMovementPrintPayload(const CashierModel& cashier,
                                                           const CashierMovementModel& movement,
                                                           const PaymentMethodsById& paymentMethods,
                                                           const std::string& storeName);

}  // namespace pdv
