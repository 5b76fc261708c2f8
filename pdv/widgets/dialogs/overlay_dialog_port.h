#pragma once
// The order workflow's dialogs shown for real: each call opens the shared
// dialog over the calling screen's overlay host and hands back its answer.
// A context that is not a widget's, or whose widget has left the window,
// gets the answer of a dismissed dialog.

#include <gtkmm.h>

#include "base/providers/providers.h"
#include "pdv/workflow/ports/dialog_port.h"

namespace pdv {

class OverlayDialogPort final : public DialogPort {
 public:
  explicit OverlayDialogPort(ProviderContainer& container) : container_(container) {}

  Task<std::optional<bool>> confirm(UiContextRef context, ConfirmRequest request) override;
  Task<bool> pinConfirmation(UiContextRef context, std::string message,
                             std::string permissionKey) override;
  Task<void> maybePromptAndPrint(UiContextRef context, OrderModel order,
                                 std::set<std::string> newItemIds) override;
  Task<void> fiscalEmission(UiContextRef context, FiscalEmissionMode mode,
                            OrderModel order) override;
  Task<bool> fiscalEmissionInfo(UiContextRef context, FiscalDocumentModel document,
                                OrderModel order) override;
  Task<std::optional<bool>> cancellationReason(UiContextRef context, OrderModel order) override;
  Task<std::optional<std::set<std::string>>> deliveredNotes(
      UiContextRef context, FiscalEmissionMode mode, std::vector<OrderModel> readyOrders,
      std::set<std::string> eligibleIds) override;

  // The calling screen's widget; null when the context has none or it is
  // gone.
  static Gtk::Widget* widgetOf(const UiContextRef& context);

 private:
  ProviderContainer& container_;
};

// Binds `dialogPortProvider` to the dialogs above, in the container being
// built.
Override overlayDialogPortOverride();

}  // namespace pdv
