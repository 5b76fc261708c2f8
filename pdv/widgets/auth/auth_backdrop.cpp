#include "pdv/widgets/auth/auth_backdrop.h"

#include <algorithm>
#include <cmath>

#include "ui/theme/theme_controller.h"

namespace pdv {

namespace {

void setSource(const Cairo::RefPtr<Cairo::RadialGradient>& gradient, double offset, Argb colour,
               double opacity) {
  gradient->add_color_stop_rgba(offset, ((colour >> 16) & 0xFF) / 255.0,
                                ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0, opacity);
}

}  // namespace

AuthBackdrop::AuthBackdrop(ProviderContainer& container, bool confirmPendingOnClose)
    : container_(container), controls_(container, confirmPendingOnClose) {
  get_style_context()->add_class("pdv-auth-backdrop");
  backdrop_.signal_draw().connect(sigc::mem_fun(*this, &AuthBackdrop::drawBackdrop));
  add(backdrop_);

  titleBar_.set_size_request(-1, kTitleBarHeight);
  titleBar_.set_valign(Gtk::ALIGN_START);
  titleBar_.set_visible_window(false);
  titleBar_.add_events(Gdk::BUTTON_PRESS_MASK);
  titleBar_.signal_button_press_event().connect(sigc::mem_fun(*this, &AuthBackdrop::onTitlePress));
  titleRow_.set_margin_start(12);
  titleRow_.set_margin_end(8);
  titleRow_.pack_start(titleStart_, false, false);
  controls_.set_valign(Gtk::ALIGN_CENTER);
  titleEnd_.set_valign(Gtk::ALIGN_CENTER);
  titleRow_.pack_end(controls_, false, false);
  titleRow_.pack_end(titleEnd_, false, false);
  titleBar_.add(titleRow_);
  add_overlay(titleBar_);
}

void AuthBackdrop::setContent(Gtk::Widget& content) {
  content.set_margin_top(std::max(content.get_margin_top(), kTitleBarHeight));
  add_overlay(content);
  // The title bar stays above the content.
  reorder_overlay(titleBar_, -1);
  set_overlay_pass_through(content, false);
}

bool AuthBackdrop::drawBackdrop(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = backdrop_.get_allocated_width();
  const double height = backdrop_.get_allocated_height();
  const bool dark = brightnessOf(container_.read(themeModeProvider)) == Brightness::dark;
  // Centred at (0, 1.4) in alignment units (below the bottom edge), radius
  // 1.2 shorter sides: the glow rises from under the page.
  const double cx = width / 2;
  const double cy = height / 2 + 1.4 * height / 2;
  const double radius = 1.2 * std::min(width, height);
  auto gradient = Cairo::RadialGradient::create(cx, cy, 0, cx, cy, radius);
  if (dark) {
    setSource(gradient, 0, 0xFF7C3AED, 0.15);
    setSource(gradient, 1, 0xFF0A0A0F, 1);
    cr->set_source_rgb(0x0A / 255.0, 0x0A / 255.0, 0x0F / 255.0);
  } else {
    setSource(gradient, 0, 0xFFA78BFA, 0.08);
    setSource(gradient, 1, 0xFFF8FAFC, 1);
    cr->set_source_rgb(0xF8 / 255.0, 0xFA / 255.0, 0xFC / 255.0);
  }
  cr->paint();
  cr->set_source(gradient);
  cr->paint();
  return true;
}

bool AuthBackdrop::onTitlePress(GdkEventButton* event) {
  if (event->button != 1 || event->type != GDK_BUTTON_PRESS) {
    return false;
  }
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    window->begin_move_drag(static_cast<int>(event->button), static_cast<int>(event->x_root),
                            static_cast<int>(event->y_root), event->time);
  }
  return true;
}

}  // namespace pdv
