/*
 * Shows a coloured pill with the reason an order is held, or nothing when HoldTagContent gives
 * none. refresh() recomputes the content from the order, the time and the settings, and runs on a
 * settings change, a new order and each tick of clock_. updateClock() alone starts the timer, and
 * only for a mapped widget.
 */
#include "pdv/widgets/kit/auto_accept_hold_tag.h"

#include "core/providers/time_providers.h"
#include "pdv/settings/settings_notifier.h"
#include "ui/app/ui_providers.h"
#include "ui/widgets/status_badge.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

AutoAcceptHoldTag::AutoAcceptHoldTag(ProviderContainer& container, OrderModel order, bool flexible)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      container_(container),
      order_(std::move(order)),
      watches_(container, [this] { refresh(); }) {
  icon_.set_pixel_size(14);
  text_.get_style_context()->add_class("label-small");
  text_.set_ellipsize(Pango::ELLIPSIZE_END);
  text_.set_single_line_mode(true);
  text_.set_xalign(0);
  row_.set_margin_start(8);
  row_.set_margin_end(8);
  row_.set_margin_top(4);
  row_.set_margin_bottom(4);
  row_.pack_start(icon_, false, false);
  row_.pack_start(text_, flexible, flexible);
  pill_.add(row_);
  pack_start(pill_, flexible, flexible);
  // Keeps a parent's show_all() from revealing an empty pill; only refresh() decides whether it
  // shows.
  pill_.set_no_show_all(true);
  row_.show_all();
  // Counting down only matters while the tag is on screen.
  signal_map().connect([this] { updateClock(); });
  // Mapping again starts a new timer through updateClock().
  signal_unmap().connect([this] { clock_.cancel(); });
  refresh();
}

AutoAcceptHoldTag::~AutoAcceptHoldTag() {
  clock_.cancel();
}

void AutoAcceptHoldTag::setOrder(OrderModel order) {
  order_ = std::move(order);
  refresh();
  // The new order may need the clock when the old one did not, or the reverse, and refresh()
  // leaves the timer alone.
  updateClock();
}

void AutoAcceptHoldTag::refresh() {
  const auto settings = watches_.watch(currentSettingsProvider);
  const UtcTime now =
      std::chrono::floor<std::chrono::microseconds>(container_.read(clockProvider)->nowUtc());
  content_ = HoldTagContent::of(order_, now, settings);
  if (!content_) {
    pill_.hide();
    return;
  }
  icon_.set_from_icon_name(content_->iconName, Gtk::ICON_SIZE_BUTTON);
  icon_.set_pixel_size(14);
  text_.set_text(content_->text);
  stylePill(pill_, text_, argbToCss(content_->color), argbToCss(content_->color, 10), 8, 4, 700);
  text_.property_margin() = 0;
  setWidgetStyle(icon_, "image { color: " + argbToCss(content_->color) + "; }");
  pill_.show();
}

void AutoAcceptHoldTag::updateClock() {
  if (!HoldTagContent::needsClock(order_)) {
    clock_.cancel();
    return;
  }
  // A running timer is kept, so repeated calls neither stack timers nor restart the 30-second
  // period.
  if (clock_.active() || !get_mapped()) {
    return;
  }
  Scheduler* scheduler = container_.read(uiSchedulerProvider);
  clock_ = scheduler->every(kRedrawPeriod, [this] {
    refresh();
    // Checked after each redraw so that the timer ends itself once the order has nothing left to
    // count.
    if (!HoldTagContent::needsClock(order_)) {
      clock_.cancel();
    }
  });
}

}  // namespace pdv
