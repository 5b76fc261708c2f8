/*
 * Works out which payment methods can replace those on an order, and words the change of total.
 * Both functions depend on their arguments alone.
 */
#include "pdv/board/switch_payment_rules.h"

#include <algorithm>

#include "core/utils/currency_utils.h"

namespace pdv {

std::vector<PaymentModel> switchPaymentOtherMethods(const OrderModel& order,
                                                    const std::vector<PaymentModel>& methods) {
  std::vector<std::string> used;
  // An order without payments counts as an empty list, and a payment without an id rules out no
  // method.
  for (const OrderPayment& payment : order.payments.value_or(std::vector<OrderPayment>())) {
    if (payment.paymentId) {
      used.push_back(*payment.paymentId);
    }
  }
  std::vector<PaymentModel> out;
  for (const PaymentModel& method : methods) {
    const bool pointOfSale =
        std::any_of(method.availabilities.begin(), method.availabilities.end(),
                    [](const PaymentAvailability& a) { return a.isActive && !a.online; });
    if (method.isActive && pointOfSale &&
        std::find(used.begin(), used.end(), method.id) == used.end()) {
      out.push_back(method);
    }
  }
  return out;
}

std::string switchPaymentTotalLine(std::int64_t oldTotalCents,
                                   std::optional<std::int64_t> newTotalCents) {
  std::string line = "Era " + CurrencyUtils::format(oldTotalCents);
  if (newTotalCents) {
    line += " → Novo total " + CurrencyUtils::format(*newTotalCents);
  }
  return line;
}

}  // namespace pdv
