/*
 * Decides after an order is saved which copies go to the printer, and puts the questions that come
 * before printing or finishing. maybePromptAndPrint() takes the copies from the order and
 * settings, then either prints at once or follows the prompt mode to a yes/no question or the copy
 * chooser. Its prints go through printAndReport(), which turns the result into a toast. The screen
 * is held as a WidgetContext, because the widget may disappear during a wait.
 */
#include "pdv/widgets/dialogs/print_prompt.h"

#include <algorithm>

#include "core/providers/core_providers.h"
#include "core/store/preferences_service.h"
#include "core/utils/currency_utils.h"
#include "pdv/ports/print_dispatcher.h"
#include "pdv/printing/print_dispatcher.h"
#include "pdv/printing/print_copies.h"
#include "pdv/settings/settings_notifier.h"
#include "pdv/widgets/dialogs/widget_context.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

namespace {

// Takes the order, copies and item ids by value, so a detached call owns what it prints. The toast
// is reached through the container and not the calling screen, so it needs no mounted() check.
Task<void> printAndReport(ProviderContainer& container, std::shared_ptr<PrintDispatcher> printer,
                          OrderModel order, std::vector<PrintType> copies,
                          std::set<std::string> newItemIds) {
  PrintDispatchResult result = PrintDispatchResult::error;
  try {
    result =
        co_await printer->printOrder(std::move(order), std::move(copies), std::move(newItemIds));
  } catch (const std::exception&) {
    // A thrown error is reported like any failed print, so a detached call still ends with a
    // toast.
    result = PrintDispatchResult::error;
  }
  const PrintOutcomeToast toast = printOutcomeToast(result);
  toastsOf(container).show(toast.message, toast.type);
}

// The chooser's own short names of the copies.
std::string chooserLabel(PrintType type) {
  switch (type) {
    case PrintType::order:
      return "Pedido";
    case PrintType::production:
      return "Produção";
    case PrintType::cashier:
      return "Caixa";
    case PrintType::nfce:
      break;
  }
  return "Nota Fiscal";
}

Task<bool> askPlain(Gtk::Widget& context) {
  // A dialog closed without a choice gives no value, which is taken as "no".
  std::optional<bool> answer = co_await AppDialog::confirm(
      context, "Imprimir pedido?", "Deseja imprimir o pedido agora?", "Imprimir", "Não");
  co_return answer.value_or(false);
}

}  // namespace

// A queued order counts as success, as the job is accepted though not yet printed. The error
// result leaves the switch for the general text at the end.
PrintOutcomeToast printOutcomeToast(PrintDispatchResult result) {
  switch (result) {
    case PrintDispatchResult::sent:
      return {ToastType::success, "Impressão enviada"};
    case PrintDispatchResult::queued:
      return {ToastType::success, "Pedido na fila de impressao"};
    case PrintDispatchResult::notConfigured:
      return {ToastType::error, "Impressora não configurada"};
    case PrintDispatchResult::noReceiver:
      return {ToastType::error,
              "Nenhum computador recebeu a impressão. Ligue \"Receber impressões do celular\" "
              "no PDV do computador."};
    case PrintDispatchResult::error:
      break;
  }
  return {ToastType::error, "Falha ao enviar impressao"};
}

Task<void> maybePromptAndPrint(Gtk::Widget& context, ProviderContainer& container, OrderModel order,
                               std::set<std::string> newItemIds) {
  // Taken before the first wait: context is a plain reference and may not outlive it, while screen
  // can tell whether the widget is still there.
  auto screen = WidgetContext::of(context);
  const std::optional<SettingsModel> settings = container.read(currentSettingsProvider);
  const std::vector<PrintType> copies =
      orderPrintCopies(order, container.read(autoAcceptTableOrdersProvider),
                       settings ? *settings : SettingsModel::defaults(), newItemIds);
  if (copies.empty()) {
    co_return;
  }
  std::shared_ptr<PrintDispatcher> printer = container.read(printDispatcherProvider);
  std::shared_ptr<PreferencesService> preferences = container.read(preferencesServiceProvider);
  // With the question switched off, printing starts without looking for a configured printer, so a
  // missing one shows up as the toast of the result. With the question on, a missing printer ends
  // the flow silently below, before the operator is asked anything.
  if (!preferences->getAskToPrintAfterOrder()) {
    co_await printAndReport(container, printer, std::move(order), copies, std::move(newItemIds));
    co_return;
  }
  const bool configured = co_await printer->hasConfiguredPrinter();
  if (!configured) {
    co_return;
  }
  const PrintPromptMode mode = loadPrintPromptMode(*preferences);
  // The widget may have gone during the printer check, and the dialogs below dereference
  // screen->widget().
  if (!screen->mounted()) {
    co_return;
  }

  // Prints everything but the order copy at once and asks only about that one. Copies {order,
  // production, cashier} send {production, cashier} straight away and then ask about the order;
  // {production} alone asks nothing; {order} alone gets the plain question.
  if (mode == PrintPromptMode::autoProduction) {
    const bool hasOrderCopy =
        std::find(copies.begin(), copies.end(), PrintType::order) != copies.end();
    std::vector<PrintType> others;
    std::copy_if(copies.begin(), copies.end(), std::back_inserter(others),
                 [](PrintType t) { return t != PrintType::order; });
    if (!others.empty()) {
      // Detached, so that the question appears without waiting for the printer. The order and item
      // ids are copied here, not moved, because the order copy may still need them below.
      printAndReport(container, printer, order, others, newItemIds).detach();
    }
    if (!hasOrderCopy) {
      co_return;
    }
    bool confirmed = false;
    if (!others.empty()) {
      std::optional<bool> answer = co_await AppDialog::confirm(
          *screen->widget(), "Imprimir também o pedido?",
          "A produção já foi enviada para impressão.", "Imprimir pedido", "Não");
      confirmed = answer.value_or(false);
    } else {
      confirmed = co_await askPlain(*screen->widget());
    }
    if (confirmed) {
      std::vector<PrintType> orderCopy{PrintType::order};
      co_await printAndReport(container, printer, std::move(order), std::move(orderCopy),
                              std::move(newItemIds));
    }
    co_return;
  }

  // A choice needs at least two copies. With a single one the code falls through to the plain
  // yes/no question, which then covers that copy.
  if (mode == PrintPromptMode::chooseCopies && copies.size() >= 2) {
    std::optional<std::vector<PrintType>> chosen =
        co_await PrintCopyChooser::show(*screen->widget(), container, copies);
    // No value and an empty list both mean that nothing is printed.
    if (chosen && !chosen->empty()) {
      co_await printAndReport(container, printer, std::move(order), std::move(*chosen),
                              std::move(newItemIds));
    }
    co_return;
  }

  if (co_await askPlain(*screen->widget())) {
    co_await printAndReport(container, printer, std::move(order), copies, std::move(newItemIds));
  }
}

