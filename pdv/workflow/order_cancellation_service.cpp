/*
 * Cancels an order in up to two stages: the NFC-e goes first when the scope asks for it, then the
 * order takes one of three routes chosen by its status and channel. cancel() settles the
 * observation and copies what is needed, and the static run() waits on its own shared pointers, so
 * it does not depend on the service object staying alive. A fiscal refusal leaves cancelNfce() as
 * an exception, before any of the three routes is reached.
 */
#include "pdv/workflow/order_cancellation_service.h"

#include <spdlog/spdlog.h>

#include "core/logging/logger.h"
#include "core/models/order/order_model.h"
#include "core/models/order/status_history_factory.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/sync/server_clock.h"
#include "pdv/workflow/fiscal_cancellation_exception.h"

namespace pdv {

namespace {

// Cuts blanks from both ends: for " ab " first is 1 and last is 2, so substr(1, 2) gives "ab".
// Empty or blank text has no first character and returns empty; past that check, last is certain
// to exist.
std::string trimmed(const std::string& text) {
  constexpr std::string_view kBlanks = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string cancellationObservation(const std::optional<std::string>& other,
                                    const IfoodCancellationReason& reason) {
  std::string text = trimmed(other.value_or(""));
  return text.empty() ? reason.description : text;
}

OrderModel locallyCancelledOrder(const OrderModel& order, const std::string& observation,
                                 const std::string& cancelCodeId, UtcTime now) {
  OrderModel cancelled = order.copy();
  cancelled.statusCurrent = "canceled";
  StatusHistory entry = StatusHistoryFactory::create("canceled", now);
  entry.observation = observation;
  entry.code = cancelCodeId;
  // An order without a history gets an empty one here, as push_back needs a vector to work on.
  if (!cancelled.statusHistory) {
    cancelled.statusHistory.emplace();
  }
  cancelled.statusHistory->push_back(std::move(entry));
  // A line without a status stays without one, so a "ready" line becomes "canceled" while its
  // neighbour with no status is left alone.
  for (OrderItem& item : cancelled.items) {
    if (item.statusCurrent) {
      item.statusCurrent = "canceled";
    }
  }
  return cancelled;
}

OrderCancellationService::OrderCancellationService(std::shared_ptr<OrderRepository> orders,
                                                   std::shared_ptr<IFoodOrderService> marketplace,
                                                   std::shared_ptr<FiscalPort> fiscal)
    : orders_(std::move(orders)),
      marketplace_(std::move(marketplace)),
      fiscal_(std::move(fiscal)),
      logger_(createLogger(kOrderCancellationLoggerName)) {}

// Not a coroutine itself: the text, the log line and the copy are made during the call, so the
// order behind the reference need not outlive it while the task is pending.
Task<OrderModel> OrderCancellationService::cancel(std::optional<std::string> cashierId,
                                                  std::optional<std::string> other,
                                                  const OrderModel& order,
                                                  IfoodCancellationReason reason,
                                                  CancellationScope scope, std::string userId,
                                                  std::string userName) {
  std::string observation = cancellationObservation(other, reason);
  logger_->info("Cancelling order {} ({}) channel={} code={} scope={}", order.control, order.id,
                order.saleschannel, reason.cancelCodeId, cancellationScopeName(scope));
  return run(orders_, marketplace_, fiscal_, logger_, std::move(cashierId), std::move(observation),
             order.copy(), std::move(reason), scope, std::move(userId), std::move(userName));
}

Task<OrderModel> OrderCancellationService::run(
    std::shared_ptr<OrderRepository> orders, std::shared_ptr<IFoodOrderService> marketplace,
    std::shared_ptr<FiscalPort> fiscal, std::shared_ptr<spdlog::logger> logger,
    std::optional<std::string> cashierId, std::string observation, OrderModel order,
    IfoodCancellationReason reason, CancellationScope scope, std::string userId,
    std::string userName) {
  // Must stay ahead of the routes below: cancelNfce() throws when the note was not cancelled, and
  // that ends run() with the order untouched. It gets copies because order and observation are
  // still needed afterwards.
  if (scope == CancellationScope::orderAndNfce) {
    Task<void> nfce = cancelNfce(fiscal, logger, order.copy(), observation);
    co_await nfce;
  }
  if (order.statusCurrent == "finished") {
    // Every channel, marketplaces included: the sale is reversed here.
    std::optional<std::string> code = reason.cancelCodeId;
    Task<std::shared_ptr<OrderModel>> reversing =
        orders->cancelFinishedOrder(std::move(cashierId), order.id, std::move(code), observation,
                                    std::move(userId), std::move(userName));
    std::shared_ptr<OrderModel> cancelled = co_await reversing;
    // An empty result gives back the order as it was passed in, with its status still "finished".
    if (cancelled) {
      co_return cancelled->copy();
    }
    co_return order;
  }
  // These orders are not marked "canceled" here; the caller gets what changeStatus() returns for
  // the canceling request.
  if (order.isIfoodChannel() || order.isFood99Channel()) {
    std::optional<std::string> note = observation;
    std::optional<std::string> code = reason.cancelCodeId;
    Task<OrderModel> handing = marketplace->changeStatus(OrderStatusValue::canceling,
                                                         std::move(note), order, std::move(code));
    co_return co_await handing;
  }
  Task<OrderModel> saving = orders->saveOrder(
      locallyCancelledOrder(order, observation, reason.cancelCodeId, ServerClock::now()));
  co_return co_await saving;
}

Task<void> OrderCancellationService::cancelNfce(std::shared_ptr<FiscalPort> fiscal,
                                                std::shared_ptr<spdlog::logger> logger,
                                                OrderModel order, std::string observation) {
  // Copied before order is moved into the fiscal call, because both log messages below still need
  // it.
  const std::string orderId = order.id;
  Task<FiscalCancellationResult> cancelling = fiscal->cancelNfce(std::move(order), observation);
  FiscalCancellationResult result = co_await cancelling;
  // A missing document is still a success: the note is cancelled, so the order's own cancellation
  // goes on after the warning.
  if (result.status == FiscalCancellationStatus::cancelled) {
    if (result.documentMissing()) {
      logger->warn(
          "NFC-e cancelled for order {} but the fiscal service returned no parseable document; "
          "the local replica keeps the note as issued until the sync brings the cancelled one.",
          orderId);
    }
    co_return;
  }
  logger->warn("NFC-e cancellation failed for order {}: {}  {}", orderId,
               fiscalCancellationStatusName(result.status), result.message.value_or(""));
  // Thrown after the log line, which still has to read the status and message that are moved away
  // here.
  throw FiscalCancellationException(std::move(result));
}

const Provider<std::shared_ptr<OrderCancellationService>> orderCancellationServiceProvider{
    "orderCancellationServiceProvider", [](Ref& ref) {
      return std::make_shared<OrderCancellationService>(ref.watch(orderRepositoryProvider),
                                                        ref.watch(ifoodOrderServiceProvider),
                                                        ref.watch(fiscalPortProvider));
    }};

}  // namespace pdv
