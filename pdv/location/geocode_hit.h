#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

// The server's coordinates for a typed address.
struct GeocodeHit {
  double lat = 0.0;
  double lng = 0.0;
  std::string precision;
  bool pinnable = false;
  std::optional<std::int64_t> pinDistanceM;
  std::optional<bool> pinSuspicious;

  static GeocodeHit fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
