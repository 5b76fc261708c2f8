/*
 * Forwards each dialog request of the order workflow to the widget dialog that carries it out. The
 * methods share one path: screenOf() turns the context into a live widget or logs a warning, a
 * missing widget gives the neutral answer at once, and otherwise the dialog is opened and its
 * answer awaited and passed on unchanged. The port keeps no state between calls beyond a reference
 * to the container that most dialogs are given.
 */
#include "pdv/widgets/dialogs/overlay_dialog_port.h"

#include "core/logging/logger.h"
#include "pdv/widgets/dialogs/delivered_notes_dialog.h"
#include "pdv/widgets/dialogs/fiscal_emission_dialog.h"
#include "pdv/widgets/dialogs/pin_confirmation_dialog.h"
#include "pdv/widgets/dialogs/print_prompt.h"
#include "pdv/widgets/dialogs/widget_context.h"
#include "pdv/widgets/forms/cancellation_reason_drawer.h"
#include "ui/dialog/app_dialog.h"

namespace pdv {

namespace {

// The call text begins the logged sentence, as in "A cancellation asked without a screen to show
// it on". Callers must still handle the null.
Gtk::Widget* screenOf(const UiContextRef& context, const char* call) {
  Gtk::Widget* widget = OverlayDialogPort::widgetOf(context);
  if (widget == nullptr) {
    createLogger("OverlayDialogPort")->warn("{} asked without a screen to show it on", call);
  }
  return widget;
}

}  // namespace

Gtk::Widget* OverlayDialogPort::widgetOf(const UiContextRef& context) {
  // The cast gives null both for an empty context and for one of another kind, so one test covers
  // both. An unmounted screen is refused before its widget is asked for.
  const auto* screen = dynamic_cast<const WidgetContext*>(context.get());
  if (screen == nullptr || !screen->mounted()) {
    return nullptr;
  }
  return screen->widget();
}

// Nothing, unlike false, says that no choice was made. The context is held by value in the
// coroutine frame until the answer comes.
Task<std::optional<bool>> OverlayDialogPort::confirm(UiContextRef context, ConfirmRequest request) {
  Gtk::Widget* widget = screenOf(context, "A confirmation");
  if (widget == nullptr) {
    co_return std::nullopt;
  }
  Task<std::optional<bool>> asked =
      AppDialog::confirm(*widget, std::move(request.title), std::move(request.message),
                         std::move(request.confirmLabel), std::move(request.cancelLabel), nullptr,
                         request.isDangerous, request.barrierDismissible);
  co_return co_await std::move(asked);
}

// This answer has no third state, so a missing screen counts as not confirmed and the permission
// is not granted.
Task<bool> OverlayDialogPort::pinConfirmation(UiContextRef context, std::string message,
                                              std::string permissionKey) {
  Gtk::Widget* widget = screenOf(context, "A PIN confirmation");
  if (widget == nullptr) {
    co_return false;
  }
  Task<bool> asked = PinConfirmationDialog::show(*widget, container_, std::move(message),
                                                 std::move(permissionKey));
  co_return co_await std::move(asked);
}

Task<void> OverlayDialogPort::maybePromptAndPrint(UiContextRef context, OrderModel order,
                                                  std::set<std::string> newItemIds) {
  Gtk::Widget* widget = screenOf(context, "A print prompt");
  if (widget == nullptr) {
    co_return;
  }
  // The pdv:: prefix is needed: inside this method the bare name would find the method itself and
  // not the free function.
  Task<void> flow =
      pdv::maybePromptAndPrint(*widget, container_, std::move(order), std::move(newItemIds));
  co_await std::move(flow);
}

// There is no result to return, so a caller cannot tell from this task whether the dialog was
// shown; without a screen only the log says so.
Task<void> OverlayDialogPort::fiscalEmission(UiContextRef context, FiscalEmissionMode mode,
                                             OrderModel order) {
  Gtk::Widget* widget = screenOf(context, "An NFC-e emission");
  if (widget == nullptr) {
    co_return;
  }
  Task<void> shown = FiscalEmissionDialog::show(*widget, container_, mode, std::move(order));
  co_await std::move(shown);
}

// False is also what the dialog gives when it is closed without pressing its action, so a missing
// screen never starts a new emission.
Task<bool> OverlayDialogPort::fiscalEmissionInfo(UiContextRef context, FiscalDocumentModel document,
                                                 OrderModel order) {
  Gtk::Widget* widget = screenOf(context, "An NFC-e summary");
  if (widget == nullptr) {
    co_return false;
  }
  Task<bool> shown =
      FiscalEmissionInfoDialog::show(*widget, container_, std::move(document), std::move(order));
  co_return co_await std::move(shown);
}

// Without a screen the caller gets nothing, which stays distinct from a false coming from the
// drawer.
Task<std::optional<bool>> OverlayDialogPort::cancellationReason(UiContextRef context,
                                                                OrderModel order) {
  Gtk::Widget* widget = screenOf(context, "A cancellation");
  if (widget == nullptr) {
    co_return std::nullopt;
  }
  Task<std::optional<bool>> shown =
      CancellationReasonDrawer::show(*widget, container_, std::move(order));
  co_return co_await std::move(shown);
}

// Nothing and an empty set are different answers: the first is what a missing screen gives, the
// second could only come from the dialog.
Task<std::optional<std::set<std::string>>> OverlayDialogPort::deliveredNotes(
    UiContextRef context, FiscalEmissionMode mode, std::vector<OrderModel> readyOrders,
    std::set<std::string> eligibleIds) {
  Gtk::Widget* widget = screenOf(context, "The delivered orders' notes");
  if (widget == nullptr) {
    co_return std::nullopt;
  }
  Task<std::optional<std::set<std::string>>> shown = DeliveredNotesDialog::show(
      *widget, container_, mode, std::move(readyOrders), std::move(eligibleIds));
  co_return co_await std::move(shown);
}

// The port keeps a reference to the container that builds it, so its dialogs read their providers
// from there and the container has to outlive the port.
Override overlayDialogPortOverride() {
  return overrideWith(dialogPortProvider, [](Ref& ref) -> std::shared_ptr<DialogPort> {
    return std::make_shared<OverlayDialogPort>(ref.container());
  });
}

}  // namespace pdv
