/*
 * Saves, finishes or moves on the order being edited in a tab. Each of the three entry points
 * takes the tab id from the context and runs its body under the lock for that tab. A body passes
 * its checks first, then prepares and saves the order, and afterwards reports, prints and closes
 * the editor. A failed check returns false; an exception from preparing, saving or the later steps
 * becomes an error toast and false. The view can go away during a co_await, so the steps that need
 * it test mounted() again.
 */
#include "pdv/workflow/order_submission_handler.h"

#include <spdlog/spdlog.h>

#include <exception>

#include "core/constants/enums.h"
#include "core/exceptions/app_exception.h"
#include "core/logging/logger.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/validation/text_checks.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/order/scheduling_rules.h"
#include "pdv/workflow/fiscal_emission_handler.h"
#include "pdv/workflow/order_action_lock.h"
#include "pdv/workflow/order_pin_gate.h"
#include "pdv/workflow/ports/cash_register_port.h"
#include "pdv/workflow/ports/courier_board_port.h"
#include "pdv/workflow/ports/dialog_port.h"
#include "pdv/workflow/ports/inbox_port.h"
#include "pdv/workflow/ports/navigation_port.h"
#include "pdv/workflow/ports/operator_session_port.h"
#include "pdv/workflow/ports/order_status_port.h"
#include "pdv/workflow/ports/toast_port.h"

