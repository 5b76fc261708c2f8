/*
 * Runs quick actions as coroutines, from the press to the saved order and its toast. A status
 * action enters the order's lock in run(), and quickActionUnderLock() then hands it to
 * quickFinish() or quickAdvance(). A payment switch shows its dialog first and takes the lock
 * afterwards, for switchPaymentUnderLock(). Code under the lock works on a copy of the stored
 * order and hands the repository another copy to save. After a wait on the operator it checks that
 * the screen is still mounted, and a status is saved before it is announced.
 */
#include "pdv/board/order_quick_action_handler.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "core/logging/logger.h"
#include "core/models/catalog/campaign_model.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/courier/courier_model.h"
#include "core/models/order/order_extensions.h"
#include "core/models/order/order_model.h"
#include "core/models/order/status_history_factory.h"
#include "core/models/store/store_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/repositories/order_repository.h"
#include "core/sync/server_clock.h"
#include "core/utils/campaign_utils.h"
#include "core/utils/currency_utils.h"
#include "core/utils/order_payment_discount.h"
#include "pdv/workflow/fiscal_emission_handler.h"
#include "pdv/workflow/order_action_lock.h"
#include "pdv/workflow/order_validation.h"
#include "pdv/workflow/ports/operator_session_port.h"
#include "pdv/workflow/ports/order_status_port.h"
#include "pdv/workflow/ports/toast_port.h"

