/*
 * Works out the checkout summary's money rows from the order's amounts in cents and formats them
 * as text. orderSummary drives it: the file-local helpers return rows, or nothing when there is
 * nothing to show, and it appends them to the charges in display order before filling the total
 * and the payments. Discounts come from one source at a time, with the discount tied to a payment
 * kept in a row of its own. Row keys identify rows across rebuilds, so numbered keys follow an
 * entry's position in the order, not its position on screen.
 */
#include "pdv/editor/order_summary_rules.h"

#include "core/constants/enums.h"
#include "core/utils/currency_utils.h"
#include "core/utils/text_utils.h"
#include "pdv/workflow/food99_fee_rows.h"

namespace pdv {

namespace {

// Changes A to Z only. The bytes of accented UTF-8 letters lie outside that range and pass through
// intact, so "É" keeps its case.
std::string lowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

// `cents` is the positive size of the discount; the minus sign is added here as text. Callers pass
// 1 or more, so "-" never stands before a zero.
OrderSummaryRow summaryDiscountRow(std::string key, std::string label, std::int64_t cents) {
  return {std::move(key), std::move(label), "-" + CurrencyUtils::format(cents),
          SummaryRowStyle::plain, PaymentTone::success};
}

std::vector<OrderSummaryRow> couponRows(const OrderModel& order) {
  std::vector<OrderSummaryRow> rows;
  if (!order.queranaFood || !order.queranaFood->coupons) {
    return rows;
  }
  std::size_t n = 0;
  for (const OrderQueranaFoodCoupon& coupon : *order.queranaFood->coupons) {
    // Counted before the amount is checked, so a skipped coupon still uses up its number: with
    // discounts of 0 and 300 cents the single row is "coupon:2".
    ++n;
    if (coupon.discountCents.value_or(0) >= 1) {
      rows.push_back(summaryDiscountRow("coupon:" + std::to_string(n), summaryCouponLabel(coupon),
                                        *coupon.discountCents));
    }
  }
  return rows;
}

std::vector<OrderSummaryRow> sponsorshipRows(const OrderModel& order) {
  std::vector<OrderSummaryRow> rows;
  if (!order.ifood || !order.ifood->benefits) {
    return rows;
  }
  std::size_t n = 0;
  for (const OrderBenefit& benefit : *order.ifood->benefits) {
    if (!benefit.sponsorships) {
      continue;
    }
    for (const OrderSponsorship& sponsorship : *benefit.sponsorships) {
      // The count runs on across benefits, which keeps keys unique: after a benefit with two
      // sponsorships, the next benefit's first one is "sponsorship:3".
      ++n;
      if (sponsorship.amountCents.value_or(0) < 1) {
        continue;
      }
      const std::string name =
          lowerAscii(std::string(trimUnicodeSpace(sponsorship.name.value_or(""))));
      rows.push_back(summaryDiscountRow("sponsorship:" + std::to_string(n),
                                        name.empty() ? "Desconto" : "Desconto " + name,
                                        *sponsorship.amountCents));
    }
  }
  return rows;
}

std::vector<OrderSummaryRow> discountRows(const OrderModel& order) {
  // The first source with rows wins: coupons, then sponsorships, then the order's plain discount.
  // Showing more than one could list the same money twice.
  if (auto rows = couponRows(order); !rows.empty()) {
    return rows;
  }
  if (auto rows = sponsorshipRows(order); !rows.empty()) {
    return rows;
  }
  // The payment discount gets its own row, so it is taken out here: 1000 cents of discount with
  // 300 from the payment leave 700. A result of zero or less gives no row.
  const std::int64_t plain =
      order.discountCents.value_or(0) - order.paymentDiscountCents.value_or(0);
  if (plain >= 1) {
    return {summaryDiscountRow("discount", "Desconto", plain)};
  }
  return {};
}

std::optional<OrderSummaryRow> paymentDiscountRow(const OrderModel& order) {
  const std::int64_t cents = order.paymentDiscountCents.value_or(0);
  if (cents < 1) {
    return std::nullopt;
  }
  std::string name;
  std::int64_t percent = 0;
  if (order.payments) {
    for (const OrderPayment& payment : *order.payments) {
      // The amount comes from the order; only the name and percent come from a payment, the first
      // that carries a discount. Without one the label stays "Desconto no pagamento".
      if (payment.discount) {
        name = std::string(trimUnicodeSpace(payment.paymentName.value_or("")));
        percent = payment.discount->percentBps.value_or(0);
        break;
      }
    }
  }
  std::string parts = name;
  if (percent > 0) {
    // The comma is added only after a name, so a percent alone stands in the brackets by itself.
    parts += (parts.empty() ? "" : ", ") + CurrencyUtils::formatPercentBps(percent);
  }
  return summaryDiscountRow(
      "paymentDiscount",
      parts.empty() ? "Desconto no pagamento" : "Desconto no pagamento (" + parts + ")", cents);
}

bool summaryOrderClosed(const OrderModel& order) {
  // An order still in canceling counts as open here and keeps its service-charge switch.
  switch (OrderStatusValue::fromString(order.statusCurrent)) {
    case OrderStatusValue::finished:
    case OrderStatusValue::canceled:
    case OrderStatusValue::refused:
    case OrderStatusValue::refunded:
      return true;
    default:
      return false;
  }
}

// Fees default to the warning tone; subtotal and freight pass nullopt to keep the theme's text
// colour.
OrderSummaryRow feeRow(std::string key, std::string label, std::int64_t cents,
                       std::optional<PaymentTone> tone = PaymentTone::warning) {
  return {std::move(key), std::move(label), CurrencyUtils::format(cents), SummaryRowStyle::plain,
          tone};
}

}  // namespace

std::string summaryCouponLabel(const OrderQueranaFoodCoupon& coupon) {
  const std::string name(trimUnicodeSpace(coupon.name.value_or("")));
  std::string source;
  // A provider other than these two leaves the source empty, and the label falls back to the name
  // alone or to "Desconto".
  if (coupon.provider == "store") {
    source = "loja";
  } else if (coupon.provider == "marketplace") {
    source = "querana food";
  }
  if (!name.empty() && !source.empty()) {
    return "Desconto " + name + " (" + source + ")";
  }
  if (!name.empty()) {
    return "Desconto " + name;
  }
  if (!source.empty()) {
    return "Desconto " + source;
  }
  return "Desconto";
}

OrderSummary orderSummary(const OrderModel& order, bool excess) {
  OrderSummary summary;
  summary.charges.push_back(feeRow("subtotal", "Subtotal", order.subTotalCents, std::nullopt));
  for (OrderSummaryRow& row : discountRows(order)) {
    summary.charges.push_back(std::move(row));
  }
  if (auto row = paymentDiscountRow(order)) {
    summary.charges.push_back(std::move(*row));
  }
  if (const std::int64_t freight = order.freightPriceCents(); freight > 0) {
    summary.charges.push_back(feeRow("freight", "Frete", freight, std::nullopt));
  }
  if (order.ifood && order.ifood->totalAdditionalFeeCents.value_or(0) > 0) {
    summary.charges.push_back(
        feeRow("ifoodFee", "Taxa adicional iFood", *order.ifood->totalAdditionalFeeCents));
  }
  std::size_t n = 0;
  for (const Food99FeeRow& fee : food99FeeRows(order.food99)) {
    summary.charges.push_back(feeRow("food99Fee:" + std::to_string(++n), fee.label, fee.cents));
  }
  if (const std::int64_t fees = order.totalPaymentFeesCents(); fees > 0) {
    summary.charges.push_back(feeRow("paymentFees", "Taxa de pagamento", fees));
  }
  // Only the presence of a fee is tested, so a fee of zero still shows. While the order is open
  // the switch appears on or off, because the user needs it to turn the charge back on; once
  // closed, a permitted charge becomes an ordinary row and one that is not permitted disappears.
  if (order.serviceCharge && order.serviceCharge->feeCents) {
    const OrderServiceCharge& charge = *order.serviceCharge;
    const std::string label =
        "Taxa de serviço (" + CurrencyUtils::formatPercentBps(charge.percentBps.value_or(0)) + ")";
    if (!summaryOrderClosed(order)) {
      summary.serviceChargeSwitch =
          ServiceChargeSwitch{label, CurrencyUtils::format(*charge.feeCents), charge.isPermitted};
    } else if (charge.isPermitted) {
      summary.charges.push_back(feeRow("serviceCharge", label, *charge.feeCents));
    }
  }
  summary.total = {"total", "Total", CurrencyUtils::format(order.totalPriceCents),
                   SummaryRowStyle::emphasised, std::nullopt};
  // The total already has the payment discount taken off, so it is added back: a total of 9000
  // with a discount of 1000 reads as 10000 cents.
  if (order.paymentDiscountCents.value_or(0) > 0) {
    summary.withoutDiscount =
        "Sem o desconto: " +
        CurrencyUtils::format(order.totalPriceCents + *order.paymentDiscountCents);
  }
  if (order.payments && !order.payments->empty()) {
    const std::int64_t paid = order.totalPaidCents();
    summary.payments.push_back({"paid", "Pago", CurrencyUtils::format(paid), SummaryRowStyle::small,
                                PaymentTone::success});
    if (const std::int64_t change = order.totalChangeCents(); change > 0) {
      summary.payments.push_back({"change", "Troco", CurrencyUtils::format(change),
                                  SummaryRowStyle::small, PaymentTone::info});
    }
    // 3000 paid on a total of 5000 leaves 2000; a fully paid or overpaid order gives zero or less
    // and no row.
    if (const std::int64_t remaining = order.totalPriceCents - paid; remaining >= 1) {
      summary.payments.push_back({"remaining", "Restante", CurrencyUtils::format(remaining),
                                  SummaryRowStyle::small, PaymentTone::warning});
    }
    // The caller decides whether an overpayment counts as excess; the amount is what was paid
    // beyond the total, 500 for 5500 paid on 5000.
    if (excess) {
      summary.payments.push_back({"excess", "Excedente",
                                  CurrencyUtils::format(paid - order.totalPriceCents),
                                  SummaryRowStyle::small, PaymentTone::danger});
    }
  }
  return summary;
}

}  // namespace pdv
