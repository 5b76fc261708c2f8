/*
 * Writes orders together with their cashier movements and answers queries over the stored orders.
 * A save, finish or cancel follows one path: stamp the time, derive any movements, queue the order
 * and then its movements, and only afterwards change the stores and notify. Which movements are
 * due comes from unreversedMovements: finishing uses it to avoid booking a sale twice, cancelling
 * to find what must be undone. These writes are coroutines that hold a shared_ptr to the
 * repository, while the queries run directly on the stores.
 */
#include "core/repositories/order_repository.h"

#include <algorithm>

#include "base/crypto/uuid.h"
#include "base/error_text.h"
#include "core/constants/enums.h"
#include "core/exceptions/database_exception.h"
#include "core/exceptions/order_wire_validation_exception.h"
#include "core/models/order/status_history_factory.h"
#include "core/sync/server_clock.h"
#include "core/utils/order_control_codes.h"
#include "core/utils/search_text.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace {

constexpr std::string_view kReversal = "reversal";
constexpr std::string_view kSale = "sale";
constexpr std::string_view kWithdrawal = "withdrawal";
constexpr std::string_view kEntry = "entry";

// Swaps the direction of a cash movement. Anything that is not a withdrawal counts as an entry, so
// the result is one of the two kinds.
std::string_view oppositeKind(std::string_view kind) {
  return kind == kWithdrawal ? kEntry : kWithdrawal;
}

// The type behind an exception_ptr can only be examined by rethrowing it. The pointer must not be
// null, since rethrowing a null one is undefined; callers ask only after a failure was captured.
bool isOrderWireValidation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const OrderWireValidationException&) {
    return true;
  } catch (...) {
    return false;
  }
}

// What a failed write reports: the validation error as it is, anything
// else as SAVE_FAILED with the original as its cause.
std::exception_ptr saveFailure(const std::exception_ptr& error) {
  if (isOrderWireValidation(error)) {
    return error;
  }
  return std::make_exception_ptr(DatabaseException::saveFailed("Order", error));
}

}  // namespace

OrderRepository::OrderRepository(EntityStore<OrderModel>& store,
                                 EntityStore<CashierMovementModel>& movementStore,
                                 std::shared_ptr<SyncQueueService> queue,
                                 DataChangeNotifier& notifier)
    : BaseRepository(store, "OrderRepository"),
      movementStore_(movementStore),
      queue_(std::move(queue)),
      notifier_(notifier) {}

Task<OrderModel> OrderRepository::saveOrder(OrderModel order) {
  return runSaveOrder(shared_from_this(), std::move(order));
}

// Static, with the repository passed as a shared_ptr: the coroutine frame keeps that parameter, so
// the stores and the notifier's reference stay reachable after a suspension.
Task<OrderModel> OrderRepository::runSaveOrder(Self self, OrderModel order) {
  // Stamped before the JSON is built, so the queued order and the stored one carry the same time.
  order.updatedAt = ServerClock::now();
  // The error is carried out of the handler in a variable because further work, and any co_await,
  // has to happen outside the catch block.
  std::exception_ptr failure;
  try {
    // toWireJson validates the payments before anything is queued.
    Task<void> queued = enqueueSyncItems(self->queue_, self->logger_, order.toWireJson(), {});
    co_await queued;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // A validation error passes to the caller without a log line; other failures are logged here
    // with their original text, before being wrapped.
    if (!isOrderWireValidation(failure)) {
      self->logger_->error("saveOrder failed: order {}: {}", order.id, errorText(failure));
    }
    std::rethrow_exception(saveFailure(failure));
  }
  self->commit(order, {});
  co_return order;
}

Task<OrderModel> OrderRepository::saveFinishedOrder(std::optional<std::string> cashierId,
                                                    OrderModel order, std::string userId,
                                                    std::string userName) {
  return runSaveFinishedOrder(shared_from_this(), std::move(cashierId), std::move(order),
                              std::move(userId), std::move(userName));
}

