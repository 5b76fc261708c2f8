/*
 * Runs the small dialogs and side effects around an open order, reaching the screen, printer and
 * router through ports read from the container. Cancelling chains three steps: PIN, reason drawer,
 * closing the tab, and stopping at one skips the rest. Closing a tab also decides where the
 * operator lands next.
 */
#include "pdv/workflow/order_action_utils.h"

#include "pdv/order/open_orders_notifier.h"
#include "pdv/workflow/order_pin_gate.h"
#include "pdv/workflow/ports/dialog_port.h"
#include "pdv/workflow/ports/navigation_port.h"
#include "pdv/workflow/ports/print_port.h"
#include "pdv/workflow/ports/toast_port.h"

namespace pdv {

namespace {

constexpr const char* kDashboard = "/dashboard";

}  // namespace

Task<void> OrderActionUtils::showCancelConfirmation(UiContextRef context,
                                                    ProviderContainer& container,
                                                    OrderModel order) {
  // An order without an id has not been saved, so it goes straight to the drawer without a PIN.
  if (!order.id.empty()) {
    Task<bool> pin = OrderPinGate::authorizeCancel(context, container);
    if (!co_await pin) {
      co_return;
    }
  }
  // The screen may have gone away during the PIN wait, and the drawer needs a live context.
  if (!context->mounted()) {
    co_return;
  }
  std::shared_ptr<DialogPort> dialogs = container.read(dialogPortProvider);
  Task<std::optional<bool>> drawer = dialogs->cancellationReason(context, std::move(order));
  const std::optional<bool> cancelled = co_await drawer;
  // A drawer dismissed without an answer gives no value, which is not equal to true, so the tab
  // stays open just as it does for false.
  if (cancelled == true && context->mounted()) {
    closeActiveOrderTab(*context, container);
  }
}

void OrderActionUtils::closeActiveOrderTab(const UiContext&, ProviderContainer& container) {
  std::shared_ptr<NavigationPort> navigation = container.read(navigationPortProvider);
  // Held by value: active points into this copy and not into the notifier's own state, which
  // closeTab changes.
  const OpenOrdersState before = container.read(openOrdersProvider);
  const OrderTab* active = before.activeTab();
  if (active == nullptr) {
    navigation->go(kDashboard);
    return;
  }
  const std::optional<std::string> origin = active->origin;
  const std::string tabId = active->id;
  (void)container.read(openOrdersProvider.notifier()).closeTab(tabId);
  // Read again because the earlier copy still lists the closed tab as active.
  const OpenOrdersState after = container.read(openOrdersProvider);
  if (const OrderTab* next = after.activeTab()) {
    navigation->go(next->routeLocation());
  } else {
    // With no tab left, one opened from "/orders" returns there, and one without an origin goes to
    // the dashboard.
    navigation->go(origin.value_or(kDashboard));
  }
}

Task<bool> OrderActionUtils::confirmRejectNewItems(UiContextRef context,
                                                   ProviderContainer& container) {
  std::shared_ptr<DialogPort> dialogs = container.read(dialogPortProvider);
  ConfirmRequest request;
  request.title = "Rejeitar itens?";
  request.message =
      "Os itens novos serão removidos do pedido e o pedido voltará para o status \"Em preparo\". "
      "Essa ação não pode ser desfeita.";
  request.confirmLabel = "Rejeitar";
  request.isDangerous = true;
  Task<std::optional<bool>> asking = dialogs->confirm(std::move(context), std::move(request));
  const std::optional<bool> answer = co_await asking;
  // Dismissing the dialog gives no value and counts as a refusal.
  co_return answer == true;
}

Task<void> OrderActionUtils::printOrder(OrderModel order, ProviderContainer& container,
                                        std::vector<PrintType> types) {
  // Returns before any port is read, so no toast appears either.
  if (types.empty()) {
    co_return;
  }
  // Both ports are fetched before the wait, so the container reference is not used after the
  // coroutine suspends.
  std::shared_ptr<PrintPort> printer = container.read(printPortProvider);
  std::shared_ptr<ToastPort> toast = container.read(toastPortProvider);
  PrintDispatchResult result = PrintDispatchResult::error;
  try {
    Task<PrintDispatchResult> printing =
        printer->printOrder(std::move(order), std::move(types), {});
    result = co_await printing;
  } catch (...) {
    // An exception from the printer is turned into the error result, so it ends in the same toast
    // as a reported failure.
    result = PrintDispatchResult::error;
  }
  switch (result) {
    case PrintDispatchResult::sent:
      toast->success("Impressão enviada");
      break;
    // A queued job is reported as a success, though with its own text, because it has been
    // accepted but not yet sent.
    case PrintDispatchResult::queued:
      toast->success("Pedido na fila de impressao");
      break;
    case PrintDispatchResult::notConfigured:
      toast->error("Impressora não configurada");
      break;
    case PrintDispatchResult::error:
      toast->error("Falha ao enviar impressao");
      break;
    case PrintDispatchResult::noReceiver:
      toast->error(std::string(kNoReceiverPrintHint));
      break;
  }
}

}  // namespace pdv
