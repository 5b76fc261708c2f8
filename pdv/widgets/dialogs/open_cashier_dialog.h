#pragma once
// Opening a cash register: who opens it, the cash in the drawer, a second
// press before opening with nothing, and the register opened handed back.

#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/cashier/cashier_model.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "pdv/widgets/kit/currency_text_field.h"

namespace pdv {

class OpenCashierDialog : public DialogRoot {
 public:
  // Modal; the opened register, or nothing when cancelled or closed.
  static Task<std::optional<CashierModel>> show(Gtk::Widget& context, ProviderContainer& container);

  explicit OpenCashierDialog(ProviderContainer& container);

  void open();

  Gtk::Entry& amountField() { return amount_->entry(); }
  DialogActionButtons& actions() { return *actions_; }
  Gtk::Label& warningLabel() { return warningText_; }
  Gtk::Label& operatorLabel() { return operatorName_; }
  bool warningShown() const;
  // Where the zero-amount notice stands, shown or not.
  Gtk::Widget& warningSlot() { return warningSlot_; }
  std::string confirmLabel() const;
  std::int64_t amountCents() const;
  bool loading() const { return loading_; }

 private:
  static Task<void> openRegister(OpenCashierDialog* self, DialogGuard guard, std::int64_t cents,
                                 std::string storeId, std::string tenantId, std::string userId,
                                 std::string userName);
  void refresh();
  void setLoading(bool loading);

  Gtk::Label operatorName_;
  std::unique_ptr<CurrencyTextField> amount_;
  Gtk::Stack warningSlot_;
  Gtk::Box warning_;
  Gtk::Label warningText_;
  Gtk::Box noWarning_;
  DialogActionButtons* actions_ = nullptr;
  Gtk::Label* confirmText_ = nullptr;
  bool loading_ = false;
  bool zeroConfirmed_ = false;
  ProviderSubscription userWatch_;
};

}  // namespace pdv
