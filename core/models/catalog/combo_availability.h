#pragma once
// A combo's sale row at one store.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

struct ComboAvailability {
  std::string id;
  std::string storeId;
  std::int64_t priceCents = 0;
  std::optional<std::string> scheduleGroupId;
  // One word on the wire; carried, no rule reads it.
  std::vector<std::string> saleschannels;
  bool isActive = false;
  std::vector<std::string> orderTypes;

  static ComboAvailability fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
