#pragma once
// The payment-method discount of an order: one percentage shared by all its
// payments, spread over the eligible lines and back over the payments.
//
// Whether a line's campaign lets a payment discount stack on top is a question
// for the campaign rules of the catalog; these functions ask it through a
// CampaignStackingLookup so they do not depend on the campaign records. The
// order's own operation, applyPaymentDiscount(order, campaigns), is a thin
// wrapper that passes its lines, its payments and a lookup over the campaigns.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/models/order/order_item.h"
#include "core/models/order/order_payment.h"

namespace pdv {

// For a product id and optional category id: whether the best current
// campaign stacks with payment discounts, or nothing when no campaign gives
// the product a rate (CampaignUtils::resolveProductDiscount).
using CampaignStackingLookup = std::function<std::optional<bool>(
    const std::string& productId, const std::optional<std::string>& categoryId)>;

// The one percentage every payment carries in its discount block, or nothing
// when there are no payments, the first has none above 0, or any payment
// differs.
std::optional<std::int64_t> commonPaymentDiscountBps(std::span<const OrderPayment> payments);

// Lines with an upsell discount never get a payment discount; lines without a
// campaign, or with a manual one, always do; an automatic campaign line only
// when its campaign stacks.
bool paymentDiscountEligible(const OrderItem& line, const CampaignStackingLookup& stacking);

// Rewrites the payment-discount fields: every line's paymentDiscountCents and
// every payment's discount->totalCents. Returns what the order stores as its
// own "payment_discount_cents" (nothing when the sum is 0 or no common
// percentage exists). The order's discount and total are left to the totals.
std::optional<std::int64_t> applyPaymentDiscount(std::span<OrderItem> lines,
                                                 std::span<OrderPayment> payments,
                                                 const CampaignStackingLookup& stacking);

// Shares of total in proportion to amountRequestCents, each truncated toward
// zero; equal shares when a weight is absent or the weights add up to 0 or
// less. The first share takes the remainder so the shares always add up to
// total.
std::vector<std::int64_t> splitPaymentDiscount(std::int64_t totalCents,
                                               std::span<const OrderPayment> payments);

}  // namespace pdv
