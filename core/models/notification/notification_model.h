#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// A notification the server pushes to the store's devices.
struct NotificationModel {
  std::string id;
  std::string tenantId;
  std::string kind = "info";
  std::string device = "pdv";
  std::string title;
  std::string message;  // travels under the key "description"
  std::optional<std::string> url;
  bool read = false;
  UtcTime createdAt;
  UtcTime updatedAt;

  static NotificationModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
