// Loading a stored order for editing and the status steps before a save.

#include "base/crypto/uuid.h"
#include "core/exceptions/state_error.h"
#include "core/models/order/status_history_factory.h"
#include "core/sync/server_clock.h"
#include "core/utils/campaign_utils.h"
#include "pdv/order/cart_line.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/order/scheduling_rules.h"

namespace pdv {

namespace {

// Scheduled and not yet released: its own scheduling block or a marketplace
// schedule, and no release time on its own block.
bool shouldParkAsScheduled(const OrderModel& order) {
  // The release time is looked for on the order's own block only, so an order scheduled just
  // through ifood parks, while one with both schedules stops parking once its own block has
  // releasedAt.
  const bool scheduled = order.scheduling || (order.ifood && order.ifood->schedule);
  const bool released = order.scheduling && order.scheduling->releasedAt;
  return scheduled && !released;
}

// Copies the state of the stored online payments into `order`'s payments
// with the same transaction; true when any changed.
bool adoptPayments(OrderModel& order, const OrderModel& stored) {
  if (!order.payments || !stored.payments) {
    return false;
  }
  bool changed = false;
  for (OrderPayment& payment : *order.payments) {
    // Without this check two online payments that both lack a transaction would match below.
    if (!payment.online || !payment.transaction) {
      continue;
    }
    // The first stored online payment with the transaction decides. The two times travel with the
    // status: when the status is equal they stay as they are, even if the stored ones differ.
    for (const OrderPayment& source : *stored.payments) {
      if (source.online && source.transaction == payment.transaction) {
        if (source.status != payment.status) {
          payment.status = source.status;
          payment.paidAt = source.paidAt;
          payment.expiresAt = source.expiresAt;
          changed = true;
        }
        break;
      }
    }
  }
  return changed;
}

}  // namespace

// The draft and the snapshot are separate copies, so edits leave loadedOrder_ as it was loaded.
// markManualDiscounts runs last because it works on the lines now in the draft; it does not flag
// the snapshot.
void DraftOrderNotifier::loadOrderForEditing(const OrderModel& order) {
  replaceState(order.copy());
  loadedOrder_ = order.copy();
  loadedUpdatedAt_ = order.updatedAt;
  loadedItemIds_.clear();
  for (const OrderItem& line : order.items) {
    loadedItemIds_.insert(line.id);
  }
  markManualDiscounts();
}

// The step works on the real draft, because the prepare methods reach it through draft(), and the
// original is put back on both ways out. Only the order is restored; a call made elsewhere, such
// as acknowledgeAlert, stands. prepareForRejectItems does not fit here, since its repricing
// publishes.
OrderModel DraftOrderNotifier::preparedCopy(const std::function<void(DraftOrderNotifier&)>& step) {
  // A plain copy, not OrderModel::copy(): the schedule window's product ids
  // must survive for the draft's own repick check.
  OrderModel original = state();
  try {
    step(*this);
  } catch (...) {
    draft() = std::move(original);
    throw;
  }
  OrderModel prepared = std::move(draft());
  draft() = std::move(original);
  return prepared;
}

// Plain assignment keeps the schedule product ids, and publish skips the field comparison of
// replaceState, so listeners hear of the save in each case. With the ids refreshed, addedItemIds
// is empty until another line is added.
void DraftOrderNotifier::adoptSaved(const OrderModel& saved) {
  draft() = saved;
  loadedOrder_ = saved.copy();
  loadedUpdatedAt_ = saved.updatedAt;
  loadedItemIds_.clear();
  for (const OrderItem& line : saved.items) {
    loadedItemIds_.insert(line.id);
  }
  publish();
}

// Finds the loaded discounts that were set by hand by comparing each line with what the catalogue
// gives now. Until a campaign list has been delivered there is nothing to compare with, and the
// flags stay as loaded.
void DraftOrderNotifier::markManualDiscounts() {
  const auto& campaigns = ref().read(orderCampaignsProvider);
  if (!campaigns.hasValue()) {
    return;
  }
  const std::vector<CampaignModel>& list = campaigns.value();
  for (OrderItem& line : draft().items) {
    if (!line.campaign || line.divider) {
      continue;
    }
    if (line.combo) {
      // The catalog campaign never reaches a combo line: a discount on one
      // was the operator's.
      line.isManualDiscount = true;
      continue;
    }
    const std::optional<std::int64_t> current =
        list.empty() ? std::nullopt
                     : CampaignUtils::resolveProductDiscountBps(
                           list, line.product.id,
                           line.product.categoryId
                               ? std::optional<std::string_view>(*line.product.categoryId)
                               : std::nullopt);
    // A line storing 1000 is not manual when the catalogue resolves to 1000, and is manual when it
    // resolves to 1500 or to nothing.
    line.isManualDiscount = current != line.campaign->percentBps;
  }
}

// For a draft that was neither loaded nor saved, loadedItemIds_ is empty and every line counts as
// added.
std::vector<std::string> DraftOrderNotifier::addedItemIds() const {
  std::vector<std::string> out;
  for (const OrderItem& line : state().items) {
    if (!loadedItemIds_.contains(line.id)) {
      out.push_back(line.id);
    }
  }
  return out;
}

bool DraftOrderNotifier::removesLoadedItems() const {
  return isEditMode() && loadedOrder_ && orderEditRemovesItems(*loadedOrder_, state());
}

void DraftOrderNotifier::adoptOnlinePaymentState(const OrderModel& stored) {
  const bool changed = adoptPayments(draft(), stored);
  // The snapshot follows the store too, so it does not keep an outdated payment status. Only a
  // change in the draft is published.
  if (loadedOrder_) {
    adoptPayments(*loadedOrder_, stored);
  }
  if (changed) {
    publish();
  }
}

// Adds one entry and leaves statusCurrent to the caller. A missing history starts as an empty
// list, so the order has one afterwards.
void DraftOrderNotifier::appendHistory(OrderModel& order, const std::string& status, UtcTime now,
                                       const std::string& userId, const std::string& userName) {
  std::vector<StatusHistory> history = order.statusHistory.value_or(std::vector<StatusHistory>{});
  history.push_back(StatusHistoryFactory::create(status, now, userId, userName));
  order.statusHistory = std::move(history);
}

// The new id turns isEditMode true. When the step runs through preparedCopy this holds for the
// copy alone, and a failed save leaves the draft without the id.
void DraftOrderNotifier::prepareNew(const std::string& companyId, const std::string& control,
                                    const std::string& storeId, const std::string& tenantId) {
  OrderModel& order = draft();
  order.id = uuidV4();
  order.tenantId = tenantId;
  order.storeId = storeId;
  order.companyId = companyId;
  order.control = control;
}

void DraftOrderNotifier::acknowledgeAlert() {
  ref().read(orderAlertAcknowledgerProvider)(state().id);
}

OrderModel& DraftOrderNotifier::prepareForSubmit(
    const std::string& companyId, const std::string& control, const std::string& storeId,
    const std::string& tenantId, const std::string& userId, const std::string& userName) {
  const UtcTime now = ServerClock::now();
  OrderModel& order = draft();
  const std::string status = order.schedule ? "scheduled" : "pending";
  prepareNew(companyId, control, storeId, tenantId);
  // The slot's load is the cart as it is saved, not as it was when the slot
  // was chosen.
  if (order.scheduling) {
    order.scheduling->itemCount = cartItemLoad(order.items);
  }
  order.statusCurrent = status;
  order.statusHistory =
      std::vector<StatusHistory>{StatusHistoryFactory::create(status, now, userId, userName)};
  // One clock reading serves the history entry and both times, so all three agree on a new order.
  order.createdAt = order.updatedAt = now;
  return order;
}

OrderModel& DraftOrderNotifier::prepareForFinish(
    const std::string& companyId, const std::string& control, const std::string& storeId,
    const std::string& tenantId, const std::string& userId, const std::string& userName) {
  const UtcTime now = ServerClock::now();
  OrderModel& order = draft();
  // Thrown before prepareNew, so a refused draft keeps its id, status and history.
  if (order.schedule) {
    throw StateError("A scheduled draft cannot be finished");
  }
  prepareNew(companyId, control, storeId, tenantId);
  order.statusCurrent = "finished";
  // The history shows the order passing through pending, with both entries at the same time; any
  // history the draft had is replaced.
  order.statusHistory =
      std::vector<StatusHistory>{StatusHistoryFactory::create("pending", now, userId, userName),
                                 StatusHistoryFactory::create("finished", now, userId, userName)};
  order.createdAt = order.updatedAt = now;
  return order;
}

OrderModel& DraftOrderNotifier::prepareForUpdate() {
  OrderModel& order = draft();
  order.updatedAt = ServerClock::now();
  return order;
}

OrderModel& DraftOrderNotifier::prepareForUpdateAndFinish(const std::string& userId,
                                                          const std::string& userName) {
  const UtcTime now = ServerClock::now();
  OrderModel& order = draft();
  appendHistory(order, "finished", now, userId, userName);
  order.statusCurrent = "finished";
  order.updatedAt = now;
  return order;
}

OrderModel& DraftOrderNotifier::prepareForAccept(const std::string& userId,
                                                 const std::string& userName) {
  const UtcTime now = ServerClock::now();
  OrderModel& order = draft();
  // Checked before any change, so the throw leaves the draft and its alert as they were.
  if (order.awaitingOnlinePayment()) {
    throw StateError("online payment awaiting");
  }
  const std::string status = shouldParkAsScheduled(order) ? "scheduled" : "pending";
  appendHistory(order, status, now, userId, userName);
  order.statusCurrent = status;
  for (OrderItem& line : order.items) {
    // Only lines still new take the order's status; a line already further on keeps its own.
    if (line.statusCurrent == "new") {
      line.statusCurrent = status;
    }
  }
  order.updatedAt = now;
  acknowledgeAlert();
  return order;
}

// Takes the new lines and the order straight to pending, with neither the payment check nor the
// schedule test of prepareForAccept.
OrderModel& DraftOrderNotifier::prepareForAcceptItems(const std::string& userId,
                                                      const std::string& userName) {
  const UtcTime now = ServerClock::now();
  OrderModel& order = draft();
  for (OrderItem& line : order.items) {
    if (line.statusCurrent == "new") {
      line.statusCurrent = "pending";
    }
  }
  appendHistory(order, "pending", now, userId, userName);
  order.statusCurrent = "pending";
  order.updatedAt = now;
  acknowledgeAlert();
  return order;
}

OrderModel& DraftOrderNotifier::prepareForRejectItems(const std::string& userId,
                                                      const std::string& userName) {
  const UtcTime now = ServerClock::now();
  std::erase_if(draft().items, [](const OrderItem& line) { return line.statusCurrent == "new"; });
  // Repricing follows the removal so that the single payment and the totals cover only the lines
  // that stay: of a pending line of 3000 and a new one of 1200, only the 3000 counts. It publishes
  // while the old status still stands; the status set below is not published.
  recalculateTotals();
  OrderModel& order = draft();
  appendHistory(order, "pending", now, userId, userName);
  order.statusCurrent = "pending";
  order.updatedAt = now;
  acknowledgeAlert();
  return order;
}

// Only the order moves on; its lines keep their own status and the alert is not acknowledged. The
// same holds for prepareForDelivery.
OrderModel& DraftOrderNotifier::prepareForReady(const std::string& userId,
                                                const std::string& userName) {
  const UtcTime now = ServerClock::now();
  OrderModel& order = draft();
  appendHistory(order, "ready", now, userId, userName);
  order.statusCurrent = "ready";
  order.updatedAt = now;
  return order;
}

OrderModel& DraftOrderNotifier::prepareForDelivery(const std::string& userId,
                                                   const std::string& userName) {
  const UtcTime now = ServerClock::now();
  OrderModel& order = draft();
  appendHistory(order, "delivery", now, userId, userName);
  order.statusCurrent = "delivery";
  order.updatedAt = now;
  return order;
}

OrderModel& DraftOrderNotifier::prepareForScheduleRelease(const std::string& userId,
                                                          const std::string& userName) {
  const UtcTime now = ServerClock::now();
  OrderModel& order = draft();
  // As in prepareForAccept, the refusal comes before anything changes.
  if (order.awaitingOnlinePayment()) {
    throw StateError("online payment awaiting");
  }
  appendHistory(order, "open", now, userId, userName);
  order.statusCurrent = "open";
  order.updatedAt = now;
  acknowledgeAlert();
  return order;
}

}  // namespace pdv
