#pragma once
// The awaitable dialogs and prompts that order operations open. The UI kit
// binds it; tests answer from a script and record what was asked. Every
// call takes the calling screen's context; callers check `mounted()` before
// calling.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/order/order_model.h"
#include "pdv/workflow/ports/fiscal_emission_mode.h"
#include "pdv/workflow/ports/ui_context.h"

namespace pdv {

struct ConfirmRequest {
  std::string title;
  std::string message;
  std::string confirmLabel;
  std::string cancelLabel = "Cancelar";
  bool isDangerous = false;
  bool barrierDismissible = true;

  friend bool operator==(const ConfirmRequest&, const ConfirmRequest&) = default;
};

class DialogPort {
 public:
  virtual ~DialogPort() = default;

  // True on confirm, false on cancel, nothing when dismissed.
  virtual Task<std::optional<bool>> confirm(UiContextRef context, ConfirmRequest request) = 0;

  // The modal PIN dialog (not dismissible); true only when the server
  // authorised the PIN for `permissionKey`.
  virtual Task<bool> pinConfirmation(UiContextRef context, std::string message,
                                     std::string permissionKey) = 0;

  // Works out the copies (for an edit only those of the lines in
  // newItemIds), prints at once or asks first, and reports by toast.
  // Completes when done; never fails.
  virtual Task<void> maybePromptAndPrint(UiContextRef context, OrderModel order,
                                         std::set<std::string> newItemIds) = 0;

  // The NFC-e emission dialog (not dismissible).
  virtual Task<void> fiscalEmission(UiContextRef context, FiscalEmissionMode mode,
                                    OrderModel order) = 0;
  // Shows an existing NFC-e; true when the operator asks to emit again.
  virtual Task<bool> fiscalEmissionInfo(UiContextRef context, FiscalDocumentModel document,
                                        OrderModel order) = 0;

  // The cancellation drawer; true when the cancellation went through,
  // nothing when dismissed.
  virtual Task<std::optional<bool>> cancellationReason(UiContextRef context, OrderModel order) = 0;

  // "Finalizar entregues": the chosen order ids, nothing when cancelled.
  // `eligibleIds` are the orders that may get an NFC-e.
  virtual Task<std::optional<std::set<std::string>>> deliveredNotes(
      UiContextRef context, FiscalEmissionMode mode, std::vector<OrderModel> readyOrders,
      std::set<std::string> eligibleIds) = 0;
};

inline const Provider<std::shared_ptr<DialogPort>> dialogPortProvider =
    Provider<std::shared_ptr<DialogPort>>::mustOverride("dialogPortProvider");

}  // namespace pdv
