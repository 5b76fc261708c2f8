#pragma once
// A coordinate in decimal degrees.

#include <boost/json/object.hpp>

namespace pdv {

struct FreightPoint {
  double lat = 0.0;
  double lng = 0.0;

  static FreightPoint fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
