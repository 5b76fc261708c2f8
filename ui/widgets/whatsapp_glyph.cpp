#include "ui/widgets/whatsapp_glyph.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/widgets/smooth_curve.h"

namespace pdv {

namespace {

// The handset, walked clockwise; drawn as one closed smooth curve through
// these points (a cubic segment between each pair).
constexpr std::array<CurvePoint, 22> kHandset{{
    {7.9, 7.2},   {9.3, 6.9},   {10.2, 7.3},  {10.9, 9.0},  {10.7, 9.7},  {9.9, 10.4},
    {10.1, 11.1}, {11.5, 12.7}, {12.9, 13.9}, {13.6, 14.1}, {14.3, 13.3}, {15.0, 13.2},
    {16.7, 14.0}, {17.0, 14.5}, {16.9, 15.5}, {16.0, 16.5}, {14.6, 16.9}, {12.6, 16.4},
    {10.3, 14.9}, {8.3, 12.8},  {7.1, 10.6},  {6.9, 8.6},
}};

constexpr CurvePoint kCentre{12.0, 11.9};
constexpr double kOuterRadius = 11.4;
constexpr double kInnerRadius = 9.5;
constexpr CurvePoint kOuterTail{0.5, 23.5};
constexpr CurvePoint kInnerTail{2.9, 21.1};

double radians(double degrees) {
  return degrees * M_PI / 180.0;
}

void handset(cairo_t* cr) {
  appendSmoothClosedCurve(cr, kHandset);
}

// Clockwise on screen: from the bottom centre round to the tail's inner
// corner and back.
void innerEdge(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, kCentre.x, kCentre.y, kInnerRadius, radians(90), radians(118));
  cairo_line_to(cr, kInnerTail.x, kInnerTail.y);
  cairo_arc(cr, kCentre.x, kCentre.y, kInnerRadius, radians(152), radians(450));
  cairo_close_path(cr);
}

// Counter-clockwise on screen, so the ring between both edges stays filled.
void outerEdge(cairo_t* cr) {
  cairo_move_to(cr, kOuterTail.x, kOuterTail.y);
  // From the tail's lower corner the long way round to its upper corner.
  cairo_arc_negative(cr, kCentre.x, kCentre.y, kOuterRadius, radians(120.1), radians(149.6));
  cairo_line_to(cr, kOuterTail.x, kOuterTail.y);
  cairo_close_path(cr);
}

cairo_path_t* buildContour() {
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  handset(cr);
  innerEdge(cr);
  outerEdge(cr);
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  return path;
}

}  // namespace

const cairo_path_t& WhatsAppGlyph::contour() {
  // Lives for the process: every glyph shares it.
  static cairo_path_t* const path = buildContour();
  return *path;
}

WhatsAppGlyph::WhatsAppGlyph(int size, Argb color) : color_(color) {
  set_size_request(size, size);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
}

void WhatsAppGlyph::setColor(Argb color) {
  if (color != color_) {
    color_ = color;
    queue_draw();
  }
}

bool WhatsAppGlyph::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  cairo_t* cr = context->cobj();
  const int side = std::min(get_allocated_width(), get_allocated_height());
  const double scale = side / 24.0;
  cairo_save(cr);
  cairo_translate(cr, (get_allocated_width() - side) / 2.0, (get_allocated_height() - side) / 2.0);
  cairo_scale(cr, scale, scale);
  cairo_new_path(cr);
  cairo_append_path(cr, &contour());
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_source_rgba(cr, ((color_ >> 16) & 0xFF) / 255.0, ((color_ >> 8) & 0xFF) / 255.0,
                        (color_ & 0xFF) / 255.0, ((color_ >> 24) & 0xFF) / 255.0);
  cairo_fill(cr);
  cairo_restore(cr);
  return true;
}

}  // namespace pdv
