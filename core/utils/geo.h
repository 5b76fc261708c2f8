#pragma once
// Pure helpers on map positions: reading a point out of a stored location,
// comparing points, great-circle distances and the even-odd ring test that
// delivery zones are built on. Nothing here keeps state or throws.

#include <boost/json/value.hpp>
#include <optional>
#include <vector>

namespace pdv {

// Decimal degrees, latitude first (GeoJSON stores the reverse order).
struct GeoPoint {
  double lat = 0.0;
  double lng = 0.0;
};

// One ring of a polygon: positions as GeoJSON writes them, longitude first.
using GeoRing = std::vector<std::vector<double>>;

namespace geo {

// Accepts {"lat": n, "lng": n} or anything with "coordinates": [lng, lat, ...];
// numbers given as texts are refused.
std::optional<GeoPoint> parseLocation(const boost::json::value& location);

// Within 1e-7 degrees on both axes; a NaN on either side never matches.
bool isSameCoordinate(GeoPoint a, GeoPoint b);

// Great-circle distance in metres (NaN in, NaN out).
double haversineM(double lat1, double lng1, double lat2, double lng2);
double straightDistanceM(GeoPoint a, GeoPoint b);

// Even-odd rule with x = longitude, y = latitude. A point exactly on a western
// or southern edge counts as inside, one on an eastern or northern edge as
// outside. Positions with fewer than two numbers drop both edges touching them.
bool ringContains(const GeoRing& ring, GeoPoint point);

}  // namespace geo
}  // namespace pdv
