#include "core/utils/campaign_discount.h"

#include "core/utils/cents_math.h"

namespace pdv {

bool CampaignDiscount::hasAny(std::span<const OrderItem> lines) {
  for (const auto& line : lines) {
    if (line.campaign) {
      return true;
    }
  }
  return false;
}

std::int64_t CampaignDiscount::percentBps(std::span<const OrderItem> lines) {
  for (const auto& line : lines) {
    if (line.campaign) {
      return line.campaign->percentBps.value_or(0);
    }
  }
  return 0;
}

std::int64_t CampaignDiscount::totalDiscountCents(std::span<const OrderItem> lines) {
  std::int64_t total = 0;
  for (const auto& line : lines) {
    total = cents::add(total, line.campaignLineDiscountCents());
  }
  return total;
}

}  // namespace pdv
