#include "core/utils/campaign_utils.h"

#include <algorithm>

namespace pdv {

namespace {

std::optional<std::int64_t> larger(std::optional<std::int64_t> current,
                                   std::optional<std::int64_t> candidate) {
  if (!candidate) {
    return current;
  }
  return current ? std::max(*current, *candidate) : *candidate;
}

}  // namespace

std::optional<CampaignMatch> CampaignUtils::resolveProductDiscount(
    std::span<const CampaignModel> campaigns, std::string_view productId,
    std::optional<std::string_view> categoryId) {
  std::optional<CampaignMatch> best;
  for (const auto& campaign : campaigns) {
    std::optional<std::int64_t> rate = campaign.discount.fullDiscountBps;
    if (categoryId) {
      rate = larger(rate, campaign.getCategoryDiscountBps(*categoryId));
    }
    rate = larger(rate, campaign.getProductDiscountBps(productId));
    if (!rate) {
      continue;
    }
    if (!best || *rate > best->discountBps) {
      best = CampaignMatch{*rate, campaign.stacksWithPaymentDiscount};
    } else if (*rate == best->discountBps) {
      best->stacksWithPaymentDiscount =
          best->stacksWithPaymentDiscount && campaign.stacksWithPaymentDiscount;
    }
  }
  return best;
}

std::optional<std::int64_t> CampaignUtils::resolveProductDiscountBps(
    std::span<const CampaignModel> campaigns, std::string_view productId,
    std::optional<std::string_view> categoryId) {
  const auto match = resolveProductDiscount(campaigns, productId, categoryId);
  return match ? std::optional<std::int64_t>(match->discountBps) : std::nullopt;
}

CampaignStackingLookup CampaignUtils::stackingLookup(std::vector<CampaignModel> campaigns) {
  return [campaigns = std::move(campaigns)](const std::string& productId,
                                            const std::optional<std::string>& categoryId) {
    const auto match = resolveProductDiscount(
        campaigns, productId,
        categoryId ? std::optional<std::string_view>(*categoryId) : std::nullopt);
    return match ? std::optional<bool>(match->stacksWithPaymentDiscount) : std::nullopt;
  };
}

}  // namespace pdv
