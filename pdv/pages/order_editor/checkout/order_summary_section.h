#pragma once
// The checkout's money summary ("Resumo") of an order, with the switch of
// the service charge. Rows are kept by key across updates and a row's
// labels are set again only when its texts or colour changed, so typing a
// payment amount redraws the few rows it moves.

#include <gtkmm.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/models/order/order_model.h"
#include "pdv/editor/order_summary_rules.h"

namespace pdv {

// "Taxa de serviço (10%)", a small switch and the fee.
class ServiceChargeRow : public Gtk::Box {
 public:
  ServiceChargeRow(const ServiceChargeSwitch& values, std::function<void()> onToggle);
  void update(const ServiceChargeSwitch& values);
  Gtk::Switch& toggle() { return switch_; }
  std::string labelText() const { return label_.get_text(); }
  std::string valueText() const { return value_.get_text(); }

 private:
  std::function<void()> onToggle_;
  Gtk::Label label_;
  Gtk::Switch switch_;
  Gtk::Label value_;
  bool applying_ = false;
};

class OrderSummarySection : public Gtk::Box {
 public:
  OrderSummarySection(const OrderModel& order, bool excess, std::function<void()> onToggleService);

  void update(const OrderModel& order, bool excess);

  // Label and value of every row shown, top to bottom (the switch row and
  // "Sem o desconto" included).
  std::vector<std::pair<std::string, std::string>> rowTexts() const;
  ServiceChargeRow* serviceChargeRow() { return service_; }
  // How many times a row's labels were set since the section was made.
  std::size_t rowRedraws() const { return redraws_; }

 private:
  struct RowWidgets {
    Gtk::Box* box = nullptr;
    Gtk::Label* label = nullptr;
    Gtk::Label* value = nullptr;
    OrderSummaryRow shown;
  };
  void place(Gtk::Box& area, std::map<std::string, RowWidgets>& rows,
             const std::vector<OrderSummaryRow>& wanted, std::vector<std::string>& order);
  RowWidgets makeRow(const OrderSummaryRow& row);
  void draw(RowWidgets& widgets, const OrderSummaryRow& row);

  std::function<void()> onToggleService_;
  Gtk::Box charges_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box payments_{Gtk::ORIENTATION_VERTICAL, 4};
  std::map<std::string, RowWidgets> chargeRows_;
  std::map<std::string, RowWidgets> paymentRows_;
  std::vector<std::string> chargeOrder_;
  std::vector<std::string> paymentOrder_;
  ServiceChargeRow* service_ = nullptr;
  RowWidgets total_;
  Gtk::Label withoutDiscount_;
  OrderSummary shown_;
  std::size_t redraws_ = 0;
};

}  // namespace pdv
