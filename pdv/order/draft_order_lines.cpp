// Line operations of the draft order.

#include <algorithm>

#include "base/crypto/uuid.h"
#include "core/exceptions/state_error.h"
#include "core/models/order/order_extensions.h"
#include "core/sync/server_clock.h"
#include "core/utils/cents_math.h"
#include "core/utils/money.h"
#include "core/utils/upsell_discount_utils.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/order_workflow_store.h"

namespace pdv {

namespace {

bool emptyList(const auto& list) {
  return !list || list->empty();
}

// A plain line of the product that can take one more unit.
bool mergeable(const OrderItem& line, const ProductModel& product,
               const std::set<std::string>& loadedIds) {
  // Lines in loadedIds are passed over, so adding to a loaded order opens a separate line instead
  // of raising one it already had. Variations, complements, compositions, combos and dividers also
  // rule a line out.
  return !loadedIds.contains(line.id) && line.product.id == product.id && !line.product.gridId &&
         emptyList(line.complements) && emptyList(line.compositionsGrouped) &&
         emptyList(line.compositions) && !line.combo && !line.divider;
}

// round(total / amount) for a line's amount; 0 when the amount is not above 0.
std::int64_t perUnitOf(std::int64_t totalCents, const OrderItem& line) {
  if (line.quantity <= 0) {
    return 0;
  }
  // Quantities count fractions of a unit, factor to the unit. With a factor of 1000, 1500 cents
  // for a quantity of 500 give 1500 × 1000 / 500 = 3000 per unit; amountOf goes the other way,
  // 3000 × 250 / 1000 = 750.
  return cents::mulDivRound(totalCents, line.unit().factor(), line.quantity);
}

// round(perUnit × quantity / factor).
std::int64_t amountOf(std::int64_t perUnitCents, std::int64_t quantity, UnitType unit) {
  return cents::mulDivRound(perUnitCents, quantity, unit.factor());
}

bool inDividerGroup(const OrderItem& line, const std::string& code) {
  return line.divider && line.divider->code == code;
}

bool inComboGroup(const OrderItem& line, const std::string& code) {
  return line.combo && line.combo->code == code;
}

}  // namespace

// Takes the product by value because it is used again after the wait, when a caller's object could
// be gone. Adds one unit to a matching plain line or appends a new line.
Task<void> DraftOrderNotifier::addItem(ProductModel product) {
  std::shared_ptr<OrderWorkflowStore> store = ref().read(orderWorkflowStoreProvider);
  Task<std::optional<CategoryModel>> read = store->categoryById(product.categoryId);
  AliveToken::Guard guard = aliveGuard();
  const std::optional<CategoryModel> category = co_await guarded(std::move(read), guard);
  if (!category) {
    throw StateError("Product " + product.name + " has no category assigned");
  }

  // The draft is fetched after the wait, so the search sees lines changed in the meantime.
  OrderModel& order = draft();
  auto found = std::find_if(order.items.begin(), order.items.end(), [&](const OrderItem& line) {
    return mergeable(line, product, loadedItemIds_);
  });
  if (found == order.items.end()) {
    OrderItem line =
        ProductModelToOrderItem::toOrderItem(product, *category, product.activePriceCents());
    priceCalculator().applyCampaignDiscount(line);
    order.items.push_back(std::move(line));
  } else {
    OrderItem& line = *found;
    const UnitType unit = line.unit();
    const std::int64_t quantity = cents::add(line.quantity, unit.factor());
    // Price times quantity is enough, since mergeable rules out lines with complements or
    // compositions; updateQuantity has to add the add-ons.
    const std::int64_t subTotal = unit.lineTotalCents(line.product.priceCents, quantity);
    line.quantity = quantity;
    line.subTotalCents = subTotal;
    line.totalPriceCents =
        line.campaign ? cents::sub(subTotal, line.campaignLineDiscountCents()) : subTotal;
    line.updatedAt = ServerClock::now();
  }
  recalculateTotals();
}

// Appends without looking for a line to merge with. The fresh id replaces whatever id the line
// came with.
void DraftOrderNotifier::addCustomizedItem(OrderItem line) {
  line.id = uuidV4();
  line.createdAt = line.updatedAt = ServerClock::now();
  priceCalculator().applyCampaignDiscount(line);
  draft().items.push_back(std::move(line));
  recalculateTotals();
}

// Swaps the content but keeps the identity: id, creation time, service charge switch and manual
// discount flag come from the old line. Keeping the id lets orderEditRemovesItems recognise the
// line.
void DraftOrderNotifier::replaceItem(std::ptrdiff_t index, OrderItem line) {
  if (!validIndex(index)) {
    return;
  }
  OrderItem& old = draft().items[static_cast<std::size_t>(index)];
  line.id = old.id;
  line.createdAt = old.createdAt;
  line.enableServiceCharge = old.enableServiceCharge;
  line.isManualDiscount = old.isManualDiscount;
  line.updatedAt = ServerClock::now();
  // An upsell takes precedence over a percentage discount. With neither, the line keeps the total
  // and campaign it came with.
  if (old.upsell) {
    line.upsell = OrderItemUpsell::fromJson(old.upsell->toJson());
    applyUpsellPricing(line);
  } else if (old.campaign && old.campaign->percentBps.value_or(0) > 0) {
    const std::int64_t percent = *old.campaign->percentBps;
    // The old rate is applied to the new unit price, because the old value in cents belonged to
    // the old content.
    const std::int64_t perUnit = percentOf(perUnitOf(line.subTotalCents, line), percent);
    line.campaign = OrderCampaign{percent, perUnit};
    line.totalPriceCents = cents::sub(line.subTotalCents, line.campaignLineDiscountCents());
  }
  // Comes last, as old is read up to this point.
  old = std::move(line);
  recalculateTotals();
}

// Moves part of a line into a customized line right after it: taking 2 from a line of 5 leaves 3
// and inserts a line of 2. Taking the full quantity or more becomes a plain replacement.
void DraftOrderNotifier::splitItem(std::ptrdiff_t index, OrderItem line) {
  if (!validIndex(index)) {
    return;
  }
  const OrderItem& old = state().items[static_cast<std::size_t>(index)];
  if (line.quantity >= old.quantity) {
    replaceItem(index, std::move(line));
    return;
  }
  // Copied before updateQuantity, which works on the same line and may change its upsell.
  const std::optional<OrderItemUpsell> upsell =
      old.upsell ? std::optional(OrderItemUpsell::fromJson(old.upsell->toJson())) : std::nullopt;
  // The difference is above 0 here, so this call cannot remove the old line. The reference old
  // must not be used after it.
  updateQuantity(index, cents::sub(old.quantity, line.quantity));
  line.id = uuidV4();
  line.createdAt = line.updatedAt = ServerClock::now();
  if (upsell) {
    line.upsell = upsell;
  }
  priceCalculator().applyCampaignDiscount(line);
  auto& items = draft().items;
  items.insert(items.begin() + std::min<std::ptrdiff_t>(index + 1, std::ssize(items)),
               std::move(line));
  recalculateTotals();
}

// Sets the quantity in fractions of a unit and reprices the line. Upsell pricing is tried first,
// then the campaign; without either, the total is the sub-total.
void DraftOrderNotifier::updateQuantity(std::ptrdiff_t index, std::int64_t quantity) {
  if (!validIndex(index)) {
    return;
  }
  if (quantity <= 0) {
    removeItem(index);
    return;
  }
  OrderItem& line = draft().items[static_cast<std::size_t>(index)];
  const UnitType unit = line.unit();
  // Set before the add-ons and discounts are worked out, so that those calls see the new quantity.
  line.quantity = quantity;
  line.subTotalCents =
      cents::add(unit.lineTotalCents(line.product.priceCents, quantity), line.addonsLineCents());
  if (!applyUpsellPricing(line)) {
    if (!line.campaign) {
      line.totalPriceCents = line.subTotalCents;
    } else {
      const std::int64_t percent = line.campaign->percentBps.value_or(0);
      if (line.isManualDiscount && percent > 0) {
        // The operator chose a rate: its per-unit value follows the new base.
        line.campaign->discountCents = percentOf(perUnitOf(line.subTotalCents, line), percent);
      }
      // A campaign that is not manual keeps its stored discountCents.
      line.totalPriceCents = cents::sub(line.subTotalCents, line.campaignLineDiscountCents());
    }
  }
  recalculateTotals();
}

void DraftOrderNotifier::incrementQuantity(std::ptrdiff_t index) {
  if (!validIndex(index)) {
    return;
  }
  const OrderItem& line = state().items[static_cast<std::size_t>(index)];
  updateQuantity(index, cents::add(line.quantity, line.unit().factor()));
}

void DraftOrderNotifier::decrementQuantity(std::ptrdiff_t index) {
  if (!validIndex(index)) {
    return;
  }
  const OrderItem& line = state().items[static_cast<std::size_t>(index)];
  // Takes off one whole unit. A result of 0 or less removes the line: with a factor of 1000, 500
  // becomes -500.
  updateQuantity(index, cents::sub(line.quantity, line.unit().factor()));
}

void DraftOrderNotifier::removeItem(std::ptrdiff_t index) {
  if (!validIndex(index)) {
    return;
  }
  auto& items = draft().items;
  // Later lines move down by one, so indexes held by a caller are out of date after this.
  items.erase(items.begin() + index);
  recalculateTotals();
}

void DraftOrderNotifier::setItemDiscount(std::ptrdiff_t index, std::int64_t discountCents,
                                         std::int64_t percentBps) {
  if (!validIndex(index)) {
    return;
  }
  OrderItem& line = draft().items[static_cast<std::size_t>(index)];
  // Dropped so that a later updateQuantity does not price the line by the upsell instead of this
  // discount.
  line.upsell.reset();
  line.isManualDiscount = percentBps > 0;
  // The rate decides: at 0 or below the discount is cleared, even if discountCents is not 0.
  if (percentBps > 0) {
    line.campaign = OrderCampaign{percentBps, discountCents};
    line.totalPriceCents = cents::sub(line.subTotalCents, line.campaignLineDiscountCents());
  } else {
    line.campaign.reset();
    line.totalPriceCents = line.subTotalCents;
  }
  recalculateTotals();
}

void DraftOrderNotifier::replaceGroup(Matcher matches, const std::string& code,
                                      std::vector<OrderItem> lines) {
  auto& items = draft().items;
  auto first = std::find_if(items.begin(), items.end(),
                            [&](const OrderItem& line) { return matches(line, code); });
  // Taken before the erase and still valid after it, because no erased line stands ahead of the
  // first match. A group at indexes 2 and 4 is replaced starting at 2; if the code is not found,
  // the lines go to the end.
  const std::ptrdiff_t position = first == items.end() ? -1 : first - items.begin();
  std::erase_if(items, [&](const OrderItem& line) { return matches(line, code); });
  std::size_t at = position < 0 ? items.size() : static_cast<std::size_t>(position);
  const UtcTime now = ServerClock::now();
  const OrderPriceCalculator calculator = priceCalculator();
  for (OrderItem& line : lines) {
    // Ids and times are renewed, but the group code is not set here: the lines must already carry
    // it.
    line.id = uuidV4();
    line.createdAt = line.updatedAt = now;
    calculator.applyCampaignDiscount(line);
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(std::min(at, items.size())),
                 std::move(line));
    // Moves on with each insertion, otherwise the lines would end up in reverse order.
    ++at;
  }
  recalculateTotals();
}

