/*
 * Computes payment records, limits and display texts for the checkout, with money in whole cents
 * and rates in basis points. A payment starts in appendedPaymentFor, which sizes it to the amount
 * still open. Each later keystroke goes through paymentAmountEdit, which parses the text, cuts it
 * to the limit it is given, rebuilds the payment with editedPayment and formats the result for the
 * field. Cash is the special case throughout: its tendered amount may exceed what is applied, and
 * the difference is change.
 */
#include "pdv/editor/checkout_payment_rules.h"

#include <algorithm>

#include "core/constants/enums.h"
#include "core/utils/currency_utils.h"
#include "core/utils/payment_utils.h"
#include "core/utils/text_utils.h"
#include "pdv/order/draft_order_notifier.h"

namespace pdv {

namespace {

std::int64_t clampPaymentCents(std::int64_t cents) {
  return std::clamp<std::int64_t>(cents, 0, kPaymentAmountCeilingCents);
}

bool isCashPayment(const OrderPayment& payment) {
  return PaymentType::fromString(payment.paymentKind) == PaymentType::money;
}

// Missing and negative requests count as 0, so one payment can't lower what the others add up to.
// The skip index leaves out the payment whose own limit is being worked out.
std::int64_t sumRequestedCents(const std::vector<OrderPayment>& payments,
                               std::optional<std::size_t> skip = std::nullopt) {
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < payments.size(); ++i) {
    if (skip && *skip == i) {
      continue;
    }
    sum = clampPaymentCents(sum + clampPaymentCents(payments[i].amountRequestCents.value_or(0)));
  }
  return sum;
}

// The view points at the characters of storeId, which must outlive it. An absent store stays
// absent and does not turn into an empty text.
std::optional<std::string_view> storeView(const std::optional<std::string>& storeId) {
  return storeId ? std::optional<std::string_view>(*storeId) : std::nullopt;
}

}  // namespace

bool isUsablePaymentMethod(const PaymentModel& method) {
  return method.isActive &&
         std::any_of(method.availabilities.begin(), method.availabilities.end(),
                     [](const PaymentAvailability& a) { return a.isActive && !a.online; });
}

std::vector<PaymentModel> usablePaymentMethods(const std::vector<PaymentModel>& methods) {
  std::vector<PaymentModel> out;
  std::copy_if(methods.begin(), methods.end(), std::back_inserter(out), isUsablePaymentMethod);
  return out;
}

// Statuses not named here leave the payments open, so a new closing status must be added to the
// list.
bool paymentsClosed(const OrderModel& order) {
  switch (OrderStatusValue::fromString(order.statusCurrent)) {
    case OrderStatusValue::finished:
    case OrderStatusValue::canceled:
    case OrderStatusValue::refused:
    case OrderStatusValue::refunded:
    case OrderStatusValue::canceling:
      return true;
    default:
      return false;
  }
}

bool canAddPayment(const OrderModel& order) {
  return !paymentsClosed(order) && !order.isPaid();
}

// A total of 10250 that includes a fee of 250 gives 10000; a missing fee counts as 0.
std::int64_t paymentBaseAmountCents(const OrderModel& order) {
  return order.totalPriceCents - order.paymentFeeCents.value_or(0);
}

// An empty store id on the order means unknown and falls back to the active store.
std::optional<std::string> paymentRulesStoreId(const OrderModel& order,
                                               const std::optional<std::string>& activeStoreId) {
  if (!order.storeId.empty()) {
    return order.storeId;
  }
  return activeStoreId;
}

// With a base of 10000 and other payments of 3000 and 4000, the limit is 3000. It is 0 once the
// others cover the base.
std::int64_t paymentLimitCents(const std::vector<OrderPayment>& payments, std::size_t index,
                               std::int64_t baseAmountCents) {
  return clampPaymentCents(baseAmountCents - sumRequestedCents(payments, index));
}

OrderPayment appendedPaymentFor(DraftOrderNotifier& draft, const OrderModel& order,
                                const PaymentModel& method,
                                const std::optional<std::string>& storeId) {
  const auto fee = PaymentUtils::getPdvFee(method);
  const bool cash = method.paymentType() == PaymentType::money;
  const auto discount =
      PaymentUtils::getDiscountFor(method, order.saleschannel, storeView(storeId));
  const std::vector<OrderPayment> present = order.payments.value_or(std::vector<OrderPayment>{});
  const std::int64_t requested = sumRequestedCents(present);
  std::vector<OrderPayment> probe = present;
  OrderPayment zero;
  zero.paymentId = method.id;
  zero.paymentKind = method.kind;
  zero.amountRequestCents = 0;
  zero.amountPaidCents = 0;
  if (discount) {
    zero.discount = OrderPaymentDiscount{discount->percentBps, 0};
  }
  probe.push_back(std::move(zero));
  const std::int64_t base = draft.previewBaseTotalCents(probe);
  const std::int64_t amount = clampPaymentCents(base - requested);
  // The open amount is passed both as the entered amount and as the limit, so a cash payment
  // starts out with an exact tender.
  return PaymentUtils::createOrderPayment(
      discount, fee, method, PaymentUtils::calculatePaymentAmount(amount, fee, cash, amount));
}

