/*
 * Prices the lines of a draft order, then derives its service charge and totals from them.
 * Campaign discounts set a line's total and the service charge is a rate of those totals, so the
 * charge has to be recomputed after discounts change. Amounts are whole cents and rates are basis
 * points.
 */
#include "pdv/order/order_price_calculator.h"

#include <algorithm>

#include "core/sync/server_clock.h"
#include "core/utils/campaign_utils.h"
#include "core/utils/cents_math.h"
#include "core/utils/money.h"
#include "core/utils/order_model_totals.h"
#include "core/utils/upsell_discount_utils.h"

namespace pdv {

void OrderPriceCalculator::recalculateServiceCharge(OrderModel& order) const {
  const bool chargedType = order.type == OrderType(OrderType::table).wire() ||
                           order.type == OrderType(OrderType::command).wire();
  if (!chargedType || !order.serviceCharge || !order.serviceCharge->percentBps) {
    order.serviceCharge.reset();
    for (OrderItem& line : order.items) {
      line.serviceChargeCents.reset();
    }
    return;
  }
  const std::int64_t percent = *order.serviceCharge->percentBps;
  const bool permitted = order.serviceCharge->isPermitted;
  std::int64_t sum = 0;
  for (OrderItem& line : order.items) {
    if (permitted && line.enableServiceCharge) {
      line.serviceChargeCents = percentOf(line.totalPriceCents, percent);
      sum = cents::add(sum, line.totalPriceCents);
    } else {
      line.serviceChargeCents.reset();
    }
  }
  // The fee is taken once on the sum, not added up from the rounded line charges: three lines of
  // 104 cents at 1000 basis points carry 10 each, but the fee on 312 is 31.
  order.serviceCharge = OrderServiceCharge{permitted, percentOf(sum, percent), percent};
}

void OrderPriceCalculator::applyCampaignDiscount(OrderItem& line) const {
  line.isManualDiscount = false;
  if (applyUpsellPricing(line)) {
    return;
  }
  // A divided line loses its campaign but keeps its total as it stands, while the cases below
  // reset the total to the subtotal.
  if (line.divider) {
    line.campaign.reset();
    return;
  }
  if (line.combo) {
    // A combo is charged what its card and configurator showed: its lines
    // carry shares of the combo price, which a product campaign must not cut.
    line.campaign.reset();
    line.totalPriceCents = line.subTotalCents;
    return;
  }
  const std::optional<std::int64_t> bps =
      campaigns_.empty()
          ? std::nullopt
          : CampaignUtils::resolveProductDiscountBps(
                campaigns_, line.product.id,
                line.product.categoryId ? std::optional<std::string_view>(*line.product.categoryId)
                                        : std::nullopt);
  if (!bps || *bps <= 0) {
    line.campaign.reset();
    line.totalPriceCents = line.subTotalCents;
    return;
  }
  const UnitType unit = line.unit();
  // The campaign takes its rate of the base price only, never of the add-ons.
  const std::int64_t lineDiscount =
      percentOf(unit.lineTotalCents(line.product.priceCents, line.quantity), *bps);
  // Quantity is scaled by the unit's factor: a line discount of 100 cents at quantity 500 and
  // factor 1000 gives 200 per unit. The line total uses the line discount itself, so rounding here
  // does not reach it.
  const std::int64_t perUnit =
      line.quantity > 0 ? cents::mulDivRound(lineDiscount, unit.factor(), line.quantity) : 0;
  line.campaign = OrderCampaign{*bps, perUnit};
  line.totalPriceCents = std::max<std::int64_t>(0, cents::sub(line.subTotalCents, lineDiscount));
}

void OrderPriceCalculator::recalculateCampaignDiscounts(OrderModel& order) const {
  for (OrderItem& line : order.items) {
    // Marked lines are skipped here because applyCampaignDiscount clears the mark and would
    // replace the operator's price.
    if (!line.isManualDiscount && !line.divider) {
      applyCampaignDiscount(line);
    }
  }
}

void OrderPriceCalculator::recalculateSubtotalsAndTotal(OrderModel& order) const {
  recalculateOrderTotals(order);
  order.updatedAt = ServerClock::now();
}

}  // namespace pdv