namespace pdv {

namespace {

// Everything one run needs after its waits, passed by value.
struct QuickActionRun {
  UiContextRef context;
  // Not owned: run() stores the address of its reference parameter here, so the container must
  // outlive the whole coroutine.
  ProviderContainer* container = nullptr;
  OrderQuickAction action = OrderQuickAction::ready;
  OpenOrderCallback openOrder;
  QuickActionPrompts prompts;
};

// Prefers the stored order, since the card that was pressed may show an older state, and falls
// back to the given one when the store has no such id. Both paths return a copy, so later edits do
// not touch the order the store handed out.
OrderModel quickActionCurrentOrder(ProviderContainer& container, const OrderModel& given) {
  if (std::shared_ptr<OrderModel> stored =
          container.read(orderRepositoryProvider)->getById(given.id)) {
    return stored->copy();
  }
  return given.copy();
}

// The history entry and updatedAt share one server time, so they cannot disagree. The entry goes
// at the end because the last one counts as the latest, and a changed updatedAt also makes
// OrdersSearchIndex rebuild its text for the order.
void appendQuickActionStatus(ProviderContainer& container, OrderModel& order,
                             const std::string& status) {
  const UtcTime now = ServerClock::now();
  const OperatorIdentity who = container.read(operatorSessionPortProvider)->identity();
  if (!order.statusHistory) {
    order.statusHistory.emplace();
  }
  order.statusHistory->push_back(
      StatusHistoryFactory::create(status, now, who.userId, who.userName));
  order.statusCurrent = status;
  order.updatedAt = now;
}

// Gives true once the order is saved, and false when validation, the courier panel or a failed
// save stops it. An action other than dispatch ends as "ready".
Task<bool> quickAdvance(QuickActionRun run, OrderModel order) {
  ProviderContainer& container = *run.container;
  const bool dispatch = run.action == OrderQuickAction::dispatch;
  if (!OrderValidation::validate(container, order, dispatch)) {
    if (run.openOrder) {
      run.openOrder(order);
    }
    co_return false;
  }
  OrderModel changed = order.copy();
  if (dispatch && run.prompts.pickCourier) {
    const AsyncValue<std::vector<std::shared_ptr<CourierModel>>> couriers =
        container.read(allCouriersProvider);
    if (shouldPromptForCourier(couriers.valueIfAny(), changed)) {
      Task<std::optional<std::optional<CourierModel>>> picking = run.prompts.pickCourier(run.context);
      const std::optional<std::optional<CourierModel>> picked = co_await std::move(picking);
      // The two optional layers mean different things: an empty outer one stops the dispatch with
      // nothing saved, while a value holding no courier goes on and leaves changed.courier as it
      // was.
      if (!picked || !run.context->mounted()) {
        co_return false;
      }
      if (*picked) {
        changed.courier = CourierModelToOrder::toOrderCourier(**picked);
      }
    }
  }
  const std::string status = dispatch ? "delivery" : "ready";
  // Taken before the save and held by a shared_ptr, so the catch block can still report a failure
  // when the screen has closed during the wait.
  std::shared_ptr<ToastPort> toasts = container.read(toastPortProvider);
  try {
    appendQuickActionStatus(container, changed, status);
    Task<OrderModel> saving = container.read(orderRepositoryProvider)->saveOrder(changed.copy());
    co_await saving;
  } catch (const std::exception& e) {
    toasts->error(std::string("Erro ao atualizar pedido: ") + e.what());
    co_return false;
  }
  // The save has already succeeded, so a closed screen still gives true; just the notice and the
  // toast are left out.
  if (!run.context->mounted()) {
    co_return true;
  }
  container.read(orderStatusPortProvider)->notifyStatusChange(changed.id, status);
  toasts->success("Pedido #" + changed.control + " movido para " +
                  (dispatch ? "entrega" : "pronto") + "!");
  co_return true;
}

// The gates run in a fixed order: validation, the operator's confirmation, the cash register, then
// the save. The order is not changed until all of them pass, so stopping at one leaves no status
// to undo.
Task<bool> quickFinish(QuickActionRun run, OrderModel order) {
  ProviderContainer& container = *run.container;
  if (!OrderValidation::validate(container, order, true)) {
    if (run.openOrder) {
      run.openOrder(order);
    }
    co_return false;
  }
  // The route question takes the place of the ordinary confirmation, so the operator answers one
  // of them at most. It is asked even when confirmFinish is absent.
  if (OrderSubmissionHandler::hasUnmarkedRouteStop(container, order.id)) {
    Task<bool> confirming =
        OrderSubmissionHandler::confirmUnmarkedRouteFinish(run.context, container, order.copy());
    // The wait is on the left of the || so that mounted() is read after the answer arrives, when
    // the screen may have closed. The checks below follow the same pattern.
    if (!co_await std::move(confirming) || !run.context->mounted()) {
      co_return false;
    }
  } else if (run.prompts.confirmFinish) {
    Task<bool> confirming = run.prompts.confirmFinish(run.context, order.copy());
    if (!co_await std::move(confirming) || !run.context->mounted()) {
      co_return false;
    }
  }
  // Comes after the confirmation, so declining the finish does not lead to opening a register. The
  // cashierId found here is the one the finished order is saved under.
  Task<CashierResolution> resolving = OrderSubmissionHandler::resolveCashierForFinish(
      run.context, container, run.prompts.openCashier);
  const CashierResolution cashier = co_await resolving;
  if (!cashier.proceed || !run.context->mounted()) {
    co_return false;
  }
  OrderModel finished = order.copy();
  std::shared_ptr<ToastPort> toasts = container.read(toastPortProvider);
  try {
    appendQuickActionStatus(container, finished, "finished");
    const OperatorIdentity who = container.read(operatorSessionPortProvider)->identity();
    Task<OrderModel> saving =
        container.read(orderRepositoryProvider)
            ->saveFinishedOrder(cashier.cashierId, finished.copy(), who.userId, who.userName);
    co_await saving;
  } catch (const std::exception& e) {
    toasts->error(std::string("Erro ao finalizar pedido: ") + e.what());
    co_return false;
  }
  if (!run.context->mounted()) {
    co_return true;
  }
  container.read(orderStatusPortProvider)->notifyStatusChange(finished.id, "finished");
  toasts->success("Pedido #" + finished.control + " finalizado com sucesso!");
  // Starts after the finish is saved and outside the try block, so an exception from the emission
  // is not reported as a failed finish.
  Task<void> emitting = FiscalEmissionHandler::maybeEmit(run.context, finished.copy(), container);
  co_await emitting;
  co_return true;
}

Task<bool> quickActionUnderLock(QuickActionRun run, OrderModel given) {
  ProviderContainer& container = *run.container;
  OrderModel order = quickActionCurrentOrder(container, given);
  if (!run.context->mounted()) {
    co_return false;
  }
  // The offer is worked out again from the re-read order. If the card still showed "ready" but the
  // stored order has moved on and no longer offers it, the run ends in a warning before anything
  // is validated or saved.
  const std::vector<OrderQuickAction> offered =
      orderQuickActions(order, boardTrackerEnabled(container, order));
  if (std::find(offered.begin(), offered.end(), run.action) == offered.end()) {
    container.read(toastPortProvider)->warning("O pedido #" + order.control + " mudou de status");
    co_return false;
  }
  if (run.action == OrderQuickAction::finish) {
    Task<bool> finishing = quickFinish(run, std::move(order));
    co_return co_await finishing;
  }
  Task<bool> advancing = quickAdvance(run, std::move(order));
  co_return co_await advancing;
}

// An NFC-e that stands (issued, in contingency, pending or unknown) fixes
// the order's payments until it is cancelled.
bool nfceBlocksSwitch(ProviderContainer& container, const OrderModel& order) {
  // Collects plain values for nfceLocksPayments(), skipping null pointers.
  std::vector<FiscalDocumentModel> documents;
  for (const auto& document : container.read(fiscalDocumentRepositoryProvider)->forOrder(order.id)) {
    if (document) {
      documents.push_back(*document);
    }
  }
  if (!nfceLocksPayments(documents)) {
    return false;
  }
  // The warning is shown here, so both callers can simply stop on true.
  container.read(toastPortProvider)
      ->warning("Cancele a NFC-e antes de trocar a forma de pagamento.");
  return true;
}

// Repeats the checks on the re-read order because the dialog was open without the lock: an NFC-e
// issued while the operator was choosing stops the switch here, although the first check let it
// through.
Task<bool> switchPaymentUnderLock(QuickActionRun run, OrderModel given, PaymentModel method) {
  ProviderContainer& container = *run.container;
  OrderModel order = quickActionCurrentOrder(container, given);
  std::shared_ptr<ToastPort> toasts = container.read(toastPortProvider);
  if (!canSwitchPaymentAtDelivery(order)) {
    toasts->warning("O pedido #" + order.control + " mudou e a troca não vale mais");
    co_return false;
  }
  if (nfceBlocksSwitch(container, order)) {
    co_return false;
  }
  // Computed from the re-read order, so the total in the toast below may differ from what the
  // order showed when the dialog opened.
  OrderModel switched = switchedPaymentOrder(
      order, method, container.read(campaignsStreamProvider).valueIfAny());
  try {
    Task<OrderModel> saving = container.read(orderRepositoryProvider)->saveOrder(switched.copy());
    co_await saving;
  } catch (const std::exception& e) {
    toasts->error(std::string("Erro ao trocar o pagamento: ") + e.what());
    co_return false;
  }
  toasts->success("Pedido #" + switched.control + ": forma trocada para " + method.displayName() +
                  ". Novo total " + CurrencyUtils::format(switched.totalPriceCents));
  co_return true;
}

Task<void> quickSwitchPayment(QuickActionRun run, OrderModel order) {
  ProviderContainer& container = *run.container;
  // Checked before the dialog so the operator is not asked for a choice that would be refused.
  if (nfceBlocksSwitch(container, order) || !run.prompts.choosePayment) {
    co_return;
  }
  Task<std::optional<PaymentModel>> choosing = run.prompts.choosePayment(run.context, order.copy());
  const std::optional<PaymentModel> method = co_await std::move(choosing);
  if (!method || !run.context->mounted()) {
    co_return;
  }
  OrderActionLock& lock = container.read(orderActionLockProvider.notifier());
  // Captures copies, so the step does not depend on this function's locals. Dereferencing `method`
  // relies on the check above that it holds a value.
  std::function<Task<bool>()> step = [run, order, method] {
    return switchPaymentUnderLock(run, order.copy(), *method);
  };
  Task<std::optional<bool>> running = lock.run(order.id, step);
  co_await running;
}

}  // namespace

OrderModel switchedPaymentOrder(const OrderModel& order, const PaymentModel& method,
                                const std::optional<std::vector<CampaignModel>>& campaigns) {
  return switchPayment(order, method,
                       CampaignUtils::stackingLookup(campaigns.value_or(std::vector<CampaignModel>())));
}

// A configuration not yet loaded and a loaded value without a store both reach
// orderTrackerEnabled() as an empty store.
bool boardTrackerEnabled(ProviderContainer& container, const OrderModel& order) {
  const AsyncValue<std::optional<StoreModel>> store = container.read(activeStoreConfigProvider);
  const std::optional<std::optional<StoreModel>>& loaded = store.valueIfAny();
  return orderTrackerEnabled(order, loaded ? *loaded : std::optional<StoreModel>());
}

Task<void> OrderQuickActionHandler::run(UiContextRef context, ProviderContainer& container,
                                        OrderQuickAction action, OpenOrderCallback openOrder,
                                        OrderModel order, QuickActionPrompts prompts) {
  const QuickActionRun run{std::move(context), &container, action, std::move(openOrder),
                           std::move(prompts)};
  if (action == OrderQuickAction::switchPayment) {
    // The lock is taken after the dialog: the operator may take their time.
    Task<void> switching = quickSwitchPayment(run, order.copy());
    co_await switching;
    co_return;
  }
  // The lock covers the re-read, the prompts and the save together, so the courier and finish
  // questions are asked while it is held, unlike the payment dialog.
  OrderActionLock& lock = container.read(orderActionLockProvider.notifier());
  std::function<Task<bool>()> step = [run, order] {
    return quickActionUnderLock(run, order.copy());
  };
  Task<std::optional<bool>> running = lock.run(order.id, step);
  co_await running;
}

}  // namespace pdv
