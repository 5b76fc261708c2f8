#include "ui/widgets/status_badge.h"

#include <sstream>

#include "ui/widgets/widget_style.h"

namespace pdv {

Argb statusBadgeColor(StatusBadgeVariant variant) {
  switch (variant) {
    case StatusBadgeVariant::primary:
      return AppPalette::accent;
    case StatusBadgeVariant::success:
      return AppPalette::success;
    case StatusBadgeVariant::warning:
      return AppPalette::warning;
    case StatusBadgeVariant::error:
      return AppPalette::error;
    case StatusBadgeVariant::info:
      return AppPalette::information;
    case StatusBadgeVariant::neutral:
      return AppPalette::mutedText;
  }
  return AppPalette::accent;
}

void stylePill(Gtk::Widget& box, Gtk::Label& label, const std::string& textCss,
               const std::string& backgroundCss, int padX, int padY, int weight,
               double letterSpacing) {
  std::ostringstream boxCss;
  boxCss << "* { background-color: " << backgroundCss << "; border-radius: 4px; }";
  setWidgetStyle(box, boxCss.str());
  std::ostringstream labelCss;
  labelCss << "label { color: " << textCss << "; font-weight: " << weight
           << "; letter-spacing: " << letterSpacing << "px; }";
  setWidgetStyle(label, labelCss.str());
  // An event box ignores CSS padding, so the spacing is the label's margin.
  label.set_margin_start(padX);
  label.set_margin_end(padX);
  label.set_margin_top(padY);
  label.set_margin_bottom(padY);
  box.set_halign(Gtk::ALIGN_START);
  box.set_valign(Gtk::ALIGN_CENTER);
}

StatusBadge::StatusBadge(const std::string& label, StatusBadgeVariant variant)
    : variant_(variant), label_(label) {
  set_visible_window(true);
  label_.get_style_context()->add_class("label-small");
  const Argb color = statusBadgeColor(variant);
  stylePill(*this, label_, argbToCss(color), argbToCss(color, 15), 8, 2, 700, 0.3);
  add(label_);
}

}  // namespace pdv
