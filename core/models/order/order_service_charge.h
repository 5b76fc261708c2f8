#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>

namespace pdv {

// The service charge of a table order. feeCents enters the order total only
// while isPermitted holds.
struct OrderServiceCharge {
  bool isPermitted = false;
  std::optional<std::int64_t> feeCents;
  std::optional<std::int64_t> percentBps;  // the rate feeCents was computed with

  static OrderServiceCharge fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
