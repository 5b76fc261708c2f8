#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>

#include "core/utils/utc_time.h"

namespace pdv {

// A person who can sign in (resource "users"). The signed-in user of the
// session is an AuthUser, not this record.
struct UserModel {
  std::string id;
  std::string name;
  std::optional<std::string> email;
  std::optional<std::string> username;
  bool isActive = false;
  UtcTime createdAt;
  UtcTime updatedAt;

  static UserModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
