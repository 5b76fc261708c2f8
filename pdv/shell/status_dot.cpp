/*
 * Draws a coloured dot with Cairo: a filled disc with optional glow and border, or a turning ring
 * while spinning. The setters store the new look and queue a redraw, and on_draw() paints from the
 * stored fields, centred in the allocation. The frame-clock callback held in tick_ is registered
 * just while the ring turns, and moves angle_ on.
 */
#include "pdv/shell/status_dot.h"

#include <cmath>

#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

// The top byte is the colour's own opacity and alpha scales it: 0x80FF0000 with alpha 0.25 paints
// full red at 0.25 * 128 / 255, about 0.13.
void setSource(const Cairo::RefPtr<Cairo::Context>& cr, Argb color, double alpha = 1.0) {
  cr->set_source_rgba(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                      (color & 0xFF) / 255.0, alpha * ((color >> 24) & 0xFF) / 255.0);
}

constexpr int kGlow = 3;

}  // namespace

StatusDot::StatusDot(int diameter, Argb color, bool glow)
    : diameter_(diameter), color_(color), glow_(glow) {
  resize();
}

StatusDot::~StatusDot() {
  removeTickCallback(*this, tick_);
}

void StatusDot::resize() {
  // The glow's margin is reserved even when the glow is off. Diameter 8 with a border of 1.5 asks
  // for 8 + 6 + 3 = 17 pixels a side.
  const int side = diameter_ + 2 * kGlow + static_cast<int>(std::ceil(borderWidth_ * 2));
  set_size_request(side, side);
  queue_draw();
}

void StatusDot::setColor(Argb color) {
  if (color != color_) {
    color_ = color;
    queue_draw();
  }
}

void StatusDot::setDiameter(int diameter) {
  diameter_ = diameter;
  resize();
}

void StatusDot::setBorder(double width, Argb color) {
  borderWidth_ = width;
  borderColor_ = color;
  resize();
}

void StatusDot::setSpinning(bool spinning) {
  if (spinning == spinning_) {
    return;
  }
  spinning_ = spinning;
  // tick_ is 0 while nothing is registered, which keeps it to one callback at a time.
  if (spinning_ && tick_ == 0) {
    tick_ = add_tick_callback(sigc::mem_fun(*this, &StatusDot::onTick));
  } else if (!spinning_ && tick_ != 0) {
    remove_tick_callback(tick_);
    tick_ = 0;
  }
  queue_draw();
}

bool StatusDot::onTick(const Glib::RefPtr<Gdk::FrameClock>& clock) {
  // One turn a second, from the frame clock so a hidden dot costs nothing.
  const double seconds = static_cast<double>(clock->get_frame_time()) / 1e6;
  angle_ = std::fmod(seconds, 1.0) * 2 * M_PI;
  queue_draw();
  return true;
}

bool StatusDot::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double cx = get_allocated_width() / 2.0;
  const double cy = get_allocated_height() / 2.0;
  const double r = diameter_ / 2.0;
  if (spinning_) {
    cr->set_line_width(std::max(1.5, diameter_ / 6.0));
    setSource(cr, color_, 0.25);
    cr->arc(cx, cy, r - 1, 0, 2 * M_PI);
    cr->stroke();
    setSource(cr, color_);
    // The arc spans 1.4 pi, or 252 degrees; the pale full circle shows through the remaining 108.
    cr->arc(cx, cy, r - 1, angle_, angle_ + M_PI * 1.4);
    cr->stroke();
    return true;
  }
  if (glow_) {
    auto glow = Cairo::RadialGradient::create(cx, cy, r * 0.6, cx, cy, r + kGlow);
    const double red = ((color_ >> 16) & 0xFF) / 255.0;
    const double green = ((color_ >> 8) & 0xFF) / 255.0;
    const double blue = (color_ & 0xFF) / 255.0;
    glow->add_color_stop_rgba(0, red, green, blue, 0.45);
    glow->add_color_stop_rgba(1, red, green, blue, 0);
    cr->set_source(glow);
    cr->arc(cx, cy, r + kGlow, 0, 2 * M_PI);
    cr->fill();
  }
  // A larger disc painted first; the dot covers its middle, leaving a rim borderWidth_ wide.
  if (borderWidth_ > 0) {
    setSource(cr, borderColor_);
    cr->arc(cx, cy, r + borderWidth_, 0, 2 * M_PI);
    cr->fill();
  }
  setSource(cr, color_);
  cr->arc(cx, cy, r, 0, 2 * M_PI);
  cr->fill();
  return true;
}

}  // namespace pdv
