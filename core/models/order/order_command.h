#pragma once

#include <boost/json/object.hpp>
#include <string>

namespace pdv {

// The numbered tab (comanda) of a command order.
struct OrderCommand {
  std::string code;

  static OrderCommand fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
