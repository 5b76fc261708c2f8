/*
 * Strokes a dashed rounded rectangle with Cairo and offers the same geometry as plain numbers,
 * outline length and dash lengths, without drawing. The widget holds one painter and hands it the
 * allocated size at each draw.
 */
#include "ui/widgets/dashed_rounded_border_painter.h"

#include <algorithm>
#include <cmath>

namespace pdv {

namespace {

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius over half the shorter side would make the corners overlap: for 10 by 4, a radius of 5
  // becomes 2.
  r = std::clamp(r, 0.0, std::min(w, h) / 2);
  cairo_new_path(cr);
  cairo_move_to(cr, x + r, y);
  cairo_line_to(cr, x + w - r, y);
  // Cairo's angles run clockwise on screen because y grows downwards, so -90 to 0 degrees is the
  // top right corner.
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_line_to(cr, x + w, y + h - r);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_line_to(cr, x + r, y + h);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_line_to(cr, x, y + r);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace

std::vector<double> DashedRoundedBorderPainter::dashesAlong(double length) {
  std::vector<double> dashes;
  for (double at = 0; at < length; at += kDash + kGap) {
    // A length of 10 gives dashes of 4 and 3: the second starts at 7 and is cut.
    dashes.push_back(std::min(kDash, length - at));
  }
  return dashes;
}

double DashedRoundedBorderPainter::outlineLength(double width, double height) const {
  const double w = width - kStroke;
  const double h = height - kStroke;
  const double r = std::clamp(radius_, 0.0, std::min(w, h) / 2);
  return 2 * (w - 2 * r) + 2 * (h - 2 * r) + 2 * M_PI * r;
}

void DashedRoundedBorderPainter::paint(cairo_t* cr, double width, double height) const {
  cairo_save(cr);
  // Cairo centres a stroke on its path, so without this inset the outer half would fall outside
  // the area.
  roundedRect(cr, kStroke / 2, kStroke / 2, width - kStroke, height - kStroke, radius_);
  const double pattern[] = {kDash, kGap};
  // Cairo walks the dash pattern from the start of the outline and stops at
  // its end, so the last dash is cut there rather than overlapping the first.
  cairo_set_dash(cr, pattern, 2, 0);
  cairo_set_line_width(cr, kStroke);
  cairo_set_source_rgba(cr, ((color_ >> 16) & 0xFF) / 255.0, ((color_ >> 8) & 0xFF) / 255.0,
                        (color_ & 0xFF) / 255.0, ((color_ >> 24) & 0xFF) / 255.0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DashedRoundedBorder::setPainter(DashedRoundedBorderPainter painter) {
  // Compared before the assignment below overwrites the old painter.
  const bool repaint = painter.shouldRepaint(painter_);
  painter_ = painter;
  if (repaint) {
    queue_draw();
  }
}

bool DashedRoundedBorder::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  painter_.paint(cr->cobj(), get_allocated_width(), get_allocated_height());
  return true;
}

}  // namespace pdv
