#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// One of the store's couriers (resource "couriers").
struct CourierModel {
  std::string id;
  std::string tenantId;
  std::string storeId;
  std::string name;
  std::optional<std::string> phone;
  std::optional<std::int64_t> payoutPercentBps;
  std::optional<std::string> accountId;  // linked courier-app account
  bool isActive = false;
  UtcTime createdAt;
  UtcTime updatedAt;

  static CourierModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // An independent copy, made by writing and reading back.
  CourierModel copy() const { return fromJson(toJson()); }
};

}  // namespace pdv