// Gives each line of the group the same quantity, the pattern groupQuantities relies on. Below 1
// the whole group goes.
void DraftOrderNotifier::setGroupQuantity(Matcher matches, const std::string& code,
                                          std::int64_t quantity) {
  if (quantity < 1) {
    removeGroup(matches, code);
    return;
  }
  for (OrderItem& line : draft().items) {
    if (!matches(line, code)) {
      continue;
    }
    const UnitType unit = line.unit();
    // An amount of 0 counts as 1: the whole sub-total is the unit price.
    const std::int64_t unitPrice =
        line.quantity == 0 ? line.subTotalCents : perUnitOf(line.subTotalCents, line);
    line.quantity = quantity;
    line.subTotalCents = cents::mul(quantity, unitPrice);
    line.totalPriceCents =
        line.campaign
            ? cents::sub(line.subTotalCents,
                         amountOf(line.campaign->discountCents.value_or(0), quantity, unit))
            : line.subTotalCents;
  }
  recalculateTotals();
}

// Applies one rate to each line of the group, and a rate of 0 or less clears the discount. The
// manual flag makes updateQuantity recompute the cents from the rate later on.
void DraftOrderNotifier::setGroupDiscount(Matcher matches, const std::string& code,
                                          std::int64_t percentBps) {
  for (OrderItem& line : draft().items) {
    if (!matches(line, code)) {
      continue;
    }
    line.isManualDiscount = percentBps > 0;
    if (percentBps <= 0) {
      line.campaign.reset();
      line.totalPriceCents = line.subTotalCents;
      continue;
    }
    // perUnitOf gives 0 for a quantity of 0, which would lose the discount, so the sub-total
    // serves as the base and the result is taken off whole.
    const bool noAmount = line.quantity == 0;
    const std::int64_t base = noAmount ? line.subTotalCents : perUnitOf(line.subTotalCents, line);
    // Example with a factor of 1: a sub-total of 3000 for 2 units is 1500 each, 1000 basis points
    // make 150 per unit, and the total is 3000 - 300 = 2700.
    const std::int64_t perUnit = percentOf(base, percentBps);
    line.campaign = OrderCampaign{percentBps, perUnit};
    line.totalPriceCents = cents::sub(
        line.subTotalCents, noAmount ? perUnit : amountOf(perUnit, line.quantity, line.unit()));
  }
  recalculateTotals();
}