// Cash of 5000 tendered for 4250 edits as 5000; other kinds, and cash without a paid amount, edit
// as the requested amount.
std::int64_t editableAmountCents(const OrderPayment& payment) {
  if (isCashPayment(payment) && payment.amountPaidCents) {
    return *payment.amountPaidCents;
  }
  return payment.amountRequestCents.value_or(0);
}

std::string paymentAmountText(std::int64_t cents) {
  return CurrencyUtils::formatNumber(cents);
}

// Separators and signs are skipped, so "1.234,56" gives 123456 and a bare "12" means 12 cents.
std::int64_t typedPaymentCents(std::string_view text) {
  std::int64_t cents = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      continue;
    }
    const int digit = c - '0';
    // Tested before multiplying, so the value never passes the bound: ten nines are still
    // accepted, and an eleventh digit returns the maximum.
    if (cents > (kMaxTypedPaymentCents - digit) / 10) {
      return kMaxTypedPaymentCents;
    }
    cents = cents * 10 + digit;
  }
  return cents;
}

// Builds a new payment instead of changing the given one. The discount rate is taken from the
// payment, not looked up on the method again, so typing an amount keeps the rate it was added
// with.
OrderPayment editedPayment(std::int64_t typedCents, const PaymentModel* method,
                           const OrderPayment& payment, std::int64_t limitCents) {
  const bool cash = isCashPayment(payment);
  const auto fee =
      method != nullptr ? PaymentUtils::getPdvFee(*method) : std::optional<PaymentFee>();
  const PaymentAmountResult result =
      PaymentUtils::calculatePaymentAmount(typedCents, fee, cash, limitCents);
  const std::int64_t keptPercent =
      payment.discount ? payment.discount->percentBps.value_or(0) : std::int64_t{0};
  if (method != nullptr) {
    std::optional<PaymentDiscount> kept;
    // A rate of 0 leaves the discount absent instead of storing an empty one.
    if (keptPercent >= 1) {
      kept = PaymentDiscount{keptPercent};
    }
    return PaymentUtils::createOrderPayment(kept, fee, *method, result);
  }
  // Without a method there is no fee rule to apply, so the payment's identity and its recorded fee
  // are carried over and the amounts are set from the result.
  OrderPayment out;
  out.id = payment.id;
  out.paymentId = payment.paymentId;
  out.paymentKind = payment.paymentKind;
  out.paymentName = payment.paymentName;
  out.online = payment.online;
  out.fee = payment.fee;
  out.amountRequestCents = result.appliedCents;
  // Cash records what was handed over, which is where change comes from; other kinds record the
  // applied amount.
  out.amountPaidCents = cash ? result.tenderedCents : result.appliedCents;
  if (keptPercent >= 1) {
    out.discount = OrderPaymentDiscount{keptPercent, 0};
  }
  return out;
}

// With a limit of 3000, a card payment typed as 5000 is cut to 3000 and replacedText is set. Cash
// typed as 5000 passes uncut, since the excess can be given back. When replacedText is unset, the
// typed text needs no correction.
PaymentAmountEdit paymentAmountEdit(std::string_view text, const PaymentModel* method,
                                    const OrderPayment& payment, std::int64_t limitCents) {
  PaymentAmountEdit edit;
  std::int64_t typed = typedPaymentCents(text);
  const std::int64_t limit = limitCents < 1 ? 0 : limitCents;
  if (!isCashPayment(payment) && typed > limit) {
    typed = limit;
    edit.replacedText = paymentAmountText(limit);
  }
  edit.payment = editedPayment(typed, method, payment, limit);
  // Formatted from the finished payment and not from the typed text, so it reflects the amount
  // actually stored.
  edit.rememberedText = paymentAmountText(editableAmountCents(edit.payment));
  return edit;
}

PaymentChipLayout paymentChipLayout(std::size_t methodCount, int width, bool compact) {
  PaymentChipLayout layout;
  layout.chipSize = compact ? 64 : 88;
  layout.iconSize = compact ? 18 : 24;
  if (methodCount == 0) {
    layout.others = true;
    return layout;
  }
  // Chips are 8 px apart and the last needs no gap after it, hence the 8 added to the width. At
  // 472 px with 88 px chips, 480 / 96 gives 5 places: five methods all fit, while six show four
  // and leave the fifth place to "Outros".
  const int capacity = std::max(0, (width + 8) / (layout.chipSize + 8));
  if (static_cast<std::size_t>(capacity) < methodCount) {
    // With no room for even one chip, "Outros" is still asked for, so the methods stay reachable.
    layout.shownMethods = static_cast<std::size_t>(std::max(0, capacity - 1));
    layout.others = true;
  } else {
    layout.shownMethods = methodCount;
  }
  return layout;
}

