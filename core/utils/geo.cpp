/*
 * Reads points out of JSON and does the geometry on them in plain doubles. The axis order changes
 * between the types: GeoPoint holds latitude first, while rings and "coordinates" hold longitude
 * first, so each crossing between them swaps the two.
 */
#include "core/utils/geo.h"

#include <cmath>

namespace pdv::geo {

namespace {

constexpr double kPi = 3.141592653589793;
// Twice the mean earth radius, in metres.
constexpr double kEarthDiameterM = 12742017.6;
constexpr double kSameCoordinateTolerance = 1e-7;

std::optional<double> numberAt(const boost::json::object& map, const char* key) {
  const auto* v = map.if_contains(key);
  if (v == nullptr || !v->is_number()) {
    return std::nullopt;
  }
  return v->to_number<double>();
}

double toRadians(double degrees) {
  return degrees * kPi / 180.0;
}

}  // namespace

std::optional<GeoPoint> parseLocation(const boost::json::value& location) {
  const auto* map = location.if_object();
  if (map == nullptr) {
    return std::nullopt;
  }
  const auto lat = numberAt(*map, "lat");
  const auto lng = numberAt(*map, "lng");
  // The pair wins only when both are numbers; with just one of them, "coordinates" is still tried.
  if (lat && lng) {
    return GeoPoint{*lat, *lng};
  }
  const auto* coordinates = map->if_contains("coordinates");
  if (coordinates == nullptr || !coordinates->is_array()) {
    return std::nullopt;
  }
  const auto& list = coordinates->get_array();
  if (list.size() < 2 || !list[0].is_number() || !list[1].is_number()) {
    return std::nullopt;
  }
  return GeoPoint{list[1].to_number<double>(), list[0].to_number<double>()};
}

bool isSameCoordinate(GeoPoint a, GeoPoint b) {
  // Written as "<=" so that a NaN difference compares false.
  return std::fabs(a.lat - b.lat) <= kSameCoordinateTolerance &&
         std::fabs(a.lng - b.lng) <= kSameCoordinateTolerance;
}

// The root of h is the sine of half the central angle, so its arcsine is multiplied by the
// diameter, not the radius. Squared sines also make the 180° meridian harmless: from 179 to -179
// gives the same s2 as a 2° step.
double haversineM(double lat1, double lng1, double lat2, double lng2) {
  const double s1 = std::pow(std::sin(toRadians(lat2 - lat1) / 2.0), 2);
  const double s2 = std::pow(std::sin(toRadians(lng2 - lng1) / 2.0), 2);
  const double h = s1 + std::cos(toRadians(lat1)) * std::cos(toRadians(lat2)) * s2;
  double root = std::sqrt(h);
  // Clamp by hand: std::min(1.0, NaN) would turn a NaN into a real distance and
  // let a broken coordinate fall inside a zone.
  if (root > 1.0) {
    root = 1.0;
  }
  return std::asin(root) * kEarthDiameterM;
}

double straightDistanceM(GeoPoint a, GeoPoint b) {
  return haversineM(a.lat, a.lng, b.lat, b.lng);
}

bool ringContains(const GeoRing& ring, GeoPoint point) {
  bool inside = false;
  if (ring.empty()) {
    return inside;
  }
  const double px = point.lng;
  const double py = point.lat;
  // Starting j at the last position closes the ring, whether or not the first position is repeated
  // at the end.
  std::size_t j = ring.size() - 1;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const auto& pi = ring[i];
    const auto& pj = ring[j];
    if (pi.size() >= 2 && pj.size() >= 2) {
      const double xi = pi[0];
      const double yi = pi[1];
      const double xj = pj[0];
      const double yj = pj[1];
      // The edge must have one end above the point's latitude and the other at or below it. This
      // skips horizontal edges, so the division below never has a zero divisor.
      if ((yi > py) != (yj > py)) {
        // Longitude where the edge meets the point's latitude: from (0,0) to (4,2) at latitude 1
        // it is 2, so a point at longitude 1 flips the result and one at 3 does not.
        const double xAtPoint = (xj - xi) * (py - yi) / (yj - yi) + xi;
        if (px < xAtPoint) {
          inside = !inside;
        }
      }
    }
    j = i;
  }
  return inside;
}

}  // namespace pdv::geo
