#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

// The divider of a divided product; every flavour line of one divided
// product carries the same code.
struct OrderDivider {
  std::string id;  // "divider_id"
  std::string code;
  std::int64_t quantity = 0;  // number of flavours
  bool maintainGreaterPrice = false;
  bool canComplementUnitItem = false;

  static OrderDivider fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
