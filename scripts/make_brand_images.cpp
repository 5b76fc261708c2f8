// Draws the brand images delivered in assets/: the logo and the wordmark in
// its dark-theme (light letters) and light-theme (dark letters) versions.
// Build and run from the repository root:
//   g++ scripts/make_brand_images.cpp $(pkg-config --cflags --libs cairo) -o /tmp/brand
//   /tmp/brand assets
#include <cairo.h>

#include <cmath>
#include <string>

#include "cairo_rounded_rect.h"

namespace {

// Adds a drop-shaped path and leaves the fill to the caller. It starts at the tip, 1.25 r above
// the centre, runs down the right side to r below it and mirrors back up the left. With the logo's
// centre height of 174 and r of 88, it spans 64 to 262.
void drop(cairo_t* cr, double cx, double cy, double r) {
  cairo_move_to(cr, cx, cy - 1.25 * r);
  cairo_curve_to(cr, cx + 0.35 * r, cy - 0.8 * r, cx + r, cy - 0.45 * r, cx + r, cy + 0.1 * r);
  cairo_curve_to(cr, cx + r, cy + 0.65 * r, cx + 0.55 * r, cy + r, cx, cy + r);
  cairo_curve_to(cr, cx - 0.55 * r, cy + r, cx - r, cy + 0.65 * r, cx - r, cy + 0.1 * r);
  cairo_curve_to(cr, cx - r, cy - 0.45 * r, cx - 0.35 * r, cy - 0.8 * r, cx, cy - 1.25 * r);
  cairo_close_path(cr);
}

void logo(const std::string& file) {
  const int size = 320;
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  auto* gradient = cairo_pattern_create_linear(0, 0, size, size);
  cairo_pattern_add_color_stop_rgb(gradient, 0, 0xA7 / 255.0, 0x8B / 255.0, 0xFA / 255.0);
  cairo_pattern_add_color_stop_rgb(gradient, 1, 0x7C / 255.0, 0x3A / 255.0, 0xED / 255.0);
  // The inset of 16 leaves a transparent margin around a tile 288 pixels wide.
  roundedRect(cr, 16, 16, size - 32, size - 32, 72);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this releases only the local one.
  cairo_pattern_destroy(gradient);
  cairo_set_source_rgb(cr, 1, 1, 1);
  drop(cr, size / 2.0, size / 2.0 + 14, 88);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0x7C / 255.0, 0x3A / 255.0, 0xED / 255.0);
  cairo_arc(cr, size / 2.0 - 32, size / 2.0 + 10, 16, 0, 2 * M_PI);
  // This arc joins the first by a straight line at the dots' shared height. Closing the path
  // returns along that line, so it adds no area to the fill.
  cairo_arc(cr, size / 2.0 + 32, size / 2.0 + 10, 16, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_surface_write_to_png(surface, file.c_str());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// Measures both words first, each at its own size, so that the pair can be centred as one. The
// given colour applies to the first word; the second is violet in both versions.
void wordmark(const std::string& file, double r, double g, double b) {
  const int width = 400;
  const int height = 88;
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Inter", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 72);
  cairo_text_extents_t corvel;
  cairo_text_extents(cr, "corvel", &corvel);
  cairo_set_font_size(cr, 40);
  cairo_text_extents_t pdv;
  cairo_text_extents(cr, "PDV", &pdv);
  const double gap = 14;
  // If the advances were 230 and 86, the text would take 330 of the 400 pixels and start at 35.
  const double x = (width - (corvel.x_advance + gap + pdv.x_advance)) / 2;
  // The font size is state of the context, left at 40 by the measuring, so it is set again before
  // each word. Both words stand on the same baseline, 66.
  cairo_set_font_size(cr, 72);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_move_to(cr, x, 66);
  cairo_show_text(cr, "corvel");
  cairo_set_font_size(cr, 40);
  cairo_set_source_rgb(cr, 0x8B / 255.0, 0x5C / 255.0, 0xF6 / 255.0);
  cairo_move_to(cr, x + corvel.x_advance + gap, 66);
  cairo_show_text(cr, "PDV");
  cairo_surface_write_to_png(surface, file.c_str());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "assets";
  logo(dir + "/logo.png");
  wordmark(dir + "/logo_text.png", 0xFA / 255.0, 0xFA / 255.0, 0xFA / 255.0);
  wordmark(dir + "/logo_text_light.png", 0x17 / 255.0, 0x17 / 255.0, 0x1F / 255.0);
  return 0;
}
