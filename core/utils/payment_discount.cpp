/*
 * Spreads one payment-method percentage over an order's lines and divides the resulting sum among
 * its payments. The common percentage is settled first, because without it the old shares are
 * cleared and nothing is computed. Otherwise each eligible line gets its share, and the sum of
 * those shares, not a percentage of the whole order, is what the payments divide.
 */
#include "core/utils/payment_discount.h"

#include "base/numeric/checked.h"
#include "core/utils/cents_math.h"
#include "core/utils/money.h"

namespace pdv {

std::optional<std::int64_t> commonPaymentDiscountBps(std::span<const OrderPayment> payments) {
  if (payments.empty()) {
    return std::nullopt;
  }
  const auto& first = payments.front().discount;
  if (!first || !first->percentBps || *first->percentBps <= 0) {
    return std::nullopt;
  }
  const std::int64_t bps = *first->percentBps;
  for (const OrderPayment& p : payments) {
    // An absent percentBps compares unequal to bps, so it also ends the common percentage.
    if (!p.discount || p.discount->percentBps != bps) {
      return std::nullopt;
    }
  }
  return bps;
}

bool paymentDiscountEligible(const OrderItem& line, const CampaignStackingLookup& stacking) {
  if (line.upsell && line.upsell->discountAmountCents.value_or(0) >= 1) {
    return false;
  }
  if (!line.campaign || line.isManualDiscount) {
    return true;
  }
  // Reached only by automatic campaign lines without an upsell discount, so the lookup must be
  // callable for those. No answer counts as not stacking.
  const std::optional<bool> stacks = stacking(line.product.id, line.product.categoryId);
  return stacks.value_or(false);
}

std::optional<std::int64_t> applyPaymentDiscount(std::span<OrderItem> lines,
                                                 std::span<OrderPayment> payments,
                                                 const CampaignStackingLookup& stacking) {
  const std::optional<std::int64_t> bps = commonPaymentDiscountBps(payments);
  if (!bps) {
    for (OrderItem& line : lines) {
      line.paymentDiscountCents.reset();
    }
    for (OrderPayment& p : payments) {
      if (p.discount) {
        // The block and its percentage stay; only the computed share is zeroed.
        p.discount->totalCents = 0;
      }
    }
    return std::nullopt;
  }

  std::int64_t sum = 0;
  for (OrderItem& line : lines) {
    // Lines at zero or below are skipped before the lookup is asked. At 500 bps a line of 2000
    // gets 100.
    const std::int64_t share = line.totalPriceCents > 0 && paymentDiscountEligible(line, stacking)
                                   ? percentOf(line.totalPriceCents, *bps)
                                   : 0;
    line.paymentDiscountCents = share != 0 ? std::optional<std::int64_t>(share) : std::nullopt;
    sum = cents::add(sum, share);
  }

  const std::vector<std::int64_t> shares = splitPaymentDiscount(sum, payments);
  for (std::size_t i = 0; i < payments.size(); ++i) {
    // A common percentage exists only when every payment has a discount block.
    payments[i].discount->totalCents = shares[i];
  }
  return sum != 0 ? std::optional<std::int64_t>(sum) : std::nullopt;
}

std::vector<std::int64_t> splitPaymentDiscount(std::int64_t totalCents,
                                               std::span<const OrderPayment> payments) {
  std::vector<std::int64_t> shares;
  if (payments.empty()) {
    return shares;
  }
  shares.reserve(payments.size());

  // The weights are summed on 128 bits: many large requests must not wrap
  // into a small or negative sum.
  bool allWeighted = true;
  checked::Int128 weightSum = 0;
  for (const OrderPayment& p : payments) {
    if (!p.amountRequestCents) {
      allWeighted = false;
      break;
    }
    weightSum += *p.amountRequestCents;
  }

  checked::Int128 assigned = 0;
  for (const OrderPayment& p : payments) {
    checked::Int128 share = 0;
    if (allWeighted && weightSum > 0) {
      // Multiplying before dividing keeps the fraction: 100 over three equal weights gives 33
      // each, where dividing first would give 0.
      share = static_cast<checked::Int128>(*p.amountRequestCents) * totalCents / weightSum;
    } else {
      share =
          static_cast<checked::Int128>(totalCents) / static_cast<checked::Int128>(payments.size());
    }
    // A negative weight can leave a small positive sum and so a share far larger than the total,
    // hence the check before narrowing.
    if (share > INT64_MAX || share < INT64_MIN) {
      throwMoneyOutOfRange();
    }
    shares.push_back(static_cast<std::int64_t>(share));
    assigned += share;
  }
  // With shares of 33, 33 and 33 out of 100, assigned is 99 and the first becomes 34. The early
  // return for no payments guarantees that front() exists.
  const checked::Int128 first = shares.front() + (totalCents - assigned);
  if (first > INT64_MAX || first < INT64_MIN) {
    throwMoneyOutOfRange();
  }
  shares.front() = static_cast<std::int64_t>(first);
  return shares;
}

}  // namespace pdv
