#pragma once
// What the switch of payment at the door offers and shows: the store's
// other methods a point-of-sale payment can use, and the old and new total.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/catalog/payment_model.h"
#include "core/models/order/order_model.h"

namespace pdv {

// In the given order: active methods that no payment of the order uses and
// that have an active availability outside the online channel.
std::vector<PaymentModel> switchPaymentOtherMethods(const OrderModel& order,
                                                    const std::vector<PaymentModel>& methods);

// "Era R$ 50,00", and with a new total "Era R$ 50,00 → Novo total R$ 52,50".
std::string switchPaymentTotalLine(std::int64_t oldTotalCents,
                                   std::optional<std::int64_t> newTotalCents);

}  // namespace pdv
