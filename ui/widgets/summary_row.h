#pragma once

#include <gtkmm.h>

#include <optional>
#include <string>

#include "core/theme/app_palette.h"

namespace pdv {

// A label and its value on one line, as in the totals of an order.
class SummaryRow : public Gtk::Box {
 public:
  SummaryRow(const std::string& label, const std::string& value, bool bold = false,
             std::optional<Argb> valueColor = std::nullopt);
  Gtk::Label& label() { return label_; }
  Gtk::Label& value() { return value_; }

 private:
  Gtk::Label label_;
  Gtk::Label value_;
};

}  // namespace pdv
