#pragma once
// The summary column of the cash register page: who opened (and closed) the
// register shown, the drawer from the opening amount to the expected cash,
// the closing count, the sales by payment method and by order type. It only
// lays out the report figures it is given.

#include <gtkmm.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "base/async/task.h"
#include "pdv/cashier/cashier_report_service.h"
#include "pdv/cashier/cashier_state.h"

namespace pdv {

class ActionGuard;

struct ResumePanelInputs {
  CashierState state;
  std::size_t movementCount = 0;
  CashierReport report;
  std::vector<CashierPaymentSummary> payments;
  CashierSalesTotals sales;
  std::optional<CashierOrderTypeReport> orderTypes;
};

class ResumePanel : public Gtk::ScrolledWindow {
 public:
  explicit ResumePanel(std::function<Task<void>()> print);

  void update(const ResumePanelInputs& inputs);

  Gtk::Label& statusBadge() { return status_; }
  ActionGuard& printGuard() { return *print_; }
  Gtk::Box& body() { return body_; }

 private:
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label status_;
  ActionGuard* print_ = nullptr;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
};

}  // namespace pdv
