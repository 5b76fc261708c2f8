/*
 * Draws the scooter as plain strokes on a grid of 24 units, with one static painter behind both
 * the widget's draw handler and direct callers.
 */
#include "pdv/widgets/kit/two_wheeler_icon.h"

#include <cmath>

namespace pdv {

TwoWheelerIcon::TwoWheelerIcon(Argb colour) : colour_(colour) {
  set_size_request(24, 24);
}

bool TwoWheelerIcon::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  paint(cr, colour_);
  return true;
}

void TwoWheelerIcon::paint(const Cairo::RefPtr<Cairo::Context>& cr, Argb colour) {
  // The top byte is ignored, so the colour is drawn opaque: 0xFF8B5CF6 gives a red of 0x8B / 255,
  // about 0.55.
  cr->set_source_rgb(((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                     (colour & 0xFF) / 255.0);
  cr->set_line_width(2);
  cr->arc(6, 17, 3.5, 0, 2 * M_PI);
  // Stroking clears the path; without it cairo would join this wheel to the next with a line.
  cr->stroke();
  cr->arc(18, 17, 3.5, 0, 2 * M_PI);
  cr->stroke();
  cr->move_to(6, 17);
  cr->line_to(15, 17);
  cr->line_to(17, 6);
  cr->line_to(20, 6);
  cr->stroke();
  cr->move_to(3, 12);
  cr->line_to(10, 12);
  cr->stroke();
}

}  // namespace pdv
