#pragma once
// One entry of a grid (one size, say); product variations take their label
// from it.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

struct GridVariation {
  std::string id;
  std::optional<std::string> internalCode;
  std::string name;
  bool isActive = false;
  std::int64_t position = 0;

  static GridVariation fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
