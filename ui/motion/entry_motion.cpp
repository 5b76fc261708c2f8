#include "ui/motion/entry_motion.h"

#include <algorithm>
#include <cmath>

#include "ui/motion/reduced_motion.h"

namespace pdv {

EntryMotion::EntryMotion(Scheduler& scheduler, Gtk::Widget& widget)
    : widget_(widget),
      driver_(scheduler, kDuration),
      baseMarginTop_(widget.get_margin_top()),
      baseMarginBottom_(widget.get_margin_bottom()) {
  driver_.onChanged = [this] { apply(); };
  apply();
}

void EntryMotion::play() {
  if (animationsDisabled()) {
    driver_.setValue(1);
    return;
  }
  driver_.forward(0);
}

void EntryMotion::apply() {
  const double eased = easeOutCubic(driver_.value());
  widget_.set_opacity(eased);
  // The slide moves the box down by margin; the bottom margin takes the
  // same amount back so the layout keeps its height.
  const int height = widget_.get_allocated_height() > 1 ? widget_.get_allocated_height() : 400;
  const int offset = static_cast<int>(std::lround((1 - eased) * 0.08 * height));
  widget_.set_margin_top(baseMarginTop_ + offset);
  widget_.set_margin_bottom(std::max(0, baseMarginBottom_ - offset));
}

}  // namespace pdv
