#pragma once
// The movements of the register on the cash register page: a table in the
// wide layout, a list of cards in the narrow one. They hold no list state;
// the page gives them the movements and hears when the end is near.

#include <gtkmm.h>

#include <functional>
#include <optional>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/cashier/cashier_model.h"
#include "pdv/cashier/cashier_report_service.h"

namespace pdv {

struct CashierMovementsInput {
  CashierMovementList movements;
  bool hasMore = false;
  // The register shown; receipts print only with one.
  std::optional<CashierModel> cashier;
  PaymentMethodsById methods;
};

// Asks, prints the receipt of a withdrawal or manual movement and tells the
// outcome in a toast.
Task<void> printCashierMovementReceipt(Gtk::Widget& context, ProviderContainer& container,
                                       std::optional<CashierModel> cashier,
                                       CashierMovementModel movement);

class CashierMovementsView : public Gtk::ScrolledWindow {
 public:
  // Runs when the scroll position comes within 200 pixels of the end.
  std::function<void()> onNearEnd;

  void show(CashierMovementsInput input);
  // The paging rule of scrolling, callable from tests.
  void checkNearEnd();

 protected:
  explicit CashierMovementsView(ProviderContainer& container);
  virtual void render(Gtk::Box& into, const CashierMovementsInput& input) = 0;
  Gtk::Widget* receiptButton(const CashierMovementsInput& input,
                             const CashierMovementModel& movement);

  ProviderContainer& container_;

 private:
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
};

class CashierMovementsTable : public CashierMovementsView {
 public:
  explicit CashierMovementsTable(ProviderContainer& container);

 protected:
  void render(Gtk::Box& into, const CashierMovementsInput& input) override;
};

class MobileCashierMovementsList : public CashierMovementsView {
 public:
  explicit MobileCashierMovementsList(ProviderContainer& container);

 protected:
  void render(Gtk::Box& into, const CashierMovementsInput& input) override;
};

}  // namespace pdv
