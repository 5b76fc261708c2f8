// Repricing a draft of 50 lines the way every line change does it: campaign
// discounts of each line, service charge, payment discount, then the order
// totals. Next to it, the totals alone and the floor: a bare loop summing the
// 50 line values, which no repricing can beat.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/catalog/campaign_model.h"
#include "core/models/order/order_model.h"
#include "core/utils/campaign_utils.h"
#include "core/utils/order_payment_discount.h"
#include "core/utils/order_totals.h"
#include "pdv/order/order_price_calculator.h"

namespace {

constexpr int kLines = 50;
constexpr int kCampaigns = 20;

pdv::CampaignModel productCampaign(const std::string& productId, std::int64_t bps) {
  pdv::CampaignModel c;
  c.id = "camp-" + productId;
  c.isActive = true;
  c.isCurrent = true;
  c.stacksWithPaymentDiscount = true;
  c.discount.kind = "items";
  pdv::CampaignItem item;
  item.id = "item-" + productId;
  item.kind = "product";
  item.productId = productId;
  item.discountBps = bps;
  c.discount.items = std::vector<pdv::CampaignItem>{item};
  return c;
}

// A table order: 50 lines, every fifth product on a campaign, a service
// charge of 10 % and one payment with a discount.
pdv::OrderModel tableDraft() {
  pdv::OrderModel order;
  order.type = "table";
  order.saleschannel = "pdv";
  for (int i = 0; i < kLines; ++i) {
    pdv::OrderProduct p;
    p.id = "prod-" + std::to_string(i);
    p.name = "Produto " + std::to_string(i);
    p.categoryId = "cat";
    p.priceCents = 990 + i * 37;
    p.un = "UN";
    pdv::OrderItem item;
    item.id = "line-" + std::to_string(i);
    item.product = p;
    item.quantity = 1 + i % 4;
    item.subTotalCents = pdv::UnitType::fromCode("UN").lineTotalCents(p.priceCents, item.quantity);
    item.totalPriceCents = item.subTotalCents;
    order.items.push_back(std::move(item));
  }
  order.serviceCharge = pdv::OrderServiceCharge{true, std::nullopt, 1000};
  pdv::OrderPayment payment;
  payment.paymentId = "pm-pix";
  payment.paymentKind = "pix";
  payment.amountPaidCents = 100000;
  payment.discount = pdv::OrderPaymentDiscount{500, std::nullopt};
  order.payments = std::vector<pdv::OrderPayment>{payment};
  return order;
}

std::vector<pdv::CampaignModel> campaigns() {
  std::vector<pdv::CampaignModel> out;
  for (int i = 0; i < kCampaigns; ++i) {
    out.push_back(productCampaign("prod-" + std::to_string(i * 5 % kLines), 1000 + i * 10));
  }
  return out;
}

void BM_RepriceDraftOf50Lines(benchmark::State& state) {
  const pdv::OrderPriceCalculator calculator(campaigns());
  const auto stacking = pdv::CampaignUtils::stackingLookup(calculator.campaigns());
  pdv::OrderModel order = tableDraft();
  for (auto _ : state) {
    calculator.recalculateCampaignDiscounts(order);
    calculator.recalculateServiceCharge(order);
    pdv::applyPaymentDiscount(order, stacking);
    calculator.recalculateSubtotalsAndTotal(order);
    benchmark::DoNotOptimize(order.totalPriceCents);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_RepriceDraftOf50Lines)->Unit(benchmark::kMicrosecond);

void BM_OrderTotalsOf50Lines(benchmark::State& state) {
  const pdv::OrderModel order = tableDraft();
  for (auto _ : state) {
    pdv::OrderTotalsInput input;
    input.lines = order.items;
    input.payments = *order.payments;
    benchmark::DoNotOptimize(pdv::computeOrderTotals(input));
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_OrderTotalsOf50Lines)->Unit(benchmark::kMicrosecond);

// The floor: the 50 line values summed, nothing else.
void BM_BareSumOf50Lines(benchmark::State& state) {
  const pdv::OrderModel order = tableDraft();
  for (auto _ : state) {
    std::int64_t total = 0;
    for (const pdv::OrderItem& item : order.items) {
      total += item.product.priceCents * item.quantity;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BareSumOf50Lines)->Unit(benchmark::kMicrosecond);

}  // namespace
