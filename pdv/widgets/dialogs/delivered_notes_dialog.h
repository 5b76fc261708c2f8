#pragma once
// "Finalizar entregues": the delivered orders about to be finished, one row
// each, and for those that may get an NFC-e a tick that says whether it is
// emitted afterwards. The answer is the ticked order ids.

#include <gtkmm.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "core/models/order/order_model.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "pdv/workflow/ports/fiscal_emission_mode.h"

namespace pdv {

class DeliveredNotesDialog : public DialogRoot {
 public:
  // Modal (the barrier does not close it). The chosen ids, or nothing when
  // cancelled or closed.
  static Task<std::optional<std::set<std::string>>> show(Gtk::Widget& context,
                                                         ProviderContainer& container,
                                                         FiscalEmissionMode mode,
                                                         std::vector<OrderModel> readyOrders,
                                                         std::set<std::string> eligibleIds);

  DeliveredNotesDialog(ProviderContainer& container, FiscalEmissionMode mode,
                       const std::vector<OrderModel>& readyOrders,
                       std::set<std::string> eligibleIds);

  // "#12 · Maria · R$ 10,00": the control, the customer when there is one,
  // the total.
  static std::string rowText(const OrderModel& order);

  const std::set<std::string>& checked() const { return checked_; }
  // The tick of an eligible order; null for the others.
  Gtk::CheckButton* tickOf(const std::string& orderId);

 private:
  std::set<std::string> checked_;
  std::vector<std::pair<std::string, Gtk::CheckButton*>> ticks_;
};

}  // namespace pdv