void DraftOrderNotifier::removeGroup(Matcher matches, const std::string& code) {
  std::erase_if(draft().items, [&](const OrderItem& line) { return matches(line, code); });
  recalculateTotals();
}

void DraftOrderNotifier::replaceDividerGroup(const std::string& code,
                                             std::vector<OrderItem> lines) {
  // The divider and combo methods differ just in the matcher they pass; the shared work is in the
  // group methods above.
  replaceGroup(&inDividerGroup, code, std::move(lines));
}
void DraftOrderNotifier::replaceComboGroup(const std::string& code, std::vector<OrderItem> lines) {
  replaceGroup(&inComboGroup, code, std::move(lines));
}
void DraftOrderNotifier::setDividerGroupQuantity(const std::string& code, std::int64_t quantity) {
  setGroupQuantity(&inDividerGroup, code, quantity);
}
void DraftOrderNotifier::setComboGroupQuantity(const std::string& code, std::int64_t quantity) {
  setGroupQuantity(&inComboGroup, code, quantity);
}
void DraftOrderNotifier::setDividerGroupDiscount(const std::string& code, std::int64_t percentBps) {
  setGroupDiscount(&inDividerGroup, code, percentBps);
}
void DraftOrderNotifier::setComboGroupDiscount(const std::string& code, std::int64_t percentBps) {
  setGroupDiscount(&inComboGroup, code, percentBps);
}
void DraftOrderNotifier::removeDividerGroup(const std::string& code) {
  removeGroup(&inDividerGroup, code);
}
void DraftOrderNotifier::removeComboGroup(const std::string& code) {
  removeGroup(&inComboGroup, code);
}

void DraftOrderNotifier::clearOrder() {
  replaceState(createEmptyOrder());
}

// An order with an id loses its lines but keeps its customer, table and other fields. A draft
// without one is reset completely.
void DraftOrderNotifier::clearCart() {
  if (state().id.empty()) {
    clearOrder();
    return;
  }
  draft().items.clear();
  recalculateTotals();
}

}  // namespace pdv
