/*
 * Finishes a batch of delivered orders in stages: sort out the ready ones, settle the cash
 * register, ask the operator, save each order under its lock, report, then emit the notes. No
 * order is changed before the saving stage, so leaving at an earlier one returns 0 with the orders
 * as they were. Problems from the sorting and saving stages collect in one shared list, which the
 * closing toast shows. The screen is checked again after each wait that precedes further use of
 * it.
 */
#include "pdv/workflow/delivered_batch_finisher.h"

#include <spdlog/spdlog.h>

#include <memory>
#include <set>

#include "core/logging/logger.h"
#include "core/models/order/order_model.h"
#include "core/models/order/status_history_factory.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/store/preferences_service.h"
#include "core/sync/server_clock.h"
#include "pdv/workflow/fiscal_emission_handler.h"
#include "pdv/workflow/order_action_lock.h"
#include "pdv/workflow/order_validation.h"
#include "pdv/workflow/ports/dialog_port.h"
#include "pdv/workflow/ports/fiscal_port.h"
#include "pdv/workflow/ports/operator_session_port.h"
#include "pdv/workflow/ports/order_status_port.h"

namespace pdv {

namespace {

constexpr const char* kDelivery = "delivery";
constexpr const char* kFinished = "finished";

using Attention = std::shared_ptr<std::vector<std::string>>;

// The stored order, or the given copy when the store has none.
OrderModel current(OrderRepository& orders, const OrderModel& given) {
  // Both branches return a copy, so changes made by the caller do not reach the order passed in or
  // the stored one.
  if (std::shared_ptr<OrderModel> stored = orders.getById(given.id)) {
    return stored->copy();
  }
  return given.copy();
}

// What finishOne needs, passed by value so that its coroutine holds its own share of the services
// while it is suspended.
struct FinishContext {
  std::shared_ptr<OrderRepository> orders;
  std::shared_ptr<OrderStatusPort> orderStatus;
  std::shared_ptr<spdlog::logger> logger;
  // Shared with the batch, so a failed save recorded here shows up in the closing report.
  Attention attention;
  std::optional<std::string> cashierId;
  std::string userId;
  std::string userName;
};

// One order, under its lock. Nothing when it is no longer out for delivery
// or could not be saved.
Task<std::optional<OrderModel>> finishOne(FinishContext ctx, OrderModel given) {
  // Read again because the dialogs may have been open for a while: an order finished or cancelled
  // elsewhere in the meantime is left alone here.
  OrderModel order = current(*ctx.orders, given);
  if (order.statusCurrent != kDelivery) {
    co_return std::nullopt;
  }
  const UtcTime now = ServerClock::now();
  OrderModel finished = order.copy();
  // The history is optional and needs a list before an entry can be appended.
  if (!finished.statusHistory) {
    finished.statusHistory.emplace();
  }
  finished.statusHistory->push_back(
      StatusHistoryFactory::create(kFinished, now, ctx.userId, ctx.userName));
  finished.statusCurrent = kFinished;
  // The same instant as the history entry, so the two times agree.
  finished.updatedAt = now;
  // A failed save is caught here and becomes an attention entry; thrown further, it would stop the
  // orders still waiting in the batch.
  try {
    Task<OrderModel> saving =
        ctx.orders->saveFinishedOrder(ctx.cashierId, finished.copy(), ctx.userId, ctx.userName);
    co_await saving;
  } catch (const std::exception& e) {
    ctx.logger->error("Batch finish of a delivered order failed: {}", e.what());
    ctx.attention->push_back("#" + order.control + ": não foi possível finalizar");
    co_return std::nullopt;
  }
  // Sent only after the save succeeded, so nobody is told of a status that was not stored.
  ctx.orderStatus->notifyStatusChange(finished.id, kFinished);
  co_return finished;
}

}  // namespace

Task<int> DeliveredBatchFinisher::finishDeliveredBatch(UiContextRef context,
                                                       ProviderContainer& container,
                                                       std::vector<OrderModel> orders,
                                                       OpenCashier openCashier) {
  std::shared_ptr<OrderRepository> repository = container.read(orderRepositoryProvider);
  std::shared_ptr<ToastPort> toasts = container.read(toastPortProvider);
  auto attention = std::make_shared<std::vector<std::string>>();
  std::vector<OrderModel> ready;
  for (const OrderModel& given : orders) {
    OrderModel order = current(*repository, given);
    // An order that is no longer out for delivery is dropped without an attention entry, since
    // there is nothing left to do for it.
    if (order.statusCurrent != kDelivery) {
      continue;
    }
    // An order with an issue is named with it, for example "#12 (issue)", and does not hold back
    // the others.
    if (std::optional<std::string> issue = OrderValidation::firstIssue(order, true)) {
      attention->push_back("#" + order.control + " (" + *issue + ")");
    } else {
      ready.push_back(std::move(order));
    }
  }
  if (!context->mounted()) {
    co_return 0;
  }
  // The toast appears only if some order needs attention; a batch in which no order was still out
  // for delivery ends silently.
  if (ready.empty()) {
    if (!attention->empty()) {
      report(*toasts, 0, *attention);
    }
    co_return 0;
  }

  Task<CashierResolution> resolving =
      OrderSubmissionHandler::resolveCashierForFinish(context, container, openCashier);
  const CashierResolution cashier = co_await resolving;
  // Both a refused register and a closed screen end the batch here, before any order has been
  // touched.
  if (!cashier.proceed || !context->mounted()) {
    co_return 0;
  }

  std::shared_ptr<FiscalPort> fiscal = container.read(fiscalPortProvider);
  std::shared_ptr<DialogPort> dialogs = container.read(dialogPortProvider);
  // Ids of the ready orders for which the emission dialog would open. It stays empty when fiscal
  // emission is switched off.
  std::set<std::string> eligible;
  if (fiscal->fiscalEnabled()) {
    for (const OrderModel& order : ready) {
      if (FiscalEmissionHandler::wouldOpen(container, order)) {
        eligible.insert(order.id);
      }
    }
  }

  std::set<std::string> chosen;
  std::optional<FiscalEmissionMode> emissionMode;
  if (eligible.empty()) {
    // With no note to choose, the dialog serves only as a confirmation, and only if the preference
    // asks for it. Its answer decides whether to go on; the ids in it are not used.
    if (container.read(preferencesServiceProvider)->getConfirmBeforeFinish()) {
      Task<std::optional<std::set<std::string>>> asking =
          dialogs->deliveredNotes(context, FiscalEmissionMode::confirm, ready, {});
      const std::optional<std::set<std::string>> answer = co_await asking;
      if (!answer || !context->mounted()) {
        co_return 0;
      }
    }
  } else {
    Task<FiscalEmissionMode> reading = fiscal->emissionMode();
    const FiscalEmissionMode stored = co_await reading;
    if (!context->mounted()) {
      co_return 0;
    }
    Task<std::optional<std::set<std::string>>> asking =
        dialogs->deliveredNotes(context, stored, ready, eligible);
    std::optional<std::set<std::string>> answer = co_await asking;
    // No answer means the operator cancelled. An empty set is different: the orders are finished,
    // but no note follows.
    if (!answer || !context->mounted()) {
      co_return 0;
    }
    chosen = std::move(*answer);
    // With confirm the operator has already chosen per order.
    emissionMode = stored == FiscalEmissionMode::confirm ? FiscalEmissionMode::forced : stored;
  }

  const OperatorIdentity who = container.read(operatorSessionPortProvider)->identity();
  OrderActionLock& lock = container.read(orderActionLockProvider.notifier());
  // The register and the operator are fixed here once, so the whole batch is booked under the same
  // ones.
  const FinishContext finishing{repository,
                                container.read(orderStatusPortProvider),
                                createLogger("DeliveredBatchFinisher"),
                                attention,
                                cashier.cashierId,
                                who.userId,
                                who.userName};
  std::vector<OrderModel> finished;
  for (const OrderModel& order : ready) {
    // An order held by another action is reported instead of waited for, and the loop moves on.
    if (lock.isBusy(order.id)) {
      attention->push_back("#" + order.control + " (aberto em outra ação)");
      continue;
    }
    // The step captures copies, so it does not depend on the loop variable.
    std::function<Task<std::optional<OrderModel>>()> step = [finishing, order] {
      return finishOne(finishing, order.copy());
    };
    Task<std::optional<std::optional<OrderModel>>> running = lock.run(order.id, step);
    std::optional<std::optional<OrderModel>> outcome = co_await running;
    // The inner optional is finishOne's answer and the outer one belongs to the lock. Both must
    // hold a value for the order to count as finished.
    if (outcome && *outcome) {
      finished.push_back(std::move(**outcome));
    }
  }

  const int count = static_cast<int>(finished.size());
  // Reported before the notes, so the toast does not wait for the emission dialogs. Of five
  // orders, one no longer out, one with an issue and one busy leave a count of 2 and two attention
  // entries.
  report(*toasts, count, *attention);

  // Runs over the finished orders, not the ready ones, so an order whose save failed gets no note
  // even if it was chosen. Emissions are awaited one at a time, which keeps their dialogs from
  // overlapping.
  for (const OrderModel& order : finished) {
    if (!chosen.contains(order.id)) {
      continue;
    }
    // Only the remaining notes are dropped; the orders are already saved, so the full count is
    // still returned.
    if (!context->mounted()) {
      break;
    }
    Task<void> emitting =
        FiscalEmissionHandler::maybeEmit(context, order.copy(), container, emissionMode);
    co_await emitting;
  }
  co_return count;
}

}  // namespace pdv
