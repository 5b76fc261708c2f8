#include "pdv/shell/drawer_slide.h"

#include <algorithm>
#include <cmath>

#include "ui/motion/reduced_motion.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

DrawerSlide::DrawerSlide(std::chrono::milliseconds duration, std::shared_ptr<const Clock> clock)
    : duration_(duration), clock_(std::move(clock)) {
  set_name("platform-drawer");
  set_has_window(false);
}

// GTK drops the tick callback when the widget is destroyed, and the slot
// follows this object's lifetime.
DrawerSlide::~DrawerSlide() = default;

double DrawerSlide::shownAt(double progress, bool closing) {
  const double t = std::clamp(progress, 0.0, 1.0);
  // Ease-out cubic while opening; closing runs it from its end to its start.
  const double x = closing ? 1.0 - t : t;
  return 1.0 - std::pow(1.0 - x, 3);
}

void DrawerSlide::slideIn() {
  closing_ = false;
  hidden_ = nullptr;
  // Where the opening curve already shows this much of the panel.
  fromProgress_ = 1.0 - std::cbrt(1.0 - shown_);
  start();
}

void DrawerSlide::slideOut(std::function<void()> hidden) {
  closing_ = true;
  hidden_ = std::move(hidden);
  // Backwards along the same curve: 1 - t^3 shows `shown_` at t.
  fromProgress_ = std::cbrt(1.0 - shown_);
  start();
}

std::optional<gint64> DrawerSlide::clockMicroseconds() const {
  if (!clock_) {
    return std::nullopt;
  }
  return std::chrono::duration_cast<std::chrono::microseconds>(
             clock_->monotonic().time_since_epoch())
      .count();
}

void DrawerSlide::start() {
  // A frame clock's move starts at its first frame, so a late first frame
  // skips nothing; a given clock's at once.
  startUs_ = clockMicroseconds();
  pending_ = false;
  if (animationsDisabled()) {
    arrive();
    return;
  }
  if (!get_mapped()) {
    if (closing_) {
      arrive();  // nothing on screen to move
    } else {
      pending_ = true;  // opened before it is shown: the slide starts then
    }
    return;
  }
  if (tickId_ == 0) {
    tickId_ = add_tick_callback(sigc::mem_fun(*this, &DrawerSlide::onTick));
  }
}

void DrawerSlide::on_map() {
  Gtk::Bin::on_map();
  if (pending_) {
    start();
  }
}

bool DrawerSlide::onTick(const Glib::RefPtr<Gdk::FrameClock>& frameClock) {
  const gint64 now = clockMicroseconds().value_or(frameClock->get_frame_time());
  if (!startUs_) {
    startUs_ = now;
  }
  const double total = std::chrono::duration<double, std::micro>(duration_).count();
  const double progress = fromProgress_ + (now - *startUs_) / total;
  if (progress >= 1.0) {
    tickId_ = 0;
    arrive();
    return false;
  }
  moveTo(shownAt(progress, closing_));
  return true;
}

void DrawerSlide::arrive() {
  if (tickId_ != 0) {
    remove_tick_callback(tickId_);
    tickId_ = 0;
  }
  pending_ = false;
  moveTo(closing_ ? 0.0 : 1.0);
  if (closing_ && hidden_) {
    auto hidden = std::move(hidden_);
    hidden_ = nullptr;
    hidden();  // may destroy this drawer
  }
}

void DrawerSlide::moveTo(double shown) {
  shown_ = shown;
  // The backdrop is the barrier of the side panel this slide stands in.
  if (OverlayHost* host = OverlayHost::of(*this)) {
    if (Gtk::Widget* backdrop = host->barrierOf(*this)) {
      backdrop->set_opacity(shown);
    }
  }
  queue_allocate();
}

void DrawerSlide::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  Gtk::Widget* child = get_child();
  if (child == nullptr || !child->get_visible()) {
    return;
  }
  // The panel keeps its width and moves right; what passes the window's
  // edge is not drawn.
  Gtk::Allocation moved = allocation;
  moved.set_x(allocation.get_x() +
              static_cast<int>(std::lround((1.0 - shown_) * allocation.get_width())));
  child->size_allocate(moved);
}

Gtk::SizeRequestMode DrawerSlide::get_request_mode_vfunc() const {
  const Gtk::Widget* child = get_child();
  return child != nullptr ? child->get_request_mode() : Gtk::SIZE_REQUEST_CONSTANT_SIZE;
}

void DrawerSlide::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  if (const Gtk::Widget* child = get_child(); child != nullptr && child->get_visible()) {
    child->get_preferred_width(minimum, natural);
  }
}

void DrawerSlide::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  if (const Gtk::Widget* child = get_child(); child != nullptr && child->get_visible()) {
    child->get_preferred_height(minimum, natural);
  }
}

void DrawerSlide::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                       int& natural) const {
  minimum = natural = 0;
  if (const Gtk::Widget* child = get_child(); child != nullptr && child->get_visible()) {
    child->get_preferred_height_for_width(width, minimum, natural);
  }
}

void DrawerSlide::get_preferred_width_for_height_vfunc(int height, int& minimum,
                                                       int& natural) const {
  minimum = natural = 0;
  if (const Gtk::Widget* child = get_child(); child != nullptr && child->get_visible()) {
    child->get_preferred_width_for_height(height, minimum, natural);
  }
}

}  // namespace pdv
