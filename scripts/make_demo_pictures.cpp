// Draws the product pictures of the stand-in server's demo store
// (tools/standin-server/demo/images/*.png): flat illustrations of the menu on
// a soft gradient, and the two photos a customer sent with the demo's
// marketplace dispute (evidence-*.png). Build and run from the repository root:
//   g++ scripts/make_demo_pictures.cpp $(pkg-config --cflags --libs cairo) -o /tmp/pictures
//   /tmp/pictures tools/standin-server/demo/images
#include <cairo.h>

#include <cmath>
#include <functional>
#include <string>

#include "cairo_rounded_rect.h"

namespace {

// The canvas of every picture. Figures centre on kW / 2, but many heights are plain pixels, so a
// new size would not rescale them.
constexpr int kW = 400;
constexpr int kH = 280;

// Splits 0xRRGGBB into cairo's 0 to 1 channels: 0xF6C431 becomes 246, 196 and 49, each over 255.
void rgb(cairo_t* cr, unsigned c, double alpha = 1) {
  cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                        (c & 0xFF) / 255.0, alpha);
}

// Adds a unit circle under a stretched matrix, then restores the matrix so that a later stroke
// keeps an even width. The new sub-path prevents a line from the previous shape, which lets
// callers gather several ellipses and fill them at once. Both radii must be nonzero, since cairo
// rejects a scale of zero.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// Paints the whole canvas, so a dish has to call it before drawing anything else. The gradient
// runs from the top left corner to the bottom right.
void backdrop(cairo_t* cr, unsigned top, unsigned bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, kW, kH);
  cairo_pattern_add_color_stop_rgb(g, 0, ((top >> 16) & 0xFF) / 255.0, ((top >> 8) & 0xFF) / 255.0,
                                   (top & 0xFF) / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, ((bottom >> 16) & 0xFF) / 255.0,
                                   ((bottom >> 8) & 0xFF) / 255.0, (bottom & 0xFF) / 255.0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // A table top the dish stands on.
  ellipse(cr, kW / 2.0, kH * 0.78, kW * 0.42, kH * 0.12);
  rgb(cr, 0x000000, 0.10);
  cairo_fill(cr);
}

