#pragma once
// Closing a cash register: the operator, the opening and expected cash, the
// cash counted and the part taken out, a live shortage/surplus box and what
// stays in the drawer.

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

struct CloseCashierResult {
  bool shouldPrint = false;
};

class CloseCashierDialog : public DialogRoot {
 public:
  // Modal, not dismissed by a tap outside; the result once the register was
  // closed, nothing when the dialog was left.
  static Task<std::optional<CloseCashierResult>> show(Gtk::Widget& context,
                                                      ProviderContainer& container,
                                                      CashierModel cashier,
                                                      std::int64_t expectedCents);

  CloseCashierDialog(ProviderContainer& container, CashierModel cashier,
                     std::int64_t expectedCents);

  Gtk::Entry& countedField() { return counted_->entry(); }
  Gtk::Entry& withdrawnField() { return withdrawn_->entry(); }
  bool differenceShown() const { return differenceBox_.get_visible(); }
  std::string differenceLabel() const { return differenceLabel_.get_text(); }
  std::string differenceAmount() const { return differenceAmount_.get_text(); }
  std::string remainingLabel() const { return remainingLabel_.get_text(); }
  std::string remainingAmount() const { return remainingAmount_.get_text(); }
  Gtk::Button& cancelButton() { return *cancel_; }
  Gtk::Button& closeButton() { return *close_; }
  Gtk::Button& closeAndPrintButton() { return *closeAndPrint_; }
  bool closing() const { return closing_; }

  // Both closing buttons: print or not.
  void submit(bool shouldPrint);

 private:
  static Task<void> runClose(CloseCashierDialog* self, DialogGuard guard, CashierModel cashier,
                             std::int64_t countedCents, std::int64_t withdrawnCents,
                             std::string userId, std::string userName, bool shouldPrint);
  void refresh();
  void setClosing(bool closing);

  CashierModel cashier_;
  std::int64_t expectedCents_ = 0;
  std::unique_ptr<CurrencyTextField> counted_;
  std::unique_ptr<CurrencyTextField> withdrawn_;
  Gtk::Box differenceBox_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label differenceLabel_;
  Gtk::Label differenceAmount_;
  Gtk::Label remainingLabel_;
  Gtk::Label remainingAmount_;
  Gtk::Button* cancel_ = nullptr;
  Gtk::Button* close_ = nullptr;
  Gtk::Button* closeAndPrint_ = nullptr;
  Gtk::Image* printIcon_ = nullptr;
  Gtk::Spinner* printSpinner_ = nullptr;
  bool closing_ = false;
};

}  // namespace pdv
