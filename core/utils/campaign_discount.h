#pragma once
// Campaign figures of a group of lines the cart shows together (the lines of
// one sold combo, say).

#include <cstdint>
#include <span>
#include <vector>

#include "core/models/order/order_item.h"

namespace pdv {

class CampaignDiscount {
 public:
  static bool hasAny(std::span<const OrderItem> lines);
  // percentBps of the first line with a campaign block (0 when that block has
  // none); 0 when no line has a block.
  static std::int64_t percentBps(std::span<const OrderItem> lines);
  // Sum of round(per-unit discount × amount) over the lines.
  static std::int64_t totalDiscountCents(std::span<const OrderItem> lines);

  static bool hasAny(const std::vector<OrderItem>& lines) {
    return hasAny(std::span<const OrderItem>(lines));
  }
  static std::int64_t percentBps(const std::vector<OrderItem>& lines) {
    return percentBps(std::span<const OrderItem>(lines));
  }
  static std::int64_t totalDiscountCents(const std::vector<OrderItem>& lines) {
    return totalDiscountCents(std::span<const OrderItem>(lines));
  }
};

}  // namespace pdv
