#pragma once
// The campaign rate of a product over the campaigns the caller says apply
// now. Dates, weekdays, stores and the active flag are not looked at here.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/models/catalog/campaign_model.h"
#include "core/utils/payment_discount.h"

namespace pdv {

struct CampaignMatch {
  std::int64_t discountBps = 0;
  // Whether the winning campaign lets a payment-method discount stack on top.
  bool stacksWithPaymentDiscount = false;
};

class CampaignUtils {
 public:
  // Inside one campaign the largest of its full, category and product rates
  // applies (a product item never lowers a larger full rate); across
  // campaigns the largest rate wins, and on a tie the result stacks only when
  // every tied campaign allows it. A category item counts only when a
  // category id is given. Nothing when no campaign gives the product a rate.
  static std::optional<CampaignMatch> resolveProductDiscount(
      std::span<const CampaignModel> campaigns, std::string_view productId,
      std::optional<std::string_view> categoryId);
  static std::optional<CampaignMatch> resolveProductDiscount(
      const std::vector<CampaignModel>& campaigns, std::string_view productId,
      std::optional<std::string_view> categoryId) {
    return resolveProductDiscount(std::span<const CampaignModel>(campaigns), productId, categoryId);
  }

  static std::optional<std::int64_t> resolveProductDiscountBps(
      std::span<const CampaignModel> campaigns, std::string_view productId,
      std::optional<std::string_view> categoryId);
  static std::optional<std::int64_t> resolveProductDiscountBps(
      const std::vector<CampaignModel>& campaigns, std::string_view productId,
      std::optional<std::string_view> categoryId) {
    return resolveProductDiscountBps(std::span<const CampaignModel>(campaigns), productId,
                                     categoryId);
  }

  // The payment-discount rules' question "does this product's campaign stack?"
  // answered over these campaigns (a copy is kept).
  static CampaignStackingLookup stackingLookup(std::vector<CampaignModel> campaigns);
};

}  // namespace pdv