Task<OrderModel> OrderRepository::runSaveFinishedOrder(Self self,
                                                       std::optional<std::string> cashierId,
                                                       OrderModel order, std::string userId,
                                                       std::string userName) {
  order.updatedAt = ServerClock::now();
  // Derived before anything is queued, because the decision depends on the movements already in
  // the store. An empty result still saves the order, just without cash rows.
  const std::vector<CashierMovementModel> movements =
      self->createCashierMovements(cashierId, order, userId, userName);
  std::exception_ptr failure;
  try {
    std::vector<boost::json::object> movementJson;
    movementJson.reserve(movements.size());
    for (const CashierMovementModel& movement : movements) {
      movementJson.push_back(movement.toJson());
    }
    Task<void> queued =
        enqueueSyncItems(self->queue_, self->logger_, order.toWireJson(), std::move(movementJson));
    co_await queued;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    std::rethrow_exception(saveFailure(failure));
  }
  // Reached only when the queue accepted the order and its movements, so both stores change
  // together.
  self->commit(order, movements);
  co_return order;
}

Task<std::shared_ptr<OrderModel>> OrderRepository::cancelFinishedOrder(
    std::optional<std::string> cashierId, std::string orderId,
    std::optional<std::string> cancelCodeId, std::string observation, std::string userId,
    std::string userName) {
  return runCancel(shared_from_this(), std::move(cashierId), std::move(orderId),
                   std::move(cancelCodeId), std::move(observation), std::move(userId),
                   std::move(userName));
}

Task<std::shared_ptr<OrderModel>> OrderRepository::runCancel(
    Self self, std::optional<std::string> cashierId, std::string orderId,
    std::optional<std::string> cancelCodeId, std::string observation, std::string userId,
    std::string userName) {
  // Looked up before any queueing, so an unknown id ends the call with no side effects.
  std::shared_ptr<OrderModel> stored = self->store_.getById(orderId);
  if (!stored) {
    co_return nullptr;
  }
  // One time serves the history entry, the order and its reversals, which ties them together as a
  // single event.
  const UtcTime now = ServerClock::now();
  StatusHistory entry = StatusHistoryFactory::create("canceled", now, userId, userName);
  entry.code = cancelCodeId;
  if (!observation.empty()) {
    entry.observation = observation;
  }
  // The change is prepared on a copy: readers never see a half-cancelled
  // order while the queue works, and a refusal needs no restore.
  OrderModel cancelled = *stored;
  cancelled.statusCurrent = "canceled";
  // An order without a history starts from an empty list; otherwise the cancellation is appended
  // after the existing entries.
  std::vector<StatusHistory> history = stored->statusHistory.value_or(std::vector<StatusHistory>{});
  history.push_back(std::move(entry));
  cancelled.statusHistory = std::move(history);
  cancelled.updatedAt = now;

  std::vector<CashierMovementModel> reversals;
  // Movements already matched by a reversal are left out, so cancelling again does not return the
  // same money twice.
  const auto pending = self->unreversedMovements(orderId);
  if (!pending.empty()) {
    const std::string description =
        "Estorno pedido " + stored->saleschannel + ": #" + stored->control;
    for (const auto& movement : pending) {
      // The cashier given by the caller takes the reversal; without one it goes back to the
      // cashier of the original movement. When neither is known, no reversal is made for that
      // movement.
      const std::optional<std::string> cashier =
          (cashierId && !cashierId->empty()) ? cashierId : movement->cashierId;
      if (!cashier || cashier->empty()) {
        continue;
      }
      CashierMovementModel reversal;
      reversal.id = uuidV4();
      reversal.tenantId = stored->tenantId;
      reversal.storeId = stored->storeId;
      reversal.cashierId = cashier;
      reversal.orderId = stored->id;
      reversal.paymentId = movement->paymentId;
      reversal.paymentKind = movement->paymentKind;
      // Amounts keep their sign and the direction flips instead: a sale entry of 6000 becomes a
      // withdrawal of 6000, and a change withdrawal of 1000 becomes an entry of 1000, so the order
      // nets to zero. Payment id, kind and amount are copied unchanged because unreversedMovements
      // pairs rows on them.
      reversal.kind = std::string(oppositeKind(movement->kind));
      reversal.operation = std::string(kReversal);
      reversal.description = description;
      reversal.amountCents = movement->amountCents;
      reversal.userId = userId;
      reversal.userName = userName;
      reversal.createdAt = now;
      reversal.updatedAt = now;
      reversals.push_back(std::move(reversal));
    }
  }

  std::exception_ptr failure;
  try {
    std::vector<boost::json::object> movementJson;
    for (const CashierMovementModel& movement : reversals) {
      movementJson.push_back(movement.toJson());
    }
    Task<void> queued = enqueueSyncItems(self->queue_, self->logger_, cancelled.toWireJson(),
                                         std::move(movementJson));
    co_await queued;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    std::rethrow_exception(saveFailure(failure));
  }
  // The stored object itself carries the cancellation, as holders of it
  // expect; it goes back into the store in case a pull replaced it meanwhile.
  *stored = std::move(cancelled);
  self->store_.upsert(stored);
  for (const CashierMovementModel& movement : reversals) {
    self->movementStore_.upsert(movement);
  }
  // Listeners are told after both stores are written, so a reader reacting to the order change
  // also finds the reversals.
  self->notifier_.notify(ResourceType::orders);
  if (!reversals.empty()) {
    self->notifier_.notify(ResourceType::cashierMovements);
  }
  co_return stored;
}

