/*
 * Checks how stored locations are read, how distances are measured and how a delivery zone is
 * chosen for a point. Distances decide circle and km zones, ring containment decides polygon
 * zones, and among the zones that hold the point the cheapest is taken. Mind the order of numbers
 * throughout: points are written latitude first, while JSON coordinate pairs and ring positions
 * are longitude first.
 */
#include "core/utils/geo.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cmath>
#include <limits>

namespace pdv::geo {
namespace geo_test {
namespace {

constexpr double kPi = 3.141592653589793;

TEST(GeoParseLocation, AcceptsBothStoredShapesAndRefusesEverythingElse) {
  struct Case {
    const char* json;
    std::optional<GeoPoint> expected;
  };
  // A coordinates list is swapped on reading: [-47.81, -21.12] becomes latitude -21.12. The named
  // form needs both lat and lng as numbers; numeric strings, null and a bare array give no point.
  const Case cases[] = {
      {R"({"type":"Point","coordinates":[-47.81,-21.12]})", GeoPoint{-21.12, -47.81}},
      {R"({"lat":-21.12,"lng":-47.81})", GeoPoint{-21.12, -47.81}},
      {R"({"lat":-21,"lng":-47})", GeoPoint{-21.0, -47.0}},
      // Extra elements after the second are ignored; "type" is never checked.
      {R"({"type":"Polygon","coordinates":[1.5,2.5,9]})", GeoPoint{2.5, 1.5}},
      // A half map falls through to the list.
      {R"({"lat":-21.12,"coordinates":[-47.0,-22.0]})", GeoPoint{-22.0, -47.0}},
      {R"({"coordinates":[-47.81]})", std::nullopt},
      {R"({"coordinates":["-47.81","-21.12"]})", std::nullopt},
      {R"({"lat":"-21.12","lng":"-47.81"})", std::nullopt},
      {R"({"coordinates":{"lat":1,"lng":2}})", std::nullopt},
      {R"("-21.12,-47.81")", std::nullopt},
      {R"(null)", std::nullopt},
      {R"([-47.81,-21.12])", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto got = parseLocation(boost::json::parse(c.json));
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_DOUBLE_EQ(got->lat, c.expected->lat);
      EXPECT_DOUBLE_EQ(got->lng, c.expected->lng);
    }
  }
}

// Each axis is compared with a tolerance of 1e-7. A NaN fails even against itself, since ordered
// comparisons with NaN are false.
TEST(GeoSameCoordinate, ToleranceIsInclusiveAndNanNeverMatches) {
  EXPECT_TRUE(isSameCoordinate({0, 0}, {1e-7, 0}));
  EXPECT_TRUE(isSameCoordinate({0, 0}, {0, -1e-7}));
  EXPECT_FALSE(isSameCoordinate({0, 0}, {2e-7, 0}));
  EXPECT_FALSE(isSameCoordinate({0, 0}, {0, 2e-7}));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(isSameCoordinate({nan, 0}, {nan, 0}));
}

TEST(GeoDistance, ZeroToItselfAndOneDegreeAlongAMeridian) {
  EXPECT_DOUBLE_EQ(straightDistanceM({-21.12, -47.81}, {-21.12, -47.81}), 0.0);
  // One degree of a meridian is the diameter times pi, divided by 360, here about 111195 metres.
  EXPECT_NEAR(straightDistanceM({0, 10}, {1, 10}), 12742017.6 * kPi / 360.0, 1e-6);
  EXPECT_NEAR(haversineM(-23.0, -46.0, -24.0, -46.0), 12742017.6 * kPi / 360.0, 1e-6);
  // Antipodes: the root is clamped at 1, half the circumference.
  EXPECT_NEAR(straightDistanceM({0, 0}, {0, 180}), 12742017.6 * kPi / 2.0, 1e-3);
}

// The clamp on the root must let NaN through. Written as std::min(1.0, root) it would turn NaN
// into 1 and report half the circumference.
TEST(GeoDistance, NanCoordinatesGiveNanNotADistance) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(straightDistanceM({nan, 0}, {0, 0})));
}

TEST(GeoRingContains, UnitSquareIncludesWestAndSouthEdgesOnly) {
  // Both rings are the same square; repeating the first position at the end is optional and must
  // not change a result.
  const GeoRing closed{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const GeoRing open{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  struct Case {
    const char* name;
    GeoPoint point;
    bool inside;
  };
  // With west and south edges in and north and east edges out, two adjoining squares never both
  // claim a point on their common edge.
  const Case cases[] = {
      {"centre", {0.5, 0.5}, true},
      {"western side", {0.5, 0.0}, true},
      {"southern side", {0.0, 0.5}, true},
      {"eastern side", {0.5, 1.0}, false},
      {"northern side", {1.0, 0.5}, false},
      {"south-west corner", {0.0, 0.0}, true},
      {"north-west corner", {1.0, 0.0}, false},
      {"north-east corner", {1.0, 1.0}, false},
      {"south-east corner", {0.0, 1.0}, false},
      {"outside west", {0.5, -0.1}, false},
      {"outside north", {1.1, 0.5}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ringContains(closed, c.point), c.inside);
    EXPECT_EQ(ringContains(open, c.point), c.inside);
  }
}

TEST(GeoRingContains, DegenerateRingsHoldNothingAndShortPositionsDropTheirEdges) {
  EXPECT_FALSE(ringContains({}, {0.5, 0.5}));
  EXPECT_FALSE(ringContains({{0, 0}}, {0.0, 0.0}));
  // A short position takes both of its edges with it: here the eastern edge
  // disappears, so nothing is left east of the centre to cross.
  const GeoRing broken{{0, 0}, {0, 1}, {1, 1}, {7}, {1, 0}};
  EXPECT_FALSE(ringContains(broken, {0.5, 0.5}));
  // This point lies west of the square. A line eastward still crosses the western edge, and with
  // the eastern one gone the count stays odd, so it is reported as inside.
  EXPECT_TRUE(ringContains(broken, {0.5, -0.5}));
  // Concave ring: a "U" open to the north; the notch is outside.
  const GeoRing u{{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}};
  // At latitude 2, longitude 0.5 is in the western arm and 1.5 in the notch; at latitude 0.5 the
  // base holds the point.
  EXPECT_TRUE(ringContains(u, {2.0, 0.5}));
  EXPECT_FALSE(ringContains(u, {2.0, 1.5}));
  EXPECT_TRUE(ringContains(u, {0.5, 0.5}));
}

}  // namespace
}  // namespace geo_test
}  // namespace pdv::geo

