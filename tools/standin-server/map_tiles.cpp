/*
 * Draws street-map tiles with Cairo and answers them under "/tiles". The handler hands each
 * request to serve, which records the path, checks it and then either refuses with an empty body
 * or sends what render drew. Drawing depends on nothing but the three tile numbers, so a tile can
 * be asked for again and look the same. The handler shares ownership of the object that install
 * returns, so the caller reads the recorded paths and sets the failure status on the very object
 * that answers.
 */
#include "tools/standin-server/map_tiles.h"

#include <cairo.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace pdv::standin {

namespace {

constexpr int kTilePixels = 256;

// Cairo hands the PNG over in pieces, so each one is appended to the string that render passed as
// the closure.
cairo_status_t appendPngBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A repeatable pseudo-random number for a block of the world.
std::uint32_t blockHash(std::int64_t a, std::int64_t b) {
  // Unsigned arithmetic wraps on overflow, so one pair of numbers gives the same hash on each run.
  std::uint64_t h = static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ULL ^
                    (static_cast<std::uint64_t>(b) + 0x632BE59BD9B4E019ULL);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 29;
  return static_cast<std::uint32_t>(h);
}

}  // namespace

std::shared_ptr<MapTiles> MapTiles::install(StandinServer& server) {
  auto tiles = std::shared_ptr<MapTiles>(new MapTiles());
  server.handleRawPrefix("/tiles", [tiles](SoupServerMessage* msg, const std::string& path) {
    tiles->serve(msg, path);
  });
  return tiles;
}

void MapTiles::serve(SoupServerMessage* msg, const std::string& path) {
  const std::string rest = path.substr(std::string("/tiles").size());
  // Recorded ahead of the checks, so refused requests are listed as well.
  requested_.push_back(rest);
  int z = -1;
  int x = -1;
  int y = -1;
  char tail[8] = {};
  const bool parsed = std::sscanf(rest.c_str(), "/%d/%d/%d.%4s", &z, &x, &y, tail) == 4;
  // The bounds on z come before the shifts, which keeps 1 << z within an int. At zoom 3, x and y
  // run from 0 to 7.
  const bool valid = parsed && std::string(tail) == "png" && z >= 0 && z <= 22 && x >= 0 &&
                     y >= 0 && x < (1 << z) && y < (1 << z);
  // A status set with failWith wins over the 404, even for a bad path.
  if (std::string(soup_server_message_get_method(msg)) != "GET" || !valid || failStatus_ != 0) {
    soup_server_message_set_status(msg, failStatus_ != 0 ? failStatus_ : 404, nullptr);
    soup_server_message_set_response(msg, "text/plain", SOUP_MEMORY_COPY, "", 0);
    return;
  }
  const std::string png = render(z, x, y);
  soup_server_message_set_status(msg, 200, nullptr);
  soup_server_message_set_response(msg, "image/png", SOUP_MEMORY_COPY, png.data(), png.size());
}

std::string MapTiles::render(int z, int x, int y) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kTilePixels, kTilePixels);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.96, 0.95, 0.92);
  cairo_paint(cr);

  // Streets every 64 world pixels at zoom 17 and above, wider apart when
  // zoomed out, so the grid is one city whatever the zoom.
  const double spacing = z >= 17 ? 64.0 : std::max(16.0, 64.0 / std::exp2(17 - z));
  // World pixel of the tile's left edge: tile 5 begins at 1280.
  const double originX = static_cast<double>(x) * kTilePixels;
  const double originY = static_cast<double>(y) * kTilePixels;
  // Blocks: some parks, a little water.
  const auto firstX = static_cast<std::int64_t>(std::floor(originX / spacing));
  const auto firstY = static_cast<std::int64_t>(std::floor(originY / spacing));
  // At zoom 17, tile 5 covers blocks 20 to 23, since 1280 / 64 is 20 and block 24 would start at
  // 1536.
  for (std::int64_t bx = firstX; bx * spacing < originX + kTilePixels; ++bx) {
    for (std::int64_t by = firstY; by * spacing < originY + kTilePixels; ++by) {
      // The zoom goes into the hash, so parks and water lie elsewhere at another zoom, while
      // neighbouring tiles of one zoom agree. Remainders 2 to 10 leave the background showing.
      const std::uint32_t kind = blockHash(bx + z * 7919, by) % 11;
      if (kind == 0) {
        cairo_set_source_rgb(cr, 0.78, 0.90, 0.74);
      } else if (kind == 1) {
        cairo_set_source_rgb(cr, 0.67, 0.83, 0.95);
      } else {
        continue;
      }
      cairo_rectangle(cr, bx * spacing - originX, by * spacing - originY, spacing, spacing);
      cairo_fill(cr);
    }
  }
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_set_line_width(cr, std::max(2.0, spacing / 8));
  // The far edge is included because a street there is shared: each neighbouring tile draws the
  // half of its width that falls inside it.
  for (double sx = std::ceil(originX / spacing) * spacing; sx <= originX + kTilePixels;
       sx += spacing) {
    cairo_move_to(cr, sx - originX, 0);
    cairo_line_to(cr, sx - originX, kTilePixels);
  }
  for (double sy = std::ceil(originY / spacing) * spacing; sy <= originY + kTilePixels;
       sy += spacing) {
    cairo_move_to(cr, 0, sy - originY);
    cairo_line_to(cr, kTilePixels, sy - originY);
  }
  cairo_stroke(cr);
  // The tile's edge and its numbers, faint.
  cairo_set_source_rgba(cr, 0.55, 0.55, 0.55, 0.5);
  cairo_set_line_width(cr, 1);
  // The half-pixel offset centres the one-pixel line on whole pixels, so it stays sharp.
  cairo_rectangle(cr, 0.5, 0.5, kTilePixels - 1, kTilePixels - 1);
  cairo_stroke(cr);
  cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10);
  const std::string label = std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y);
  cairo_move_to(cr, 6, 14);
  cairo_show_text(cr, label.c_str());
  cairo_destroy(cr);

  std::string png;
  // The surface outlives the drawing context through its own reference, and is released only after
  // its bytes are in the string.
  cairo_surface_write_to_png_stream(surface, &appendPngBytes, &png);
  cairo_surface_destroy(surface);
  return png;
}

}  // namespace pdv::standin
