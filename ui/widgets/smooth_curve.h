#pragma once

#include <cairo.h>

#include <span>

namespace pdv {

struct CurvePoint {
  double x;
  double y;
};

// Appends one closed smooth curve through `points` to the current path: a
// cubic segment between each pair, its handles taken from the neighbours
// (Catmull-Rom tangents), so the curve passes through every point.
void appendSmoothClosedCurve(cairo_t* cr, std::span<const CurvePoint> points);

}  // namespace pdv
