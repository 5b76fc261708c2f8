#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>

#include "core/constants/enums.h"

namespace pdv {

// The order type's icon and label on the highest surface container.
class OrderTypeBadge : public Gtk::EventBox {
 public:
  OrderTypeBadge(OrderType type, std::optional<std::string> label = std::nullopt,
                 std::string textStyle = "label-small", int iconSize = 14);
  Gtk::Label& label() { return label_; }
  Gtk::Image& icon() { return icon_; }

 private:
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 3};
  Gtk::Image icon_;
  Gtk::Label label_;
};

}  // namespace pdv
