#pragma once
// Where the route map looks: Web Mercator (EPSG:3857) on 256-pixel tiles.
// A single point is shown at zoom 15; more points are fitted inside the
// view with a margin on every side and never closer than zoom 17.

#include <optional>
#include <vector>

namespace pdv {

struct MapPoint {
  double lat = 0.0;
  double lng = 0.0;

  bool operator==(const MapPoint&) const = default;
};

struct MapCamera {
  MapPoint center;
  double zoom = 0.0;  // fractional

  bool operator==(const MapCamera&) const = default;
};

inline constexpr double kMapTileSize = 256.0;
inline constexpr double kCourierMapMargin = 48.0;
inline constexpr double kCourierMapMaxZoom = 17.0;
inline constexpr double kCourierMapSingleZoom = 15.0;

// The point as a fraction of the world (0..1 from the west and the north);
// latitudes beyond the projection's ±85.0511° are held at its edge.
double mercatorX(double lng);
double mercatorY(double lat);
MapPoint mercatorPoint(double x, double y);

// Nothing without points; the first point at zoom 15 with one point; with
// more, the centre of their box and the largest zoom (at most `maxZoom`, at
// least 0) that keeps every point `margin` inside a view of width × height.
std::optional<MapCamera> courierMapCamera(const std::vector<MapPoint>& points, double width,
                                          double height, double margin = kCourierMapMargin,
                                          double maxZoom = kCourierMapMaxZoom);

// Where `point` falls in a view of width × height looked at by `camera`.
std::pair<double, double> courierMapProject(const MapCamera& camera, const MapPoint& point,
                                            double width, double height);

}  // namespace pdv
