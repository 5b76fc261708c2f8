#pragma once

#include <vector>

#include "core/models/catalog/campaign_model.h"
#include "core/models/order/order_item.h"
#include "core/models/order/order_model.h"

namespace pdv {

// The pricing steps of a draft order that need the store's current
// campaigns. A calculator is made for one use with the campaigns of that
// moment (an empty list while the campaigns have not arrived), so it never
// prices with a list that changed under it.
class OrderPriceCalculator {
 public:
  explicit OrderPriceCalculator(std::vector<CampaignModel> campaigns)
      : campaigns_(std::move(campaigns)) {}

  // Table and command orders with a rate: each enabled line's charge and the
  // fee on the sum of those lines' totals (is_permitted false keeps the block
  // with fee 0). Any other order loses the block and every line's charge.
  void recalculateServiceCharge(OrderModel& order) const;

  // The catalog campaign of one line; clears the operator's mark first. An
  // upsell line gets the upsell pricing instead, a divided line no campaign,
  // a combo line no campaign at its full share. No total goes below zero.
  void applyCampaignDiscount(OrderItem& line) const;

  // applyCampaignDiscount on every line without the operator's mark and
  // without a divider.
  void recalculateCampaignDiscounts(OrderModel& order) const;

  // The order totals, then updated_at = ServerClock::now().
  void recalculateSubtotalsAndTotal(OrderModel& order) const;

  const std::vector<CampaignModel>& campaigns() const { return campaigns_; }

 private:
  std::vector<CampaignModel> campaigns_;
};

}  // namespace pdv
