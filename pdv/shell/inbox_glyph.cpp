#include "pdv/shell/inbox_glyph.h"

#include <cmath>

namespace pdv {

InboxGlyph::InboxGlyph(int size) : size_(size) {
  set_size_request(size_, size_);
  set_name("inbox-glyph");
}

void InboxGlyph::setColor(std::optional<Argb> color) {
  if (color != color_) {
    color_ = color;
    queue_draw();
  }
}

bool InboxGlyph::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double side = std::min(get_allocated_width(), get_allocated_height());
  cr->translate((get_allocated_width() - side) / 2, (get_allocated_height() - side) / 2);
  cr->scale(side / 24.0, side / 24.0);
  if (color_) {
    cr->set_source_rgba(((*color_ >> 16) & 0xFF) / 255.0, ((*color_ >> 8) & 0xFF) / 255.0,
                        (*color_ & 0xFF) / 255.0, 1.0);
  } else {
    const Gdk::RGBA rgba = get_style_context()->get_color(get_state_flags());
    cr->set_source_rgba(rgba.get_red(), rgba.get_green(), rgba.get_blue(), rgba.get_alpha());
  }
  // The bubble: an outer ring with its tail, filled even-odd against the
  // inner edge so only the ring shows.
  cr->set_fill_rule(Cairo::FILL_RULE_EVEN_ODD);
  cr->arc(12, 11.6, 10.2, M_PI * 0.72, M_PI * 0.72 + 2 * M_PI - 0.35);
  cr->line_to(2.0, 22.0);
  cr->close_path();
  cr->arc(12, 11.6, 8.4, 0, 2 * M_PI);
  cr->close_path();
  cr->fill();
  // The handset: two rounded ends joined by a curved grip.
  cr->set_fill_rule(Cairo::FILL_RULE_WINDING);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  cr->set_line_width(2.2);
  cr->move_to(8.6, 8.2);
  cr->curve_to(8.4, 11.8, 11.4, 15.2, 15.6, 15.4);
  cr->stroke();
  cr->arc(9.0, 7.9, 1.35, 0, 2 * M_PI);
  cr->fill();
  cr->arc(15.9, 15.0, 1.35, 0, 2 * M_PI);
  cr->fill();
  return true;
}

}  // namespace pdv
