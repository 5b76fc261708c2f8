#pragma once
// Records that a customer paid at the door with another method than the one
// on the order: the operator picks one of the store's other active methods
// and sees what the total becomes. It only chooses; the quick-action
// handler re-checks the order and saves the switch.

#include <gtkmm.h>

#include <optional>
#include <string>

#include "base/async/task.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/order/order_model.h"
#include "pdv/widgets/dialogs/dialog_parts.h"

namespace pdv {

class PaymentMethodChips;

class SwitchPaymentDialog : public DialogRoot {
 public:
  SwitchPaymentDialog(ProviderContainer& container, OrderModel order);

  // The chosen method on "Confirmar troca"; nothing when closed otherwise
  // (close button, "Cancelar", a tap outside).
  static Task<std::optional<PaymentModel>> show(Gtk::Widget& context, ProviderContainer& container,
                                                OrderModel order);

  void select(const PaymentModel& method);
  const std::optional<PaymentModel>& selected() const { return selected_; }
  std::string totalText() const { return total_.get_text(); }
  // The text shown instead of the chips (loading: none, error, no method).
  std::optional<std::string> stateText() const;
  PaymentMethodChips* chips() const { return chips_; }
  Gtk::Button& confirmButton() { return *confirm_; }

 private:
  void rebuild();
  void openOthers(std::vector<PaymentModel> methods);

  OrderModel order_;
  std::optional<PaymentModel> selected_;
  ProviderSubscriptionSet watches_;
  Gtk::Box methods_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label total_;
  Gtk::Label* state_ = nullptr;
  PaymentMethodChips* chips_ = nullptr;
  Gtk::Button* confirm_ = nullptr;
};

}  // namespace pdv