PaymentBadgeText paymentStatusBadge(const std::vector<OrderPayment>& payments,
                                    std::int64_t totalCents) {
  if (payments.empty()) {
    return {"Sem pagamento", PaymentTone::outline};
  }
  const std::int64_t remaining = totalCents - PaymentUtils::calculateTotalPaidCents(payments);
  // One cent short still counts as paid, as does any overpayment: 9999 paid of 10000 is complete,
  // 9998 leaves a remainder.
  if (remaining <= 1) {
    const bool change = std::any_of(payments.begin(), payments.end(),
                                    [](const OrderPayment& p) { return p.changeCents() > 0; });
    return {change ? "Pago com troco" : "Pagamento completo", PaymentTone::success};
  }
  return {"Restante: " + CurrencyUtils::format(remaining), PaymentTone::warning};
}

std::optional<std::string> paymentFeeInfo(const PaymentModel& method) {
  const auto fee = PaymentUtils::getPdvFee(method);
  if (!fee) {
    return std::nullopt;
  }
  const std::int64_t amount = fee->amountCents.value_or(0);
  const std::int64_t percent = fee->percentBps.value_or(0);
  // Returning here ensures that at least one part follows the "Taxa: " prefix below.
  if (amount < 1 && percent <= 0) {
    return std::nullopt;
  }
  std::string text = "Taxa: ";
  if (amount > 0) {
    text += CurrencyUtils::format(amount);
  }
  if (percent > 0) {
    text += std::string(amount > 0 ? " + " : "") + CurrencyUtils::formatPercentBps(percent);
  }
  return text;
}

// Shows one part only, the percentage before the fixed amount: a fee of 2,5% plus R$ 1,50 gives
// "+2,5%", while paymentFeeInfo lists both.
std::optional<std::string> paymentSurchargeBadge(const PaymentModel& method) {
  const auto fee = PaymentUtils::getPdvFee(method);
  if (!fee) {
    return std::nullopt;
  }
  if (fee->percentBps.value_or(0) > 0) {
    return "+" + CurrencyUtils::formatPercentBps(*fee->percentBps);
  }
  if (fee->amountCents.value_or(0) > 0) {
    return "+" + CurrencyUtils::format(*fee->amountCents);
  }
  return std::nullopt;
}

std::optional<std::string> paymentDiscountBadge(const PaymentModel& method,
                                                std::string_view salesChannel,
                                                const std::optional<std::string>& storeId) {
  const auto discount = PaymentUtils::getDiscountFor(method, salesChannel, storeView(storeId));
  if (!discount) {
    return std::nullopt;
  }
  return "-" + CurrencyUtils::formatPercentBps(discount->percentBps.value_or(0));
}

// Prefers the name stored on the payment unless it is blank, then the name of the method with the
// same id. A method no longer in the list leaves the payment's own fallback label.
std::string readOnlyPaymentLabel(const OrderPayment& payment,
                                 const std::vector<PaymentModel>& methods) {
  if (payment.paymentName && !trimUnicodeSpace(*payment.paymentName).empty()) {
    return payment.displayName();
  }
  if (payment.paymentId) {
    for (const PaymentModel& method : methods) {
      if (method.id == *payment.paymentId) {
        return method.displayName();
      }
    }
  }
  return payment.displayName();
}

std::string onlinePaymentTag(std::string_view salesChannel) {
  if (salesChannel == "ifood") {
    return "Pago via iFood";
  }
  if (salesChannel == "food99") {
    return "Pago via 99Food";
  }
  return "Pago online";
}

std::optional<std::string> receivedAndChangeText(const OrderPayment& payment) {
  const std::int64_t change = payment.changeCents();
  if (change <= 0) {
    return std::nullopt;
  }
  const std::int64_t received =
      payment.amountPaidCents.value_or(payment.effectivePaidAmountCents());
  return "Recebido: " + CurrencyUtils::format(received) +
         " \u00B7 Troco: " + CurrencyUtils::format(change);
}

InlinePaymentFooter inlinePaymentFooter(const OrderPayment& payment) {
  InlinePaymentFooter footer;
  const std::int64_t percent =
      payment.discount ? payment.discount->percentBps.value_or(0) : std::int64_t{0};
  if (percent > 0) {
    footer.discount = "Desconto " + CurrencyUtils::formatPercentBps(percent);
  }
  const bool cash = isCashPayment(payment);
  const std::int64_t feeTotal = payment.fee ? payment.fee->totalCents.value_or(0) : 0;
  // Cash goes on to show a total even without a fee; other kinds stop here with at most the
  // discount line.
  if (!cash && feeTotal <= 0) {
    return footer;
  }
  footer.total = "Total: " + CurrencyUtils::format(payment.amountPaidCents.value_or(
                                 payment.amountRequestCents.value_or(0)));
  // The side text has room for one value and change wins over the fee: cash with 750 change and a
  // fee of 100 shows "Troco".
  if (cash && payment.changeCents() > 0) {
    footer.side = "Troco: " + CurrencyUtils::format(payment.changeCents());
    footer.sideTone = PaymentTone::info;
  } else if (feeTotal > 0) {
    footer.side = "Taxa: +" + CurrencyUtils::format(feeTotal);
    footer.sideTone = PaymentTone::warning;
  }
  return footer;
}

}  // namespace pdv
