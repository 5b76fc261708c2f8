#include "ui/widgets/summary_row.h"

#include "ui/widgets/widget_style.h"

namespace pdv {

SummaryRow::SummaryRow(const std::string& label, const std::string& value, bool bold,
                       std::optional<Argb> valueColor)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), label_(label), value_(value) {
  set_margin_top(4);
  set_margin_bottom(4);
  for (Gtk::Label* text : {&label_, &value_}) {
    auto style = text->get_style_context();
    style->add_class(bold ? "title-medium" : "body-medium");
    if (bold) {
      style->add_class("bold");
    }
  }
  label_.set_xalign(0);
  label_.set_hexpand(true);
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  if (valueColor) {
    setWidgetStyle(value_, "label { color: " + argbToCss(*valueColor) + "; }");
  }
  pack_start(label_, true, true);
  pack_end(value_, false, false);
}

}  // namespace pdv
