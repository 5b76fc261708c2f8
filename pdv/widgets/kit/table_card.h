#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/models/order/order_model.h"
#include "core/models/table/table_model.h"

namespace pdv {

// The card of one restaurant table: its number, its open orders' labels and
// total, and whether it is taken.
class TableCard : public Gtk::EventBox {
 public:
  TableCard(const TableModel& table, std::vector<std::shared_ptr<const OrderModel>> orders,
            bool selected = false, bool outlined = false, std::function<void()> action = {});

  Gtk::Label& number() { return number_; }
  // None without open orders.
  Gtk::Label* ordersLabel() { return ordersLabel_ ? &*ordersLabel_ : nullptr; }
  Gtk::Label* total() { return total_ ? &*total_ : nullptr; }
  Gtk::Label& status() { return status_; }

 private:
  std::function<void()> action_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label number_;
  Gtk::Box middle_{Gtk::ORIENTATION_VERTICAL, 2};
  std::optional<Gtk::Label> ordersLabel_;
  std::optional<Gtk::Label> total_;
  Gtk::Box statusRow_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::EventBox statusPill_;
  Gtk::Label status_;
};

}  // namespace pdv
