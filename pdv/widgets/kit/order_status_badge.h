#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>

#include "core/constants/enums.h"
#include "ui/theme/app_theme.h"

namespace pdv {

// The status's stage label ("Preparando", "Pronto", …) in the status colour
// on that colour at 25 % (dark) or 12 % (light).
class OrderStatusBadge : public Gtk::EventBox {
 public:
  OrderStatusBadge(OrderStatusValue status, Brightness brightness = Brightness::light,
                   std::string textStyle = "label-small", std::optional<int> minHeight = {});
  Gtk::Label& label() { return label_; }

 private:
  Gtk::Label label_;
};

// "novo" beside items added to an order that was already sent.
class NewItemBadge : public Gtk::EventBox {
 public:
  NewItemBadge();
  Gtk::Label& label() { return label_; }

 private:
  Gtk::Label label_;
};

// The weight a badge text takes: the style's own, or `fallback` for a
// class that is not on the type scale.
int badgeWeight(const std::string& textStyle, int fallback);

}  // namespace pdv
