// Draws the marketplace badges delivered in assets/images/sales_channels/:
// a rounded tile in the channel's colour with its short mark. Build and run
// from the repository root:
//   g++ scripts/make_channel_logos.cpp $(pkg-config --cflags --libs cairo) -o /tmp/logos
//   /tmp/logos assets/images/sales_channels
#include <cairo.h>

#include <cmath>
#include <string>

#include "cairo_rounded_rect.h"

namespace {

void logo(const std::string& file, const char* mark, double width, unsigned background,
          unsigned ink) {
  const int w = static_cast<int>(width);
  const int h = 64;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  auto rgb = [cr](unsigned c) {
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                         (c & 0xFF) / 255.0);
  };
  roundedRect(cr, 0, 0, w, h, 14);
  rgb(background);
  cairo_fill(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 40);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, mark, &extents);
  cairo_move_to(cr, (w - extents.width) / 2 - extents.x_bearing,
                (h - extents.height) / 2 - extents.y_bearing);
  rgb(ink);
  cairo_show_text(cr, mark);
  cairo_surface_write_to_png(surface, file.c_str());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "assets/images/sales_channels";
  logo(dir + "/ifood.png", "iFood", 150, 0xEF4444, 0xFFFFFF);
  logo(dir + "/querana_food.png", "QF", 96, 0xEF4444, 0xFFFFFF);
  logo(dir + "/food99.png", "99", 96, 0xFFD500, 0x1F1F1F);
  return 0;
}
