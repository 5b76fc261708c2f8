/*
 * Builds the figure once as a list of coloured cairo paths in design-grid units, then scales and
 * fills that list for each avatar drawn. The helpers trace a path on one shared scratch context
 * and hand back a copy; build() stacks the copies from back to front. Drawing needs no state of
 * the avatar itself, only the target context and the box size.
 */
#include "ui/vexi/vexi_avatar.h"

#include <array>
#include <cmath>

#include "ui/widgets/smooth_curve.h"

namespace pdv {

namespace {

constexpr Argb kOutline = 0xFF0B1F27;
constexpr Argb kBlue = 0xFF05A9E6;
constexpr Argb kCore = 0xFF17D1F5;
constexpr Argb kHighlight = 0xFFE3FBFF;
// The vertical axis of symmetry: an x of 4.75 on the left maps to 2 * 13.75 - 4.75 = 22.75 on the
// right.
constexpr double kMirrorX = 13.75;

// The one-pixel surface is never painted on; the context exists only to record paths. It is shared
// and its path is cleared on each call, so a helper must copy its path before scratch() is called
// again.
cairo_t* scratch() {
  static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  static cairo_t* cr = cairo_create(surface);
  cairo_new_path(cr);
  return cr;
}

cairo_path_t* circle(double cx, double cy, double diameter) {
  cairo_t* cr = scratch();
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, diameter / 2, 0, 2 * M_PI);
  cairo_close_path(cr);
  // The copy belongs to the caller. Here it ends up in the list that shapes() keeps, so it is not
  // destroyed.
  return cairo_copy_path(cr);
}

// Four cubic quarter arcs (the usual 0.5523 handle length).
cairo_path_t* ellipse(double cx, double cy, double width, double height) {
  // Moving each control point this fraction of the radius along the tangent makes a cubic curve
  // follow a quarter arc closely.
  constexpr double k = 0.5522847498;
  const double rx = width / 2;
  const double ry = height / 2;
  cairo_t* cr = scratch();
  cairo_move_to(cr, cx + rx, cy);
  cairo_curve_to(cr, cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
  cairo_curve_to(cr, cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
  cairo_curve_to(cr, cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
  cairo_curve_to(cr, cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
  cairo_close_path(cr);
  return cairo_copy_path(cr);
}

// A curled mark across a limb's light core: a crescent walked as one closed
// smooth curve through 13 points (outer arc out, inner arc back).
cairo_path_t* curl(double cx, double cy, double coreDiameter, bool mirrored) {
  const double r = coreDiameter / 2;
  std::array<CurvePoint, 13> points{};
  // The outer arc takes 7 points from 200 to 350 degrees in steps of 25. With y growing downwards,
  // these angles run over the top of the circle.
  for (int i = 0; i < 7; ++i) {
    const double a = (200.0 + i * 25.0) * M_PI / 180.0;
    points[i] = {cx + 0.78 * r * std::cos(a), cy + 0.78 * r * std::sin(a) + 0.15 * r};
  }
  // The inner arc returns with 6 points from 335 down to 205 degrees. Its smaller radius and
  // larger downward shift leave the crescent thick in the middle; going back in the opposite
  // direction keeps the closed outline from crossing over itself.
  for (int i = 0; i < 6; ++i) {
    const double a = (340.0 - 5.0 - i * 26.0) * M_PI / 180.0;
    points[7 + i] = {cx + 0.42 * r * std::cos(a), cy + 0.42 * r * std::sin(a) + 0.3 * r};
  }
  if (mirrored) {
    for (auto& p : points) {
      p.x = 2 * cx - p.x;
    }
  }
  cairo_t* cr = scratch();
  appendSmoothClosedCurve(cr, points);
  return cairo_copy_path(cr);
}

// Diameters run from the outermost disc to the innermost, because each disc covers the middle of
// the one before and leaves a ring visible. The curl and the dot must follow the core or it would
// hide them.
void addLimb(std::vector<VexiAvatar::Shape>& out, double cx, double cy,
             const std::array<double, 3>& diameters, CurvePoint dot, bool mirrored) {
  out.push_back({kOutline, circle(cx, cy, diameters[0])});
  out.push_back({kBlue, circle(cx, cy, diameters[1])});
  out.push_back({kCore, circle(cx, cy, diameters[2])});
  out.push_back({kOutline, curl(cx, cy, diameters[2], mirrored)});
  out.push_back({kOutline, circle(dot.x, dot.y, 2.1)});
}

std::vector<VexiAvatar::Shape> build() {
  std::vector<VexiAvatar::Shape> shapes;
  // 5 shapes for the body, 4 limbs of 5 shapes each and 2 closing ellipses make 27.
  shapes.reserve(27);
  shapes.push_back({kOutline, circle(13.75, 10.5, 21)});
  shapes.push_back({kBlue, circle(13.75, 10.5, 17.5)});
  shapes.push_back({kCore, circle(14.75, 9.5, 14.6)});
  shapes.push_back({kHighlight, ellipse(18.75, 5.1, 3.6, 2.4)});
  shapes.push_back({kHighlight, circle(21.05, 7.5, 1.5)});
  const auto mirror = [](double x) { return 2 * kMirrorX - x; };
  addLimb(shapes, 4.75, 18, {9.5, 6.5, 4.7}, {5.6, 16.9}, false);
  addLimb(shapes, mirror(4.75), 18, {9.5, 6.5, 4.7}, {mirror(5.6), 16.9}, true);
  addLimb(shapes, 10, 22, {10, 7, 5.2}, {10.9, 20.8}, false);
  addLimb(shapes, mirror(10), 22, {10, 7, 5.2}, {mirror(10.9), 20.8}, true);
  // These come last so that no other shape covers them; 10.65 and 16.85 both lie 3.1 from the
  // mirror axis.
  shapes.push_back({kOutline, ellipse(10.65, 10.9, 2.9, 5.1)});
  shapes.push_back({kOutline, ellipse(16.85, 10.9, 2.9, 5.1)});
  return shapes;
}

}  // namespace

const std::vector<VexiAvatar::Shape>& VexiAvatar::shapes() {
  // Kept for the life of the process: every avatar paints from these.
  static const std::vector<Shape> all = build();
  return all;
}

VexiAvatar::VexiAvatar(double size) {
  const int side = static_cast<int>(std::lround(size));
  set_size_request(side, side);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  // Decoration only: screen readers skip it.
  if (auto accessible = get_accessible()) {
    atk_object_set_role(accessible->gobj(), ATK_ROLE_REDUNDANT_OBJECT);
  }
}

void VexiAvatar::paint(cairo_t* cr, double width, double height) {
  // The width alone sets the scale: a 56 by 60 box gives s = 2, a figure 54 high and an offset of
  // 3 above it.
  const double s = width / kDesignWidth;
  cairo_save(cr);
  cairo_translate(cr, 0, (height - kDesignHeight * s) / 2);
  cairo_scale(cr, s, s);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  for (const Shape& shape : shapes()) {
    // The current path is not part of what cairo_save keeps, so anything the caller left in it is
    // dropped before the shape is added.
    cairo_new_path(cr);
    cairo_append_path(cr, shape.path);
    // The colour is packed as alpha, red, green, blue from the top byte down: 0xFF05A9E6 is opaque
    // with red 5, green 169 and blue 230.
    cairo_set_source_rgba(cr, ((shape.color >> 16) & 0xFF) / 255.0,
                          ((shape.color >> 8) & 0xFF) / 255.0, (shape.color & 0xFF) / 255.0,
                          ((shape.color >> 24) & 0xFF) / 255.0);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

bool VexiAvatar::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  paint(cr->cobj(), get_allocated_width(), get_allocated_height());
  return true;
}

}  // namespace pdv
