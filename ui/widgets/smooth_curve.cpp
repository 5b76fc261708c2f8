#include "ui/widgets/smooth_curve.h"

namespace pdv {

void appendSmoothClosedCurve(cairo_t* cr, std::span<const CurvePoint> points) {
  const std::size_t n = points.size();
  if (n < 3) {
    return;
  }
  cairo_move_to(cr, points[0].x, points[0].y);
  for (std::size_t i = 0; i < n; ++i) {
    const CurvePoint& p0 = points[(i + n - 1) % n];
    const CurvePoint& p1 = points[i];
    const CurvePoint& p2 = points[(i + 1) % n];
    const CurvePoint& p3 = points[(i + 2) % n];
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                   p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
  }
  cairo_close_path(cr);
}

}  // namespace pdv
