/*
 * Slides a round thumb between offsets on the widget's frame clock, with moveTo setting the goal
 * and onTick advancing the drawn offset until it arrives.
 */
#include "ui/widgets/primary_segmented_button.h"

#include <algorithm>
#include <cmath>

#include "ui/motion/animation_driver.h"

namespace pdv {

namespace {
constexpr gint64 kSlideUs = 200000;
}  // namespace

SegmentThumb::SegmentThumb() {
  set_size_request(64, 32);
}

void SegmentThumb::moveTo(int offset, bool animate) {
  target_ = offset;
  if (!animate || animationsDisabled() || !get_realized()) {
    offset_ = offset;
    if (tick_ != 0) {
      remove_tick_callback(tick_);
      tick_ = 0;
    }
    queue_draw();
    return;
  }
  // A move during a slide starts from the drawn position and reuses the running callback; -1 lets
  // the next frame set the start time.
  from_ = offset_;
  startUs_ = -1;
  if (tick_ == 0) {
    tick_ = add_tick_callback(sigc::mem_fun(*this, &SegmentThumb::onTick));
  }
}

bool SegmentThumb::onTick(const Glib::RefPtr<Gdk::FrameClock>& clock) {
  const gint64 now = clock->get_frame_time();
  if (startUs_ < 0) {
    startUs_ = now;
  }
  const double t = std::min(1.0, static_cast<double>(now - startUs_) / kSlideUs);
  offset_ = from_ + (target_ - from_) * easeOutCubic(t);
  queue_draw();
  if (t >= 1.0) {
    // Returning false removes the callback, so its id is cleared for the next moveTo.
    tick_ = 0;
    return false;
  }
  return true;
}

bool SegmentThumb::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cr->set_source_rgb(0x8B / 255.0, 0x5C / 255.0, 0xF6 / 255.0);
  cr->arc(offset_ + 16, 16, 16, 0, 2 * M_PI);
  cr->fill();
  return true;
}

}  // namespace pdv
