#include "pdv/widgets/kit/order_status_badge.h"

#include "core/theme/app_typography.h"
#include "core/theme/domain_colors.h"
#include "ui/widgets/status_badge.h"

namespace pdv {

int badgeWeight(const std::string& textStyle, int fallback) {
  // A style of the type scale brings its own weight; a caller's class that
  // is not on the scale leaves the badge its default.
  for (const auto& style : AppTypography::scale) {
    if (style.name == textStyle) {
      return style.weight;
    }
  }
  return fallback;
}

OrderStatusBadge::OrderStatusBadge(OrderStatusValue status, Brightness brightness,
                                   std::string textStyle, std::optional<int> minHeight)
    : label_(std::string(status.stageLabel())) {
  const Argb color = DomainColors::getStatusColor(status);
  label_.get_style_context()->add_class(textStyle);
  stylePill(*this, label_, argbToCss(color),
            argbToCss(color, brightness == Brightness::dark ? 25 : 12), 6, 2,
            badgeWeight(textStyle, 700));
  if (minHeight) {
    set_size_request(-1, *minHeight);
  }
  add(label_);
}

NewItemBadge::NewItemBadge() : label_("novo") {
  label_.get_style_context()->add_class("label-small");
  stylePill(*this, label_, argbToCss(AppPalette::information),
            argbToCss(AppPalette::information, 10), 8, 2, 700);
  set_margin_start(8);
  add(label_);
}

}  // namespace pdv
