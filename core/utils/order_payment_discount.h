#pragma once
// The payment-discount operations on a whole order: applyPaymentDiscount and
// switchPayment. They are templates over the order type so they can sit
// beside the line and payment rules; the order is read and written through the
// fields named after its keys: items, payments (a list, optionally absent),
// saleschannel, storeId, paymentDiscountCents, discountCents, paymentFeeCents,
// totalPriceCents, and copy() for an independent deep copy.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/utils/cents_math.h"
#include "core/utils/payment_discount.h"
#include "core/utils/payment_utils.h"

namespace pdv {

namespace detail {

template <typename T>
struct IsOptionalList : std::false_type {};
template <typename T>
struct IsOptionalList<std::optional<std::vector<T>>> : std::true_type {};

// The elements of a list field that may be absent (an absent list is empty).
template <typename List>
auto elementsOf(List& list) {
  if constexpr (IsOptionalList<std::remove_const_t<List>>::value) {
    using Element =
        std::conditional_t<std::is_const_v<List>, const typename List::value_type::value_type,
                           typename List::value_type::value_type>;
    return list ? std::span<Element>(*list) : std::span<Element>();
  } else {
    return std::span(list);
  }
}

// A text field of the order that may be held optional or plain.
template <typename Field>
std::optional<std::string_view> textOf(const Field& field) {
  if constexpr (std::is_convertible_v<const Field&, std::string_view>) {
    return std::string_view(field);
  } else {
    return field ? std::optional<std::string_view>(*field) : std::nullopt;
  }
}

inline std::optional<std::int64_t> positiveOrNothing(std::int64_t value) {
  return value >= 1 ? std::optional<std::int64_t>(value) : std::nullopt;
}

}  // namespace detail

// Rewrites the order's payment-discount fields from the common percentage of
// its payments: every line's share, every payment's share and the order's
// "payment_discount_cents". Its discount and total are left to the totals.
template <typename Order>
void applyPaymentDiscount(Order& order, const CampaignStackingLookup& stacking) {
  order.paymentDiscountCents = applyPaymentDiscount(detail::elementsOf(order.items),
                                                    detail::elementsOf(order.payments), stacking);
}

// The change of payment method at delivery: a new order, paid by one payment
// of the method, with the payment discount recomputed for the method and the
// total corrected for the old and new fee and discount. The order given is
// not changed; nothing but the payment fields, the discount and the total
// differs in the result.
template <typename Order, typename Method>
Order switchPayment(const Order& order, const Method& method,
                    const CampaignStackingLookup& stacking) {
  const auto feeRule = PaymentUtils::getPdvFee(method);
  const auto discountRule = PaymentUtils::getDiscountFor(
      method, detail::textOf(order.saleschannel).value_or(std::string_view()),
      detail::textOf(order.storeId));
  const bool isCash = method.paymentType() == PaymentType::money;
  using FeeRule = typename std::remove_cvref_t<decltype(feeRule)>::value_type;
  const std::optional<FeeRule> noFee;

  Order copy = order.copy();
  // A placeholder payment first, to learn the new method's payment discount.
  copy.payments = std::vector<OrderPayment>{PaymentUtils::createOrderPayment(
      discountRule, noFee, method, PaymentUtils::calculatePaymentAmount(0, noFee, isCash, 0))};
  applyPaymentDiscount(copy, stacking);

  const std::int64_t oldPaymentDiscount = order.paymentDiscountCents.value_or(0);
  const std::int64_t newPaymentDiscount = copy.paymentDiscountCents.value_or(0);
  const std::int64_t oldFee = order.paymentFeeCents.value_or(0);
  const std::int64_t oldDiscount = order.discountCents.value_or(0);
  const std::int64_t base =
      cents::sub(cents::add(cents::sub(order.totalPriceCents, oldFee), oldPaymentDiscount),
                 newPaymentDiscount);

  copy.payments = std::vector<OrderPayment>{PaymentUtils::createOrderPayment(
      discountRule, feeRule, method,
      PaymentUtils::calculatePaymentAmount(base, feeRule, isCash, base))};
  applyPaymentDiscount(copy, stacking);

  const std::int64_t fees = PaymentUtils::calculateTotalFeesCents(copy.payments);
  copy.paymentFeeCents = detail::positiveOrNothing(fees);
  copy.discountCents = detail::positiveOrNothing(
      cents::add(cents::sub(oldDiscount, oldPaymentDiscount), newPaymentDiscount));
  copy.totalPriceCents = cents::add(base, fees);
  return copy;
}

}  // namespace pdv