namespace pdv::geo {
namespace geo_test {
namespace {

// The json text is spliced in after a comma, so it must hold at least one member, without outer
// braces or a trailing comma. Zones share the price 500 unless a call gives another.
FreightLocation zone(const std::string& json, const char* id = "z", int priceCents = 500) {
  return FreightLocation::fromJson(
      boost::json::parse(std::string(R"({"id": ")") + id + R"(", "price_cents": )" +
                         std::to_string(priceCents) + R"(, "time": {"min": 1, "max": 2}, )" + json +
                         "}")
          .as_object());
}

// A point d metres north of (0, 0) along the meridian.
GeoPoint northOfOrigin(double metres) {
  // Divides by the length of one degree of latitude, so 2000 metres become about 0.018 degrees.
  return {metres / (12742017.6 * 3.141592653589793 / 360.0), 0.0};
}

TEST(GeoZones, PolygonWithAHole) {
  // The first ring is the outline and the second a hole: (2, 2) is only in the outline, while (5,
  // 5) is in both and so outside the zone.
  const auto z = zone(R"("kind": "polygon", "area": {"coordinates": [
      [[0, 0], [0, 10], [10, 10], [10, 0], [0, 0]],
      [[4, 4], [4, 6], [6, 6], [6, 4]]]})");
  EXPECT_TRUE(zoneContains(z, {2, 2}, std::nullopt));
  EXPECT_FALSE(zoneContains(z, {5, 5}, std::nullopt));
  EXPECT_FALSE(zoneContains(z, {11, 5}, std::nullopt));
  EXPECT_FALSE(zoneContains(zone(R"("kind": "polygon", "area": {"coordinates": []})"), {2, 2},
                            std::nullopt));
  EXPECT_FALSE(zoneContains(zone(R"("kind": "polygon")"), {2, 2}, std::nullopt));
}

TEST(GeoZones, KmZonesDivideTheRadiusAndNeedTheStore) {
  // The usable straight distance is the radius divided by 1.3, so 1300 reaches 1000 metres; the
  // next two checks sit just on either side of that.
  const auto km = zone(R"("kind": "km", "radius_m": 1300)");
  const GeoPoint store{0, 0};
  EXPECT_TRUE(zoneContains(km, northOfOrigin(999.99), store));
  EXPECT_FALSE(zoneContains(km, northOfOrigin(1001), store));
  // A km zone is measured from the store, so without one it contains nothing.
  EXPECT_FALSE(zoneContains(km, northOfOrigin(10), std::nullopt));
  EXPECT_FALSE(zoneContains(zone(R"("kind": "km")"), northOfOrigin(10), store));
}

TEST(GeoZones, CirclesIncludeTheirRimAndKindsAreExact) {
  const GeoPoint rim = northOfOrigin(2000);
  const double rimDistance = haversineM(0, 0, rim.lat, rim.lng);
  // The radius is written in whole metres, while the computed distance may land slightly off 2000.
  // Rounding up keeps the rim point within the radius, and 2002 stays outside either way.
  const auto circle = zone(R"("kind": "circle", "center": {"lat": 0, "lng": 0}, "radius_m": )" +
                           std::to_string(static_cast<long long>(std::ceil(rimDistance))));
  EXPECT_TRUE(zoneContains(circle, rim, std::nullopt));
  EXPECT_FALSE(zoneContains(circle, northOfOrigin(2002), std::nullopt));
  EXPECT_FALSE(zoneContains(zone(R"("kind": "Circle", "center": {"lat": 0, "lng": 0},
                                    "radius_m": 5000)"),
                            rim, std::nullopt));
  EXPECT_FALSE(zoneContains(zone(R"("kind": "circle", "radius_m": 5000)"), rim, std::nullopt));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The distance becomes NaN, which must count as outside.
  EXPECT_FALSE(zoneContains(circle, {nan, 0}, std::nullopt));
}

TEST(GeoZones, CheapestContainingZoneWinsAndTheEarlierOnATie) {
  // The point tested is 100 metres from the store. The first zone reaches 9000 metres and the
  // second 13000 / 1.3 = 10000, both at 500, so the earlier one wins; the third costs 1 but lies
  // far away.
  const std::vector<FreightLocation> zones = {
      zone(R"("kind": "circle", "center": {"lat": 0, "lng": 0}, "radius_m": 9000)", "big"),
      zone(R"("kind": "km", "radius_m": 13000)", "same-price"),
      zone(R"("kind": "circle", "center": {"lat": 5, "lng": 5}, "radius_m": 100)", "far", 1),
  };
  const GeoPoint store{0, 0};
  const auto* chosen = matchCheapestZone(zones, northOfOrigin(100), store);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->id, "big");

  auto cheaper = zones;
  cheaper.push_back(
      zone(R"("kind": "polygon", "area": {"coordinates": [[[-1, -1], [-1, 1], [1, 1], [1, -1]]]})",
           "cheap", 300));
  // At 300 the new zone wins from the last place in the list, so position matters only between
  // equal prices.
  chosen = matchCheapestZone(cheaper, northOfOrigin(100), store);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->id, "cheap");
  EXPECT_EQ(matchCheapestZone(zones, {40, 40}, store), nullptr);
  EXPECT_EQ(matchCheapestZone({}, {0, 0}, store), nullptr);
}

}  // namespace
}  // namespace geo_test
}  // namespace pdv::geo
