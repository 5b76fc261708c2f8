#pragma once
// Turning a store's payment method into an order payment: its PDV fee, its
// discount for a sales channel and store, the amounts of one payment, and the
// fee and paid totals of a list of payments.
//
// The payment method records (PaymentModel with its availabilities, PaymentFee
// and PaymentDiscount) belong to the catalog; the operations that read them are
// templates over those types so this file does not depend on the catalog. They
// use the records' fields by their usual names:
//   method:       id, kind, issueInvoice, availabilities, displayName(),
//                 paymentType()
//   availability: storeId, salesChannels, isActive, online,
//                 fee (optional fee rule), discount (optional discount rule)
//   fee rule:     amountCents, percentBps (optional), calculateTotalCents(base)
//   discount:     percentBps (optional)

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/order/order_payment.h"
#include "core/utils/payment_amount_result.h"

namespace pdv {

class PaymentUtils {
 public:
  // The fee rule of the first availability that is offline and active; absent
  // when none qualifies or that entry has no fee (later entries are not
  // consulted). Store and channel are not compared: the repository hands out
  // a method already narrowed to one store.
  template <typename Method>
  static auto getPdvFee(const Method& method)
      -> std::optional<std::remove_cvref_t<decltype(*method.availabilities.front().fee)>> {
    for (const auto& availability : method.availabilities) {
      if (!availability.online && availability.isActive) {
        return availability.fee;
      }
    }
    return std::nullopt;
  }

  // The discount rule of the first active availability offered on the sales
  // channel (exact text) and, when a store id is given, of that store. Only a
  // rule of 1 bps or more counts; the first qualifying entry decides.
  template <typename Method>
  static auto getDiscountFor(const Method& method, std::string_view salesChannel,
                             std::optional<std::string_view> storeId)
      -> std::optional<std::remove_cvref_t<decltype(*method.availabilities.front().discount)>> {
    for (const auto& availability : method.availabilities) {
      if (!availability.isActive) {
        continue;
      }
      const auto& channels = availability.salesChannels;
      if (std::find(channels.begin(), channels.end(), salesChannel) == channels.end()) {
        continue;
      }
      if (storeId && availability.storeId != *storeId) {
        continue;
      }
      if (availability.discount && availability.discount->percentBps &&
          *availability.discount->percentBps >= 1) {
        return availability.discount;
      }
      return std::nullopt;
    }
    return std::nullopt;
  }

  // applied = min(tendered, remaining); the fee is the rule's fee on the
  // applied amount, 0 for cash or without a rule. Pass the remaining amount
  // twice to take exactly what is left.
  template <typename FeeRule>
  static PaymentAmountResult calculatePaymentAmount(std::int64_t tenderedCents,
                                                    const std::optional<FeeRule>& feeRule,
                                                    bool isCash, std::int64_t remainingCents) {
    PaymentAmountResult result;
    result.tenderedCents = tenderedCents;
    result.appliedCents = std::min(tenderedCents, remainingCents);
    result.feeCents = !isCash && feeRule ? feeRule->calculateTotalCents(result.appliedCents) : 0;
    return result;
  }
  static PaymentAmountResult calculatePaymentAmount(std::int64_t tenderedCents, std::nullopt_t,
                                                    bool isCash, std::int64_t remainingCents);

  // A new order payment for the method and the amounts: cash pays what was
  // tendered (the rest is change), any other method the applied amount plus
  // its fee. The fee block appears only for a fee above 0 with a rule; the
  // discount block, with a share of 0 for applyPaymentDiscount to fill, only
  // for a rule above 0 bps.
  template <typename DiscountRule, typename FeeRule, typename Method>
  static OrderPayment createOrderPayment(const std::optional<DiscountRule>& discountRule,
                                         const std::optional<FeeRule>& feeRule,
                                         const Method& method, const PaymentAmountResult& amounts) {
    OrderPayment payment = basePayment(method.paymentType() == PaymentType::money, amounts);
    payment.paymentId = method.id;
    payment.paymentKind = method.kind;
    payment.paymentName = method.displayName();
    payment.issueInvoice = method.issueInvoice;
    if (amounts.feeCents > 0 && feeRule) {
      payment.fee = OrderPaymentFee{feeRule->percentBps, feeRule->amountCents, amounts.feeCents};
    }
    if (discountRule && discountRule->percentBps && *discountRule->percentBps > 0) {
      payment.discount = OrderPaymentDiscount{discountRule->percentBps, 0};
    }
    return payment;
  }

  // Sum of fee.totalCents over the payments; absent blocks count 0.
  static std::int64_t calculateTotalFeesCents(std::span<const OrderPayment> payments);
  static std::int64_t calculateTotalFeesCents(const std::vector<OrderPayment>& payments) {
    return calculateTotalFeesCents(std::span<const OrderPayment>(payments));
  }
  // An absent list (an order without "payments") counts 0.
  static std::int64_t calculateTotalFeesCents(
      const std::optional<std::vector<OrderPayment>>& payments);
  // Sum of effectivePaidAmountCents over the payments.
  static std::int64_t calculateTotalPaidCents(std::span<const OrderPayment> payments);

 private:
  static OrderPayment basePayment(bool isCash, const PaymentAmountResult& amounts);
};

}  // namespace pdv
