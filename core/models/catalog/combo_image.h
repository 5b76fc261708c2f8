#pragma once

#include <boost/json/object.hpp>
#include <string>

namespace pdv {

struct ComboImage {
  std::string id;
  std::string url;
  bool isPrimary = false;

  static ComboImage fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