namespace pdv {

namespace {

std::shared_ptr<spdlog::logger> logger() {
  return createLogger("order_submission");
}

// The operator's text of a failure: an application error's own message,
// else the exception's text.
std::string errorText(std::exception_ptr error) {
  try {
    // Handlers are tried in order, so AppException stands first and its message() is used even if
    // the type also matches std::exception.
    std::rethrow_exception(std::move(error));
  } catch (const AppException& e) {
    return e.message();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "erro desconhecido";
  }
}

// Looked up anew at each use instead of held across a wait, because the tab may have been closed
// in the meantime.
DraftOrderNotifier& draftOf(ProviderContainer& container, const std::string& tabId) {
  return container.read(orderTabProvider(tabId).notifier());
}

// The draft takes the saved order, unless its tab went away meanwhile
// (reading it then would create a fresh draft).
void adoptIfOpen(ProviderContainer& container, const std::string& tabId, const OrderModel& saved) {
  if (container.exists(orderTabProvider(tabId))) {
    draftOf(container, tabId).adoptSaved(saved);
  }
}

Task<bool> locked(ProviderContainer& container, std::string tabId,
                  std::function<Task<bool>()> body) {
  // The lock is keyed by tab id. An empty result is reported as false, so the caller cannot tell
  // it from a body that refused.
  Task<std::optional<bool>> run =
      container.read(orderActionLockProvider.notifier()).run<bool>(std::move(tabId), body);
  const std::optional<bool> result = co_await std::move(run);
  co_return result.value_or(false);
}

Task<bool> submitBody(UiContextRef context, ProviderContainer& container, std::string tabId) {
  {
    // The block keeps this reference short-lived: it ends before the first co_await, after which
    // the draft may have changed.
    const OrderModel& draft = draftOf(container, tabId).state();
    // Applies to a draft without an id. The cart can change after a slot was picked, so the slot
    // is tested against the present items.
    if (draft.id.empty() && draft.schedule &&
        (scheduleNeedsRepick(*draft.schedule, draft.items) ||
         scheduleOverbooks(*draft.schedule, draft.items))) {
      container.read(toastPortProvider)
          ->warning("O carrinho mudou depois da escolha do horário. Escolha o horário de novo.");
      co_return false;
    }
  }
  Task<bool> gate = OrderPinGate::authorizeItemRemoval(context, container, tabId);
  if (!co_await std::move(gate)) {
    co_return false;
  }
  // Taken once, after the gate, so the control number and the draft are stamped with the same
  // operator and store.
  const OperatorIdentity who = container.read(operatorSessionPortProvider)->identity();
  std::shared_ptr<ToastPort> toasts = container.read(toastPortProvider);
  // Carries the exception past the catch block, so the toast is raised once handling has ended.
  std::exception_ptr failure;
  try {
    // Both are read before the save, because adoptIfOpen() puts the saved order into the draft
    // while the message and the printing still need to know what the draft was.
    const bool isEdit = draftOf(container, tabId).isEditMode();
    const std::vector<std::string> added = draftOf(container, tabId).addedItemIds();
    OrderModel order;
    std::optional<InboxLink> link;
    if (isEdit) {
      order = draftOf(container, tabId).preparedCopy([](DraftOrderNotifier& draft) {
        draft.prepareForUpdate();
      });
    } else {
      // A new order waits for its number before it is prepared, since prepareForSubmit() takes it;
      // an edit takes none.
      Task<ControlAllocation> allocating =
          OrderSubmissionHandler::allocateControl(container, who.storeId);
      const ControlAllocation control = co_await std::move(allocating);
      order = draftOf(container, tabId).preparedCopy([&](DraftOrderNotifier& draft) {
        draft.prepareForSubmit(who.companyId, control.control, who.storeId, who.tenantId,
                               who.userId, who.userName);
      });
      // Read from the tab while preparing, as the tab may be closed by the time the order is saved
      // and linked.
      link = OrderSubmissionHandler::inboxLinkOf(container, tabId);
    }
    std::shared_ptr<OrderRepository> repository = container.read(orderRepositoryProvider);
    Task<OrderModel> saving = repository->saveOrder(std::move(order));
    const OrderModel saved = co_await std::move(saving);
    adoptIfOpen(container, tabId, saved);
    if (!isEdit) {
      OrderSubmissionHandler::linkToConversation(container, link, saved);
    }
    const std::optional<std::string> window = isEdit ? std::nullopt : formatScheduleWindow(saved);
    if (isEdit) {
      toasts->success("Pedido #" + saved.control + " atualizado com sucesso!");
    } else if (window) {
      toasts->success("Pedido #" + saved.control + " agendado para " + *window);
    } else {
      toasts->success("Pedido #" + saved.control + " criado com sucesso!");
    }
    // With the view gone the order is still saved: printing and closing are passed over and the
    // result stays true.
    if (context->mounted()) {
      Task<void> printing =
          OrderSubmissionHandler::printAfterSave(context, container, saved, added, isEdit);
      co_await std::move(printing);
    }
    if (context->mounted()) {
      OrderSubmissionHandler::closeEditor(*context, container, tabId);
    }
    co_return true;
  } catch (...) {
    failure = std::current_exception();
  }
  toasts->error("Erro ao salvar pedido: " + errorText(failure));
  co_return false;
}

Task<bool> finishBody(UiContextRef context, ProviderContainer& container, std::string tabId,
                      OpenCashier openCashier) {
  const OperatorIdentity who = container.read(operatorSessionPortProvider)->identity();
  std::shared_ptr<ToastPort> toasts = container.read(toastPortProvider);
  // Comes before the PIN and the cash register, so an unpaid order is turned away without asking
  // the operator anything.
  if (!draftOf(container, tabId).state().isPaid()) {
    toasts->warning("Pagamento incompleto");
    co_return false;
  }
  Task<bool> gate = OrderPinGate::authorizeItemRemoval(context, container, tabId);
  // The PIN dialog may outlast the view, and the steps below open further dialogs on it, hence the
  // second test.
  if (!co_await std::move(gate) || !context->mounted()) {
    co_return false;
  }
  const std::string orderId = draftOf(container, tabId).state().id;
  // Finishing here would get ahead of the courier, so a pending stop needs the operator's word
  // first.
  if (OrderSubmissionHandler::hasUnmarkedRouteStop(container, orderId)) {
    Task<bool> confirming = OrderSubmissionHandler::confirmUnmarkedRouteFinish(
        context, container, draftOf(container, tabId).state());
    if (!co_await std::move(confirming) || !context->mounted()) {
      co_return false;
    }
  }
  // Settled before a number is allocated, so refusing to open the register uses up no control
  // number.
  Task<CashierResolution> resolving =
      OrderSubmissionHandler::resolveCashierForFinish(context, container, openCashier);
  const CashierResolution cashier = co_await std::move(resolving);
  if (!cashier.proceed) {
    co_return false;
  }
  std::exception_ptr failure;
  try {
    const bool isEdit = draftOf(container, tabId).isEditMode();
    const std::vector<std::string> added = draftOf(container, tabId).addedItemIds();
    OrderModel order;
    std::optional<InboxLink> link;
    if (isEdit) {
      order = draftOf(container, tabId).preparedCopy([&](DraftOrderNotifier& draft) {
        draft.prepareForUpdateAndFinish(who.userId, who.userName);
      });
    } else {
      Task<ControlAllocation> allocating =
          OrderSubmissionHandler::allocateControl(container, who.storeId);
      const ControlAllocation control = co_await std::move(allocating);
      order = draftOf(container, tabId).preparedCopy([&](DraftOrderNotifier& draft) {
        draft.prepareForFinish(who.companyId, control.control, who.storeId, who.tenantId,
                               who.userId, who.userName);
      });
      link = OrderSubmissionHandler::inboxLinkOf(container, tabId);
    }
    std::shared_ptr<OrderRepository> repository = container.read(orderRepositoryProvider);
    // The cashierId is empty when cash registers are switched off; otherwise it names the open
    // one.
    Task<OrderModel> saving = repository->saveFinishedOrder(cashier.cashierId, std::move(order),
                                                            who.userId, who.userName);
    const OrderModel saved = co_await std::move(saving);
    adoptIfOpen(container, tabId, saved);
    if (!isEdit) {
      OrderSubmissionHandler::linkToConversation(container, link, saved);
    }
    // Announced after the save, with the status of the saved order, so a failed save announces
    // nothing.
    container.read(orderStatusPortProvider)->notifyStatusChange(saved.id, saved.statusCurrent);
    toasts->success("Pedido #" + saved.control + " finalizado com sucesso!");
    // The fiscal step is awaited before printing, and the editor is closed last because both work
    // on its context.
    if (context->mounted()) {
      Task<void> emitting = FiscalEmissionHandler::maybeEmit(context, saved, container);
      co_await std::move(emitting);
    }
    if (context->mounted()) {
      Task<void> printing =
          OrderSubmissionHandler::printAfterSave(context, container, saved, added, isEdit);
      co_await std::move(printing);
    }
    if (context->mounted()) {
      OrderSubmissionHandler::closeEditor(*context, container, tabId);
    }
    co_return true;
  } catch (...) {
    failure = std::current_exception();
  }
  toasts->error("Erro ao finalizar pedido: " + errorText(failure));
  co_return false;
}

Task<bool> transitionBody(UiContextRef context, ProviderContainer& container, std::string tabId,
                          TransitionBuild build, std::string successMessage,
                          TransitionOptions options) {
  Task<bool> gate = OrderPinGate::authorizeItemRemoval(context, container, tabId);
  if (!co_await std::move(gate)) {
    co_return false;
  }
  const OperatorIdentity who = container.read(operatorSessionPortProvider)->identity();
  std::shared_ptr<ToastPort> toasts = container.read(toastPortProvider);
  std::exception_ptr failure;
  try {
    // Called after the PIN is accepted and inside the try, so an exception thrown while building
    // ends in the same toast as a failed save.
    OrderModel order = build(who.userId, who.userName);
    std::shared_ptr<OrderRepository> repository = container.read(orderRepositoryProvider);
    Task<OrderModel> saving = repository->saveOrder(std::move(order));
    const OrderModel saved = co_await std::move(saving);
    container.read(orderStatusPortProvider)->notifyStatusChange(saved.id, saved.statusCurrent);
    toasts->success(successMessage);
    if (options.promptToPrint && context->mounted()) {
      std::shared_ptr<DialogPort> dialogs = container.read(dialogPortProvider);
      Task<void> printing = dialogs->maybePromptAndPrint(context, saved, options.newItemIds);
      co_await std::move(printing);
    }
    if (context->mounted()) {
      OrderSubmissionHandler::closeEditor(*context, container, tabId);
    }
    co_return true;
  } catch (...) {
    failure = std::current_exception();
  }
  toasts->error(options.errorMessage + ": " + errorText(failure));
  co_return false;
}

// Parameters are taken by value because the task is detached: the submission that started it may
// be over when it resumes.
Task<void> linkInBackground(std::shared_ptr<InboxPort> inbox, std::shared_ptr<ToastPort> toasts,
                            std::optional<std::string> customerId, std::string conversationId,
                            std::string orderId) {
  try {
    Task<bool> linking = inbox->linkOrder(std::move(conversationId), std::move(orderId));
    // False counts as already linked and is merely logged; an exception is what warns the
    // operator.
    if (!co_await std::move(linking)) {
      logger()->info("Order already linked to a conversation");
    }
  } catch (...) {
    logger()->warn("Order link to conversation failed");
    toasts->warning("Pedido salvo, mas não foi possível ligar à conversa.");
  }
  // Runs whether or not linking worked; an order without a customer id has no summary to refresh.
  if (customerId) {
    try {
      inbox->invalidateCustomerSummary(*customerId);
    } catch (...) {
      // The summary is only a cache; a stale one does no harm.
    }
  }
}

}  // namespace

Task<bool> OrderSubmissionHandler::submitOrder(UiContextRef context, ProviderContainer& container) {
  const std::string tabId = orderTabIdOf(*context);
  // The lambda is no coroutine: it hands copies to submitBody(), whose frame owns them. The
  // container is captured by reference and must outlive the task.
  std::function<Task<bool>()> body = [context, &container, tabId] {
    return submitBody(context, container, tabId);
  };
  return locked(container, tabId, std::move(body));
}

Task<bool> OrderSubmissionHandler::finishOrder(UiContextRef context, ProviderContainer& container,
                                               OpenCashier openCashier) {
  const std::string tabId = orderTabIdOf(*context);
  // The openCashier callback is copied into the closure, so the caller's function object need not
  // last until the body runs.
  std::function<Task<bool>()> body = [context, &container, tabId, openCashier] {
    return finishBody(context, container, tabId, openCashier);
  };
  return locked(container, tabId, std::move(body));
}

Task<bool> OrderSubmissionHandler::transitionOrder(UiContextRef context,
                                                   ProviderContainer& container,
                                                   TransitionBuild build,
                                                   std::string successMessage,
                                                   TransitionOptions options) {
  const std::string tabId = orderTabIdOf(*context);
  // The builder, message and options travel by value too; build does not run until
  // transitionBody() has passed the PIN gate.
  std::function<Task<bool>()> body = [context, &container, tabId, build, successMessage, options] {
    return transitionBody(context, container, tabId, build, successMessage, options);
  };
  return locked(container, tabId, std::move(body));
}

// Three outcomes: proceed without an id when registers are switched off, proceed with the id of an
// open one, or stop. A missing id therefore does not mean refusal; proceed must be read.
Task<CashierResolution> OrderSubmissionHandler::resolveCashierForFinish(
    UiContextRef context, ProviderContainer& container, OpenCashier openCashier) {
  std::shared_ptr<CashRegisterPort> registers = container.read(cashRegisterPortProvider);
  Task<bool> enabled = registers->cashierEnabled();
  if (!co_await std::move(enabled)) {
    co_return CashierResolution{std::nullopt, true};
  }
  const OperatorIdentity who = container.read(operatorSessionPortProvider)->identity();
  // This load has to finish before currentCashier() is read, so that the answer reflects the store
  // and user asked for.
  Task<void> loading = registers->loadOpenCashier(who.storeId, who.userId);
  co_await std::move(loading);
  if (std::optional<CashierModel> open = registers->currentCashier(); open && !open->closeDate) {
    co_return CashierResolution{open->id, true};
  }
  // No register from openCashier() leads to the warning below; a view already gone stops without
  // one.
  if (context->mounted()) {
    Task<std::optional<CashierModel>> opening = openCashier(context);
    if (std::optional<CashierModel> opened = co_await std::move(opening)) {
      co_return CashierResolution{opened->id, true};
    }
    container.read(toastPortProvider)
        ->warning("É necessário abrir o caixa para finalizar o pedido");
  }
  co_return CashierResolution{std::nullopt, false};
}

bool OrderSubmissionHandler::shouldPrintOnCreate(const OrderModel& order) {
  // Scheduled orders hold back their print until released: no schedule gives true, scheduling
  // without releasedAt false, with releasedAt true. An order scheduled through ifood alone has no
  // releasedAt to read and gives false.
  const bool scheduled = order.scheduling || (order.ifood && order.ifood->schedule);
  if (!scheduled) {
    return true;
  }
  return order.scheduling && order.scheduling->releasedAt;
}

bool OrderSubmissionHandler::hasUnmarkedRouteStop(ProviderContainer& container,
                                                  const std::string& orderId) {
  const CourierBoardState board = container.read(courierBoardPortProvider)->board();
  auto stop = board.stopsByOrderId.find(orderId);
  // An order without a stop, or with one in another status, needs no confirmation.
  return stop != board.stopsByOrderId.end() && stop->second.status == CourierStopStatus::pending;
}

Task<bool> OrderSubmissionHandler::confirmUnmarkedRouteFinish(UiContextRef context,
                                                              ProviderContainer& container,
                                                              OrderModel order) {
  // Stays empty when no active route holds the order or its courier name is blank; the message
  // then says "motoboy".
  std::string courier;
  const CourierBoardState board = container.read(courierBoardPortProvider)->board();
  for (const CourierRoute& route : board.routes) {
    if (route.status != CourierRouteStatus::active) {
      continue;
    }
    for (const CourierRouteStop& stop : route.stops) {
      if (stop.orderId == order.id) {
        courier = std::string(validation::trimmed(route.courierName));
        break;
      }
    }
  }
  ConfirmRequest request;
  request.title = "Entrega não marcada";
  request.message = "O " + (courier.empty() ? std::string("motoboy") : courier) +
                    " ainda não marcou a entrega do #" + order.control + ". Finalizar mesmo assim?";
  request.confirmLabel = "Finalizar";
  std::shared_ptr<DialogPort> dialogs = container.read(dialogPortProvider);
  Task<std::optional<bool>> asking = dialogs->confirm(context, std::move(request));
  const std::optional<bool> answer = co_await std::move(asking);
  // A dialog closed without an answer counts as no.
  co_return answer.value_or(false);
}

Task<ControlAllocation> OrderSubmissionHandler::allocateControl(ProviderContainer& container,
                                                                std::string storeId) {
  const std::optional<StoreModel> store = container.read(orderActiveStoreProvider);
  const std::optional<StoreConfig> config =
      store ? std::optional<StoreConfig>(store->config) : std::nullopt;
  // Held here: the service may be replaced (new sync client) while it waits.
  std::shared_ptr<ControlNumberService> service = container.read(controlNumberServiceProvider);
  Task<ControlAllocation> allocating = service->allocate(config, std::move(storeId));
  ControlAllocation allocation = co_await std::move(allocating);
  // A number that did not come from the server is still used; the warning tells the operator it is
  // provisional. Stores that do not use the server sequence get no warning.
  if (ControlNumberService::usesServerSequence(config) && !allocation.fromServer) {
    container.read(toastPortProvider)
        ->warning("Sem conexão: senha provisória #" + allocation.control);
  }
  co_return allocation;
}

std::optional<InboxLink> OrderSubmissionHandler::inboxLinkOf(ProviderContainer& container,
                                                             const std::string& tabId) {
  try {
    for (const OrderTab& tab : container.read(openOrdersProvider).tabs) {
      if (tab.id == tabId) {
        return tab.inboxLink;
      }
    }
  } catch (const std::exception&) {
    // No link is as good as an unknown one: the order is saved either way.
  }
  return std::nullopt;
}

void OrderSubmissionHandler::linkToConversation(ProviderContainer& container,
                                                const std::optional<InboxLink>& link,
                                                const OrderModel& order) {
  if (!link) {
    return;
  }
  // Nothing may escape from here: submitBody() and finishBody() call this inside their try, where
  // an exception would report a saved order as failed.
  try {
    std::shared_ptr<InboxPort> inbox = container.read(inboxPortProvider);
    if (!inbox->enabled()) {
      return;
    }
    std::optional<std::string> customerId;
    if (order.customer && !order.customer->id.empty()) {
      customerId = order.customer->id;
    }
    // Not awaited, so a slow inbox holds up neither printing nor closing the editor.
    linkInBackground(std::move(inbox), container.read(toastPortProvider), std::move(customerId),
                     link->conversationId, order.id)
        .detach();
  } catch (...) {
    logger()->warn("Order link to conversation failed");
  }
}

Task<void> OrderSubmissionHandler::printAfterSave(UiContextRef context,
                                                  ProviderContainer& container, OrderModel order,
                                                  std::vector<std::string> addedItemIds,
                                                  bool isEdit) {
  std::shared_ptr<DialogPort> dialogs = container.read(dialogPortProvider);
  // A new order is sent with an empty item set, subject to shouldPrintOnCreate(). An edit sends
  // just the added lines: ids "a" and "b" become the set {a, b}, and an edit that added none
  // prints nothing.
  if (!isEdit) {
    if (shouldPrintOnCreate(order)) {
      Task<void> printing = dialogs->maybePromptAndPrint(context, std::move(order), {});
      co_await std::move(printing);
    }
    co_return;
  }
  if (!addedItemIds.empty()) {
    std::set<std::string> only(addedItemIds.begin(), addedItemIds.end());
    Task<void> printing = dialogs->maybePromptAndPrint(context, std::move(order), std::move(only));
    co_await std::move(printing);
  }
}

void OrderSubmissionHandler::closeEditor(const UiContext& context, ProviderContainer& container,
                                         const std::string& tabId) {
  // Looked up before closeTab(), since the tab that holds it is then gone from the list.
  std::optional<std::string> origin;
  for (const OrderTab& tab : container.read(openOrdersProvider).tabs) {
    if (tab.id == tabId) {
      origin = tab.origin;
    }
  }
  container.read(openOrdersProvider.notifier()).closeTab(tabId);
  // Tested after the tab is closed, so a view gone by now is not navigated; a tab without an
  // origin leads to the dashboard.
  if (context.mounted()) {
    container.read(navigationPortProvider)->go(origin.value_or("/dashboard"));
  }
}

}  // namespace pdv
