#include "pdv/widgets/kit/order_type_badge.h"

#include "pdv/display/order_badge_texts.h"
#include "pdv/widgets/kit/order_status_badge.h"
#include "ui/widgets/status_badge.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

OrderTypeBadge::OrderTypeBadge(OrderType type, std::optional<std::string> label,
                               std::string textStyle, int iconSize)
    : label_(label.value_or(std::string(orderTypeLabel(type)))) {
  icon_.set_from_icon_name(std::string(orderTypeIconName(type)), Gtk::ICON_SIZE_BUTTON);
  icon_.set_pixel_size(iconSize);
  label_.get_style_context()->add_class(textStyle);
  // On-surface-variant text on the highest surface container of the theme.
  get_style_context()->add_class("pdv-type-badge");
  stylePill(*this, label_, argbToCss(AppPalette::mutedText), argbToCss(AppPalette::mutedText, 15),
            5, 2, badgeWeight(textStyle, 500));
  // The spacing goes around the icon and the label together.
  label_.property_margin() = 0;
  row_.set_margin_start(5);
  row_.set_margin_end(5);
  row_.set_margin_top(2);
  row_.set_margin_bottom(2);
  setWidgetStyle(icon_, "image { color: " + argbToCss(AppPalette::mutedText) + "; }");
  row_.pack_start(icon_, false, false);
  row_.pack_start(label_, false, false);
  add(row_);
}

}  // namespace pdv
