#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// One of the store's numbered tables (resource "tables").
struct TableModel {
  std::string id;
  std::string tenantId;
  std::string storeId;
  std::int64_t number = 0;  // as shown to operators
  bool isActive = false;
  UtcTime createdAt;
  UtcTime updatedAt;

  static TableModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
