// Draws the inbox's connection picture (a phone with a chat, linked to a
// pairing code) into a PNG at build time: the build writes it to
// bin/assets/images/inbox_connect_whatsapp.png. Drawn at twice the size the
// gate shows it (280 wide), so it stays sharp on dense screens. Standalone:
//   g++ scripts/make_inbox_images.cpp $(pkg-config --cflags --libs cairo) -o /tmp/inbox
//   /tmp/inbox /tmp/inbox_connect_whatsapp.png
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "cairo_rounded_rect.h"

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 400;

// The application's palette.
constexpr unsigned kViolet = 0x7C3AED;      // strong action colour
constexpr unsigned kAccent = 0x8B5CF6;      // card headers, dialog icons
constexpr unsigned kSoftViolet = 0xC4B5FD;  // light strokes
constexpr unsigned kMist = 0xEDE9FE;        // backdrop
constexpr unsigned kInk = 0x2E1065;         // deepest violet, outlines
constexpr unsigned kGreen = 0x34D399;       // healthy state
constexpr unsigned kGrey = 0xE5E7EB;        // incoming bubble
constexpr unsigned kGreyText = 0x9CA3AF;    // lines inside the incoming bubble

void colour(cairo_t* cr, unsigned rgb, double alpha = 1.0) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                        (rgb & 0xFF) / 255.0, alpha);
}

void textLine(cairo_t* cr, double x, double y, double length, double width, unsigned rgb) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width);
  colour(cr, rgb);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + length, y);
  cairo_stroke(cr);
}

