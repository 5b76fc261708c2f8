/*
 * Keeps one order draft priced while its inputs change. build reads the campaign and product lists
 * and listens to both; a changed list goes through repriceIfChanged and repriceFromCatalog to
 * recalculateTotals, which edits the state in place and publishes the same object. The catalogue
 * texts are stored before the listeners are added, because the next delivery is compared with
 * them. previewBaseTotalCents runs the same calculation on a copy, without the single-payment step
 * and without publishing.
 */
#include "pdv/order/draft_order_notifier.h"

#include <boost/json/serialize.hpp>

#include "core/sync/server_clock.h"
#include "core/utils/campaign_utils.h"
#include "core/utils/cents_math.h"
#include "core/utils/order_model_totals.h"
#include "core/utils/order_payment_discount.h"
#include "pdv/order/order_workflow_store.h"

namespace pdv {

namespace {

// A list of the catalogue as the draft compares it from one delivery to
// the next; empty while there is none yet (an empty list is "[]").
template <class Model>
std::string catalogText(const AsyncValue<std::vector<Model>>& value) {
  const auto& models = value.valueIfAny();
  if (!models) {
    return {};
  }
  boost::json::array list;
  for (const Model& model : *models) {
    list.push_back(model.toJson());
  }
  return boost::json::serialize(list);
}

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

// The same address counts as a change, because an in-place edit leaves no old values to compare
// with. Two distinct objects are compared by these few fields only, so a difference in the
// payments alone goes unheard unless updatedAt or the total moved too.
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
  // The lists come again on every tick of the store clock and whenever a
  // sync writes their records, mostly unchanged. Only a list that changed
  // reprices the draft: a reprice sets a single payment to the whole total,
  // and a cash payment typed for part of a split sale then covered the
  // order unseen (its field still showed the cash handed over) and turned
  // the next method away.
  pricedCampaigns_ = catalogText(ref.read(orderCampaignsProvider));
  pricedProducts_ = catalogText(ref.read(orderProductsProvider));
  ref.listen(orderCampaignsProvider, [this](const AsyncValue<std::vector<CampaignModel>>& value) {
    // A delivery that is loading or has no value is skipped, so the stored text stays and the next
    // full list is compared with the last one priced.
    if (value.hasValue() && !value.isLoading()) {
      repriceIfChanged(pricedCampaigns_, catalogText(value));
    }
  });
  ref.listen(orderProductsProvider, [this](const AsyncValue<std::vector<ProductModel>>& value) {
    if (value.hasValue() && !value.isLoading()) {
      repriceIfChanged(pricedProducts_, catalogText(value));
    }
  });
  return createEmptyOrder();
}

void DraftOrderNotifier::repriceIfChanged(std::string& priced, std::string current) {
  if (current == priced) {
    return;
  }
  priced = std::move(current);
  repriceFromCatalog();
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
  // autoAdjustSinglePayment reads the service fee and the payment discount of each line, so both
  // are computed before it. The totals come last, once the payment and its fee are settled.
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
  // Lines of 5000 with a payment discount of 200, no coupon, freight of 700 and a permitted
  // service fee of 500 give a base of 6000. If calculateTotalCents then returns 180, the requested
  // amount stays 6000 and the tendered one is 6180.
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
  payment.amountRequestCents = base;
  std::int64_t tendered = base;
  if (payment.fee &&
      (payment.fee->amountCents.value_or(0) >= 1 || payment.fee->percentBps.value_or(0) >= 1)) {
    payment.fee->totalCents = payment.fee->calculateTotalCents(base);
    tendered = cents::add(base, *payment.fee->totalCents);
  }
  // Cash keeps amountPaidCents, which holds what was handed over, and an online payment of another
  // sales channel keeps the amount it came with. Both still get the new requested amount.
  const bool cash = payment.paymentKind == "money";
  const bool externalOnline =
      !order.saleschannel.empty() && order.saleschannel != "pdv" && payment.online;
  if (!cash && !externalOnline) {
    payment.amountPaidCents = tendered;
  }
}

// Orders of other channels and stored orders in one of the four closing statuses keep their
// prices; an order without an id is repriced whatever its status. Line discounts are recalculated
// first, since the totals build on them.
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
    // The JSON round trip makes new payment objects, so the steps below work on those and not on
    // the caller's.
    copied.push_back(OrderPayment::fromJson(payment.toJson()));
  }
  copy.payments = std::move(copied);
  const OrderPriceCalculator calculator = priceCalculator();
  calculator.recalculateServiceCharge(copy);
  applyPaymentDiscount(copy, CampaignUtils::stackingLookup(calculator.campaigns()));
  calculator.recalculateSubtotalsAndTotal(copy);
  // A total of 6180 that holds 180 of payment fees gives 6000.
  return cents::sub(copy.totalPriceCents, copy.paymentFeeCents.value_or(0));
}

}  // namespace pdv
