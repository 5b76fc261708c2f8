#pragma once
// A sale row of a product or of one of its variations in one store.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

struct Availability {
  std::string id;
  std::string storeId;
  std::int64_t priceCents = 0;
  // Absent or empty: always open.
  std::optional<std::string> scheduleGroupId;
  // One word on the wire; carried, no rule reads it.
  std::vector<std::string> saleschannels;
  bool isActive = true;
  // OrderType wire texts; empty means every order type.
  std::vector<std::string> orderTypes;

  static Availability fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
