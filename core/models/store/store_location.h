#pragma once

#include <boost/json/object.hpp>

namespace pdv {

// The store's point on the map, decimal degrees.
struct StoreLocation {
  double lat = 0.0;
  double lng = 0.0;

  static StoreLocation fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
