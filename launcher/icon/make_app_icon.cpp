// Draws the application's icon (a receipt on a violet tile) into a PNG at
// build time, so no binary image lives in the repository.
#include <cairo.h>

#include <cmath>
#include <cstdio>

#include "scripts/cairo_rounded_rect.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_app_icon OUT.png\n");
    return 2;
  }
  constexpr int kSize = 256;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
  cairo_t* cr = cairo_create(surface);

  // Tile: the accent violet, darker towards the bottom right.
  cairo_pattern_t* tile = cairo_pattern_create_linear(0, 0, kSize, kSize);
  cairo_pattern_add_color_stop_rgb(tile, 0, 0x8B / 255.0, 0x5C / 255.0, 0xF6 / 255.0);
  cairo_pattern_add_color_stop_rgb(tile, 1, 0x6D / 255.0, 0x28 / 255.0, 0xD9 / 255.0);
  roundedRect(cr, 8, 8, kSize - 16, kSize - 16, 52);
  cairo_set_source(cr, tile);
  cairo_fill(cr);
  cairo_pattern_destroy(tile);

  // Receipt with a torn (zig-zag) bottom edge.
  const double left = 72;
  const double right = 184;
  const double top = 52;
  const double bottom = 200;
  cairo_move_to(cr, left, top);
  cairo_line_to(cr, right, top);
  cairo_line_to(cr, right, bottom);
  const int teeth = 7;
  const double step = (right - left) / teeth;
  for (int i = 0; i < teeth; ++i) {
    const double x = right - (i + 0.5) * step;
    cairo_line_to(cr, x, bottom - 12);
    cairo_line_to(cr, right - (i + 1) * step, bottom);
  }
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);

  // Lines of the receipt and the total in the secondary cyan.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 9);
  cairo_set_source_rgb(cr, 0xC4 / 255.0, 0xB5 / 255.0, 0xFD / 255.0);
  for (int i = 0; i < 3; ++i) {
    const double y = 86 + i * 26;
    cairo_move_to(cr, left + 20, y);
    cairo_line_to(cr, i == 2 ? left + 64 : right - 20, y);
    cairo_stroke(cr);
  }
  cairo_set_source_rgb(cr, 0x22 / 255.0, 0xD3 / 255.0, 0xEE / 255.0);
  cairo_arc(cr, right - 32, 160, 14, 0, 2 * M_PI);
  cairo_fill(cr);

  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}
