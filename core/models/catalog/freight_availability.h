#pragma once
// Whether a freight rule is used at one store.

#include <boost/json/object.hpp>
#include <string>
#include <vector>

namespace pdv {

struct FreightAvailability {
  std::string id;
  std::string storeId;
  // With an underscore here, unlike product and combo rows.
  std::vector<std::string> salesChannels;
  bool isActive = false;

  static FreightAvailability fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