// A speech bubble whose tail points down-left (incoming) or down-right.
void bubble(cairo_t* cr, double x, double y, double w, double h, bool tailRight, unsigned fill) {
  roundedRect(cr, x, y, w, h, 14);
  colour(cr, fill);
  cairo_fill(cr);
  const double tailX = tailRight ? x + w - 18 : x + 18;
  cairo_move_to(cr, tailX - 8, y + h - 2);
  cairo_line_to(cr, tailX + (tailRight ? 16 : -16), y + h + 12);
  cairo_line_to(cr, tailX + 8, y + h - 2);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void backdrop(cairo_t* cr) {
  colour(cr, kMist);
  cairo_arc(cr, 280, 206, 170, 0, 2 * M_PI);
  cairo_fill(cr);
  // A few sparks around it.
  colour(cr, kSoftViolet);
  const double sparks[][3] = {{86, 92, 7}, {478, 70, 6}, {500, 300, 8}, {70, 318, 5}};
  for (const auto& s : sparks) {
    cairo_arc(cr, s[0], s[1], s[2], 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

void phone(cairo_t* cr) {
  const double x = 128;
  const double y = 60;
  const double w = 150;
  const double h = 290;
  // Shadow, body, screen.
  roundedRect(cr, x + 6, y + 10, w, h, 26);
  colour(cr, kInk, 0.12);
  cairo_fill(cr);
  roundedRect(cr, x, y, w, h, 26);
  colour(cr, kInk);
  cairo_fill(cr);
  roundedRect(cr, x + 9, y + 14, w - 18, h - 28, 18);
  colour(cr, 0xFFFFFF);
  cairo_fill(cr);
  // Speaker slot.
  textLine(cr, x + w / 2 - 16, y + 8, 32, 4, 0x4C1D95);

  // Chat header: an avatar and a name.
  colour(cr, kAccent);
  roundedRect(cr, x + 9, y + 14, w - 18, 42, 18);
  cairo_fill(cr);
  cairo_rectangle(cr, x + 9, y + 38, w - 18, 18);
  cairo_fill(cr);
  colour(cr, 0xFFFFFF);
  cairo_arc(cr, x + 32, y + 35, 11, 0, 2 * M_PI);
  cairo_fill(cr);
  textLine(cr, x + 50, y + 31, 52, 6, 0xFFFFFF);
  textLine(cr, x + 50, y + 42, 30, 4, kSoftViolet);

  // The conversation: a customer's question, the store's answer, a reply.
  bubble(cr, x + 20, y + 72, 92, 40, false, kGrey);
  textLine(cr, x + 32, y + 86, 64, 5, kGreyText);
  textLine(cr, x + 32, y + 98, 40, 5, kGreyText);
  bubble(cr, x + 40, y + 130, 90, 40, true, kViolet);
  textLine(cr, x + 52, y + 144, 66, 5, 0xFFFFFF);
  textLine(cr, x + 52, y + 156, 44, 5, 0xDDD6FE);
  bubble(cr, x + 20, y + 188, 70, 28, false, kGrey);
  textLine(cr, x + 32, y + 202, 46, 5, kGreyText);

  // Composer at the bottom of the screen.
  roundedRect(cr, x + 18, y + h - 50, w - 60, 24, 12);
  colour(cr, 0xF3F4F6);
  cairo_fill(cr);
  colour(cr, kViolet);
  cairo_arc(cr, x + w - 29, y + h - 38, 12, 0, 2 * M_PI);
  cairo_fill(cr);
  // A paper plane on the send button.
  colour(cr, 0xFFFFFF);
  cairo_move_to(cr, x + w - 35, y + h - 44);
  cairo_line_to(cr, x + w - 22, y + h - 38);
  cairo_line_to(cr, x + w - 35, y + h - 32);
  cairo_line_to(cr, x + w - 32, y + h - 38);
  cairo_close_path(cr);
  cairo_fill(cr);
}

// A pairing code: three finder squares and a fixed scatter of modules.
void pairingCode(cairo_t* cr) {
  const double x = 372;
  const double y = 92;
  const double size = 132;
  roundedRect(cr, x - 14 + 5, y - 14 + 8, size + 28, size + 28, 20);
  colour(cr, kInk, 0.12);
  cairo_fill(cr);
  roundedRect(cr, x - 14, y - 14, size + 28, size + 28, 20);
  colour(cr, 0xFFFFFF);
  cairo_fill(cr);
  roundedRect(cr, x - 14, y - 14, size + 28, size + 28, 20);
  cairo_set_line_width(cr, 4);
  colour(cr, kSoftViolet);
  cairo_stroke(cr);

  constexpr int kModules = 15;
  const double m = size / kModules;
  const auto finder = [&](int col, int row) {
    colour(cr, kInk);
    cairo_rectangle(cr, x + col * m, y + row * m, 5 * m, 5 * m);
    cairo_fill(cr);
    colour(cr, 0xFFFFFF);
    cairo_rectangle(cr, x + (col + 1) * m, y + (row + 1) * m, 3 * m, 3 * m);
    cairo_fill(cr);
    colour(cr, kViolet);
    cairo_rectangle(cr, x + (col + 2) * m, y + (row + 2) * m, m, m);
    cairo_fill(cr);
  };
  finder(0, 0);
  finder(kModules - 5, 0);
  finder(0, kModules - 5);
  // The scatter comes from a fixed xorshift sequence, so every build draws
  // the same picture.
  std::uint32_t state = 20240611u;
  colour(cr, kInk);
  for (int row = 0; row < kModules; ++row) {
    for (int col = 0; col < kModules; ++col) {
      const bool inFinder = (row < 6 && col < 6) || (row < 6 && col >= kModules - 6) ||
                            (row >= kModules - 6 && col < 6);
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      if (!inFinder && (state & 4u) != 0) {
        cairo_rectangle(cr, x + col * m + 0.5, y + row * m + 0.5, m - 1, m - 1);
      }
    }
  }
  cairo_fill(cr);
}

// Dashed arc from the phone to the code, with a link badge in the middle.
void connection(cairo_t* cr) {
  const double dashes[] = {10, 9};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  colour(cr, kAccent);
  cairo_move_to(cr, 290, 250);
  cairo_curve_to(cr, 320, 300, 400, 300, 430, 256);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);

  const double cx = 360;
  const double cy = 288;
  colour(cr, kViolet);
  cairo_arc(cr, cx, cy, 26, 0, 2 * M_PI);
  cairo_fill(cr);
  // Two interlocked rounded links, tilted.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -M_PI / 4);
  cairo_set_line_width(cr, 4.5);
  colour(cr, 0xFFFFFF);
  roundedRect(cr, -17, -6, 20, 12, 6);
  cairo_stroke(cr);
  roundedRect(cr, -3, -6, 20, 12, 6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A bubble with three dots above the phone and a green "connected" check.
void accents(cairo_t* cr) {
  bubble(cr, 54, 128, 84, 48, true, 0xFFFFFF);
  roundedRect(cr, 54, 128, 84, 48, 14);
  cairo_set_line_width(cr, 3);
  colour(cr, kSoftViolet);
  cairo_stroke(cr);
  colour(cr, kAccent);
  for (int i = 0; i < 3; ++i) {
    cairo_arc(cr, 76 + i * 20, 152, 6, 0, 2 * M_PI);
    cairo_fill(cr);
  }

  const double cx = 270;
  const double cy = 70;
  colour(cr, 0xFFFFFF);
  cairo_arc(cr, cx, cy, 22, 0, 2 * M_PI);
  cairo_fill(cr);
  colour(cr, kGreen);
  cairo_arc(cr, cx, cy, 18, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  colour(cr, 0xFFFFFF);
  cairo_move_to(cr, cx - 8, cy + 1);
  cairo_line_to(cr, cx - 2, cy + 7);
  cairo_line_to(cr, cx + 9, cy - 6);
  cairo_stroke(cr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_inbox_images OUT.png\n");
    return 2;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  backdrop(cr);
  connection(cr);
  phone(cr);
  pairingCode(cr);
  accents(cr);
  cairo_destroy(cr);
  const cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
  cairo_surface_destroy(surface);
  return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}
