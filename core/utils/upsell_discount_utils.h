#pragma once
// The discount of an accepted upsell offer on its line.

#include <cstdint>

#include "core/models/order/order_item.h"

namespace pdv {

// The whole-line discount of the line's upsell: with a rate, the rate of the
// product part (subTotal without add-ons) with the fraction DROPPED, 0 while
// that part is not positive; without a rate, the fixed amount. 0 without an
// upsell.
std::int64_t upsellLineDiscountCents(const OrderItem& line);

// Reprices a line that carries an upsell: the upsell replaces any campaign or
// manual discount. Returns false, changing nothing, when there is no upsell.
bool applyUpsellPricing(OrderItem& line);

}  // namespace pdv