// With the preference off the answer is true without looking at the screen. Otherwise a screen
// that is no longer in a window gives false, so an order is not finished without its question. The
// order is a reference and is read only before the wait.
Task<bool> confirmFinishIfEnabled(Gtk::Widget& context, ProviderContainer& container,
                                  const OrderModel& order) {
  if (!container.read(preferencesServiceProvider)->getConfirmBeforeFinish()) {
    co_return true;
  }
  auto screen = WidgetContext::of(context);
  if (!screen->mounted()) {
    co_return false;
  }
  // Control "12" gives "Finalizar o pedido #12?"; an empty one leaves the number out. The message
  // starts with the customer's name when there is one, and otherwise holds only the total.
  const std::string title =
      order.control.empty() ? "Finalizar o pedido?" : "Finalizar o pedido #" + order.control + "?";
  std::string message;
  if (auto name = order.displayCustomerName(); name && !name->empty()) {
    message = *name + " · ";
  }
  message += "Total " + CurrencyUtils::format(order.totalPriceCents);
  std::optional<bool> answer =
      co_await AppDialog::confirm(*screen->widget(), title, message, "Finalizar");
  co_return answer.value_or(false);
}

Task<std::optional<std::vector<PrintType>>> PrintCopyChooser::show(Gtk::Widget& context,
                                                                   ProviderContainer& container,
                                                                   std::vector<PrintType> copies) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  auto* dialog = Gtk::manage(new PrintCopyChooser(container, std::move(copies)));
  Task<OverlayHost::Result> shown = host->showDialog(dialog);
  OverlayHost::Result answer = co_await std::move(shown);
  // "Não" closes with an empty answer. That, and an answer of any other type, comes back as no
  // choice, which keeps the cast below from throwing.
  if (!answer || answer->type() != typeid(std::vector<PrintType>)) {
    co_return std::nullopt;
  }
  co_return std::any_cast<std::vector<PrintType>>(*answer);
}

// Builds one button per copy between "Não" and "Todas": {order, production} gives "Não", "Pedido",
// "Produção", "Todas". A copy's button answers with a list of one, so show() has a single result
// type to handle. The handlers capture their copies by value, as the constructor's argument is
// gone by the time of a click.
PrintCopyChooser::PrintCopyChooser(ProviderContainer& container, std::vector<PrintType> copies)
    : DialogRoot(container) {
  set_name("print-copy-chooser");
  auto* content = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  content->get_style_context()->add_class("pdv-dialog-body");
  content->pack_start(*makeLabel("Quais vias deseja imprimir?", {"body-large"}), false, false);

  auto* actions = Gtk::manage(new DialogButtonRow(Gtk::ALIGN_END));
  actions->set_name("print-copy-buttons");
  auto* none = makeButton("Não", "pdv-text");
  none->signal_clicked().connect([this] { closeWith(std::nullopt); });
  actions->add(*none);
  for (PrintType copy : copies) {
    auto* one = makeButton(chooserLabel(copy), "pdv-outlined");
    one->signal_clicked().connect(
        [this, copy] { closeWith(std::any(std::vector<PrintType>{copy})); });
    actions->add(*one);
  }
  auto* all = makeButton("Todas", "pdv-filled");
  all->signal_clicked().connect([this, copies] { closeWith(std::any(copies)); });
  actions->add(*all);

  AppDialogOptions frame;
  frame.title = "Imprimir pedido?";
  frame.content = content;
  frame.actions = actions;
  frame.maxWidth = 440;
  frame.maxHeight = 600;
  setFrame(Gtk::manage(new AppDialog(std::move(frame))));
}

}  // namespace pdv
