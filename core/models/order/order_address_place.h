#pragma once

#include <boost/json/object.hpp>
#include <string>

namespace pdv {

// A named delivery place (freight zone) an address belongs to.
struct OrderAddressPlace {
  std::string id;
  std::string name;

  static OrderAddressPlace fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
