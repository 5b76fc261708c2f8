/*
 * Declares a store's address record and its JSON conversions. The initial 0 and false only give a
 * newly built record defined values; fromJson requires both keys and does not fall back to them.
 */
#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/models/store/store_location.h"

namespace pdv {

struct StoreAddress {
  std::string street;
  std::string number;
  std::string city;  // default city of a new customer address
  std::string state;
  std::string zipcode;
  std::string neighborhood;
  std::int64_t cityCode = 0;
  std::optional<std::string> complement;
  std::optional<StoreLocation> location;
  bool isPublic = false;

  static StoreAddress fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
