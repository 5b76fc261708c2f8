#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

// The combo slot a line fills; every line of one sold combo carries the same
// code.
struct OrderCombo {
  std::string id;  // "combo_id"
  std::string code;
  std::string name;
  std::optional<std::int64_t> priceCents;
  std::string itemId;
  std::string itemName;
  std::int64_t itemMinValue = 0;
  std::int64_t itemMaxValue = 0;
  std::optional<std::string> observation;

  static OrderCombo fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
