/*
 * Holds the non-template half of building order payments: it forwards the sums to
 * OrderPaymentValues and fills the amounts that createOrderPayment completes.
 */
#include "core/utils/payment_utils.h"

#include "core/utils/cents_math.h"
#include "core/utils/order_payment_values.h"

namespace pdv {

PaymentAmountResult PaymentUtils::calculatePaymentAmount(std::int64_t tenderedCents, std::nullopt_t,
                                                         bool isCash, std::int64_t remainingCents) {
  // The template cannot deduce a rule type from a bare nullopt, so an empty optional of a concrete
  // type selects it; being empty, it yields no fee.
  return calculatePaymentAmount(tenderedCents, std::optional<OrderPaymentFee>(), isCash,
                                remainingCents);
}

std::int64_t PaymentUtils::calculateTotalFeesCents(std::span<const OrderPayment> payments) {
  return OrderPaymentValues::totalPaymentFeesCents(payments);
}

std::int64_t PaymentUtils::calculateTotalFeesCents(
    const std::optional<std::vector<OrderPayment>>& payments) {
  return payments ? calculateTotalFeesCents(std::span<const OrderPayment>(*payments)) : 0;
}

std::int64_t PaymentUtils::calculateTotalPaidCents(std::span<const OrderPayment> payments) {
  return OrderPaymentValues::totalPaidCents(payments);
}

OrderPayment PaymentUtils::basePayment(bool isCash, const PaymentAmountResult& amounts) {
  OrderPayment payment;
  payment.amountRequestCents = amounts.appliedCents;
  // With 5000 tendered for 3200, cash records 5000; another method with a fee of 64 records 3264.
  payment.amountPaidCents =
      isCash ? amounts.tenderedCents : cents::add(amounts.appliedCents, amounts.feeCents);
  payment.online = false;
  return payment;
}

}  // namespace pdv
