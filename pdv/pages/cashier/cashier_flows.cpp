/*
 * Coroutines that lead a screen through a chain of dialogs: opening may first run the closing flow
 * for a stale register, and closing asks up to two questions, shows the closing dialog, then
 * announces the result and may print. The screen can go away while a dialog is open, so the flows
 * fetch the widget again from the context after a dialog is answered and end when it is null.
 * Small helpers read the container and build the texts and the print data outside the coroutines.
 */
#include "pdv/pages/cashier/cashier_flows.h"

#include <chrono>
#include <unordered_set>

#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/cashier_movement_repository.h"
#include "core/repositories/cashier_repository.h"
#include "core/repositories/order_repository.h"
#include "core/sync/server_clock.h"
#include "pdv/cashier/cashier_notifier.h"
#include "pdv/cashier/cashier_screen_rules.h"
#include "pdv/pages/cashier/close_cashier_dialog.h"
#include "pdv/printing/print_dispatcher.h"
#include "pdv/session/session_providers.h"
#include "pdv/widgets/dialogs/open_cashier_dialog.h"
#include "pdv/widgets/dialogs/widget_context.h"

namespace pdv {

namespace {

// The widget of a mounted screen, else null.
Gtk::Widget* cashierFlowWidget(const UiContextRef& context) {
  // A missing context and an unmounted one give the same answer, so the flows need one null test
  // for both.
  if (!context || !context->mounted()) {
    return nullptr;
  }
  // A mounted context of another kind also gives null, and the flows then stop without showing a
  // dialog.
  const auto* screen = dynamic_cast<const WidgetContext*>(context.get());
  return screen ? screen->widget() : nullptr;
}

// A confirmation that is not dismissed by a tap outside; true only when
// confirmed.
Task<bool> cashierFlowConfirm(Gtk::Widget& widget, std::string title, std::string message,
                              std::string confirmLabel, std::string cancelLabel,
                              bool barrierDismissible) {
  Task<std::optional<bool>> asking =
      AppDialog::confirm(widget, std::move(title), std::move(message), std::move(confirmLabel),
                         std::move(cancelLabel), nullptr, false, barrierDismissible);
  // An empty answer counts as a refusal, just like the cancel button. Whether a tap outside
  // dismisses the question is up to the caller: cashierOrdersConfirmed passes true.
  std::optional<bool> answer = co_await std::move(asking);
  co_return answer.value_or(false);
}

// The questions are built outside the coroutines: GCC 12 mishandles
// literals in coroutine frames.
struct CashierFlowQuestion {
  std::string title;
  std::string message;
  // These defaults serve the two order questions, which set just title and message;
  // staleCashierQuestion brings its own cancel label.
  std::string confirm = "Fechar caixa";
  std::string cancel = "Voltar";
};

CashierFlowQuestion staleCashierQuestion(const CashierModel& stale) {
  return {"Caixa anterior aberto", staleCashierMessage(stale.openDate), "Fechar caixa", "Depois"};
}

void announceCashierClosed(ProviderContainer& container) {
  toastsOf(container).success("Caixa fechado com sucesso!");
}

// Empty when no order is in progress, which cashierOrdersConfirmed takes as consent, so the
// operator sees no question.
std::optional<CashierFlowQuestion> openOrdersQuestion(ProviderContainer& container,
                                                      const std::string& storeId) {
  const std::size_t count = container.read(orderRepositoryProvider)->countInProgress(storeId);
  if (count == 0) {
    return std::nullopt;
  }
  return CashierFlowQuestion{"Pedidos em aberto", cashierOpenOrdersMessage(count)};
}

std::optional<CashierFlowQuestion> deliveredOrdersQuestion(ProviderContainer& container,
                                                           const std::string& storeId) {
  const std::size_t count =
      container.read(orderRepositoryProvider)->countDeliveredNotFinished(storeId);
  if (count == 0) {
    return std::nullopt;
  }
  return CashierFlowQuestion{"Entregues sem finalizar", cashierDeliveredOrdersMessage(count)};
}

// Confirmed, or nothing to ask.
Task<bool> cashierOrdersConfirmed(Gtk::Widget& widget,
                                  std::optional<CashierFlowQuestion> question) {
  if (!question) {
    co_return true;
  }
  Task<bool> asking =
      cashierFlowConfirm(widget, std::move(question->title), std::move(question->message),
                         std::move(question->confirm), std::move(question->cancel), true);
  const bool confirmed = co_await std::move(asking);
  co_return confirmed;
}

std::shared_ptr<CashierModel> staleCashierOf(ProviderContainer& container) {
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  const std::optional<std::string> storeId = container.read(activeStoreIdProvider);
  // Without a user or an active store there is nothing to look up, and runOpenCashierFlow goes
  // straight to the opening dialog.
  if (!user || !storeId) {
    return nullptr;
  }
  return container.read(cashierRepositoryProvider)->getStaleOpenCashierForUser(*storeId, user->id);
}

struct CashierPrintJob {
  CashierModel cashier;
  std::vector<CashierMovementModel> movements;
  std::optional<std::int64_t> countedCents;
  OrdersById orders;
};

CashierPrintJob cashierPrintJobOf(ProviderContainer& container, const CashierModel& given) {
  CashierPrintJob job;
  // The caller's register may have been copied before it was closed and so lack the closing date
  // and amount. The stored one is preferred, the given one is the fallback.
  const std::shared_ptr<CashierModel> stored =
      container.read(cashierRepositoryProvider)->getById(given.id);
  job.cashier = stored ? *stored : given;
  // A set, so an order with several movements is fetched once: three movements of one order and
  // one of another give two ids. Movements without an order still go into the job.
  std::unordered_set<std::string> orderIds;
  for (const auto& movement :
       container.read(cashierMovementRepositoryProvider)->getByCashier(job.cashier.id)) {
    if (movement->orderId && !movement->orderId->empty()) {
      orderIds.insert(*movement->orderId);
    }
    job.movements.push_back(*movement);
  }
  for (const auto& [id, order] : container.read(orderRepositoryProvider)->getByIds(orderIds)) {
    if (order) {
      job.orders.emplace(id, order->copy());
    }
  }
  // The counted amount belongs to a closed register: while closeDate is empty it stays empty, even
  // if closeAmountCents holds a value.
  job.countedCents = job.cashier.closeDate ? job.cashier.closeAmountCents : std::nullopt;
  return job;
}

void showCashierToast(ProviderContainer& container, const CashierToastText& toast) {
  if (toast.success) {
    toastsOf(container).success(toast.text);
  } else {
    toastsOf(container).error(toast.text);
  }
}

}  // namespace

Task<std::optional<CashierModel>> runOpenCashierFlow(UiContextRef context,
                                                     ProviderContainer& container) {
  Gtk::Widget* widget = cashierFlowWidget(context);
  if (widget == nullptr) {
    co_return std::nullopt;
  }
  if (std::shared_ptr<CashierModel> stale = staleCashierOf(container)) {
    CashierFlowQuestion question = staleCashierQuestion(*stale);
    // Asked directly and not through cashierFlowConfirm, because three outcomes matter here: true
    // closes the stale register first, false goes on to the opening dialog with it still open, and
    // no answer ends the flow.
    Task<std::optional<bool>> asking = AppDialog::confirm(
        *widget, std::move(question.title), std::move(question.message),
        std::move(question.confirm), std::move(question.cancel), nullptr, false, false);
    const std::optional<bool> answer = co_await std::move(asking);
    widget = cashierFlowWidget(context);
    if (!answer || widget == nullptr) {
      co_return std::nullopt;
    }
    if (*answer) {
      Task<bool> closing = runCloseCashierFlow(context, container, *stale);
      const bool closed = co_await std::move(closing);
      widget = cashierFlowWidget(context);
      // Having chosen to close the stale register, the operator must finish that: backing out of a
      // closing step ends the opening too.
      if (!closed || widget == nullptr) {
        co_return std::nullopt;
      }
    }
  }
  Task<std::optional<CashierModel>> opening = OpenCashierDialog::show(*widget, container);
  std::optional<CashierModel> opened = co_await std::move(opening);
  // A caller whose screen has gone gets nothing, whatever the dialog returned.
  if (cashierFlowWidget(context) == nullptr) {
    co_return std::nullopt;
  }
  co_return opened;
}

Task<bool> runCloseCashierFlow(UiContextRef context, ProviderContainer& container,
                               std::optional<CashierModel> cashier) {
  // The register is copied out of the notifier's state before the first await, so later changes of
  // that state don't alter which register this call closes.
  if (!cashier) {
    const CashierState& state = container.read(cashierNotifierProvider);
    if (state.hasOpenCashier()) {
      cashier = state.cashier;
    }
  }
  Gtk::Widget* widget = cashierFlowWidget(context);
  if (!cashier || widget == nullptr) {
    co_return false;
  }
  Task<bool> inProgress =
      cashierOrdersConfirmed(*widget, openOrdersQuestion(container, cashier->storeId));
  const bool goOn = co_await std::move(inProgress);
  widget = cashierFlowWidget(context);
  if (!goOn || widget == nullptr) {
    co_return false;
  }
  Task<bool> delivered =
      cashierOrdersConfirmed(*widget, deliveredOrdersQuestion(container, cashier->storeId));
  const bool stillGoOn = co_await std::move(delivered);
  widget = cashierFlowWidget(context);
  if (!stillGoOn || widget == nullptr) {
    co_return false;
  }
  // Read after both questions, so movements stored while they were open still count toward the
  // expected balance.
  const std::int64_t expected = calculateMoneyBalanceCents(
      container.read(cashierMovementRepositoryProvider)->getByCashier(cashier->id));
  Task<std::optional<CloseCashierResult>> closing =
      CloseCashierDialog::show(*widget, container, *cashier, expected);
  const std::optional<CloseCashierResult> result = co_await std::move(closing);
  if (!result || cashierFlowWidget(context) == nullptr) {
    co_return false;
  }
  // Announced before printing, so the operator learns of the closing without waiting for the
  // printer.
  announceCashierClosed(container);
  if (result->shouldPrint) {
    Task<void> printing = maybePromptAndPrintCashier(*cashier, context, container);
    co_await std::move(printing);
  }
  co_return true;
}

Task<void> maybePromptAndPrintCashier(CashierModel cashier, UiContextRef context,
                                      ProviderContainer& container) {
  CashierPrintJob job = cashierPrintJobOf(container, cashier);
  std::shared_ptr<PrintDispatcher> printer = container.read(printDispatcherProvider);
  PrintDispatchResult result = PrintDispatchResult::error;
  try {
    Task<PrintDispatchResult> printing = printer->printCashier(
        std::move(job.cashier), std::move(job.movements), job.countedCents, std::move(job.orders));
    result = co_await std::move(printing);
  } catch (const std::exception&) {
    // A printer exception ends as the error toast instead of leaving the coroutine, so
    // runCloseCashierFlow still returns true for the register it closed.
    result = PrintDispatchResult::error;
  }
  // Unlike in cashierFlowWidget, a null context is no reason to stop, since the toast needs just
  // the container. A context that exists but is no longer mounted silences it.
  if (context && !context->mounted()) {
    co_return;
  }
  showCashierToast(container, cashierReportPrintToast(result));
}

OpenCashier cashierOpenFlow(ProviderContainer& container) {
  // The returned function keeps a plain pointer, so the container must outlive it. The lambda is
  // not a coroutine itself: it passes its values on to runOpenCashierFlow, so a running flow does
  // not depend on the lambda's captures.
  ProviderContainer* owner = &container;
  return [owner](UiContextRef context) { return runOpenCashierFlow(std::move(context), *owner); };
}

}  // namespace pdv
