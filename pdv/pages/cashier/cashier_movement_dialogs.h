#pragma once
// Adding a movement to the open cash register by hand: a manual entry or
// exit of any payment method, or a cash withdrawal (sangria).

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/cashier/cashier_movement_model.h"
#include "core/models/catalog/payment_model.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "pdv/widgets/kit/currency_text_field.h"

namespace pdv {

// One dialog for both: the manual movement has the entry/exit choice and the
// payment method; the withdrawal is always cash out.
class CashierMovementDialog : public DialogRoot {
 public:
  enum class Mode { manual, sangria };

  CashierMovementDialog(ProviderContainer& container, Mode mode);

  void submit();

  CurrencyTextField& amount() { return *amount_; }
  Gtk::TextView& description() { return description_; }
  Gtk::RadioButton& entryChoice() { return entry_; }
  Gtk::RadioButton& exitChoice() { return exit_; }
  Gtk::ComboBoxText& paymentChoice() { return payment_; }
  DialogActionButtons& actions() { return *actions_; }
  bool submitting() const { return submitting_; }

 protected:
  static Task<bool> showDialog(Gtk::Widget& context, ProviderContainer& container, Mode mode);

 private:
  static Task<void> write(CashierMovementDialog* self, DialogGuard guard,
                          CashierMovementModel movement);
  void refreshKind();
  void refreshPayments();
  void setSubmitting(bool submitting);
  std::optional<CashierMovementModel> movementToWrite();

  Mode mode_;
  std::unique_ptr<CurrencyTextField> amount_;
  Gtk::TextView description_;
  Gtk::Label descriptionHint_;
  Gtk::RadioButton entry_;
  Gtk::RadioButton exit_;
  Gtk::Box paymentArea_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::ProgressBar paymentLoading_;
  Gtk::Label paymentFailed_;
  Gtk::ComboBoxText payment_;
  Gtk::Label paymentProblem_;
  Gtk::Box titleIcon_{Gtk::ORIENTATION_HORIZONTAL, 0};
  std::vector<PaymentModel> methods_;
  DialogActionButtons* actions_ = nullptr;
  bool submitting_ = false;
  ProviderSubscription paymentsWatch_;
};

struct NewCashierMovementDialog : CashierMovementDialog {
  // True when a movement was written.
  static Task<bool> show(Gtk::Widget& context, ProviderContainer& container) {
    return showDialog(context, container, Mode::manual);
  }
};

struct SangriaDialog : CashierMovementDialog {
  // True when the withdrawal was written.
  static Task<bool> show(Gtk::Widget& context, ProviderContainer& container) {
    return showDialog(context, container, Mode::sangria);
  }
};

}  // namespace pdv
