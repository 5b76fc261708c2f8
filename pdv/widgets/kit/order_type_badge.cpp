#include "pdv/widgets/kit/order_type_badge.h"

#include <sstream>

#include "pdv/display/order_badge_texts.h"
#include "pdv/widgets/kit/order_status_badge.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

OrderTypeBadge::OrderTypeBadge(OrderType type, std::optional<std::string> label,
                               std::string textStyle, int iconSize)
    : label_(label.value_or(std::string(orderTypeLabel(type)))) {
  icon_.set_from_icon_name(std::string(orderTypeIconName(type)), Gtk::ICON_SIZE_BUTTON);
  icon_.set_pixel_size(iconSize);
  label_.get_style_context()->add_class(textStyle);
  // On-surface-variant text (the themes have none of their own, so
  // on-surface) on the highest surface container: the theme's sheet gives
  // both colours, so the badge follows a change of theme and reads on a
  // selected card as on any other.
  get_style_context()->add_class("pdv-type-badge");
  std::ostringstream weight;
  weight << "label { font-weight: " << badgeWeight(textStyle, 500) << "; }";
  setWidgetStyle(label_, weight.str());
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  // An event box ignores CSS padding: the spacing goes around the icon and
  // the label together.
  row_.set_margin_start(5);
  row_.set_margin_end(5);
  row_.set_margin_top(2);
  row_.set_margin_bottom(2);
  row_.pack_start(icon_, false, false);
  row_.pack_start(label_, false, false);
  add(row_);
}

}  // namespace pdv
