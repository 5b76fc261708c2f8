// `pdv-probe geo ...`: the geographic helpers with plain numbers on the
// command line.
//
//   pdv-probe geo distance LAT1 LNG1 LAT2 LNG2     great-circle metres
//   pdv-probe geo contains ZONE_JSON LAT LNG [STORE_LAT STORE_LNG]
//                                                  whether the freight zone holds the point

#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/utils/geo.h"
#include "core/models/catalog/freight_location.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

double degreesArgument(const std::string& text, const char* what) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
    throw UsageError(std::string("geo: ") + what + " is not a number: " + text);
  }
  return value;
}

int distance(const std::vector<std::string>& args) {
  if (args.size() != 4) {
    throw UsageError("geo distance: expected LAT1 LNG1 LAT2 LNG2");
  }
  const double metres =
      geo::haversineM(degreesArgument(args[0], "LAT1"), degreesArgument(args[1], "LNG1"),
                      degreesArgument(args[2], "LAT2"), degreesArgument(args[3], "LNG2"));
  std::cout << toJsonText(boost::json::value(metres)) << '\n';
  return 0;
}

int contains(const std::vector<std::string>& args) {
  if (args.size() != 3 && args.size() != 5) {
    throw UsageError("geo contains: expected ZONE_JSON LAT LNG [STORE_LAT STORE_LNG]");
  }
  const boost::json::value zone = parseJsonText(args[0]);
  if (!zone.is_object()) {
    throw JsonFormatError("FreightLocation: expected a JSON object");
  }
  const GeoPoint point{degreesArgument(args[1], "LAT"), degreesArgument(args[2], "LNG")};
  std::optional<GeoPoint> store;
  if (args.size() == 5) {
    store = GeoPoint{degreesArgument(args[3], "STORE_LAT"), degreesArgument(args[4], "STORE_LNG")};
  }
  const bool inside = geo::zoneContains(FreightLocation::fromJson(zone.get_object()), point, store);
  std::cout << (inside ? "true" : "false") << '\n';
  return 0;
}

}  // namespace

int runGeoVerb(const std::vector<std::string>& args) {
  if (args.empty()) {
    throw UsageError("geo: expected distance or contains");
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (args[0] == "distance") {
    return distance(rest);
  }
  if (args[0] == "contains") {
    return contains(rest);
  }
  throw UsageError("geo: unknown operation " + args[0]);
}

}  // namespace pdv::probe
