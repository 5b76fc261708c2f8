#include "ui/widgets/sideways_wheel.h"

#include <algorithm>
#include <cmath>

namespace pdv {

void letWheelScrollSideways(Gtk::ScrolledWindow& strip) {
  strip.add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
  Gtk::ScrolledWindow* target = &strip;
  strip.signal_scroll_event().connect(
      [target](GdkEventScroll* event) {
        double steps = 0;
        double dx = 0;
        double dy = 0;
        GdkScrollDirection direction = GDK_SCROLL_SMOOTH;
        auto* any = reinterpret_cast<GdkEvent*>(event);
        if (gdk_event_get_scroll_deltas(any, &dx, &dy)) {
          if (dx != 0 || dy == 0) {
            return false;
          }
          steps = dy;
        } else if (gdk_event_get_scroll_direction(any, &direction)) {
          if (direction == GDK_SCROLL_UP) {
            steps = -1;
          } else if (direction == GDK_SCROLL_DOWN) {
            steps = 1;
          } else {
            return false;
          }
        } else {
          return false;
        }
        Glib::RefPtr<Gtk::Adjustment> along = target->get_hadjustment();
        const double last = along->get_upper() - along->get_page_size();
        if (last <= along->get_lower()) {
          return false;
        }
        // GTK's own wheel step for a scrolled area of this size.
        const double step = std::pow(along->get_page_size(), 2.0 / 3.0);
        along->set_value(std::clamp(along->get_value() + steps * step, along->get_lower(), last));
        return true;
      },
      false);
}

}  // namespace pdv
