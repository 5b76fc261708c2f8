#include "pdv/order/draft_order_notifier.h"

#include <algorithm>

#include "core/sync/server_clock.h"
#include "core/utils/campaign_utils.h"
#include "core/utils/cents_math.h"
#include "core/utils/order_model_totals.h"
#include "core/utils/order_payment_discount.h"
#include "pdv/order/order_workflow_store.h"

namespace pdv {

namespace {

bool isOneOf(const std::string& value, std::initializer_list<const char*> options) {
  for (const char* option : options) {
    if (value == option) {
      return true;
    }
  }
  return false;
}

}  // namespace

OrderModel DraftOrderNotifier::createEmptyOrder() {
  OrderModel order;
  order.saleschannel = "pdv";
  order.type = "balcony";
  order.statusCurrent = "draft";
  const UtcTime now = ServerClock::now();
  order.createdAt = now;
  order.updatedAt = now;
  return order;
}

bool DraftOrderNotifier::updateShouldNotify(const OrderModel& previous, const OrderModel& next) {
  if (&previous == &next) {
    return true;
  }
  return previous.updatedAt != next.updatedAt || previous.id != next.id ||
         previous.items.size() != next.items.size() ||
         previous.totalPriceCents != next.totalPriceCents || previous.type != next.type ||
         previous.statusCurrent != next.statusCurrent;
}

OrderModel DraftOrderNotifier::build(Ref& ref) {
  ref.listen(orderCampaignsProvider, [this](const AsyncValue<std::vector<CampaignModel>>& value) {
    if (value.hasValue() && !value.isLoading()) {
      repriceFromCatalog();
    }
  });
  ref.listen(orderProductsProvider, [this](const AsyncValue<std::vector<ProductModel>>& value) {
    if (value.hasValue() && !value.isLoading()) {
      repriceFromCatalog();
    }
  });
  return createEmptyOrder();
}

void DraftOrderNotifier::replaceState(OrderModel next) {
  if (updateShouldNotify(state(), next)) {
    setState(std::move(next));
  } else {
    // Same in every field listeners care about: keep the new object quietly.
    mutableState() = std::move(next);
  }
}

bool DraftOrderNotifier::validIndex(std::ptrdiff_t index) const {
  return index >= 0 && static_cast<std::size_t>(index) < state().items.size();
}

std::vector<CampaignModel> DraftOrderNotifier::campaigns() {
  const auto& value = ref().read(orderCampaignsProvider);
  return value.valueIfAny().value_or(std::vector<CampaignModel>{});
}

void DraftOrderNotifier::recalculateTotals(bool adjustSinglePayment) {
  const OrderPriceCalculator calculator = priceCalculator();
  OrderModel& order = draft();
  calculator.recalculateServiceCharge(order);
  applyPaymentDiscount(order, CampaignUtils::stackingLookup(calculator.campaigns()));
  if (adjustSinglePayment) {
    autoAdjustSinglePayment();
  }
  calculator.recalculateSubtotalsAndTotal(order);
  publish();
}

void DraftOrderNotifier::autoAdjustSinglePayment() {
  OrderModel& order = draft();
  if (!isOneOf(order.type, {"delivery", "balcony", "takeout"}) || !order.payments ||
      order.payments->size() != 1) {
    return;
  }
  std::int64_t base = 0;
  for (const OrderItem& line : order.items) {
    base =
        cents::add(base, cents::sub(line.totalPriceCents, line.paymentDiscountCents.value_or(0)));
  }
  base = cents::sub(base, queranaFoodCouponCents(order));
  base = cents::add(base, order.freight ? order.freight->priceCents : 0);
  if (order.serviceCharge && order.serviceCharge->isPermitted) {
    base = cents::add(base, order.serviceCharge->feeCents.value_or(0));
  }

  OrderPayment& payment = order.payments->front();
  const bool cash = payment.paymentKind == "money";
  // Cash applies at most what the customer handed over. Raised to the whole
  // total, a partial cash payment typed for a split sale (or one left below
  // a total that grew) made the order read as paid while its field still
  // showed the cash received, and the next method chosen was refused.
  payment.amountRequestCents =
      cash && payment.amountPaidCents ? std::min(base, *payment.amountPaidCents) : base;
  std::int64_t tendered = base;
  if (payment.fee &&
      (payment.fee->amountCents.value_or(0) >= 1 || payment.fee->percentBps.value_or(0) >= 1)) {
    payment.fee->totalCents = payment.fee->calculateTotalCents(base);
    tendered = cents::add(base, *payment.fee->totalCents);
  }
  const bool externalOnline =
      !order.saleschannel.empty() && order.saleschannel != "pdv" && payment.online;
  if (!cash && !externalOnline) {
    payment.amountPaidCents = tendered;
  }
}

void DraftOrderNotifier::repriceFromCatalog() {
  if (!mounted()) {
    return;
  }
  const OrderModel& order = state();
  if (order.saleschannel != "pdv") {
    return;
  }
  if (!order.id.empty() &&
      isOneOf(order.statusCurrent, {"finished", "canceled", "refused", "refunded"})) {
    return;
  }
  if (order.items.empty()) {
    return;
  }
  priceCalculator().recalculateCampaignDiscounts(draft());
  recalculateTotals();
}

std::int64_t DraftOrderNotifier::previewBaseTotalCents(const std::vector<OrderPayment>& payments) {
  OrderModel copy = state().copy();
  std::vector<OrderPayment> copied;
  copied.reserve(payments.size());
  for (const OrderPayment& payment : payments) {
    copied.push_back(OrderPayment::fromJson(payment.toJson()));
  }
  copy.payments = std::move(copied);
  const OrderPriceCalculator calculator = priceCalculator();
  calculator.recalculateServiceCharge(copy);
  applyPaymentDiscount(copy, CampaignUtils::stackingLookup(calculator.campaigns()));
  calculator.recalculateSubtotalsAndTotal(copy);
  return cents::sub(copy.totalPriceCents, copy.paymentFeeCents.value_or(0));
}

}  // namespace pdv
