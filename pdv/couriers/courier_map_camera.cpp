/*
 * Converts between degrees and Web Mercator fractions, and on that base picks a camera for a set
 * of points and places points in its view. Both courierMapCamera and courierMapProject measure in
 * pixels of a world that is one tile wide at zoom 0, so their results agree.
 */
#include "pdv/couriers/courier_map_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pdv {

namespace {

// Here mercatorY reaches 0 in the north and 1 in the south; closer to the poles it would grow
// without bound.
constexpr double kMercatorLatLimit = 85.05112878;

}  // namespace

double mercatorX(double lng) { return (lng + 180.0) / 360.0; }

double mercatorY(double lat) {
  const double clamped = std::clamp(lat, -kMercatorLatLimit, kMercatorLatLimit);
  const double phi = clamped * std::numbers::pi / 180.0;
  return (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / std::numbers::pi) / 2.0;
}

// The inverse of mercatorX and mercatorY: y = 0.5 gives n = 0 and so latitude 0, the equator.
MapPoint mercatorPoint(double x, double y) {
  const double n = std::numbers::pi - 2.0 * std::numbers::pi * y;
  return MapPoint{std::atan(std::sinh(n)) * 180.0 / std::numbers::pi, x * 360.0 - 180.0};
}

std::optional<MapCamera> courierMapCamera(const std::vector<MapPoint>& points, double width,
                                          double height, double margin, double maxZoom) {
  if (points.empty()) {
    return std::nullopt;
  }
  if (points.size() == 1) {
    return MapCamera{points.front(), kCourierMapSingleZoom};
  }
  // The box starts inside out, so the first point sets all four edges.
  double west = 1.0;
  double east = 0.0;
  double north = 1.0;
  double south = 0.0;
  for (const MapPoint& point : points) {
    west = std::min(west, mercatorX(point.lng));
    east = std::max(east, mercatorX(point.lng));
    north = std::min(north, mercatorY(point.lat));
    south = std::max(south, mercatorY(point.lat));
  }
  const double spanX = (east - west) * kMapTileSize;
  const double spanY = (south - north) * kMapTileSize;
  // The room left inside the margins; a view too small for them still
  // shows the points as well as it can.
  const double roomX = std::max(width - 2 * margin, 1.0);
  const double roomY = std::max(height - 2 * margin, 1.0);
  // A span of s pixels at zoom 0 covers s * 2^zoom, so the largest fitting zoom is log2(room / s):
  // 2 pixels in a room of 512 give 8. A zero span is skipped to avoid dividing by it; points that
  // all coincide keep maxZoom.
  double zoom = maxZoom;
  if (spanX > 0) {
    zoom = std::min(zoom, std::log2(roomX / spanX));
  }
  if (spanY > 0) {
    zoom = std::min(zoom, std::log2(roomY / spanY));
  }
  zoom = std::max(zoom, 0.0);
  // The middle is taken in projected fractions, not degrees, because latitude is not evenly spaced
  // on the map.
  return MapCamera{mercatorPoint((west + east) / 2, (north + south) / 2), zoom};
}

std::pair<double, double> courierMapProject(const MapCamera& camera, const MapPoint& point,
                                            double width, double height) {
  const double scale = kMapTileSize * std::exp2(camera.zoom);
  return {(mercatorX(point.lng) - mercatorX(camera.center.lng)) * scale + width / 2,
          (mercatorY(point.lat) - mercatorY(camera.center.lat)) * scale + height / 2};
}

}  // namespace pdv