// The layers are painted from the bottom up, each overlapping the one before.
void burger(cairo_t* cr) {
  backdrop(cr, 0xFFE9C7, 0xF8B878);
  const double cx = kW / 2.0;
  // Bottom bun, patty, cheese, lettuce, top bun.
  roundedRect(cr, cx - 110, 170, 220, 36, 16);
  rgb(cr, 0xD9893B);
  cairo_fill(cr);
  roundedRect(cr, cx - 118, 142, 236, 34, 14);
  rgb(cr, 0x6B3A1E);
  cairo_fill(cr);
  // The cheese has a straight top edge and a zigzag lower one, whose points hang over the patty.
  cairo_move_to(cr, cx - 120, 140);
  cairo_line_to(cr, cx + 120, 140);
  cairo_line_to(cr, cx + 90, 162);
  cairo_line_to(cr, cx + 40, 146);
  cairo_line_to(cr, cx - 20, 164);
  cairo_line_to(cr, cx - 80, 146);
  cairo_close_path(cr);
  rgb(cr, 0xF6C431);
  cairo_fill(cr);
  // Centres 35 apart with a radius of 24 overlap into one wavy leaf; a single fill colours them
  // all.
  for (int i = 0; i < 7; ++i) {
    ellipse(cr, cx - 105 + i * 35, 134, 24, 10);
  }
  rgb(cr, 0x5DBB46);
  cairo_fill(cr);
  cairo_new_sub_path(cr);
  // With y growing downwards, the angles from pi to 2 pi trace the upper half, a dome from 134 up
  // to 16. Closing the path gives its flat base.
  cairo_arc(cr, cx, 134, 118, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  rgb(cr, 0xE39B45);
  cairo_fill(cr);
  for (int i = 0; i < 9; ++i) {
    // Five seeds in the first row and four in the second, odd ones 6 lower. For i = 6 the column
    // is 1 and the row 1, which gives (165, 84).
    ellipse(cr, cx - 70 + (i % 5) * 35, 62 + (i / 5) * 22 + (i % 2) * 6, 6, 3);
  }
  rgb(cr, 0xFFF3D6);
  cairo_fill(cr);
}

void hotdog(cairo_t* cr) {
  backdrop(cr, 0xFFF1CC, 0xF5C16C);
  const double cx = kW / 2.0;
  ellipse(cr, cx, 160, 150, 42);
  rgb(cr, 0xE2A04F);
  cairo_fill(cr);
  ellipse(cr, cx, 140, 160, 22);
  rgb(cr, 0xB5432C);
  cairo_fill(cr);
  cairo_set_line_width(cr, 6);
  cairo_move_to(cr, cx - 120, 138);
  // Heights alternate between 146 and 130, forming one open zigzag that is stroked once.
  for (int i = 0; i < 8; ++i) {
    cairo_line_to(cr, cx - 100 + i * 30, i % 2 ? 130 : 146);
  }
  rgb(cr, 0xF6D02F);
  cairo_stroke(cr);
}

void cheeseBread(cairo_t* cr) {
  backdrop(cr, 0xFFF6E0, 0xF2CF8C);
  // The two arrays pair up by index. Later rolls cover earlier ones, so the one at (200, 110) lies
  // on top.
  const double xs[] = {140, 200, 260, 170, 230, 200};
  const double ys[] = {150, 140, 150, 185, 185, 110};
  for (int i = 0; i < 6; ++i) {
    ellipse(cr, xs[i], ys[i], 34, 30);
    rgb(cr, 0xE8B25C);
    cairo_fill(cr);
    ellipse(cr, xs[i] - 8, ys[i] - 10, 10, 6);
    rgb(cr, 0xFFF0C8, 0.8);
    cairo_fill(cr);
  }
}

void pizza(cairo_t* cr) {
  backdrop(cr, 0xFDE2D2, 0xE9896A);
  const double cx = kW / 2.0;
  const double cy = 140;
  ellipse(cr, cx, cy, 120, 104);
  rgb(cr, 0xD7893D);
  cairo_fill(cr);
  ellipse(cr, cx, cy, 104, 90);
  rgb(cr, 0xF4C542);
  cairo_fill(cr);
  // Offsets from the pizza's centre, paired by index.
  const double px[] = {-50, 20, 60, -20, -60, 40, 0};
  const double py[] = {-40, -50, 0, 10, 30, 45, -10};
  for (int i = 0; i < 7; ++i) {
    ellipse(cr, cx + px[i], cy + py[i], 14, 12);
    rgb(cr, 0xB23A2B);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 2.5);
  rgb(cr, 0xA0662A, 0.6);
  // Four full diameters, 45 degrees apart, cut eight slices. The factor 0.98 keeps their ends
  // inside the cheese: for i = 1 the line runs from about (128, 78) to (272, 202).
  for (int i = 0; i < 4; ++i) {
    const double a = i * M_PI / 4;
    cairo_move_to(cr, cx - std::cos(a) * 104 * 0.98, cy - std::sin(a) * 90 * 0.98);
    cairo_line_to(cr, cx + std::cos(a) * 104 * 0.98, cy + std::sin(a) * 90 * 0.98);
  }
  cairo_stroke(cr);
}

void fries(cairo_t* cr) {
  backdrop(cr, 0xFFEFC2, 0xF2A33A);
  const double cx = kW / 2.0;
  // Each stick turns about its own origin, from -0.24 to 0.24 radians with the middle one upright;
  // the restore keeps the turns from adding up. The carton is drawn afterwards to cover the lower
  // ends.
  for (int i = 0; i < 9; ++i) {
    cairo_save(cr);
    cairo_translate(cr, cx - 60 + i * 15, 120);
    cairo_rotate(cr, (i - 4) * 0.06);
    roundedRect(cr, -7, -70 + (i % 3) * 10, 14, 100, 4);
    rgb(cr, 0xF7C948);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_move_to(cr, cx - 80, 110);
  cairo_line_to(cr, cx + 80, 110);
  cairo_line_to(cr, cx + 62, 215);
  cairo_line_to(cr, cx - 62, 215);
  cairo_close_path(cr);
  rgb(cr, 0xD93A2F);
  cairo_fill(cr);
}

// Paints the translucent glass, the drink inside it, the optional bubbles and last the straw,
// which therefore shows in front of the drink.
void glass(cairo_t* cr, unsigned drink, unsigned top, unsigned bottom, bool bubbles) {
  backdrop(cr, top, bottom);
  const double cx = kW / 2.0;
  cairo_move_to(cr, cx - 55, 50);
  cairo_line_to(cr, cx + 55, 50);
  cairo_line_to(cr, cx + 42, 220);
  cairo_line_to(cr, cx - 42, 220);
  cairo_close_path(cr);
  rgb(cr, 0xFFFFFF, 0.55);
  cairo_fill(cr);
  cairo_move_to(cr, cx - 50, 80);
  cairo_line_to(cr, cx + 50, 80);
  cairo_line_to(cr, cx + 40, 214);
  cairo_line_to(cr, cx - 40, 214);
  cairo_close_path(cr);
  rgb(cr, drink);
  cairo_fill(cr);
  if (bubbles) {
    for (int i = 0; i < 8; ++i) {
      // The remainders scatter the bubbles the same way on every run and keep them inside the
      // drink. For i = 4, 68 % 60 = 8 and 116 % 100 = 16, which gives (178, 116).
      ellipse(cr, cx - 30 + (i * 17) % 60, 100 + (i * 29) % 100, 3.5, 3.5);
    }
    rgb(cr, 0xFFFFFF, 0.7);
    cairo_fill(cr);
  }
  roundedRect(cr, cx + 10, 20, 8, 80, 4);
  rgb(cr, 0xF25C54);
  cairo_fill(cr);
}

// A red soda can with its lid and wave, its top left corner at (x, y).
void can(cairo_t* cr, double x, double y) {
  roundedRect(cr, x, y + 6, 90, 170, 14);
  rgb(cr, 0xC8102E);
  cairo_fill(cr);
  // The lid comes after the body and overlaps its top edge.
  roundedRect(cr, x + 5, y, 80, 14, 6);
  rgb(cr, 0xD9D9D9);
  cairo_fill(cr);
  cairo_set_line_width(cr, 8);
  cairo_move_to(cr, x, y + 96);
  cairo_curve_to(cr, x + 35, y + 66, x + 55, y + 126, x + 90, y + 86);
  rgb(cr, 0xFFFFFF);
  cairo_stroke(cr);
}

void soda(cairo_t* cr) {
  backdrop(cr, 0xFADADD, 0xE0525B);
  // Half the can's width of 90 is taken off to centre it.
  can(cr, kW / 2.0 - 45, 44);
}

void beer(cairo_t* cr) {
  backdrop(cr, 0xE8F1D8, 0x8DB36B);
  const double cx = kW / 2.0;
  roundedRect(cr, cx - 22, 40, 44, 60, 10);
  rgb(cr, 0x5B3A12);
  cairo_fill(cr);
  // The body starts at 90, above the neck's end at 100, so no gap shows between them.
  roundedRect(cr, cx - 40, 90, 80, 130, 18);
  rgb(cr, 0x6B4316);
  cairo_fill(cr);
  roundedRect(cr, cx - 32, 130, 64, 44, 6);
  rgb(cr, 0xF2E3B3);
  cairo_fill(cr);
}

void acai(cairo_t* cr) {
  backdrop(cr, 0xEBDDF5, 0x9A6BC2);
  const double cx = kW / 2.0;
  ellipse(cr, cx, 120, 110, 30);
  rgb(cr, 0x4B1D5E);
  cairo_fill(cr);
  for (int i = 0; i < 6; ++i) {
    ellipse(cr, cx - 60 + i * 24, 112 + (i % 2) * 8, 12, 7);
    rgb(cr, i % 2 ? 0xF5D76E : 0xFFFFFF);
    cairo_fill(cr);
  }
  // The bowl's front is drawn last and hides the lower half of the purple surface, along with the
  // toppings that reach below 120. The curve itself goes down only to 202.5, as its control points
  // at 230 merely pull it.
  cairo_move_to(cr, cx - 110, 120);
  cairo_curve_to(cr, cx - 100, 230, cx + 100, 230, cx + 110, 120);
  cairo_close_path(cr);
  rgb(cr, 0xF7F1E3);
  cairo_fill(cr);
}

void pudding(cairo_t* cr) {
  backdrop(cr, 0xFFF4DD, 0xE7B86B);
  const double cx = kW / 2.0;
  cairo_move_to(cr, cx - 80, 90);
  cairo_line_to(cr, cx + 80, 90);
  cairo_line_to(cr, cx + 110, 200);
  cairo_line_to(cr, cx - 110, 200);
  cairo_close_path(cr);
  rgb(cr, 0xF6D38A);
  cairo_fill(cr);
  ellipse(cr, cx, 92, 80, 16);
  rgb(cr, 0x9C4F16);
  cairo_fill(cr);
  // The drips of syrup reuse the brown still set from the top ellipse.
  cairo_move_to(cr, cx - 70, 96);
  cairo_curve_to(cr, cx - 60, 140, cx - 40, 100, cx - 30, 130);
  cairo_curve_to(cr, cx, 100, cx + 30, 140, cx + 70, 96);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void scale(cairo_t* cr) {
  backdrop(cr, 0xE2F2EC, 0x7CC3A8);
  const double cx = kW / 2.0;
  roundedRect(cr, cx - 90, 150, 180, 60, 12);
  rgb(cr, 0xEDEDED);
  cairo_fill(cr);
  roundedRect(cr, cx - 40, 165, 80, 26, 5);
  rgb(cr, 0x1F3B2F);
  cairo_fill(cr);
  // The plate is drawn over the upper edge of the housing, so it seems to rest on it.
  ellipse(cr, cx, 140, 110, 16);
  rgb(cr, 0xC9C9C9);
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    ellipse(cr, cx - 60 + i * 30, 120, 22, 16);
    rgb(cr, i % 2 ? 0x7FB539 : 0xE4572E);
    cairo_fill(cr);
  }
}

void cheese(cairo_t* cr) {
  backdrop(cr, 0xFFF8E6, 0xEAD49A);
  const double cx = kW / 2.0;
  ellipse(cr, cx, 170, 120, 34);
  rgb(cr, 0xF4EED8);
  cairo_fill(cr);
  // The side fills the space between the centres of the two ellipses in the lower one's colour;
  // the lighter top then covers its upper edge and makes a cylinder.
  roundedRect(cr, cx - 120, 110, 240, 60, 6);
  cairo_fill(cr);
  ellipse(cr, cx, 110, 120, 34);
  rgb(cr, 0xFFFDF4);
  cairo_fill(cr);
}

// A dish with a small can beside it.
void withCan(cairo_t* cr, void (*dish)(cairo_t*), double x, double y, double size) {
  // The dish goes first because its backdrop would paint over the can.
  dish(cr);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, size, size);
  can(cr, 0, 0);
  cairo_restore(cr);
}

void comboBurger(cairo_t* cr) {
  // At 0.45 the can covers x from 318 to 358.5 and y from 30 to about 109, inside the canvas.
  withCan(cr, burger, 318, 30, 0.45);
}

void comboPizza(cairo_t* cr) {
  withCan(cr, pizza, 318, 30, 0.4);
}

// A customer's photo of a dish that arrived damaged, for the evidence of
// the demo's marketplace dispute: the dish tipped over and squashed at the
// bottom of its delivery box, seen from above in poor light.
void arrivedDamaged(cairo_t* cr, void (*dish)(cairo_t*), double turn) {
  rgb(cr, 0xB98F62);
  cairo_paint(cr);
  cairo_save(cr);
  // The calls apply to a point in reverse order: the dish is moved to the origin, squashed, turned
  // and then placed. Its centre (200, 140) lands at (200, 160).
  cairo_translate(cr, kW / 2.0, kH / 2.0 + 20);
  cairo_rotate(cr, turn);
  cairo_scale(cr, 0.78, 0.62);
  cairo_translate(cr, -kW / 2.0, -kH / 2.0);
  // The dish's wrapping paper, askew in the box.
  roundedRect(cr, 0, 0, kW, kH, 40);
  // Without the clip the dish's backdrop would paint over the whole box. The restore below ends
  // the clip and the transform together, so the walls are drawn straight.
  cairo_clip(cr);
  dish(cr);
  cairo_restore(cr);
  // The box's walls, the flaps folded back.
  rgb(cr, 0x9C7248);
  // The line is centred on the canvas edge, so only 17 of its 34 pixels are visible. The thin
  // rectangle at 17 marks their inner edge.
  cairo_set_line_width(cr, 34);
  cairo_rectangle(cr, 0, 0, kW, kH);
  cairo_stroke(cr);
  rgb(cr, 0x7E5A36);
  cairo_set_line_width(cr, 4);
  cairo_rectangle(cr, 17, 17, kW - 34, kH - 34);
  cairo_stroke(cr);
  // A grease stain on the cardboard and the phone camera's dim corners.
  ellipse(cr, kW * 0.78, kH * 0.74, 34, 20);
  rgb(cr, 0x6B4A2A, 0.35);
  cairo_fill(cr);
  // Clear up to 98 pixels from the centre, then darkening to 45 percent black at 248. The corners,
  // about 244 away, come close to the full shade.
  cairo_pattern_t* dim =
      cairo_pattern_create_radial(kW / 2.0, kH / 2.0, kH * 0.35, kW / 2.0, kH / 2.0, kW * 0.62);
  cairo_pattern_add_color_stop_rgba(dim, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(dim, 1, 0, 0, 0, 0.45);
  cairo_set_source(cr, dim);
  cairo_paint(cr);
  cairo_pattern_destroy(dim);
}

// Gives each picture its own surface and context, so no colour, line width or path carries over to
// the next. RGB24 stores no transparency, and each picture begins by painting the whole canvas.
void draw(const std::string& folder, const std::string& name,
          const std::function<void(cairo_t*)>& fn) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
  cairo_t* cr = cairo_create(surface);
  fn(cr);
  cairo_surface_write_to_png(surface, (folder + "/" + name + ".png").c_str());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  draw(folder, "burger", burger);
  draw(folder, "hotdog", hotdog);
  draw(folder, "cheese-bread", cheeseBread);
  draw(folder, "pizza", pizza);
  draw(folder, "fries", fries);
  draw(folder, "soda", soda);
  // The lambda fixes the glass's colours and bubbles, since draw passes only the context.
  draw(folder, "juice", [](cairo_t* cr) { glass(cr, 0xF7A531, 0xFFF1D6, 0xF6B24A, false); });
  draw(folder, "water", [](cairo_t* cr) { glass(cr, 0xBFE6F5, 0xE6F6FC, 0x78C2E0, true); });
  draw(folder, "beer", beer);
  draw(folder, "acai", acai);
  draw(folder, "pudding", pudding);
  draw(folder, "scale", scale);
  draw(folder, "cheese", cheese);
  draw(folder, "combo-burger", comboBurger);
  draw(folder, "combo-pizza", comboPizza);
  // The turn is in radians and positive values go clockwise here: 0.45 is about 26 degrees, and
  // -0.9 about 52 the other way.
  draw(folder, "evidence-burger", [](cairo_t* cr) { arrivedDamaged(cr, burger, 0.45); });
  draw(folder, "evidence-fries", [](cairo_t* cr) { arrivedDamaged(cr, fries, -0.9); });
  return 0;
}
