#pragma once
// The NFC-e of a finished order: the question, the customer's CPF/CNPJ, the
// wait on the fiscal service and its outcome; and the document an order
// already has, with its access key, a reprint and, when the state allows, a
// new attempt.

#include <gtkmm.h>

#include <optional>
#include <string>

#include "base/async/task.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/order/order_model.h"
#include "pdv/fiscal/fiscal_dialog_texts.h"
#include "pdv/ports/fiscal_service.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "pdv/workflow/ports/fiscal_emission_mode.h"
#include "ui/widgets/action_guard.h"

namespace pdv {

class FiscalEmissionDialog : public DialogRoot {
 public:
  enum class Phase { prompt, document, waiting, result };

  // Modal; neither the barrier nor Escape close it. Completes when closed.
  static Task<void> show(Gtk::Widget& context, ProviderContainer& container,
                         FiscalEmissionMode mode, OrderModel order);

  FiscalEmissionDialog(ProviderContainer& container, FiscalEmissionMode mode, OrderModel order);

  // "Emitir" (print off) and "Emitir e imprimir" (print on).
  void chooseEmit(bool print);
  // The CPF/CNPJ step's buttons.
  void confirmDocument();
  void skipDocument();

  Phase phase() const { return phase_; }
  bool busy() const { return busy_; }
  Gtk::Entry* documentEntry() { return documentEntry_; }
  Gtk::Label* documentError() { return documentError_; }

 private:
  static Task<void> prepare(FiscalEmissionDialog* self, DialogGuard guard, bool print);
  static Task<void> confirmAndEmit(FiscalEmissionDialog* self, DialogGuard guard,
                                   std::string digits);
  static Task<void> emit(FiscalEmissionDialog* self, DialogGuard guard);
  void start();
  const std::optional<FiscalDocumentModel>& previousAttempt();
  void showPrompt();
  void showDocumentStep();
  void showWaiting();
  void showResult(const FiscalEmissionResult& result);

  FiscalEmissionMode mode_;
  OrderModel given_;
  OrderModel order_;
  Phase phase_ = Phase::prompt;
  bool print_ = false;
  bool busy_ = false;
  std::string suggestedDocument_;
  std::optional<std::string> suggestedName_;
  std::optional<std::optional<FiscalDocumentModel>> previousAttempt_;
  Gtk::Entry* documentEntry_ = nullptr;
  Gtk::Label* documentError_ = nullptr;
};

class FiscalEmissionInfoDialog : public DialogRoot {
 public:
  // True when the operator pressed the state's action (emit again); false
  // for every other way of closing.
  static Task<bool> show(Gtk::Widget& context, ProviderContainer& container,
                         FiscalDocumentModel document, OrderModel order);

  FiscalEmissionInfoDialog(ProviderContainer& container, FiscalDocumentModel document,
                           OrderModel order);

  // A reprint is running (its button is disabled meanwhile).
  bool reprinting() const { return reprintGuard_ != nullptr && reprintGuard_->busy(); }

 private:
  static Task<void> reprint(FiscalEmissionInfoDialog* self, DialogGuard guard);

  FiscalDocumentModel document_;
  OrderModel order_;
  ActionGuard* reprintGuard_ = nullptr;
};

}  // namespace pdv