// Queues the order first and its movements behind it, remembering the event id of each accepted
// item. If one is refused, the accepted ones are removed again and the first error is rethrown.
// The queue and logger are held by shared_ptr, so they live as long as this coroutine.
Task<void> OrderRepository::enqueueSyncItems(std::shared_ptr<SyncQueueService> queue,
                                             std::shared_ptr<spdlog::logger> logger,
                                             boost::json::object wireOrder,
                                             std::vector<boost::json::object> movements) {
  std::vector<std::string> queued;
  std::exception_ptr failure;
  try {
    Task<std::string> orderItem = queue->enqueue(std::move(wireOrder), ResourceType::orders);
    // An id is recorded only once its enqueue has completed, so the rollback touches just the
    // items this call added.
    queued.push_back(co_await orderItem);
    for (boost::json::object& movement : movements) {
      Task<std::string> item = queue->enqueue(std::move(movement), ResourceType::cashierMovements);
      queued.push_back(co_await item);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    co_return;
  }
  // A removal that fails is logged and the loop goes on, so one stuck item does not keep the
  // others queued or hide the original error.
  for (const std::string& eventId : queued) {
    std::exception_ptr removal;
    try {
      Task<void> removed = queue->removeItem(eventId);
      co_await removed;
    } catch (...) {
      removal = std::current_exception();
    }
    if (removal) {
      logger->warn("Rollback of queued item {} failed: {}", eventId, errorText(removal));
    }
  }
  std::rethrow_exception(failure);
}

void OrderRepository::commit(const OrderModel& order,
                             const std::vector<CashierMovementModel>& movements) {
  // A copy of its own: later edits of the caller's order never reach it.
  store_.upsert(std::make_shared<OrderModel>(order));
  for (const CashierMovementModel& movement : movements) {
    movementStore_.upsert(movement);
  }
  notifier_.notify(ResourceType::orders);
  if (!movements.empty()) {
    notifier_.notify(ResourceType::cashierMovements);
  }
}

// Splits the order's movements into reversals and the rest, then pairs them greedily, each
// reversal cancelling one movement at most. With two money sales of 500 and one matching
// withdrawal of 500, the first sale is paired off and the second is returned.
std::vector<std::shared_ptr<CashierMovementModel>> OrderRepository::unreversedMovements(
    std::string_view orderId) const {
  const auto ofOrder = movementStore_.where(
      [&](const CashierMovementModel& m) { return m.orderId && *m.orderId == orderId; });
  std::vector<std::shared_ptr<CashierMovementModel>> reversals;
  std::vector<std::shared_ptr<CashierMovementModel>> others;
  for (const auto& movement : ofOrder) {
    (movement->operation == kReversal ? reversals : others).push_back(movement);
  }
  // Marks spent reversals; without it a single reversal would cancel every equal movement.
  std::vector<bool> used(reversals.size(), false);
  std::vector<std::shared_ptr<CashierMovementModel>> out;
  for (const auto& movement : others) {
    bool reversed = false;
    for (std::size_t i = 0; i < reversals.size(); ++i) {
      const CashierMovementModel& r = *reversals[i];
      // The kind must be the opposite one, so a reversal of change (an entry) cannot cancel a sale
      // (also an entry) of the same amount.
      if (!used[i] && r.paymentId == movement->paymentId &&
          r.paymentKind == movement->paymentKind && r.amountCents == movement->amountCents &&
          r.kind == oppositeKind(movement->kind)) {
        used[i] = true;
        reversed = true;
        break;
      }
    }
    if (!reversed) {
      out.push_back(movement);
    }
  }
  return out;
}

// Builds one entry per payment plus, when more was paid than the order costs, one withdrawal for
// the change. It only returns the rows; queueing and storing them is left to the caller.
std::vector<CashierMovementModel> OrderRepository::createCashierMovements(
    const std::optional<std::string>& cashierId, const OrderModel& order, const std::string& userId,
    const std::string& userName) const {
  if (!cashierId || cashierId->empty() || !order.payments || order.payments->empty()) {
    return {};
  }
  // Finishing again adds no money while the first sale still stands; after
  // a cancellation reversed it, the sale is booked anew.
  for (const auto& movement : unreversedMovements(order.id)) {
    if (movement->operation == kSale) {
      return {};
    }
  }
  const UtcTime now = ServerClock::now();
  const std::string description = "Pedido " + order.saleschannel + ": #" + order.control;
  // Fills the fields the rows have in common; each call draws a new id, while the time and
  // description are shared.
  auto base = [&] {
    CashierMovementModel m;
    m.id = uuidV4();
    m.tenantId = order.tenantId;
    m.storeId = order.storeId;
    m.cashierId = cashierId;
    m.orderId = order.id;
    m.description = description;
    m.userId = userId;
    m.userName = userName;
    m.createdAt = now;
    m.updatedAt = now;
    return m;
  };
  std::vector<CashierMovementModel> out;
  std::int64_t sum = 0;
  for (const OrderPayment& payment : *order.payments) {
    CashierMovementModel sale = base();
    sale.paymentId = payment.paymentId;
    sale.paymentKind = payment.paymentKind;
    sale.kind = std::string(kEntry);
    sale.operation = std::string(kSale);
    // The amount actually paid wins, then the requested amount, and 0 when neither is set.
    sale.amountCents = payment.amountPaidCents.value_or(payment.amountRequestCents.value_or(0));
    sum += sale.amountCents;
    out.push_back(std::move(sale));
  }
  // Payments of 6000 against a total of 5000 leave 1000, booked as a withdrawal. A difference of
  // one cent is not booked as change, and an underpayment gives a negative value that is ignored
  // too.
  const std::int64_t excess = sum - order.totalPriceCents;
  if (excess > 1) {
    // Change is attributed to the first money payment, or to the first payment when none is money.
    // The front element exists because empty payments returned earlier.
    const OrderPayment* changeFrom = &order.payments->front();
    for (const OrderPayment& payment : *order.payments) {
      if (payment.paymentKind == "money") {
        changeFrom = &payment;
        break;
      }
    }
    CashierMovementModel change = base();
    change.paymentId = changeFrom->paymentId;
    // Change leaves the drawer as cash whichever payment it is attributed to.
    change.paymentKind = "money";
    change.kind = std::string(kWithdrawal);
    change.operation = "change";
    change.amountCents = excess;
    out.push_back(std::move(change));
  }
  return out;
}

// Adjusts the incoming orders in place before the base class stores them. Only a handshake that
// arrives unanswered while the stored one is answered is touched, and only its status is carried
// over; an answered incoming one wins.
void OrderRepository::saveAllFromSyncWithUpsert(const std::vector<Ptr>& orders) {
  for (const Ptr& incoming : orders) {
    if (!incoming->ifood || !incoming->ifood->handshake ||
        incoming->ifood->handshake->isAnswered()) {
      continue;
    }
    const Ptr stored = store_.getById(incoming->id);
    if (stored && stored->ifood && stored->ifood->handshake &&
        stored->ifood->handshake->isAnswered()) {
      incoming->ifood->handshake->status = stored->ifood->handshake->status;
    }
  }
  BaseRepository::saveAllFromSyncWithUpsert(orders);
}

std::vector<OrderRepository::Ptr> OrderRepository::getByStore(std::string_view storeId) const {
  return store_.where([&](const OrderModel& o) { return o.storeId == storeId; });
}

// An empty status list matches no order.
std::vector<OrderRepository::Ptr> OrderRepository::getByStatus(
    std::string_view storeId, const std::vector<std::string>& statuses) const {
  return store_.where([&](const OrderModel& o) {
    return o.storeId == storeId &&
           std::find(statuses.begin(), statuses.end(), o.statusCurrent) != statuses.end();
  });
}

// Ids without a stored order are left out, so the map may be smaller than the set.
std::unordered_map<std::string, OrderRepository::Ptr> OrderRepository::getByIds(
    const std::unordered_set<std::string>& ids) const {
  std::unordered_map<std::string, Ptr> out;
  for (const std::string& id : ids) {
    if (Ptr order = store_.getById(id)) {
      out.emplace(id, std::move(order));
    }
  }
  return out;
}

// Counts by exclusion: a status outside the five listed below counts as in progress. Orders with
// an empty status are rejected before the conversion.
std::size_t OrderRepository::countInProgress(std::string_view storeId) const {
  return store_
      .where([&](const OrderModel& o) {
        if (o.storeId != storeId || o.statusCurrent.empty()) {
          return false;
        }
        switch (OrderStatusValue::fromString(o.statusCurrent)) {
          case OrderStatusValue::finished:
          case OrderStatusValue::canceled:
          case OrderStatusValue::refused:
          case OrderStatusValue::refunded:
          case OrderStatusValue::scheduled:
            return false;
          default:
            return true;
        }
      })
      .size();
}

std::size_t OrderRepository::countDeliveredNotFinished(std::string_view storeId) const {
  return store_
      .where([&](const OrderModel& o) {
        return o.storeId == storeId && o.deliveredAt.has_value() && o.statusCurrent == "delivery";
      })
      .size();
}

std::vector<OrderRepository::Ptr> OrderRepository::getTodayOrdersByTenant(
    std::string_view tenantId, UtcTime now, const date::time_zone& zone) const {
  // The day is cut in local time: at UTC-3, 01:30 UTC on the 10th is 22:30 on the 9th, so the
  // range starts at 03:00 UTC on the 9th.
  const auto localNow = zone.to_local(now);
  const auto localMidnight = date::floor<date::days>(localNow);
  // A clock change can make local midnight occur twice or not at all; choosing the earliest gives
  // one instant where the plain conversion would throw.
  const UtcTime start = std::chrono::time_point_cast<UtcTime::duration>(
      zone.to_sys(localMidnight, date::choose::earliest));
  const UtcTime end = start + std::chrono::hours(24);
  // Half-open, so an order stamped exactly at the end belongs to the next range.
  auto inToday = [&](UtcTime t) { return !(t < start) && t < end; };
  return store_.where([&](const OrderModel& o) {
    if (o.tenantId != tenantId) {
      return false;
    }
    if (inToday(o.createdAt)) {
      return true;
    }
    // An order created on an earlier day still qualifies through its scheduled delivery start.
    const auto scheduled = o.scheduledDeliveryStart();
    return scheduled && inToday(*scheduled);
  });
}

std::vector<OrderRepository::Ptr> OrderRepository::getCompletedInRange(
    UtcTime end, std::size_t offset, std::string_view query, UtcTime start,
    std::string_view storeId) const {
  const std::string needle = lowerText(trimUnicodeSpace(query));
  const auto codes = orderControlCodes(needle);
  static const std::vector<std::string_view> closed{"finished", "canceled", "refused", "refunded",
                                                    "paid"};
  auto matches = [&](const OrderModel& o) {
    // When the query parses as control codes, only whole codes are compared and the text search is
    // skipped; an empty code list lets every order through. Otherwise the needle is sought as a
    // substring below.
    if (codes) {
      return codes->empty() ||
             std::find(codes->begin(), codes->end(), lowerText(o.control)) != codes->end();
    }
    if (needle.empty() || lowerText(o.control).find(needle) != std::string::npos) {
      return true;
    }
    if (const auto name = o.displayCustomerName();
        name && lowerText(*name).find(needle) != std::string::npos) {
      return true;
    }
    if (o.customer && o.customer->phone && o.customer->phone->find(needle) != std::string::npos) {
      return true;
    }
    // Compared as text, so a query of 1 also finds table 12.
    return o.table && std::to_string(o.table->number).find(needle) != std::string::npos;
  };
  auto found = store_.where([&](const OrderModel& o) {
    return o.storeId == storeId && !(o.updatedAt < start) && o.updatedAt < end &&
           std::find(closed.begin(), closed.end(), o.statusCurrent) != closed.end() && matches(o);
  });
  // Orders with equal update times keep store order, which keeps page boundaries steady between
  // calls on unchanged data.
  std::stable_sort(found.begin(), found.end(),
                   [](const Ptr& a, const Ptr& b) { return b->updatedAt < a->updatedAt; });
  // Ends before the iterators are formed, as an offset past the end would make them invalid. With
  // 120 matches, offset 100 yields the last 20 and offset 120 an empty page.
  if (offset >= found.size()) {
    return {};
  }
  const std::size_t last = std::min(found.size(), offset + kCompletedPageSize);
  return {found.begin() + static_cast<std::ptrdiff_t>(offset),
          found.begin() + static_cast<std::ptrdiff_t>(last)};
}

}  // namespace pdv
